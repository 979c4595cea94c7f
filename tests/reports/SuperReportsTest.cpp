// The super export report, the SuperLink report and the SuperLink look-up window, run through
// the real program as the payroll product starts them; the printed pages and the company file
// are read back.
#include "reports/r_SLK.h"
#include "reports/r_SStream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Files.h"
#include "platform/dates/Dates.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/reports/PdfPages.h"

namespace kvt::testing {
namespace {

const char* const kNow = "KVTAPP_NOW=2025-10-02T14:05:00 TZ=Australia/Sydney";

// Turns a day, month and year into the program's day number, as text for the job line. The
// arguments come in day-month-year order and are passed to dayFromMdy month first, so day(1, 7,
// 2025) is 1 July 2025.
std::string day(int d, int m, int y) { return std::to_string(dates::dayFromMdy(m, d, y)); }

// Employee 1 has a middle name, employee 9 has no record. Fund order: AustralianSuper (lines 11,
// 12), Cbus (15), Hostplus 0 (13), Rest Super (14).
const char* const kSuperCompany = R"(
[Preferences]
COMPANYNAME=Small Joinery Pty Ltd | DISABLEWIZZARDS=1
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | OTHERNAME=Maree
NO=2 | SURNAME=Baker | FIRST_NAME=Ben
[EmpSuper]
NO=1 | FUNDNAME=AustralianSuper | FUNDSCHEME=AustralianSuper Balanced | PRODUCTID=STA0100AU
NO=2 | FUNDNAME=Other Fund | FUNDSCHEME=Other Scheme | PRODUCTID=OTH0001AU
NO=2 | FUNDNAME=Hostplus | FUNDSCHEME=Hostplus Indexed | PRODUCTID=HOS0100AU
[PaySuper]
NO=1 | DATE=2025-07-01 | TRANSACTION=11 | DESCRIPTION=Super Guarantee (SG) | FUNDNAME=AustralianSuper | MEMBERACNO=A-111 | AMOUNT_PAID=120.50
NO=1 | DATE=2025-06-30 | TRANSACTION=12 | DESCRIPTION=Salary Sacrifice (SS) | FUNDNAME=AustralianSuper | MEMBERACNO=A-111 | AMOUNT_PAID=50
NO=2 | DATE=2025-09-30 | TRANSACTION=13 | DESCRIPTION=Employer RESC | FUNDNAME=Hostplus 0 | MEMBERACNO=H-222 | AMOUNT_PAID=200.25
NO=2 | DATE=2025-08-15 | TRANSACTION=14 | DESCRIPTION=SG | FUNDNAME=Rest Super | FUNDSCHEME=Rest Core | MEMBERACNO=R-333 | AMOUNT_PAID=30.10
NO=9 | DATE=2025-08-20 | TRANSACTION=15 | DESCRIPTION=Super (SGC) | FUNDNAME=Cbus | MEMBERACNO=C-999 | AMOUNT_PAID=75
)";

// Each test gets its own temporary directory. The company file lives in its "work" folder, and the
// super export work file goes in the sibling "data" folder.
class SuperReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_ / "work");
        // Gives the owner full rights on the temporary directory, so the run can create files and
        // folders in it.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    }

    void makeCompany(const std::string& source) { buildCompany(source, company()); }
    std::filesystem::path company() const { return dir_ / "work" / "Company.tps"; }

    // The job line for the report between the two dates (day numbers).
    ProgramResult runReport(const std::string& report, const std::string& from, const std::string& to,
                            const std::string& script)
    {
        // The whole job line goes to the program as one shell-quoted argument. For example,
        // "SUPERLINK" from 1 July to 30 September becomes
        // "X,Company.tps,,ALL,<day>,<day>,,SUPERLINK". The script holds the user-interface steps
        // the run replays.
        return runProgram(dir_, shellQuote("X,Company.tps,,ALL," + from + "," + to + ",," + report), script, kNow);
    }

    // The rows of a table as the stock sqlite3 shell writes them, sorted.
    std::vector<std::string> dump(const std::string& table) const
    {
        // The sqlite3 shell prints each row on one line, with its columns joined by bars. The rows
        // are sorted, so two dumps compare equal whatever order the table returns them in.
        std::istringstream in(kvt::test::commandOutput("sqlite3 " + shellQuote(company().string()) +
                                                       " " + shellQuote("SELECT * FROM " + table + ";")));
        std::vector<std::string> rows;
        for (std::string line; std::getline(in, line);)
            rows.push_back(line);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void sql(const std::string& statement) const
    {
        // The shell's output is dropped. A failing statement shows up only through the tests that
        // depend on it.
        kvt::test::commandOutput("sqlite3 " + shellQuote(company().string()) + " " + shellQuote(statement));
    }

    // The super export work file in "..\data\", as the other program leaves it: each row its
    // `SS:ID` and its texts.
    void makeSuperStream(const std::vector<std::pair<int, std::vector<std::string>>>& rows)
    {
        std::filesystem::create_directories(dir_ / "data");
        const std::filesystem::path back = std::filesystem::current_path();
        // The work file is made from inside "work", so its relative place resolves to dir_/data,
        // the folder the report reads. The earlier current directory is restored at the end.
        std::filesystem::current_path(dir_ / "work");
        ASSERT_EQ(SuperStream.create(), 0) << SuperStream.errorText();
        ASSERT_EQ(SuperStream.open(), 0) << SuperStream.errorText();
        for (const auto& [id, row] : rows) {
            // Clearing the record for each row stops the texts of a longer earlier row from
            // carrying over into the unset fields of a shorter one.
            SuperStream.clear();
            SS.ID = id;
            // A row gives at most eight texts, filling F1 onward in order; a longer row would
            // index past this array.
            FixedString<50>* fields[] = {&SS.F1, &SS.F2, &SS.F3, &SS.F4, &SS.F5, &SS.F6, &SS.F7, &SS.F8};
            for (std::size_t i = 0; i < row.size(); ++i)
                *fields[i] = row[i];
            EXPECT_EQ(SuperStream.add(), 0) << SuperStream.errorText();
        }
        SuperStream.close();
        std::filesystem::current_path(back);
    }

    // The "print out.pdf" script step writes the printed report here.
    std::filesystem::path printed() const { return dir_ / "work" / "out.pdf"; }

    // Both super reports are expected to carry the same document properties in the printed file.
    void expectSuperReportInfo() const
    {
        const auto info = kvt::test::pdfInfo(printed());
        EXPECT_EQ(info.at("Title"), "Velmora Report");
        EXPECT_EQ(info.at("Subject"), "Super Link");
        EXPECT_EQ(info.at("Creator"), "Super Link");
        EXPECT_EQ(info.at("Producer"), "Super Link");
    }

    TempDir temp_;
    // This member is declared after temp_, so temp_ already exists when its path is read here.
    std::filesystem::path dir_ = temp_.path();
};

// The dumped row that holds `part` (its transaction number between bars).
std::string rowOf(const std::vector<std::string>& rows, const std::string& part)
{
    // Returns the first dumped row that contains the text, or an empty string when none does. An
    // empty string then makes the comparison of the expected rows fail. Searching for "|14|"
    // rather than "14" keeps amounts and dates from matching.
    for (const std::string& row : rows)
        if (row.find(part) != std::string::npos)
            return row;
    return {};
}

// Two script steps: print from the preview, then send the print to out.pdf.
const char* const kPreviewAndPrint = "preview print\nprint out.pdf\n";

TEST_F(SuperReports, SuperLinkPrintsTheLinesInTheRangeAndCompletesEveryLine)
{
    makeCompany(kSuperCompany);
    // Rows 14 and 15 are expected back unchanged, so they are taken from this dump rather than
    // written out by hand.
    const std::vector<std::string> before = dump("PaySuper");

    ProgramResult r = runReport("SUPERLINK", day(1, 7, 2025), day(30, 9, 2025), kPreviewAndPrint);

    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The four window events must appear together and in this order: the progress window closes
    // before the one-page preview and the print.
    EXPECT_NE(r.output.find("WINDOW open name=\"r_SLK\" title=\"Progress...\"\n"
                            "WINDOW close name=\"r_SLK\"\n"
                            "PREVIEW name=\"r_SLK\" pages=1\n"
                            "PRINT name=\"r_SLK\" pages=1\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(pages(printed()), (std::vector<std::vector<std::string>>{expectedPage("r_SLK.txt")}));
    EXPECT_EQ(kvt::test::layoutFaults(printed()), kReadable);
    expectSuperReportInfo();

    // The first column is the row's place in the table. Lines 11, 12 and 13 found their fund among the employee's records and were written with
    // its product id and scheme; 14 (no such fund) and 15 (no employee) were not written.
    std::vector<std::string> expected = {
        "1|1|" + day(1, 7, 2025) + "|11|Super Guarantee (SG)|Super|AustralianSuper|AustralianSuper Balanced|A-111|0|0.0||120.5|0|SG|STA0100AU",
        "2|1|" + day(30, 6, 2025) + "|12|Salary Sacrifice (SS)|Super|AustralianSuper|AustralianSuper Balanced|A-111|0|0.0||50.0|0|SS|STA0100AU",
        "3|2|" + day(30, 9, 2025) + "|13|Employer RESC|Super|Hostplus|Hostplus Indexed|H-222|0|0.0||200.25|0|ESC|HOS0100AU",
        rowOf(before, "|14|"),
        rowOf(before, "|15|"),
    };
    // The dump comes back sorted, so the expected rows are sorted the same way.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dump("PaySuper"), expected);
}

TEST_F(SuperReports, SuperLinkWithNoLineInTheRangeShowsTheHeaderAndANilTotal)
{
    makeCompany(kSuperCompany);
    // None of the five lines falls in January 2026. The single page must still print, with one nil
    // total and no employee name.
    ProgramResult r = runReport("SUPERLINK", day(1, 1, 2026), day(31, 1, 2026), kPreviewAndPrint);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto printedPages = pages(printed());
    ASSERT_EQ(printedPages.size(), 1u);
    const std::vector<std::string> page = printedPages[0];
    EXPECT_EQ(std::count(page.begin(), page.end(), "Total :  $0.00"), 1) << ::testing::PrintToString(page);
    EXPECT_EQ(std::count_if(page.begin(), page.end(), [](const std::string& l) { return l.find("Able") != std::string::npos; }), 0);
}

// A write the file refuses is reported, and the lines written before it (11 and 12, which come
// first in fund order) are undone too: no preview, and the company file is as it was.
TEST_F(SuperReports, SuperLinkSavesNothingWhenAWriteFails)
{
    makeCompany(kSuperCompany);
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON PaySuper WHEN old.\"TRANSACTION\" = 13 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::vector<std::string> before = dump("PaySuper");

    // The script answers the error message with Ok. No preview or print step is given, because
    // none is expected.
    ProgramResult r = runReport("SUPERLINK", day(1, 7, 2025), day(30, 9, 2025), "answer \"SuperLink Report\" Ok\n");

    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("MESSAGE caption=\"SuperLink Report\" icon=Hand buttons=Ok text=\"The super line of "
                            "employee 2 (Hostplus) could not be saved: "),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("|Nothing has been changed.\""), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("PREVIEW"), std::string::npos) << r.output;
    // The sorted dump must match the one taken before the run, row for row, including rows 11 and
    // 12.
    EXPECT_EQ(dump("PaySuper"), before);
}

TEST_F(SuperReports, SuperExportListsEveryRowWithTheTotalOfItsAmounts)
{
    makeCompany("[Preferences]\nCOMPANYNAME=Small Joinery Pty Ltd | DISABLEWIZZARDS=1\n");
    // Stored out of order: the report lists them by ID.
    makeSuperStream({
        {3, {"Cole, Cy", "3", "APRA", "Hostplus", "HOS0100AU", "", "SG", "No amount"}},
        {1, {"Able, Ann", "1", "APRA", "AustralianSuper", "STA0100AU", "120.50", "SG", ""}},
        {4, {"Dunn, Di", "4", "APRA", "Hostplus", "HOS0100AU", "n/a", "SG", ""}},
        {2, {"Baker, Ben", "2", "SMSF", "Baker Family Fund", "", "$1,234.05", "SS", "No ESA"}},
    });
    // The dates only head the report: every row prints.
    ProgramResult r = runReport("SUPERSQUIRT", day(1, 7, 2025), day(31, 7, 2025), kPreviewAndPrint);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("PREVIEW name=\"r_SStream\" pages=1"), std::string::npos) << r.output;
    EXPECT_EQ(pages(printed()), (std::vector<std::vector<std::string>>{expectedPage("r_SStream.txt")}));
    EXPECT_EQ(kvt::test::layoutFaults(printed()), kReadable);
    expectSuperReportInfo();
}

TEST_F(SuperReports, SuperExportWithoutItsWorkFileNamesTheFileAndCreatesNothing)
{
    makeCompany("[Preferences]\nCOMPANYNAME=Small Joinery Pty Ltd | DISABLEWIZZARDS=1\n");
    // No work file was made, so data/SuperStream.tps is missing. The message must give the full
    // path, and the run exits with 1 once Ok is answered.
    ProgramResult r = runReport("SUPERSQUIRT", day(1, 7, 2025), day(31, 7, 2025), "answer \"Super Export Report\" Ok\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("MESSAGE caption=\"Super Export Report\" icon=Hand buttons=Ok text=\"The super export "
                            "file could not be opened (File Not Found):|" + (dir_ / "data" / "SuperStream.tps").string() +
                            "|Nothing has been created.\""),
              std::string::npos)
        << r.output;
    // Opening the missing file must not create its folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data")) << "nothing is created";
}

TEST_F(SuperReports, SuperLinkLookupIsAnEmptyWindowThatOnlyCloses)
{
    // No company is made. The lookup is started by name, and the script takes a picture of it and
    // then closes it.
    ProgramResult r = runProgram(dir_, "SuperLinkLookup", "picture lookup.png\nclose\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The output is compared whole, so any extra window, message or step in the run fails the
    // test.
    EXPECT_EQ(r.output, "WINDOW open name=\"SuperLinkLookup\" title=\"Caption\"\n"
                        "DO picture lookup.png\n"
                        "DO close\n"
                        "WINDOW close name=\"SuperLinkLookup\"\n");
}

TEST(SuperLinkLine, ContributionCodeAndFundName)
{
    struct Code {
        const char* description;
        const char* code;
    };
    // The expected codes keep their leading and trailing spaces, so these cases pin down spacing
    // as well as letters. An empty description gives an empty code.
    const Code codes[] = {
        {"Super Guarantee (SG)", "SG "}, {"Super (SGC)  ", "GC "}, {"Employer RESC", "ESC"},
        {"Voluntary SG", " SG"},          {"SG", "SG"},             {"X", "X"},
        {"", ""},                         {"Extra ÄÖ", "ÄÖ"},
    };
    for (const Code& c : codes)
        EXPECT_EQ(superContributionCode(c.description), c.code) << c.description;

    struct Fund {
        const char* given;
        const char* kept;
    };
    // Only a separate trailing " 0" is removed, along with any trailing spaces after it.
    // "Hostplus0" and "Fund 10" stay whole, and " 0" alone becomes empty.
    const Fund funds[] = {
        {"Hostplus 0", "Hostplus"}, {"Hostplus 0   ", "Hostplus"}, {"Hostplus0", "Hostplus0"},
        {"Fund 10", "Fund 10"},     {" 0", ""},                    {"Rest", "Rest"},
    };
    for (const Fund& f : funds)
        EXPECT_EQ(superLinkFundName(f.given), f.kept) << f.given;
}

TEST(SuperExportAmount, TheAmountColumnIsReadAsMoney)
{
    struct Case {
        const char* text;
        const char* value;
    };
    // Spaces, "$" and thousands commas are dropped before reading. "-12.345" rounds to -12.35,
    // half away from zero. Text that is empty or not a single number, such as "12.5.1", reads as
    // 0.
    const Case cases[] = {
        {"120.50", "120.5"}, {" $1,234.05 ", "1234.05"}, {"-12.345", "-12.35"}, {"", "0"}, {"n/a", "0"}, {"12.5.1", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(superStreamAmount(c.text).toString(), c.value) << c.text;
}

} // namespace
} // namespace kvt::testing
