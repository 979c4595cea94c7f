// The one message a job gives for a fault in the company's data, however many of its steps meet
// the fault and ask for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CompanyDataFault.h"
#include "platform/engine/EngineErrors.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/ScriptedUi.h"

namespace kvt {
namespace {

std::vector<std::string> messages(const ScriptedUi& ui)
{
    std::vector<std::string> shown;
    for (const std::string& line : ui.log())
        if (line.rfind("MESSAGE ", 0) == 0) shown.push_back(line);
    return shown;
}

TEST(CompanyDataFault, IsShownOncePerJobAndEachLaterAskAnswersItWasMet)
{
    ScriptedUi ui = ScriptedUi::fromText("answer \"Company Data Error\" Ok\nanswer \"Company Data Error\" Ok\n");
    ui.setEchoToStderr(false);
    std::vector<std::string> failures;
    ui.setFailureHandler([&](const std::string& what) { failures.push_back(what); });
    UiOverride use(ui);

    clearDataFault();
    EXPECT_FALSE(ShowDataFault("nothing has been printed"));
    EngineError fault;
    fault.code = kInvalidDataFile;
    fault.file = "ACME.TPS";
    fault.fileError = "table PaySuper, record 3, column AMOUNT_PAID (REAL): '3a' is text in a number field";
    noteDataFault(fault);
    // The report's read, its save and its own check each ask in turn.
    EXPECT_TRUE(ShowDataFault("the report cannot be printed"));
    EXPECT_TRUE(ShowDataFault("nothing has been changed"));
    EXPECT_TRUE(ShowDataFault("nothing has been changed"));
    ASSERT_EQ(messages(ui).size(), 1u) << ::testing::PrintToString(ui.log());
    EXPECT_NE(messages(ui)[0].find("so the report cannot be printed.|In "), std::string::npos) << messages(ui)[0];

    // The next job's fault is its own message again.
    clearDataFault();
    noteDataFault(fault);
    EXPECT_TRUE(ShowDataFault("nothing has been exported"));
    EXPECT_EQ(messages(ui).size(), 2u);
    EXPECT_TRUE(ui.finish());
    EXPECT_EQ(failures, std::vector<std::string>{});
    clearDataFault();
    resetRunOutcome();
}

} // namespace
} // namespace kvt
