#pragma once
// What a run tells the program that started it, by its exit status: 0 when the job did what was
// asked or the user cancelled it; 1 when it stopped on an error the user was shown, or when a
// document of the run was not written or not sent. A scripted run that went astray ends with 3
// from the scripted UI itself. The payroll product's batch step and scripts read nothing else,
// so every way a job fails notes it here when it tells the user.
#include <string_view>

#include "platform/ui/UiService.h"

namespace kvt {

void noteRunFailure();
bool runFailed();
// 0 or 1, as above.
int runExitStatus();
// For tests that run several jobs in one process.
void resetRunOutcome();

// Shows the one message of a failure (OK alone) and notes it.
void tellFailure(std::string_view text, std::string_view caption, Icon icon = Icon::Hand);

} // namespace kvt
