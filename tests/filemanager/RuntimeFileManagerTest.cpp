// The data-file manager's window over a small company: its list, tagging, the question about a
// recorded damaged file, and what each action leaves in the rows and in the files.
#include <gtest/gtest.h>

#include <QApplication>
#include <sqlite3.h>
#include <QEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/FileNames.h"
#include "filemanager/RuntimeFileManager.h"
#include "platform/ini/IniFile.h"
#include "platform/upgrade/FileUpgradeKit.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/TempDir.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

namespace fs = std::filesystem;
using kvt::test::ScriptedSession;

// Rows of the list, by position (1 = first).
constexpr int kEmployeeRow = 11;
constexpr int kFbtRow = 12;
constexpr int kCompanyRow = 3;
constexpr int kPaysRow = 20;
constexpr int kPayRunParentRow = 26;

class FileManagerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvt::buildCompany(R"(
            [Employee]
            NO=1 | SURNAME=Lovelace | FIRST_NAME=Ada
            NO=2 | SURNAME=Babbage | FIRST_NAME=Ben
            [Company]
            NAME=Acme
        )", company_);
        kvt::composeFileNames(company_.string(), temp_.path().string() + "/");
        kvt::ds_SetOption("inifilename", ini_.string());
    }
    void TearDown() override
    {
        kvt::resetFileUpgradeKit();
        kvt::composeFileNames("", "");
    }

    // Runs the manager with `script` and returns what each row shows: "label|records|disk name".
    std::vector<std::string> run(const std::string& script)
    {
        ScriptedSession session(script + "press ?DONE\n");
        kvt::RuntimeFileManagerWindow window;
        window.runModal();
        EXPECT_TRUE(session.failures.empty()) << session.failures.front();
        EXPECT_TRUE(session.ui.finish());
        log_ = session.ui.log();
        std::vector<std::string> rows;
        for (const kvt::FileListRow& r : window.rows()) rows.push_back(r.fileDesc + "|" + r.records + "|" + r.diskName);
        return rows;
    }
    std::string row(const std::vector<std::string>& rows, int number) { return rows[std::size_t(number - 1)]; }
    std::string disk() const { return company_.string(); }

    kvt::TempDir temp_;
    fs::path company_ = temp_ / "ACME.TPS";
    fs::path ini_ = temp_ / "fm3.ini";
    std::vector<std::string> log_;
};

TEST_F(FileManagerWindow, ListsEveryFileInCharacterOrderUntaggedAndUnknown)
{
    const std::vector<std::string> rows = run("");
    const std::vector<std::string> labels = {
        "AllNames", "AmendPaySum", "Company", "DedNames", "EMPAllowance", "EmailPrefs", "EmpDeduction", "EmpLeave",
        "EmpRates", "EmpSuper", "Employee", "FBT", "PayAllowance", "PayCommission", "PayDeduction", "PayLeave",
        "PayRates", "PaySundries", "PaySuper", "Pays", "Preferences", "RESC", "Reports", "Retp", "StpPayRun",
        "StpPayRunParent", "StpPayRunParent_EFY", "StpPayRun_EFY", "SuperFunds", "SuperStream"};
    ASSERT_EQ(rows.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(rows[i], labels[i] + "|?|");
}

TEST_F(FileManagerWindow, ActionsAreEnabledOnlyWhileSomeRowIsTagged)
{
    ScriptedSession session("");
    kvt::RuntimeFileManagerWindow window;
    auto enabled = [&] { return window.findChild<QPushButton*>("?INFO")->isEnabled(); };
    auto* list = window.findChild<QTreeWidget*>("?LISTQUEUE");
    EXPECT_FALSE(enabled());
    emit list->activated(list->model()->index(kFbtRow - 1, 0));
    EXPECT_TRUE(enabled());
    EXPECT_TRUE(window.rows()[kFbtRow - 1].tagged);
    EXPECT_FALSE(list->topLevelItem(kFbtRow - 1)->icon(0).isNull());
    emit list->activated(list->model()->index(kFbtRow - 1, 0));
    EXPECT_FALSE(enabled());
    window.findChild<QPushButton*>("?TAGALL")->click();
    EXPECT_TRUE(enabled());
    window.findChild<QPushButton*>("?UNTAGALL")->click();
    for (const char* name : {"?BUILD", "?PACK", "?RELEASE", "?FIX", "?FRESHEN", "?INFO", "?CREATE"})
        EXPECT_FALSE(window.findChild<QPushButton*>(name)->isEnabled()) << name;
}

// A row is as tall tagged as untagged, so tagging never moves the rows below it; the tick is shown
// whole.
TEST_F(FileManagerWindow, TaggedAndUntaggedRowsAreOneHeight)
{
    ScriptedSession session("");
    kvt::RuntimeFileManagerWindow window;
    window.show();
    QApplication::processEvents();
    auto* list = window.findChild<QTreeWidget*>("?LISTQUEUE");
    auto height = [list](int row) { return list->visualItemRect(list->topLevelItem(row - 1)).height(); };
    const int untagged = height(kFbtRow);
    const int below = list->visualItemRect(list->topLevelItem(kFbtRow)).top();
    emit list->activated(list->model()->index(kFbtRow - 1, 0));
    ASSERT_TRUE(window.rows()[kFbtRow - 1].tagged);
    EXPECT_EQ(height(kFbtRow), untagged);
    EXPECT_EQ(height(kEmployeeRow), untagged);
    EXPECT_EQ(list->visualItemRect(list->topLevelItem(kFbtRow)).top(), below);
    EXPECT_GE(untagged, list->iconSize().height());
    window.closeWindow();
}

// Info counts and names the tagged files, cut before the table part; a missing table is an error
// row; Create makes it and shows its full name.
TEST_F(FileManagerWindow, InfoAndCreateFillTheRowsOfTheTaggedFiles)
{
    ASSERT_EQ(kvt::runCompanySql(company_, "DROP TABLE FBT"), "");
    const std::string tag = "accept ?LISTQUEUE " + std::to_string(kEmployeeRow) + "\naccept ?LISTQUEUE " +
                            std::to_string(kFbtRow) + "\naccept ?LISTQUEUE " + std::to_string(kCompanyRow) + "\n";

    std::vector<std::string> rows = run(tag + "press ?INFO\n");
    EXPECT_EQ(row(rows, kEmployeeRow), "Employee|2|" + disk());
    EXPECT_EQ(row(rows, kCompanyRow), "Company|1|" + (temp_ / "QCompany.TPS").string());
    EXPECT_EQ(row(rows, kFbtRow), "FBT|?|Error 2 : File Not Found");
    EXPECT_EQ(row(rows, 1), "AllNames|?|");
    EXPECT_EQ(kvt::companyValue(company_, "SELECT count(*) FROM sqlite_master WHERE name = 'FBT'"), "0");

    rows = run(tag + "press ?CREATE\n");
    EXPECT_EQ(row(rows, kFbtRow), "FBT|0|" + disk() + "\\!FBT");
    EXPECT_EQ(row(rows, kEmployeeRow), "Employee|2|" + disk());
    EXPECT_EQ(kvt::companyValue(company_, "SELECT count(*) FROM FBT"), "0");
}

// Freshen of a missing file tells it in the row, as Info does, and asks nothing; the files there
// are freshened.
TEST_F(FileManagerWindow, FreshenShowsAMissingFileInItsRowWithoutAMessage)
{
    ASSERT_EQ(kvt::runCompanySql(company_, "DROP TABLE FBT"), "");
    const std::vector<std::string> rows = run("accept ?LISTQUEUE " + std::to_string(kEmployeeRow) +
                                              "\naccept ?LISTQUEUE " + std::to_string(kFbtRow) + "\npress ?FRESHEN\n");
    EXPECT_EQ(row(rows, kFbtRow), "FBT|?|Error 2 : File Not Found");
    EXPECT_EQ(row(rows, kEmployeeRow), "Employee|2|" + disk());
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& l) { return l.rfind("MESSAGE", 0) == 0; }), 0)
        << ::testing::PrintToString(log_);
    EXPECT_EQ(kvt::companyValue(company_, "SELECT count(*) FROM sqlite_master WHERE name = 'FBT'"), "0");
}

// Cancel stops the file at work (here before its first key is built) and the manager goes on
// with the next tagged file: both rows are counted and nothing more is asked.
TEST_F(FileManagerWindow, CancelMovesOnToTheNextTaggedFile)
{
    struct PressCancelOnShow : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* w = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Show && w && w->windowTitle() == "Progress...")
                if (auto* cancel = w->findChild<QPushButton*>("?CANCEL")) cancel->click();
            return false;
        }
    } filter;
    qApp->installEventFilter(&filter);
    const std::vector<std::string> rows = run("accept ?LISTQUEUE " + std::to_string(kEmployeeRow) + "\naccept ?LISTQUEUE " +
                                              std::to_string(kFbtRow) + "\npress ?BUILD\n");
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(row(rows, kEmployeeRow), "Employee|2|");
    EXPECT_EQ(row(rows, kFbtRow), "FBT|0|");
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& l) { return l.rfind("MESSAGE", 0) == 0; }), 0)
        << ::testing::PrintToString(log_);
}

// Build, Pack, Release and Freshen keep every stored value; Pack gives back the space of deleted
// records, Freshen keeps a column the declaration does not know, Release says nothing was held.
TEST_F(FileManagerWindow, MaintenanceActionsKeepEveryStoredValue)
{
    ASSERT_EQ(kvt::runCompanySql(company_, "ALTER TABLE Employee ADD COLUMN NOTE TEXT; UPDATE Employee SET NOTE = 'kept';"
                                           "CREATE TABLE Scratch(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                           "FROM n WHERE i < 2000) INSERT INTO Scratch SELECT randomblob(200) FROM n;"
                                           "DROP TABLE Scratch;"),
              "");
    ASSERT_NE(kvt::companyValue(company_, "PRAGMA freelist_count"), "0");
    // Freshen writes the table's definition anew; every record and index stays as it was.
    auto dump = [&] {
        std::vector<std::string> lines = kvt::sortedCompanyDump(company_);
        std::erase_if(lines, [](const std::string& line) { return line.rfind("table Employee:", 0) == 0; });
        return lines;
    };
    const std::vector<std::string> before = dump();
    struct Case {
        const char* button;
        const char* answer;
    };
    for (const Case& c : {Case{"?BUILD", ""}, Case{"?PACK", ""}, Case{"?RELEASE", "answer \"Release\" Ok\n"},
                          Case{"?FRESHEN", ""}}) {
        const std::vector<std::string> rows =
            run("accept ?LISTQUEUE " + std::to_string(kEmployeeRow) + "\npress " + std::string(c.button) + "\n" + c.answer);
        EXPECT_EQ(dump(), before) << c.button;
        EXPECT_EQ(kvt::companyValue(company_, "PRAGMA integrity_check"), "ok") << c.button;
        EXPECT_EQ(kvt::companyValue(company_, "SELECT group_concat(NOTE) FROM Employee"), "kept,kept") << c.button;
        if (std::string(c.button) == "?PACK") {
            EXPECT_EQ(kvt::companyValue(company_, "PRAGMA freelist_count"), "0");
        }
    }
}

// The file change counter of a database (bytes 24-27 of its header), which every write moves.
long changeCounter(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[28] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return long(header[24]) << 24 | long(header[25]) << 16 | long(header[26]) << 8 | long(header[27]);
}

// Pack rewrites the whole database however many of its tables are tagged: once per file.
TEST_F(FileManagerWindow, PackRewritesEachDatabaseOnce)
{
    ASSERT_EQ(kvt::runCompanySql(company_, "CREATE TABLE Scratch(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                           "FROM n WHERE i < 2000) INSERT INTO Scratch SELECT randomblob(200) FROM n;"
                                           "DROP TABLE Scratch;"),
              "");
    const std::vector<std::string> before = kvt::sortedCompanyDump(company_);
    const long counter = changeCounter(company_);
    // Each Pack of the window packs it again.
    run("accept ?LISTQUEUE " + std::to_string(kEmployeeRow) + "\naccept ?LISTQUEUE " + std::to_string(kFbtRow) +
        "\naccept ?LISTQUEUE " + std::to_string(kPaysRow) + "\npress ?PACK\npress ?PACK\n");
    EXPECT_EQ(changeCounter(company_), counter + 2);
    EXPECT_EQ(kvt::companyValue(company_, "PRAGMA freelist_count"), "0");
    EXPECT_EQ(kvt::sortedCompanyDump(company_), before);
}

// Keys that cannot be built (the disk is full) are told, naming the file and the index; the
// file keeps what it held.
TEST_F(FileManagerWindow, KeysThatCannotBeBuiltAreTold)
{
    const std::vector<std::string> before = kvt::sortedCompanyDump(company_);
    {
        const kvt::FileSizeLimit full(4096);
        ASSERT_TRUE(full.ok());
        run("accept ?LISTQUEUE " + std::to_string(kEmployeeRow) + "\npress ?BUILD\nanswer \"Build\" Ok\n");
    }
    std::vector<std::string> told;
    for (const std::string& line : log_)
        if (line.rfind("MESSAGE ", 0) == 0) told.push_back(line);
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(log_);
    EXPECT_NE(told[0].find("caption=\"Build\""), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("The keys of the file Employee could not be built: the index "), std::string::npos) << told[0];
    EXPECT_EQ(kvt::sortedCompanyDump(company_), before);
}

// A database that cannot be packed (a damaged page in a table nobody tagged) is told once, by its
// own name, however many of its tables are tagged; nothing in it changes.
TEST_F(FileManagerWindow, ADatabaseThatCannotBePackedIsToldOnce)
{
    ASSERT_EQ(kvt::damagePage(company_, "PayRates"), "");
    const std::string bytes = kvt::fileBytes(company_);
    run("accept ?LISTQUEUE " + std::to_string(kEmployeeRow) + "\naccept ?LISTQUEUE " + std::to_string(kFbtRow) +
        "\naccept ?LISTQUEUE " + std::to_string(kPaysRow) + "\npress ?PACK\nanswer \"Pack\" Ok\n");
    const auto told = std::count_if(log_.begin(), log_.end(), [](const std::string& line) { return line.rfind("MESSAGE ", 0) == 0; });
    EXPECT_EQ(told, 1) << ::testing::PrintToString(log_);
    EXPECT_NE(std::find_if(log_.begin(), log_.end(),
                           [&](const std::string& line) {
                               return line.find("caption=\"Pack\"") != std::string::npos &&
                                      line.find("text=\"The file " + disk() + " could not be packed: ") != std::string::npos &&
                                      line.find("None of its tables was packed.") != std::string::npos;
                           }),
              log_.end())
        << ::testing::PrintToString(log_);
    EXPECT_EQ(kvt::fileBytes(company_), bytes);
}

// A database another program holds cannot be opened for one alone: told once by each action,
// naming it, and its other tagged tables are passed over rather than waited for again. The next
// action tries the database again and, still held, tells it again.
TEST_F(FileManagerWindow, ADatabaseAnotherProgramHoldsIsToldOnceByEachAction)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(company_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    run("accept ?LISTQUEUE " + std::to_string(kEmployeeRow) + "\naccept ?LISTQUEUE " + std::to_string(kFbtRow) +
        "\naccept ?LISTQUEUE " + std::to_string(kPaysRow) +
        "\npress ?PACK\nanswer \"File Access Error\" Ok\npress ?BUILD\nanswer \"File Access Error\" Ok\n");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::vector<std::string> told;
    for (const std::string& line : log_)
        if (line.rfind("MESSAGE ", 0) == 0) told.push_back(line.substr(0, line.find(" icon=")));
    EXPECT_EQ(told, (std::vector<std::string>{"MESSAGE caption=\"File Access Error\"", "MESSAGE caption=\"File Access Error\""}))
        << ::testing::PrintToString(log_);
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                            [&](const std::string& line) {
                                return line.find("caption=\"File Access Error\"") != std::string::npos &&
                                       line.find("|" + disk() + "\"") != std::string::npos;
                            }),
              2)
        << ::testing::PrintToString(log_);
}

// Fix on a file that passes SQLite's integrity check says so and leaves it alone; the start of
// the manager removes the work files an earlier version's repair left beside the company file,
// and names, leaving it, a work folder that does not prove to be a repair's.
TEST_F(FileManagerWindow, FixLeavesAHealthyFileAloneAndStartSettlesWhatRepairsLeft)
{
    fs::create_directory(temp_ / ".ACME.TPS.fix-killed");
    std::ofstream(temp_ / ".ACME.TPS.fix-killed" / "ACME.TPS.recover.sql") << "INSERT INTO Employee VALUES (1);\n";
    std::ofstream(temp_ / "ACME.TPS.repaired") << "SQLite format 3";
    const std::vector<std::string> before = kvt::sortedCompanyDump(company_);
    run("answer \"Warning\" Ok\naccept ?LISTQUEUE " + std::to_string(kEmployeeRow) +
        "\npress ?FIX\nanswer \"Warning\" Yes\nanswer \"Information\" Ok\n");
    EXPECT_NE(std::find(log_.begin(), log_.end(),
                        "MESSAGE caption=\"Warning\" icon=Exclamation buttons=Ok text=\"Left as it was: the folder "
                        ".ACME.TPS.fix-killed beside the file " + disk() + " looks like a repair's work folder, but "
                        "nothing in it proves that a repair of this file made it or what it was left at. Look at what "
                        "it holds before removing it.\""),
              log_.end())
        << ::testing::PrintToString(log_);
    EXPECT_NE(std::find(log_.begin(), log_.end(),
                        "MESSAGE caption=\"Information\" icon=Information buttons=Ok text=\"The file " + disk() +
                            " passed SQLite's integrity check: it is not damaged and has been left as it was.\""),
              log_.end())
        << ::testing::PrintToString(log_);
    EXPECT_EQ(kvt::sortedCompanyDump(company_), before);
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(temp_.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names.count(".ACME.TPS.fix-killed"), 1u) << ::testing::PrintToString(names);
    EXPECT_EQ(names.count("ACME.TPS.repaired") + names.count("ACME.TPS.damaged"), 0u) << ::testing::PrintToString(names);
}

// Freshen of the sample company's employees, to which the payroll product added an index, a
// trigger and a view of its own: all three stay and work, every record stays, no message shows.
TEST_F(FileManagerWindow, FreshenOfTheSampleEmployeesKeepsThePayrollProductsOwnIndexTriggerAndView)
{
    const fs::path sample = temp_ / "HARBOURSIDE.TPS";
    for (const char* file : {"HARBOURSIDE.TPS", "QCompany.TPS", "QBanCode.TPS"})
        fs::copy_file(fs::path(KVT_BINARY_DIR) / "sample" / file, temp_ / file, fs::copy_options::overwrite_existing);
    kvt::composeFileNames(sample.string(), temp_.path().string() + "/");
    ASSERT_EQ(kvt::runCompanySql(sample, "CREATE INDEX payroll_own_idx ON Employee (SURNAME, FIRST_NAME);"
                                         "CREATE TABLE payroll_changes (no INTEGER, surname TEXT);"
                                         "CREATE TRIGGER payroll_own_trg AFTER UPDATE ON Employee BEGIN "
                                         "INSERT INTO payroll_changes VALUES (new.NO, new.SURNAME); END;"
                                         "CREATE VIEW payroll_own_view AS SELECT NO, SURNAME FROM Employee;"),
              "");
    auto dump = [&] {
        std::vector<std::string> lines = kvt::sortedCompanyDump(sample);
        std::erase_if(lines, [](const std::string& line) { return line.rfind("table Employee:", 0) == 0; });
        return lines;
    };
    const std::vector<std::string> before = dump();
    const std::string records = kvt::companyValue(sample, "SELECT count(*) FROM Employee");

    const std::vector<std::string> rows = run("accept ?LISTQUEUE " + std::to_string(kEmployeeRow) + "\npress ?FRESHEN\n");

    EXPECT_EQ(row(rows, kEmployeeRow), "Employee|" + records + "|" + sample.string());
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& l) { return l.rfind("MESSAGE", 0) == 0; }), 0)
        << ::testing::PrintToString(log_);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(kvt::companyValue(sample, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(kvt::companyValue(sample, "SELECT count(*) FROM payroll_own_view"), records);
    EXPECT_EQ(kvt::runCompanySql(sample, "UPDATE Employee SET SURNAME = 'King' WHERE RecordNo = 1"), "");
    EXPECT_EQ(kvt::companyValue(sample, "SELECT surname FROM payroll_changes"), "King");
    EXPECT_EQ(kvt::companyValue(sample, "SELECT count(*) FROM pragma_index_list('Employee') WHERE name = 'payroll_own_idx'"), "1");
}

// A Freshen that cannot keep what the table holds says what and why, and the table stays as it was.
TEST_F(FileManagerWindow, AFreshenThatCannotKeepAnObjectSaysWhichAndWhy)
{
    ASSERT_EQ(kvt::runCompanySql(company_, "DROP TABLE StpPayRunParent;"
                                           "CREATE TABLE StpPayRunParent (RecordNo INTEGER PRIMARY KEY AUTOINCREMENT, RUNNO TEXT, "
                                           "DATERUN INTEGER, TOTALVALUE INTEGER, DISPLAYSTRING TEXT, STATUSFLAG INTEGER);"
                                           "CREATE UNIQUE INDEX payroll_runs ON StpPayRunParent (RUNNO);"
                                           "INSERT INTO StpPayRunParent (RUNNO, DATERUN, TOTALVALUE, DISPLAYSTRING, STATUSFLAG) "
                                           "VALUES ('2', 81283, 0, 'Pay run 2', 0), ('02', 81290, 0, 'Pay run 2 again', 0);"),
              "");
    const std::vector<std::string> before = kvt::sortedCompanyDump(company_);
    const std::vector<std::string> rows =
        run("accept ?LISTQUEUE " + std::to_string(kPayRunParentRow) + "\npress ?FRESHEN\nanswer \"Freshen\" Ok\n");
    EXPECT_EQ(row(rows, kPayRunParentRow), "StpPayRunParent|?|Error 40 : Creates Duplicate Key");
    EXPECT_NE(std::find(log_.begin(), log_.end(),
                        "MESSAGE caption=\"Freshen\" icon=Information buttons=Ok text=\"The file StpPayRunParent could not "
                        "be freshened: the index payroll_runs on table StpPayRunParent could not be made again: UNIQUE "
                        "constraint failed: StpPayRunParent.RUNNO; table StpPayRunParent has been left as it was.\""),
              log_.end())
        << ::testing::PrintToString(log_);
    EXPECT_EQ(kvt::sortedCompanyDump(company_), before);
}

struct QuestionCase {
    const char* what;
    const char* script;
    const char* entryAfter;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.what; }

class BadFileQuestion : public FileManagerWindow, public ::testing::WithParamInterface<QuestionCase> {};

// The entry is cleared when the user declines; agreeing keeps it until the file is fixed, so a
// start that ends before the repair asks again.
TEST_P(BadFileQuestion, AsksOnceOpenAndClearsTheEntryOnlyWhenDeclined)
{
    kvt::setUpgradeProgramName("kvtapp");
    ASSERT_TRUE(kvt::iniPut(ini_.string(), "kvtapp", "BadFile", "C:\\Pay\\ACME.TPS\\!PaysFile"));
    ASSERT_TRUE(kvt::iniPut(ini_.string(), "other.exe", "BadFile", "elsewhere"));
    run(GetParam().script);
    EXPECT_EQ(kvt::iniGet(ini_.string(), "kvtapp", "BadFile"), GetParam().entryAfter);
    EXPECT_EQ(kvt::iniGet(ini_.string(), "other.exe", "BadFile"), "elsewhere");
    EXPECT_EQ(log_.at(1), "MESSAGE caption=\"Warning\" icon=Information buttons=Yes,No default=Yes text=\"Warning : The "
                          "program may have crashed attempting to open the file C:\\\\Pay\\\\ACME.TPS\\\\!PaysFile. Do you "
                          "wish to have the program attempt to fix the file ? \"");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BadFileQuestion,
    ::testing::Values(QuestionCase{"Yes", "answer \"Warning\" Yes\nanswer \"Information\" Ok\n", "C:\\Pay\\ACME.TPS\\!PaysFile"},
                      QuestionCase{"No", "answer \"Warning\" No\n", ""}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
