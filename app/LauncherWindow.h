#pragma once
// The launcher's untitled window with its one picture, shown while the job's data is gathered.
#include "platform/ui/WindowBase.h"

class QLabel;

namespace kvt {

class LauncherWindow : public WindowBase {
public:
    LauncherWindow();
    // Shows the window and lets it paint; the job runs while it stays up.
    void display();

private:
    QLabel* image_;
};

} // namespace kvt
