// The table of the STP job's windows and their controls in docs/testing.md, checked against the
// windows themselves: each window has the title given, and each control named there is in its
// window as the kind of control given, so a script written from the table finds what it names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dates/Dates.h"
#include "stp/NaughtyTfnError.h"
#include "stp/STP_EOY_Crossover.h"
#include "stp/STP_EOY_Question.h"
#include "stp/SingleTouchPayroll_Base.h"
#include "stp/StpMustBeInDatePaid.h"
#include "tests/stp/StpWindowFixture.h"

namespace kvt::testing {
namespace {

// One row of the table. The line is the row's line in docs/testing.md, used in failure traces. The
// title is empty when the table says the window has no title.
struct ControlRow {
    int line;
    std::string window, title, control, kind;
};

// Returns the text between the first open mark and the next close mark after it, or empty if
// either mark is missing. For example, between("`X` (\"T\")", "`", "`") gives "X".
std::string between(const std::string& s, const std::string& open, const std::string& close)
{
    const std::size_t start = s.find(open);
    if (start == std::string::npos)
        return {};
    const std::size_t end = s.find(close, start + open.size());
    return end == std::string::npos ? std::string() : s.substr(start + open.size(), end - start - open.size());
}

std::vector<std::string> cells(const std::string& row)
{
    std::vector<std::string> out;
    // The leading bar is dropped and the rest is split on bars. "| a | b | c | d |" gives four
    // cells, because getline yields nothing after the last bar.
    std::istringstream in(row.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) {
        const std::size_t first = cell.find_first_not_of(' ');
        const std::size_t last = cell.find_last_not_of(' ');
        // Only spaces are trimmed. A cell of spaces becomes empty, which marks a row that
        // continues the window above it.
        out.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
    }
    return out;
}

// The rows of the table under the heading; a row with an empty first cell is of the window above.
std::vector<ControlRow> documentedControls()
{
    std::ifstream file(std::filesystem::path(KVT_SOURCE_DIR) / "docs" / "testing.md");
    std::vector<ControlRow> rows;
    bool inSection = false;
    std::string window, title;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        // Every heading line ends the section, and only this exact heading starts it, so rows
        // under later headings are ignored.
        if (line.rfind("#", 0) == 0) {
            inSection = line == "### The STP job's windows and their controls";
            continue;
        }
        if (!inSection || line.rfind("| ", 0) != 0)
            continue;
        const std::vector<std::string> c = cells(line);
        // Rows that do not have four cells are skipped, as is the header row whose second cell is
        // "control".
        if (c.size() != 4 || c[1] == "control")
            continue;
        // The window and title carry over to the following rows until a row names a new window.
        if (!c[0].empty()) {
            window = between(c[0], "`", "`");
            title = c[0].find("(no title") != std::string::npos ? std::string() : between(c[0], "(\"", "\")");
        }
        // The control is the backticked name in the second cell, and the kind is the third cell as
        // written. The fourth cell is not used.
        rows.push_back({number, window, title, between(c[1], "`", "`"), c[2]});
    }
    return rows;
}

std::unique_ptr<WindowBase> makeWindow(const std::string& name)
{
    // Each known window is built with fixed arguments, such as dates or a payee name. Any other
    // name gives nullptr, which the test reports.
    if (name == "SingleTouchPayroll_Base")
        return std::make_unique<StpWindow>();
    if (name == "StpMustBeInDatePaid")
        return std::make_unique<StpMustBeInDatePaidWindow>();
    if (name == "STP_EOY_Question")
        return std::make_unique<STP_EOY_QuestionWindow>(dates::dayFromMdy(7, 1, 2025));
    if (name == "STP_EOY_Crossover")
        return std::make_unique<STP_EOY_CrossoverWindow>(dates::dayFromMdy(6, 28, 2025), dates::dayFromMdy(7, 2, 2025));
    if (name == "NaughtyTfnError")
        return std::make_unique<NaughtyTfnErrorWindow>("Employee Citizen, Jane");
    return nullptr;
}

// Why the control is not what the table calls it; empty when it is.
std::string mismatch(QWidget* control, const std::string& kind)
{
    auto* button = qobject_cast<QAbstractButton*>(control);
    // A "button" must be a push button: not checkable and not explicitly hidden. A checkable
    // button counts only as a "check box".
    if (kind == "button")
        return button && !button->isCheckable() && !button->isHidden() ? "" : "not a visible button";
    if (kind == "check box")
        return button && button->isCheckable() ? "" : "not a check box";
    if (kind == "drop list")
        return qobject_cast<QComboBox*>(control) ? "" : "not a drop list";
    if (kind == "list")
        return qobject_cast<QAbstractItemView*>(control) ? "" : "not a list";
    // A kind outside these four fails the row with this text, so a new kind in the table cannot
    // pass unchecked.
    return "the table names no kind the test knows: " + kind;
}

class DocumentedControls : public StpWindowFixture {};

TEST_F(DocumentedControls, AreInTheirWindowsAsTheKindTheTableGives)
{
    useCompany(smallCompany());
    const std::vector<ControlRow> rows = documentedControls();
    // Without this guard, a missing file or a renamed heading would give no rows, and the loop
    // would pass having checked nothing.
    ASSERT_GE(rows.size(), 10u) << "the table in docs/testing.md was not found";

    std::unique_ptr<WindowBase> window;
    for (const ControlRow& row : rows) {
        SCOPED_TRACE("docs/testing.md line " + std::to_string(row.line) + ": " + row.window + " " + row.control);
        // One window is reused for consecutive rows of the same window. The old window is
        // destroyed before the next is built, so two windows never exist at once.
        if (!window || window->procedureName() != row.window) {
            window.reset();
            window = makeWindow(row.window);
            ASSERT_NE(window, nullptr) << "a window this test cannot open";
            EXPECT_EQ(window->windowTitle().toStdString(), row.title);
        }
        QWidget* control = window->findChild<QWidget*>(QString::fromStdString(row.control));
        // Comparing against an empty string makes a failure print the reason: a missing control or
        // the wrong kind.
        EXPECT_EQ(control ? mismatch(control, row.kind) : "no such control", "");
    }
}

} // namespace
} // namespace kvt::testing
