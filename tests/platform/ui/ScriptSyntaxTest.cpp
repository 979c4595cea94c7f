/*
 * Checks the parser for the UI script language. Each line holds one step keyword with its
 * arguments, and comments and blank lines are skipped. Quoted arguments take backslash escapes.
 * Any malformed line rejects the whole script with an error that names its line. It also checks
 * that quoteText output parses back unchanged, and it checks the helpers that normalise button
 * sets, choose the default and choose Escape's answer.
 */
#include "platform/ui/ScriptSyntax.h"

#include "platform/ui/UiService.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

namespace kvt {
namespace {

using Kind = ScriptStep::Kind;

TEST(ScriptSyntax, ReadsEveryKindOfStep)
{
    const ScriptParseResult parsed = parseScript(R"--(
  # a comment, then blank lines

answer "Cannot set this employee to be included (4)" OK
folder   /tmp/export dir  
file "C:\\x.json"
press ?LOOKUPFILE:2
select ?BROWSE:1 12
check "?LOC:UPDATEEVENT"
uncheck ?LOC:FULLFILEREPLACEMENT
choose ?PRUNP:DISPLAYSTRING "Pay run 3 \"June\""
type ?LOC:NAME "line\tone"
close
picture build/demo/stp window.png
preview print
preview close
print out/RW_2009 printed.pdf
print cancel
accept ?LISTQUEUE 3
rightclick ?L1 4
)--");
    ASSERT_EQ(parsed.error, "");
    const std::vector<ScriptStep>& s = parsed.steps;
    // Twenty lines minus the empty, comment and blank lines leave seventeen steps.
    ASSERT_EQ(s.size(), 17u);

    EXPECT_EQ(s[0].kind, Kind::Answer);
    EXPECT_EQ(s[0].lineNumber, 4);
    EXPECT_EQ(s[0].caption, "Cannot set this employee to be included (4)");
    // The button word "OK" matches Button::Ok whatever its letter case.
    EXPECT_EQ(s[0].button, Button::Ok);
    EXPECT_EQ(s[1].path, std::optional<std::string>("/tmp/export dir"));
    // source keeps the line as written, inner spaces included, but without its trailing blanks.
    EXPECT_EQ(s[1].source, "folder   /tmp/export dir");
    EXPECT_EQ(s[2].kind, Kind::File);
    EXPECT_EQ(s[2].path, std::optional<std::string>("C:\\x.json"));
    EXPECT_EQ(s[3].kind, Kind::Press);
    EXPECT_EQ(s[3].control, "?LOOKUPFILE:2");
    EXPECT_EQ(s[4].kind, Kind::Select);
    EXPECT_EQ(s[4].row, 12);
    EXPECT_EQ(s[5].kind, Kind::Check);
    EXPECT_EQ(s[5].control, "?LOC:UPDATEEVENT");
    EXPECT_EQ(s[6].kind, Kind::Uncheck);
    EXPECT_EQ(s[7].kind, Kind::Choose);
    // Escaped quotes inside a quoted entry become literal quote characters, and in the next step
    // "\t" becomes a tab.
    EXPECT_EQ(s[7].text, "Pay run 3 \"June\"");
    EXPECT_EQ(s[8].kind, Kind::Type);
    EXPECT_EQ(s[8].text, "line\tone");
    EXPECT_EQ(s[9].kind, Kind::Close);
    EXPECT_EQ(s[10].kind, Kind::Picture);
    EXPECT_EQ(s[10].path, std::optional<std::string>("build/demo/stp window.png"));

    EXPECT_EQ(s[11].kind, Kind::Preview);
    // "preview print" sets print; "preview close" leaves it false.
    EXPECT_TRUE(s[11].print);
    EXPECT_FALSE(s[12].print);
    EXPECT_EQ(s[13].kind, Kind::Print);
    EXPECT_EQ(s[13].path, std::optional<std::string>("out/RW_2009 printed.pdf"));
    // "print cancel" gives no path, unlike a bare path argument.
    EXPECT_EQ(s[14].path, std::nullopt);
    EXPECT_EQ(s[15].kind, Kind::Accept);
    EXPECT_EQ(s[15].control, "?LISTQUEUE");
    EXPECT_EQ(s[15].row, 3);
    EXPECT_EQ(s[16].kind, Kind::RightClick);
    EXPECT_EQ(s[16].control, "?L1");
    EXPECT_EQ(s[16].row, 4);

    // Steps that answer a dialog (answer, folder, file, preview, print) answer prompts; window
    // actions such as press, close, picture, accept and rightclick do not.
    EXPECT_TRUE(s[0].answersPrompt() && s[1].answersPrompt() && s[2].answersPrompt());
    EXPECT_TRUE(s[11].answersPrompt() && s[13].answersPrompt());
    EXPECT_FALSE(s[3].answersPrompt() || s[9].answersPrompt() || s[10].answersPrompt() || s[15].answersPrompt() || s[16].answersPrompt());
}

TEST(ScriptSyntax, AcceptMayNameTheColumnToDoubleClick)
{
    const ScriptParseResult parsed = parseScript("accept ?BROWSE:1 5 2\naccept ?BROWSE:1 5\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.steps.size(), 2u);
    EXPECT_EQ(parsed.steps[0].row, 5);
    EXPECT_EQ(parsed.steps[0].column, 2);
    // With no column given, column is 0.
    EXPECT_EQ(parsed.steps[1].column, 0);  // the first shown cell
}

class BadLine : public ::testing::TestWithParam<const char*> {};

TEST_P(BadLine, IsRejectedWithItsNumber)
{
    const ScriptParseResult parsed = parseScript(std::string("close\n") + GetParam() + "\n");
    EXPECT_TRUE(parsed.steps.empty());
    EXPECT_EQ(parsed.error, std::string("bad script line 2: ") + GetParam());
}

// Among these: rows count from 1, so 0 is rejected; numbers must be all digits; only accept takes
// a column, and a given column of 0 is rejected; unknown keywords fail.
INSTANTIATE_TEST_SUITE_P(Script, BadLine,
                         ::testing::Values("answer Warning Ok",          // caption not quoted
                                           "answer \"Warning\"",         // no button
                                           "answer \"Warning\" Ok Yes",  // trailing word
                                           "answer \"Warning Ok",        // unclosed quote
                                           "answer \"bad \\q escape\" Ok",
                                           "folder",
                                           "press",
                                           "select ?BROWSE:1",
                                           "select ?BROWSE:1 0",
                                           "select ?BROWSE:1 2x",
                                           "rightclick ?L1 0",
                                           "rightclick ?L1 1 2",  // a column only for accept
                                           "select ?BROWSE:1 1 2",
                                           "accept ?BROWSE:1 1 0",
                                           "accept ?BROWSE:1 1 2x",
                                           "accept ?BROWSE:1 1 2 3",
                                           "choose ?X entry",  // entry must be quoted
                                           "type ?X",
                                           "close now",
                                           "picture",
                                           "preview",
                                           "preview open",
                                           "print",
                                           "click ?CLOSE"));

TEST(ScriptSyntax, QuotedEscapesWhatWouldBeAmbiguous)
{
    // Quote, backslash and newline are escaped, and the 0x01 control byte becomes "\x01"; "|" and
    // ".." stay as they are.
    EXPECT_EQ(quoteText("a|b \"c\" ..\\d\ne\x01"), R"("a|b \"c\" ..\\d\ne\x01")");
    // What quoteText() writes, a script reads back unchanged.
    const std::string text = "tab\there \"q\" back\\slash\x7f";
    // Round-trips a tab, quotes, a backslash and the 0x7f byte through an answer caption.
    const ScriptParseResult parsed = parseScript("answer " + quoteText(text) + " Ok");
    ASSERT_EQ(parsed.steps.size(), 1u);
    EXPECT_EQ(parsed.steps[0].caption, text);
}

TEST(UiService, ButtonSetsAreNormalised)
{
    // An empty set becomes OK, and the unknown bit 1024 is dropped from Yes|1024.
    EXPECT_EQ(effectiveButtons(0), Button::Ok);
    EXPECT_EQ(effectiveButtons(Button::Yes | 1024), Button::Yes);
    // A default of 0, or one the set does not offer (Cancel), becomes Yes here; an offered default
    // (No) is kept.
    EXPECT_EQ(effectiveDefault(Button::Yes | Button::No, 0), Button::Yes);
    EXPECT_EQ(effectiveDefault(Button::Yes | Button::No, Button::Cancel), Button::Yes);
    EXPECT_EQ(effectiveDefault(Button::Yes | Button::No, Button::No), Button::No);
    // In these cases Escape answers Cancel when it is offered, No for yes/no, and the default
    // Retry for Abort|Retry.
    EXPECT_EQ(escapeAnswer(Button::Yes | Button::No | Button::Cancel, Button::Yes), Button::Cancel);
    EXPECT_EQ(escapeAnswer(Button::Yes | Button::No, Button::Yes), Button::No);
    EXPECT_EQ(escapeAnswer(Button::Abort | Button::Retry, Button::Retry), Button::Retry);
    // The name lists the buttons as Ok,Ignore,Cancel, not in the order the bits were written.
    EXPECT_EQ(buttonSetName(Button::Cancel | Button::Ok | Button::Ignore), "Ok,Ignore,Cancel");
    // Every "|" becomes a newline, trailing ones included.
    EXPECT_EQ(displayText("one|two||"), "one\ntwo\n\n");
}

} // namespace
} // namespace kvt
