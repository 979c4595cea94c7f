#pragma once
// The STP message windows with a drawn header: untitled, fixed in size, in Segoe UI 9 (or its
// stand-in), with the header picture ?DRAWHEADERIMAGE across the top, 30 dialog units high,
// drawn once the window is open, and a read-only text box below it.
#include "platform/ui/DialogFont.h"
#include "platform/ui/DrawHeader.h"
#include "platform/ui/WindowBase.h"

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace kvt {

class StpHeaderWindow : public WindowBase {
public:
    static constexpr int kHeaderHeight = 30;  // dialog units

    // width and height in dialog units.
    StpHeaderWindow(std::string procedureName, int width, int height);

    DrawHeader* header() const { return header_; }
    const DialogFont& dialogFont() const { return font_; }

    // The header settings that the windows share (TEXTX 75, a grey shadow, a 32 pixel icon at
    // 12,12 and a dark blue bar of 5 pixels fading out), with the given icon.
    static DrawHeader::Settings standardHeader(const char* iconName);

protected:
    // The text box over a window text: `text` as the window keeps it (CR LF line ends).
    QPlainTextEdit* addTextBox(const char* name, const std::string& text, int x, int y, int width, int height);
    QPushButton* addButton(const char* name, const char* text, int x, int y, int width, int height);

    void showEvent(QShowEvent* event) override;

private:
    DialogFont font_;
    DrawHeader* header_;
};

} // namespace kvt
