#pragma once
// The UI service with real Qt dialogs.
#include "platform/ui/UiService.h"

#include <QString>

namespace kvt {

class QtUi : public UiService {
public:
    // "All Files|*.*|Text|*.txt" becomes Qt's "All Files (*.*);;Text (*.txt)".
    static QString qtFilter(std::string_view filter);

protected:
    int showMessage(std::string_view text, std::string_view caption, Icon icon, int buttons,
                    int defaultButton) override;
    std::optional<std::string> showFolderDialog(std::string_view caption,
                                                std::string_view startFolder) override;
    std::optional<std::string> showFileDialog(std::string_view caption, std::string_view startFolder,
                                              std::string_view filter, bool save) override;
};

} // namespace kvt
