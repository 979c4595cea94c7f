// The real program given damaged, incomplete, locked or foreign files as the company file: one
// message that names what is wrong, no payload, and the company's data exactly as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kCompany = "HARBOURSIDE.TPS";
constexpr const char* kDataError = "Company Data Error";
constexpr const char* kNotUsable = "Company data file not usable";

struct DamageCase {
    const char* what;
    std::function<void(const fs::path& work)> damage;  // run in the work folder holding the sample company
    std::string companyArgument;                        // the company file as the command line names it
    const char* job;                                    // the selection and report fields: ",STP" or ",,,,,RESC"
    const char* caption;
    std::vector<std::string> text;                      // parts of the message's text
    const char* badFile = nullptr;                      // the damaged file recorded for the data-file manager
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class DamagedCompany : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "work");
        fs::create_directories(dir_ / "export");
        fs::permissions(dir_, fs::perms::owner_all);  // the program's runtime folder
        for (const char* file : {kCompany, "QCompany.TPS", "QBanCode.TPS"})
            fs::copy_file(fs::path(KVT_BINARY_DIR) / "sample" / file, dir_ / "work" / file);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(dir_ / "work" / kCompany, fs::perms::owner_read | fs::perms::owner_write, ec);
    }

    // Every file of the work folder with its bytes, for what is not a database.
    std::map<std::string, std::string> workFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_ / "work")) {
            const std::string name = entry.path().filename().string();
            files[name] = entry.is_regular_file() ? kvt::fileBytes(entry.path()) : std::string("(not a file)");
        }
        return files;
    }

    kvt::TempDir temp_;
    fs::path dir_ = temp_.path();
};

TEST_P(DamagedCompany, OneMessageNamesTheFaultAndNothingIsWrittenOrChanged)
{
    const DamageCase& c = GetParam();
    const fs::path work = dir_ / "work";
    c.damage(work);
    if (::geteuid() == 0 && std::string(c.what).find("permission") != std::string::npos)
        GTEST_SKIP() << "the superuser reads every file";
    const std::vector<std::string> dumpBefore = kvt::sortedCompanyDump(work / kCompany);
    const std::string sampleBefore = kvt::fileBytes(work / kCompany);
    std::map<std::string, std::string> filesBefore = workFiles();
    filesBefore.erase(kCompany);

    // Whatever the program shows first is answered; a window left waiting for an export that
    // never comes fails the run.
    const std::string script = std::string("answer \"") + c.caption + "\" Ok\n";
    const kvt::ProgramResult r = kvt::runProgram(dir_, "X," + c.companyArgument + "," + c.job, script,
                                                 "TZ=Australia/Sydney KVTAPP_NOW=2025-07-20T10:00:00");

    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(kvt::messageCount(r.output), 1) << r.output;
    for (const std::string& part : c.text) EXPECT_THAT(r.output, HasSubstr(part)) << r.output;
    EXPECT_TRUE(fs::is_empty(dir_ / "export")) << "a payload was written";
    EXPECT_EQ(kvt::sortedCompanyDump(work / kCompany), dumpBefore);
    std::map<std::string, std::string> filesAfter = workFiles();
    filesAfter.erase(kCompany);
    // A damaged page is recorded, so that the next start offers to repair the file.
    const std::string recorded = filesAfter.count("fm3.ini") ? filesAfter["fm3.ini"] : "";
    filesAfter.erase("fm3.ini");
    EXPECT_EQ(recorded, c.badFile ? std::string("[kvtapp]\r\nBadFile=") + c.badFile + "\r\n" : "");
    EXPECT_EQ(filesAfter, filesBefore);
}

void sql(const fs::path& work, const std::string& statements)
{
    ASSERT_EQ(kvt::runCompanySql(work / kCompany, statements), "");
}

void damageIndexes(const fs::path& work, std::initializer_list<const char*> indexes)
{
    for (const char* index : indexes) ASSERT_EQ(kvt::damagePage(work / kCompany, index), "") << index;
}

void writeFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCompany,
    ::testing::Values(
        DamageCase{"a damaged index of the pays",
                   [](const fs::path& w) { damageIndexes(w, {"PaysFile_BY_TRANSACTION", "PaysFile_BY_EMPLOYEE_NO"}); },
                   kCompany, ",STP", kDataError, {"/work/HARBOURSIDE.TPS, table PaysFile:|Invalid Data File (36)"},
                   "HARBOURSIDE.TPS\\!PaysFile"},
        DamageCase{"a damaged index of the pay allowances",
                   [](const fs::path& w) {
                       damageIndexes(w, {"PayAllowance_BY_TRANSACTION", "PayAllowance_KEY_NO", "PayAllowance_KEY_ALLOWANCE"});
                   },
                   kCompany, ",STP", kDataError, {"/work/HARBOURSIDE.TPS, table PayAllowance:|Invalid Data File (36)"},
                   "HARBOURSIDE.TPS\\!PayAllowance"},
        DamageCase{"the gross column dropped", [](const fs::path& w) { sql(w, "ALTER TABLE PaysFile DROP COLUMN GROSS"); },
                   kCompany, ",STP", kDataError, {"Invalid Record Declaration (47): table PaysFile has no column GROSS"}},
        DamageCase{"the pay-run table without its display text",
                   [](const fs::path& w) { sql(w, "ALTER TABLE StpPayRunParent DROP COLUMN DISPLAYSTRING"); }, kCompany,
                   ",STP", "STP data error Invalid Record Declaration", {"table StpPayRunParent has no column DISPLAYSTRING"}},
        DamageCase{"text in the employee number of a pay",
                   [](const fs::path& w) { sql(w, "UPDATE PaysFile SET EMPLOYEE_NO = '3a' WHERE rowid = 5"); }, kCompany,
                   ",STP", kDataError, {"table PaysFile, record 5, column EMPLOYEE_NO (LONG): '3a' is text in a number field"}},
        DamageCase{"text in a key read by a job that only reads",
                   [](const fs::path& w) { sql(w, "UPDATE PaysFile SET EMPLOYEE_NO = 'abc' WHERE rowid = 7"); }, kCompany,
                   ",,,,,RESC", kDataError, {"record 7, column EMPLOYEE_NO (LONG): 'abc' is text in a number field"}},
        DamageCase{"a gross beyond its field",
                   [](const fs::path& w) {
                       sql(w, "UPDATE PaysFile SET GROSS = 10000000000000000 WHERE rowid = (SELECT max(rowid) FROM PaysFile)");
                   },
                   kCompany, ",STP", kDataError, {"column GROSS (DECIMAL 8/2): 10000000000000000 is beyond the field"}},
        DamageCase{"an empty file", [](const fs::path& w) { writeFile(w / "EMPTY.TPS", ""); }, "EMPTY.TPS", ",STP", kNotUsable,
                   {"text=\"This is not a company data file:|", "/work/EMPTY.TPS|Nothing has been changed.\""}},
        DamageCase{"a text file", [](const fs::path& w) { writeFile(w / "NOTES.TPS", "Payroll notes\n"); }, "NOTES.TPS", ",STP",
                   kNotUsable, {"This is not a company data file:|", "/work/NOTES.TPS|"}},
        DamageCase{"a truncated company file",
                   [](const fs::path& w) { writeFile(w / "HALF.TPS", kvt::fileBytes(w / kCompany).substr(0, 300000)); }, "HALF.TPS",
                   ",STP", kNotUsable, {"This is not a company data file:|", "/work/HALF.TPS|"}},
        DamageCase{"a folder", [](const fs::path& w) { fs::create_directory(w / "FOLDER.TPS"); }, "FOLDER.TPS", ",STP",
                   kNotUsable, {"This is a folder, not a company data file:|", "/work/FOLDER.TPS|"}},
        DamageCase{"a FIFO is never opened", [](const fs::path& w) { ASSERT_EQ(::mkfifo((w / "PIPE.TPS").c_str(), 0600), 0); },
                   "PIPE.TPS", ",STP", kNotUsable, {"This is not a company data file:|", "/work/PIPE.TPS|"}},
        DamageCase{"a device", [](const fs::path&) {}, "/dev/zero", ",STP", kNotUsable,
                   {"This is not a company data file:|/dev/zero|Nothing has been changed."}},
        DamageCase{"a company file without read permission",
                   [](const fs::path& w) { fs::permissions(w / kCompany, fs::perms::none); }, kCompany, ",STP", kNotUsable,
                   {"The company data file cannot be read (permission denied):|"}}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Another program holding the company file: after the wait every read makes, the user is told
// who has it, and no question about the company's data is asked.
TEST_F(DamagedCompany, ACompanyFileInUseByAnotherProgramIsNamedAsSuch)
{
    const fs::path company = dir_ / "work" / kCompany;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(company.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const kvt::ProgramResult r =
        kvt::runProgram(dir_, std::string("X,") + kCompany + ",,STP", std::string("answer \"") + kNotUsable + "\" Ok\n");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(kvt::messageCount(r.output), 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("text=\"The company data file is in use by another program:|" + company.string() +
                                    "|Try again when it has finished with the file. Nothing has been changed.\""));
    EXPECT_TRUE(fs::is_empty(dir_ / "export"));
}

// Files nobody may write: by permissions for an ordinary user, marked immutable for the superuser
// (who may write whatever the permissions say). False when neither can be had here.
bool makeUnwritable(const std::vector<fs::path>& files)
{
    for (const fs::path& file : files) {
        std::error_code ec;
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ec);
        if (::geteuid() == 0 && std::system(("chattr +i " + kvt::shellQuote(file.string()) + " 2>/dev/null").c_str()) != 0)
            return false;
    }
    return true;
}

void makeWritable(const std::vector<fs::path>& files)
{
    for (const fs::path& file : files) {
        if (::geteuid() == 0) std::system(("chattr -i " + kvt::shellQuote(file.string()) + " 2>/dev/null").c_str());
        std::error_code ec;
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    }
}

// A company the user may only read: the export still goes, read-only, and "Access Denied" is told
// once for each database file, naming it, not once for each of its tables.
TEST_F(DamagedCompany, ACompanyThatCannotBeWrittenIsToldOncePerDatabaseFile)
{
    const std::vector<fs::path> files = {dir_ / "work" / kCompany, dir_ / "work" / "QCompany.TPS", dir_ / "work" / "QBanCode.TPS"};
    const bool unwritable = makeUnwritable(files);
    if (!unwritable) {
        makeWritable(files);
        GTEST_SKIP() << "no file can be made unwritable here";
    }
    const kvt::ProgramResult r = kvt::runProgram(
        dir_, std::string("X,") + kCompany + ",,STP",
        "answer \"Access Denied\" Ok\nanswer \"Access Denied\" Ok\npress ?LOOKUPFILE:2\nfolder " + (dir_ / "export").string() + "\n",
        "TZ=Australia/Sydney KVTAPP_NOW=2026-07-01T09:30:00");
    makeWritable(files);

    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(kvt::messageCount(r.output), 2) << r.output;
    for (const char* file : {kCompany, "QCompany.TPS"})
        EXPECT_THAT(r.output, HasSubstr("caption=\"Access Denied\" icon=Exclamation buttons=Ok text=\"Could not get write access to " +
                                        (dir_ / "work" / file).string() + " so trying read-only.\""));
    EXPECT_TRUE(fs::exists(dir_ / "export" / "STPEXPORT_20260701  930 (3).JSON")) << r.output;
}

// A table the company file lacks is made empty, as the program makes its tables, in the job that
// first reads it: the export of run 2 goes on and finds no amended payment summary.
TEST_F(DamagedCompany, AMissingTableIsMadeEmptyAndTheExportGoesOn)
{
    const fs::path company = dir_ / "work" / kCompany;
    const std::string form = "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE tbl_name = 'AmendPaySum' "
                             "ORDER BY type DESC, name)";
    const std::string made = kvt::companyValue(company, form);
    ASSERT_NE(made, "NULL");
    sql(dir_ / "work", "DROP TABLE AmendPaySum");
    ASSERT_EQ(kvt::companyValue(company, form), "NULL");

    const kvt::ProgramResult r = kvt::runProgram(
        dir_, std::string("X,") + kCompany + ",,STP",
        "choose ?PRUNP:DISPLAYSTRING \"Pay run 2 - 12/11/2025\"\npress ?LOOKUPFILE:2\nfolder " + (dir_ / "export").string() + "\n",
        "TZ=Australia/Sydney KVTAPP_NOW=2026-07-01T09:30:00");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(kvt::messageCount(r.output), 0) << r.output;
    EXPECT_TRUE(fs::exists(dir_ / "export" / "STPEXPORT_20260701  930 (2).JSON")) << r.output;
    EXPECT_EQ(kvt::companyValue(company, form), made);
    EXPECT_EQ(kvt::companyValue(company, "SELECT count(*) FROM AmendPaySum"), "0");
}

// In a company file the program may only read, a missing table cannot be made: the job stops on
// it with the one message, and nothing is exported.
TEST_F(DamagedCompany, AMissingTableInAFileThatCannotBeWrittenStopsTheJob)
{
    sql(dir_ / "work", "DROP TABLE AmendPaySum");
    const std::vector<fs::path> files = {dir_ / "work" / kCompany, dir_ / "work" / "QCompany.TPS", dir_ / "work" / "QBanCode.TPS"};
    if (!makeUnwritable(files)) {
        makeWritable(files);
        GTEST_SKIP() << "no file can be made unwritable here";
    }
    const kvt::ProgramResult r = kvt::runProgram(
        dir_, std::string("X,") + kCompany + ",,STP",
        "answer \"Access Denied\" Ok\nanswer \"Access Denied\" Ok\nanswer \"Company Data Error\" Ok\n",
        "TZ=Australia/Sydney KVTAPP_NOW=2026-07-01T09:30:00");
    makeWritable(files);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("there is no table AmendPaySum in " + (dir_ / "work" / kCompany).string() +
                                    ", which cannot be written"));
    EXPECT_TRUE(fs::is_empty(dir_ / "export"));
    EXPECT_EQ(kvt::companyValue(dir_ / "work" / kCompany, "SELECT count(*) FROM sqlite_master WHERE name = 'AmendPaySum'"), "0");
}

// The jobs that only read leave every stored value as it was.
TEST_F(DamagedCompany, JobsThatOnlyReadLeaveTheCompanyAsItWas)
{
    const fs::path company = dir_ / "work" / kCompany;
    const std::vector<std::string> before = kvt::sortedCompanyDump(company);
    // Hand-made tables without the program's indexes are read as they are too.
    sql(dir_ / "work", "DROP INDEX PaysFile_BY_DATE; DROP INDEX Employee_BY_SURNAME");
    const std::vector<std::string> handMade = kvt::sortedCompanyDump(company);
    ASSERT_NE(handMade, before);

    kvt::ProgramResult r = kvt::runProgram(dir_, std::string("X,") + kCompany + ",,,,,,RESC", "");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(kvt::sortedCompanyDump(company), handMade);

    r = kvt::runProgram(dir_, std::string("X,") + kCompany + ",,STP", "close\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(kvt::messageCount(r.output), 0) << r.output;
    EXPECT_EQ(kvt::sortedCompanyDump(company), handMade);
}

} // namespace
