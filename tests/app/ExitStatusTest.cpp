// The exit status of the real program is what a script or the payroll product's batch step reads
// of a run: 0 when the job did what was asked or the user cancelled it, 1 when it stopped on an
// error the user was shown or a document was not written. Run on the sample company.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kCompany = "HARBOURSIDE.TPS";
// The payload's name at the fixed clock below: the latest run, 3.
constexpr const char* kPayload = "STPEXPORT_20260701  930 (3).JSON";

// Each case gives the program's command line, the script that answers its dialogs, the status it
// must end with and parts its output must hold; before changes the folder ahead of the run, and
// after checks the folders once the program has ended.
struct OutcomeCase {
    const char* what;
    const char* args;
    const char* script;
    int exitCode;
    std::vector<const char*> shown;             // parts of what the run wrote, in any order
    // It runs before the company dump and the list of work files are taken, so what it writes
    // counts as the starting state and not as a change made by the run.
    std::function<void(const fs::path& dir)> before = {};
    std::function<void(const fs::path& dir)> after = {};
};

// Googletest prints this for a failing case, so the report names it by its description alone.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.what; }

class ExitStatus : public ::testing::TestWithParam<OutcomeCase> {
protected:
    void SetUp() override
    {
        for (const char* folder : {"work", "export", "export2"}) fs::create_directories(dir_ / folder);
        // Leaves the test folder with read, write and search access for its owner only.
        fs::permissions(dir_, fs::perms::owner_all);
        for (const char* file : {kCompany, "QCompany.TPS", "QBanCode.TPS"})
            fs::copy_file(fs::path(KVT_BINARY_DIR) / "sample" / file, dir_ / "work" / file);
    }

    // Only the top level of work is listed, and the names are sorted so the before and after lists
    // compare equal regardless of the order the directory yields them in.
    std::vector<std::string> workFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_ / "work")) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    kvt::TempDir temp_;
    fs::path dir_ = temp_.path();
};

TEST_P(ExitStatus, TellsADoneOrCancelledJobFromAFailedOne)
{
    const OutcomeCase& c = GetParam();
    if (c.before) c.before(dir_);
    // Both snapshots are taken after the before step, so a file it added, such as fm3.ini, must
    // still be there and unchanged in content only as a name.
    const std::vector<std::string> dump = kvt::sortedCompanyDump(dir_ / "work" / kCompany);
    const std::vector<std::string> files = workFiles();

    // The whole command line is quoted as one argument; the fixed clock of 1 July 2026, 9:30 is
    // what gives the payload its name with "20260701  930".
    const kvt::ProgramResult r =
        kvt::runProgram(dir_, kvt::shellQuote(c.args), c.script, "TZ=Australia/Sydney KVTAPP_NOW=2026-07-01T09:30:00");

    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    for (const char* part : c.shown) EXPECT_THAT(r.output, HasSubstr(part)) << r.output;
    if (c.after) c.after(dir_);
    // A run ending with 0 may write its export, so only a failed run is held to leaving the
    // company data and the work folder's file names as they were.
    if (c.exitCode != 0) {
        EXPECT_EQ(kvt::sortedCompanyDump(dir_ / "work" / kCompany), dump);
        EXPECT_EQ(workFiles(), files);
    }
}

// Writes a BadFile entry naming the PaysFile table of the company file, in the INI form with CRLF
// line ends.
void recordBadFile(const fs::path& dir)
{
    std::ofstream(dir / "work" / "fm3.ini") << "[kvtapp]\r\nBadFile=HARBOURSIDE.TPS\\!PaysFile\r\n";
}

// A folder standing at the payload's name is not a regular file, so it counts as not written;
// payloadIn("export", true) passes only when export/STPEXPORT_20260701  930 (3).JSON is a file.
std::function<void(const fs::path&)> payloadIn(const char* folder, bool written)
{
    return [folder, written](const fs::path& dir) { EXPECT_EQ(fs::is_regular_file(dir / folder / kPayload), written); };
}

INSTANTIATE_TEST_SUITE_P(
    SampleCompany, ExitStatus,
    ::testing::Values(
        // Before any file is opened: no manager for the recorded file, no company file looked at.
        OutcomeCase{"a date that is not a day number", "X,HARBOURSIDE.TPS,,ALL,abc,,,SUPERLINK",
                    "answer \"Command Line Error\" Ok\n", 1,
                    {"text=\"The date from (field 5) of the command line holds \\\"abc\\\", which is not a day number"},
                    recordBadFile},
        OutcomeCase{"an unclosed quote", "X,\"HARBOURSIDE.TPS,,STP", "answer \"Command Line Error\" Ok\n", 1,
                    {"double quote that is not closed, so its fields cannot be told apart:|\\\"HARBOURSIDE.TPS,,STP|"}},
        OutcomeCase{"a missing company file", "X,ELSEWHERE.TPS,,STP", "answer \"Company data file not found\" Ok\n", 1,
                    {"The company data file does not exist:|", "ELSEWHERE.TPS|Nothing has been changed."}},
        OutcomeCase{"an export done", "X,HARBOURSIDE.TPS,,STP", "press ?LOOKUPFILE:2\nfolder ../export\n", 0, {},
                    {}, payloadIn("export", true)},
        // The run's payees but one are exported; the one its employee record is gone for is told.
        OutcomeCase{"an export of a run naming a missing employee", "X,HARBOURSIDE.TPS,,STP",
                    "answer \"Record Not Found\" Ok\npress ?LOOKUPFILE:2\nfolder ../export\n", 1,
                    {"MESSAGE caption=\"Record Not Found\" icon=Exclamation buttons=Ok text=\"Employee 7 of pay run"},
                    [](const fs::path& dir) {
                        // Copies pay-run row 17 into a new row 18 whose EMPNO is 7, so the run
                        // names employee 7 as well; an empty string back means the statement
                        // succeeded.
                        EXPECT_EQ(kvt::runCompanySql(dir / "work" / kCompany,
                                                     "INSERT INTO StpPayRun (ID, EMPNO, DATERUN, TIMERUN, RUNNO, PAYTRANSACTIONNO) "
                                                     "SELECT 18, 7, DATERUN, TIMERUN, RUNNO, PAYTRANSACTIONNO FROM StpPayRun WHERE ID = 17"),
                                  "");
                    },
                    payloadIn("export", true)},
        OutcomeCase{"the STP window closed", "X,HARBOURSIDE.TPS,,STP", "press ?CLOSE\n", 0, {}, {},
                    payloadIn("export", false)},
        OutcomeCase{"the export folder not chosen", "X,HARBOURSIDE.TPS,,STP", "press ?LOOKUPFILE:2\nfolder cancel\n", 0,
                    {}, {}, payloadIn("export", false)},
        OutcomeCase{"an export that cannot be written, then the window closed", "X,HARBOURSIDE.TPS,,STP",
                    "press ?LOOKUPFILE:2\nfolder ../export\nanswer \"Export Error\" Ok\nclose\n", 1,
                    {"a folder stands at that name"},
                    [](const fs::path& dir) { fs::create_directories(dir / "export" / kPayload); }},
        OutcomeCase{"an export that cannot be written, then made in another folder", "X,HARBOURSIDE.TPS,,STP",
                    "press ?LOOKUPFILE:2\nfolder ../export\nanswer \"Export Error\" Ok\n"
                    "press ?LOOKUPFILE:2\nfolder ../export2\n",
                    0, {"a folder stands at that name"},
                    [](const fs::path& dir) { fs::create_directories(dir / "export" / kPayload); },
                    payloadIn("export2", true)},
        OutcomeCase{"a report previewed and closed", "X,HARBOURSIDE.TPS,,ALL,1,99999,,SUPERLINK", "preview close\n", 0,
                    {"PREVIEW name=\"r_SLK\""}}),
    [](const auto& info) {
        // Every character that is not a letter or digit becomes '_', so "an export done" gives
        // an_export_done; no index is added, so each description must differ from every other.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

} // namespace
