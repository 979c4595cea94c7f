#include "UiTestSupport.h"

#include "platform/ui/PostedEvents.h"
#include "platform/ui/ProgramErrors.h"
#include "platform/ui/WindowBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using test::ScriptedSession;

// A window with one control of each kind the script can drive.
class PayeeWindow : public WindowBase {
public:
    PayeeWindow() : WindowBase("PayeeWindow")
    {
        setWindowTitle("Payees");
        auto* layout = new QVBoxLayout(this);
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(name);
            layout->addWidget(w);
        };
        auto* include = new QPushButton("Include", this);
        add(include, "?INCLUDE");
        connect(include, &QPushButton::clicked, this, [this] {
            procedureInHandler = ProgramErrors.currentProcedure();
            answer = ui().message("Include this payee?|Smith, John", "Include", Icon::Question,
                                  Button::Yes | Button::No, Button::No);
        });
        auto* exportStep = new QPushButton("Export", this);
        add(exportStep, "?LOOKUPFILE");
        exportStep->hide();
        connect(exportStep, &QPushButton::clicked, this, [this] {
            folder = ui().selectFolder("Select location for export file", "..\\export")
                         .value_or("<cancelled>");
            postCloseWindow();
        });
        auto* visibleExport = new QPushButton("Export", this);
        add(visibleExport, "?LOOKUPFILE:2");
        connect(visibleExport, &QPushButton::clicked, this,
                [exportStep] { postEvent(exportStep, [exportStep] { exportStep->click(); }); });
        auto* disabled = new QPushButton("Never", this);
        add(disabled, "?NEVER");
        disabled->setEnabled(false);

        updateEvent = new QCheckBox("Update Event:", this);
        add(updateEvent, "?LOC:UPDATEEVENT");
        runs = new QComboBox(this);
        add(runs, "?PRUNP:DISPLAYSTRING");
        runs->addItems({"Run 3", "Run 2", "Run 1"});
        connect(runs, &QComboBox::activated, this, [this](int i) { chosen = runs->itemText(i); });
        list = new QListWidget(this);
        add(list, "?BROWSE:1");
        list->addItems({"Adams", "Brown", "Smith"});
        name = new QLineEdit(this);
        add(name, "?LOC:NAME");
        connect(name, &QLineEdit::editingFinished, this, [this] { typed = name->text(); });
    }

    int answer = 0;
    std::string procedureInHandler;
    std::string folder;
    QString chosen;
    QString typed;
    QCheckBox* updateEvent;
    QComboBox* runs;
    QListWidget* list;
    QLineEdit* name;
};

TEST(ScriptedWindow, ActionsPromptsAndPostedStepsRunInScriptOrder)
{
    ScriptedSession s(R"(press ?INCLUDE
answer "Include" Yes
check ?LOC:UPDATEEVENT
choose ?PRUNP:DISPLAYSTRING "Run 2"
select ?BROWSE:1 3
type ?LOC:NAME "Smith"
press ?LOOKUPFILE:2
folder /tmp/stp out
)");
    PayeeWindow window;
    EXPECT_EQ(window.runModal(), WindowBase::Result::Completed);

    EXPECT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_EQ(window.answer, Button::Yes);
    EXPECT_EQ(window.procedureInHandler, "PayeeWindow");
    EXPECT_TRUE(window.updateEvent->isChecked());
    EXPECT_EQ(window.chosen, "Run 2");
    EXPECT_EQ(window.list->currentRow(), 2);
    EXPECT_EQ(window.typed, "Smith");
    EXPECT_EQ(window.folder, "/tmp/stp out");
    EXPECT_THAT(s.ui.log(),
                ElementsAre(R"(WINDOW open name="PayeeWindow" title="Payees")",
                            "DO press ?INCLUDE",
                            R"(MESSAGE caption="Include" icon=Question buttons=Yes,No default=No text="Include this payee?|Smith, John")",
                            "DO check ?LOC:UPDATEEVENT",
                            R"(DO choose ?PRUNP:DISPLAYSTRING "Run 2")",
                            "DO select ?BROWSE:1 3",
                            R"(DO type ?LOC:NAME "Smith")",
                            "DO press ?LOOKUPFILE:2",
                            R"(FOLDER caption="Select location for export file" start="..\\export")",
                            R"(WINDOW close name="PayeeWindow")"));
    EXPECT_TRUE(s.ui.finish());
}

// `accept` makes the row current and double-clicks it, so a list that reacts to the double click
// itself, as the STP window's does, sees one, and one that reacts to activation is activated.
TEST(ScriptedWindow, AcceptDoubleClicksTheRow)
{
    ScriptedSession s("accept ?BROWSE:1 2\nclose\n");
    PayeeWindow window;
    QString doubleClicked, activated;
    QObject::connect(window.list, &QListWidget::itemDoubleClicked,
                     [&](QListWidgetItem* item) { doubleClicked = item->text(); });
    QObject::connect(window.list, &QListWidget::itemActivated, [&](QListWidgetItem* item) { activated = item->text(); });
    window.runModal();
    EXPECT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_EQ(window.list->currentRow(), 1);
    EXPECT_EQ(doubleClicked, "Brown");
    EXPECT_EQ(activated, "Brown");
}

// `accept` with a column double-clicks that column's cell of the row, scrolled into view first:
// a table that acts by the column under the mouse, as the STP window's list does, gets it.
TEST(ScriptedWindow, AcceptWithAColumnDoubleClicksThatCell)
{
    ScriptedSession s("accept ?TABLE 3 2\naccept ?TABLE 1 30\naccept ?TABLE 2\nclose\n");
    struct TableWindow : WindowBase {
        TableWindow() : WindowBase("TableWindow") {}
    } window;
    auto* table = new QTableWidget(3, 30, &window);
    table->setObjectName("?TABLE");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(table);
    window.resize(200, 150);
    std::vector<std::string> clicked;
    QObject::connect(table, &QTableWidget::cellDoubleClicked, [&](int row, int column) {
        clicked.push_back(std::to_string(row + 1) + "," + std::to_string(column + 1));
    });
    window.runModal();
    EXPECT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_THAT(clicked, ElementsAre("3,2", "1,30", "2,1"));
}

TEST(ScriptedWindow, CloseActionCancelsTheWindow)
{
    ScriptedSession s("uncheck ?LOC:UPDATEEVENT\nclose\n");
    PayeeWindow window;
    window.updateEvent->setChecked(true);
    EXPECT_EQ(window.runModal(), WindowBase::Result::Cancelled);
    EXPECT_FALSE(window.updateEvent->isChecked());
    EXPECT_TRUE(s.failures.empty());
}

TEST(ScriptedWindow, WindowThatClosesItselfOnOpeningNeedsNoScript)
{
    ScriptedSession s("");
    PayeeWindow window;
    window.postCloseWindow();  // posted while setting up, before the window opens
    EXPECT_EQ(window.runModal(), WindowBase::Result::Completed);
    EXPECT_TRUE(s.failures.empty());
    EXPECT_TRUE(s.ui.finish());
}

struct StuckCase {
    const char* name;
    const char* script;
    const char* failure;
    friend void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }
};

class StuckScript : public ::testing::TestWithParam<StuckCase> {};

// Whatever goes wrong, the window is closed as cancelled and the test gets the failure text.
TEST_P(StuckScript, IsReportedAndTheWindowClosed)
{
    ScriptedSession s(GetParam().script);
    PayeeWindow window;
    EXPECT_EQ(window.runModal(), WindowBase::Result::Cancelled);
    ASSERT_EQ(s.failures.size(), 1u);
    EXPECT_THAT(s.failures[0], HasSubstr(GetParam().failure));
}

INSTANTIATE_TEST_SUITE_P(
    Window, StuckScript,
    ::testing::Values(
        StuckCase{"ScriptEnds", "check ?LOC:UPDATEEVENT\n",
                  R"(KVTAPP_UI_SCRIPT: unexpected WINDOW waiting name="PayeeWindow" (the script has ended))"},
        StuckCase{"PromptNeverComes", "answer \"Include\" Yes\n",
                  R"(unexpected WINDOW waiting name="PayeeWindow" (script line 1 expects a prompt: answer "Include" Yes))"},
        StuckCase{"UnknownControl", "press ?NOSUCH\n",
                  R"(KVTAPP_UI_SCRIPT: unexpected press ?NOSUCH (script line 1: no control "?NOSUCH" in window "PayeeWindow"))"},
        StuckCase{"DisabledButton", "press ?NEVER\n", "the button is disabled"},
        StuckCase{"NotAButton", "press ?LOC:NAME\n", "not a button"},
        StuckCase{"RowOutOfRange", "select ?BROWSE:1 4\n", "the list has 3 rows"},
        StuckCase{"NoSuchColumn", "accept ?BROWSE:1 2 2\n", "column 2 of row 2 is not shown"},
        StuckCase{"NoSuchEntry", "choose ?PRUNP:DISPLAYSTRING \"Run 9\"\n", "no entry \"Run 9\""},
        StuckCase{"MessageNotAnswered", "press ?INCLUDE\nclose\n",
                  R"(unexpected MESSAGE caption="Include")"},
        StuckCase{"PictureNotSaved", "picture /nonexistent/folder/window.png\n",
                  R"(the picture could not be saved to "/nonexistent/folder/window.png" in window "PayeeWindow")"}),
    [](const auto& info) { return std::string(info.param.name); });

// A window that opens a second one from a button; the script drives whichever is on top.
class OuterWindow : public WindowBase {
public:
    OuterWindow() : WindowBase("Outer")
    {
        setWindowTitle("Outer");
        auto* open = new QPushButton("Open", this);
        open->setObjectName("?OPEN");
        connect(open, &QPushButton::clicked, this, [this] {
            // Posted before the inner window opens: it must wait until the outer is on top.
            postEvent(this, [this] { order.push_back("outer posted"); });
            PayeeWindow inner;
            innerResult = inner.runModal();
            order.push_back("inner returned");
        });
    }
    WindowBase::Result innerResult = WindowBase::Result::None;
    std::vector<std::string> order;
};

// A window whose ?OPEN handler goes on after the window it opened has closed: with slowWork, as
// a slow machine would, before and after a last prompt, and then posts a refresh and its close.
class WorkingWindow : public WindowBase {
public:
    WorkingWindow() : WindowBase("Working")
    {
        auto* open = new QPushButton("Open", this);
        open->setObjectName("?OPEN");
        connect(open, &QPushButton::clicked, this, [this] {
            PayeeWindow inner;
            inner.runModal();
            order.push_back("inner returned");
            if (!slowWork.count())
                return;
            std::this_thread::sleep_for(slowWork);
            ui().message("Finished?", "Done", Icon::Question, Button::Ok);
            std::this_thread::sleep_for(slowWork);
            postEvent(this, [this] { order.push_back("refreshed"); });
            postCloseWindow();
        });
        auto* mark = new QPushButton("Mark", this);
        mark->setObjectName("?MARK");
        connect(mark, &QPushButton::clicked, this, [this] { order.push_back("mark pressed"); });
    }
    std::vector<std::string> order;
    std::chrono::milliseconds slowWork{0};
};

TEST(ScriptedWindow, NestedWindowIsDrivenAndHoldsTheOuterWindowsEvents)
{
    ScriptedSession s("press ?OPEN\npress ?INCLUDE\nanswer \"Include\" No\nclose\nclose\n");
    OuterWindow outer;
    EXPECT_EQ(outer.runModal(), WindowBase::Result::Cancelled);
    EXPECT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_EQ(outer.innerResult, WindowBase::Result::Cancelled);
    EXPECT_THAT(outer.order, ElementsAre("inner returned", "outer posted"));
    EXPECT_THAT(s.ui.log(), ElementsAre(R"(WINDOW open name="Outer" title="Outer")",
                                        "DO press ?OPEN",
                                        R"(WINDOW open name="PayeeWindow" title="Payees")",
                                        "DO press ?INCLUDE", ::testing::StartsWith("MESSAGE"),
                                        "DO close", R"(WINDOW close name="PayeeWindow")",
                                        "DO close", R"(WINDOW close name="Outer")"));
}

// The inner window closes from an event it posted, so the handler that opened it has not yet
// returned when the outer window is on top again: the next action waits for that handler.
TEST(ScriptedWindow, AnActionWaitsForTheHandlerThatOpenedTheClosedWindow)
{
    ScriptedSession s("press ?OPEN\npress ?LOOKUPFILE:2\nfolder /tmp/out\npress ?MARK\nclose\n");
    WorkingWindow outer;
    EXPECT_EQ(outer.runModal(), WindowBase::Result::Cancelled);
    EXPECT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_THAT(outer.order, ElementsAre("inner returned", "mark pressed"));
}

// A handler that works for longer than the idle limit, between a window it opened and the prompt
// the script answers next, and after that prompt, is busy, not idle. The limit is set far below
// the handler's work so that this holds on any machine.
TEST(ScriptedWindow, AHandlerThatWorksLongerThanTheIdleLimitIsNotJudgedIdle)
{
    ScriptedSession s("press ?OPEN\npress ?LOOKUPFILE:2\nfolder /tmp/out\nanswer \"Done\" Ok\n");
    s.driver.setIdleLimit(std::chrono::milliseconds(20));
    WorkingWindow outer;
    outer.slowWork = std::chrono::milliseconds(200);
    EXPECT_EQ(outer.runModal(), WindowBase::Result::Completed);
    EXPECT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_THAT(outer.order, ElementsAre("inner returned", "refreshed"));
    EXPECT_TRUE(s.ui.finish());
}

// A picture is of the window as the script has left it, taken once the program is idle in it.
TEST(ScriptedWindow, PictureSavesTheWindowOnTopAsItStands)
{
    const TempDir dir;
    const QString file = QString::fromStdString((dir / "payee-window.png").string());
    ScriptedSession s("select ?BROWSE:1 2\npicture " + file.toStdString() + "\nclose\n");
    PayeeWindow window;
    window.resize(320, 400);
    EXPECT_EQ(window.runModal(), WindowBase::Result::Cancelled);
    EXPECT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_THAT(s.ui.log(), ::testing::Contains("DO picture " + file.toStdString()));

    QImage picture;
    ASSERT_TRUE(picture.load(file, "PNG"));
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), QSize(320, 400));
    QImage expected = window.grab().toImage();
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

} // namespace
} // namespace kvt
