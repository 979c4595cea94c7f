#pragma once
// Runs the STP window modally, driven by a UI script, and returns what it showed.
#include <string>
#include <vector>

#include "platform/ui/ScriptDriver.h"
#include "platform/ui/ScriptedUi.h"
#include "stp/SingleTouchPayroll_Base.h"

namespace kvt::testing {

struct StpWindowOutcome {
    std::vector<std::string> log;
    std::vector<std::string> failures;
    FixedString<20> eoyText;
};

inline StpWindowOutcome runStpWindow(const std::string& script)
{
    ScriptedUi ui = ScriptedUi::fromText(script);
    UiOverride use(ui);
    ScriptDriver driver(ui);
    ui.setEchoToStderr(false);
    StpWindowOutcome out;
    ui.setFailureHandler([&](const std::string& f) { out.failures.push_back(f); });
    out.eoyText = SingleTouchPayroll_Base();
    if (!ui.finish()) out.failures.push_back("script lines unused");
    out.log = ui.log();
    return out;
}

} // namespace kvt::testing
