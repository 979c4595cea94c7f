/*
 * A process-wide atomic flag records that the run failed; tellFailure sets it before showing its
 * message, and runExitStatus turns it into 0 or 1.
 */
#include "platform/ui/RunOutcome.h"

#include <atomic>

namespace kvt {

namespace {

std::atomic<bool> failed{false};

} // namespace

void noteRunFailure() { failed = true; }
bool runFailed() { return failed; }
int runExitStatus() { return failed ? 1 : 0; }
void resetRunOutcome() { failed = false; }

void tellFailure(std::string_view text, std::string_view caption, Icon icon)
{
    noteRunFailure();
    ui().message(text, caption, icon, Button::Ok);
}

} // namespace kvt
