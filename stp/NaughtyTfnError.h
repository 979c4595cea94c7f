#pragma once
// The window that tells the user why the STP export was refused: payees set to report their
// TFN declaration lack the start date or the TFN declaration date it needs.
#include "stp/StpHeaderWindow.h"

#include <string>

namespace kvt {

// The window's message, from every QPayees row in queue order (at most 2000 bytes).
std::string naughtyTfnMessage();

class NaughtyTfnErrorWindow : public StpHeaderWindow {
public:
    static constexpr const char* kHeading = "Warning - cannot export";

    explicit NaughtyTfnErrorWindow(const std::string& message);
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// Shows the window over the current QPayees rows and returns when the user has closed it.
void NaughtyTfnError();

} // namespace kvt
