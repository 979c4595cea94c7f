// Every job of the real program given the sample company with one bad stored value or a damaged
// page: one "Company Data Error" message naming the table, record and column, and nothing
// printed, written, e-mailed or changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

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
constexpr const char* kPayslips = ",All,ALL,,,,Payslips - 1 Per Page Plain,SendEmail";
constexpr const char* kInbWindow = ",,ALL,,,,Payment Summary -INB: Window";
constexpr const char* kEtpWindow = ",,ALL,,,,ETP2007";
constexpr const char* kEtpOneEmployee = ",,ALL,,,,ETP2007,1";
constexpr const char* kSuperLink = ",,ALL,1,99999,,SUPERLINK";
constexpr const char* kSuperExport = ",,ALL,1,99999,,SUPERSQUIRT";
constexpr const char* kResc = ",,,,,,RESC";

struct JobCase {
    const char* what;
    const char* job;                               // the command line after the company file
    std::function<void(const fs::path& work)> damage;
    std::vector<std::string> text;                 // parts of the one message
    const char* caption = "Company Data Error";
    const char* steps = "";                        // what the user does before the message
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << c.what << " (" << c.job << ")"; }

std::function<void(const fs::path&)> run(const std::string& statements)
{
    return [statements](const fs::path& work) { ASSERT_EQ(kvt::runCompanySql(work / kCompany, statements), ""); };
}

std::function<void(const fs::path&)> damaged(const char* table)
{
    return [table](const fs::path& work) { ASSERT_EQ(kvt::damagePage(work / kCompany, table), ""); };
}

// The super export's work file, made by hand as the other program would leave it.
std::function<void(const fs::path&)> superStream(const std::string& statements)
{
    return [statements](const fs::path& work) {
        fs::create_directories(work.parent_path() / "data");
        const fs::path file = work.parent_path() / "data" / "SuperStream.tps";
        std::ofstream(file).flush();
        ASSERT_EQ(kvt::runCompanySql(file, statements), "");
    };
}

const std::string kSuperStreamTable =
    "CREATE TABLE SuperStream (ID INTEGER, F1 TEXT, F2 TEXT, F3 TEXT, F4 TEXT, F5 TEXT, F6 TEXT, F7 TEXT, F8 TEXT, "
    "F9 TEXT, F10 TEXT, F11 TEXT, F12 TEXT, F13 TEXT, F14 TEXT);";

const char* const kThisYear = "choose ?LOC:REPORTCYCLE \"This Financial Year\"\n";
const char* const kFirstPayOfAnn = "(SELECT min(rowid) FROM PaysFile WHERE EMPLOYEE_NO = 1)";
const char* const kFirstSuperOfAnn = "(SELECT min(rowid) FROM PaySuper WHERE NO = 1)";

class DamagedJob : public ::testing::TestWithParam<JobCase> {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "work");
        for (const char* file : {kCompany, "QCompany.TPS", "QBanCode.TPS"})
            fs::copy_file(fs::path(KVT_BINARY_DIR) / "sample" / file, dir_ / "work" / file);
        std::ofstream(dir_ / "work" / "KVTAPP.INI") << "[Mail]\r\nFrom=payroll@harbourside.example.com\r\n";
    }

    std::vector<std::string> filesUnder(const fs::path& folder) const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    }

    kvt::TempDir temp_;
    fs::path dir_ = temp_.path();
};

TEST_P(DamagedJob, OneMessageAndNothingPrintedWrittenSentOrChanged)
{
    const JobCase& c = GetParam();
    const fs::path work = dir_ / "work";
    c.damage(work);
    const std::vector<std::string> before = kvt::sortedCompanyDump(work / kCompany);

    // Whatever the program shows first is answered; a window or preview that opens instead
    // fails the run, as the script has nothing for it.
    const kvt::ProgramResult r = kvt::runProgram(dir_, kvt::shellQuote(std::string("X,") + kCompany + c.job),
                                                 std::string(c.steps) + "answer \"" + c.caption + "\" Ok\n",
                                                 "TZ=Australia/Sydney KVTAPP_NOW=2025-10-20T10:00:00");

    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(kvt::messageCount(r.output), 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr(std::string("caption=\"") + c.caption + "\"")) << r.output;
    for (const std::string& part : c.text) EXPECT_THAT(r.output, HasSubstr(part)) << r.output;
    EXPECT_THAT(r.output, ::testing::Not(HasSubstr("PREVIEW"))) << r.output;
    EXPECT_THAT(filesUnder(dir_ / "Outbox"), ::testing::IsEmpty());
    EXPECT_THAT(filesUnder(dir_ / "PDF"), ::testing::IsEmpty());
    EXPECT_EQ(kvt::sortedCompanyDump(work / kCompany), before);
}

INSTANTIATE_TEST_SUITE_P(
    SampleCompany, DamagedJob,
    ::testing::Values(
        // The payslip e-mail run reads the employees, their pays, each pay's lines and leave.
        // Employee 4 has no delivery choices yet: the "Print" the run gives them is not kept.
        JobCase{"text in a gross", kPayslips,
                run(std::string("UPDATE Employee SET DESTINATION_PAYSLIP = '', DESTINATION_PAYSUMMARY = '' WHERE NO = 4;"
                                "UPDATE PaysFile SET GROSS = '3a' WHERE rowid = ") + kFirstPayOfAnn),
                {"so no e-mail has been sent and nothing has been changed.", "table PaysFile, record 1, column GROSS",
                 "'3a' is text in a number field"}},
        JobCase{"text in a super amount", kPayslips,
                run(std::string("UPDATE PaySuper SET AMOUNT_PAID = '3a' WHERE rowid = ") + kFirstSuperOfAnn),
                {"table PaySuper, record 1, column AMOUNT_PAID"}},
        JobCase{"a sundry name longer than its field", kPayslips,
                run("INSERT INTO PaySundries (NO, \"TRANSACTION\", DATE, SUNDRY, AMOUNT) "
                    "SELECT EMPLOYEE_NO, \"TRANSACTION\", DATE, 'Twenty-one characters', 1000 FROM PaysFile "
                    "WHERE EMPLOYEE_NO = 1 ORDER BY DATE DESC LIMIT 1"),
                {"column SUNDRY (STRING(20)): 'Twenty-one characters' is longer than the field"}},
        JobCase{"a name that is not UTF-8", kPayslips,
                run("UPDATE Employee SET SURNAME = CAST(X'4D6172E965' AS TEXT) WHERE NO = 2"),
                {"column SURNAME (STRING(25)): 'Mar\\\\xE9e' is not UTF-8 text"}},
        JobCase{"a damaged page of the pays", kPayslips, damaged("PaysFile"),
                {"/work/HARBOURSIDE.TPS, table PaysFile:|"}},
        JobCase{"a damaged page of the employees", kPayslips, damaged("Employee"),
                {"/work/HARBOURSIDE.TPS, table Employee:|"}},
        // The payment-summary window opens on last year, which has no pays: the super lines its
        // RESC sums are read when the user chooses this year, and the window closes.
        JobCase{"text in a salary sacrifice", kInbWindow,
                run(std::string("UPDATE PaySuper SET DESCRIPTION = 'Salary Sacrifice (SS)', AMOUNT_PAID = '5x' "
                                "WHERE rowid = ") + kFirstSuperOfAnn),
                {"so no payment summary can be shown.", "column AMOUNT_PAID", "WINDOW close name=\"P2\""},
                "Company Data Error", kThisYear},
        JobCase{"a damaged page of the super lines", kInbWindow, damaged("PaySuper"),
                {"/work/HARBOURSIDE.TPS, table PaySuper:|", "the next start of the program offers to repair it"},
                "Company Data Error", kThisYear},
        JobCase{"text in a gross", kInbWindow, run("UPDATE PaysFile SET GROSS = '3a'"), {"column GROSS"}},
        JobCase{"text in a gross", kEtpWindow, run("UPDATE PaysFile SET GROSS = '3a'"),
                {"so no ETP payment summary can be shown.", "column GROSS"}},
        JobCase{"a damaged page of the employees", kEtpWindow, damaged("Employee"),
                {"/work/HARBOURSIDE.TPS, table Employee:|"}},
        // Read only when the list of the period is built.
        JobCase{"an amendment comment longer than its field", kEtpWindow,
                run("INSERT INTO AmendPaySum (ID_EMP, YEAR, ETPFLAG, COMMENT) VALUES (6, 2026, 'Y', printf('%.300c', 'x'))"),
                {"column COMMENT (STRING(255))", "(300 bytes) is longer than the field"}},
        JobCase{"text in a gross", kEtpOneEmployee, run("UPDATE PaysFile SET GROSS = '3a'"), {"column GROSS"}},
        // STP, whose rule this is, meets text that is not UTF-8 as every other job does.
        JobCase{"a name that is not UTF-8", ",,STP",
                run("UPDATE Employee SET SURNAME = CAST(X'4D6172E965' AS TEXT) WHERE NO = 2"),
                {"so nothing has been exported.", "'Mar\\\\xE9e' is not UTF-8 text"}},
        // Between two employees' numbers, where no lookup of the run's payees reaches it: the pay
        // would be left out of payee 5's figures.
        JobCase{"a fraction in the employee number of a pay", ",,STP", run("UPDATE PaysFile SET EMPLOYEE_NO = 1.5 WHERE RecordNo = 140"),
                {"so nothing has been exported.", "table PaysFile, record 140, column EMPLOYEE_NO (LONG): 1.5 is not a whole number"}},
        JobCase{"text in a super amount", kSuperLink,
                run(std::string("UPDATE PaySuper SET AMOUNT_PAID = '3a' WHERE rowid = ") + kFirstSuperOfAnn),
                {"the report cannot be printed and nothing has been changed", "column AMOUNT_PAID"}},
        JobCase{"a damaged page of the super lines", kSuperLink, damaged("PaySuper"),
                {"/work/HARBOURSIDE.TPS, table PaySuper:|"}},
        // Met in the employee each line is joined to, while every super line is read whole: the
        // report would print and save its lines without that employee's name.
        JobCase{"a name that is not UTF-8", kSuperLink,
                run("UPDATE Employee SET SURNAME = CAST(X'4D6172E965' AS TEXT) WHERE NO = 2"),
                {"the report cannot be printed and nothing has been changed",
                 "table Employee, record 2, column SURNAME (STRING(25)): 'Mar\\\\xE9e' is not UTF-8 text"}},
        JobCase{"text in a gross", kResc, run(std::string("UPDATE PaysFile SET GROSS = '3a' WHERE rowid = ") + kFirstPayOfAnn),
                {"so the pay figures could not all be collected.", "record 1, column GROSS"}},
        JobCase{"a damaged page of the pays", kResc, damaged("PaysFile"), {"/work/HARBOURSIDE.TPS, table PaysFile:|"}},
        // The super export's work file is read as strictly as the company's.
        JobCase{"text in the work file's ID", kSuperExport,
                superStream(kSuperStreamTable + "INSERT INTO SuperStream (ID, F1) VALUES (1, 'Able, Ann'), ('2x', 'Baker, Ben');"),
                {"so the report cannot be printed.", "table SuperStream, record 2, column ID (LONG): '2x'"}},
        JobCase{"a work-file value longer than its field", kSuperExport,
                superStream(kSuperStreamTable + "INSERT INTO SuperStream (ID, F1) VALUES (1, printf('%.300c', 'x'));"),
                {"column F1 (STRING(50))", "(300 bytes) is longer than the field"}},
        JobCase{"a work file without its columns", kSuperExport, superStream("CREATE TABLE SuperStream (ID INTEGER);"),
                {"Invalid Record Declaration (47): table SuperStream has no column F1"}},
        JobCase{"an empty work file", kSuperExport,
                [](const fs::path& work) {
                    fs::create_directories(work.parent_path() / "data");
                    std::ofstream(work.parent_path() / "data" / "SuperStream.tps").flush();
                },
                {"This is not a super export file:|", "/data/SuperStream.tps|Nothing has been changed."},
                "Super export file not usable"},
        JobCase{"a folder for the work file", kSuperExport,
                [](const fs::path& work) { fs::create_directories(work.parent_path() / "data" / "SuperStream.tps"); },
                {"This is a folder, not a super export file:|", "/data/SuperStream.tps|"}, "Super export file not usable"},
        JobCase{"a FIFO for the work file", kSuperExport,
                [](const fs::path& work) {
                    fs::create_directories(work.parent_path() / "data");
                    ASSERT_EQ(::mkfifo((work.parent_path() / "data" / "SuperStream.tps").c_str(), 0600), 0);
                },
                {"This is not a super export file:|", "/data/SuperStream.tps|"}, "Super export file not usable"}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name + "_" + std::to_string(info.index);
    });

} // namespace
