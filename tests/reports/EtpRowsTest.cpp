// The ETP window's rows: termination pays of terminated employees only, latest first, their
// codes and statuses, the amended mark by financial year, the period filter, the records the
// form prints, tagging in the Custom selection, and the PDF names made from names and dates.
#include "reports/EtpRows.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "platform/dates/Dates.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tests/reports/EtpCompany.h"

namespace kvt::testing {
namespace {

using ::testing::ElementsAre;

// Returns the day number dates::dayFromMdy gives for a calendar date, taking year, month and day
// in that order and passing them on as month, day, year; the tests use these numbers as period
// bounds and as payment dates.
std::int32_t day(int y, int m, int d) { return dates::dayFromMdy(m, d, y); }

// Each test starts from the company EtpCompanyFixture prepares and then from Emp_ETP_Init(0); the
// helpers flatten the list queue QD and the print table ETP into strings, so a whole result can be
// compared in one expectation.
class EtpRows : public EtpCompanyFixture {
protected:
    void SetUp() override
    {
        EtpCompanyFixture::SetUp();
        // Runs only after the base SetUp, so the company the fixture prepares is in place when the
        // initialisation runs.
        Emp_ETP_Init(0);
    }

    // NO|STATUS|FROM|TOO|tax-free|ETP tax|untaxed|taxed|death benefit|type|amended|paid|code
    static std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        // QD positions run from 1 to records(), so an empty queue gives an empty vector.
        for (std::size_t p = 1; p <= QD.records(); ++p) {
            const QDRow r = QD.row(p);
            // Fields are joined in the order given above, and an empty field leaves two bars in a
            // row, as in "No|||" for a row with no type and no amended mark.
            out.push_back(std::to_string(r.NO) + "|" + r.STATUS.clip() + "|" + r.FROM.clip() + "|" + r.TOO.clip() +
                          "|" + r.LUMPSUMD.clip() + "|" + r.ETPTAX.clip() + "|" + r.UNTAXEDCOMP.clip() + "|" +
                          r.TAXEDCOMP.clip() + "|" + r.DEATHBEN.clip() + "|" + r.DEATHTYPE.clip() + "|" +
                          r.ETP.clip() + "|" + r.TERMINATIONDATE.clip() + "|" + r.CODE_ETP.clip());
        }
        return out;
    }
    // NO|FULLNAMES|CODE|TERMINATIONDATE|ETPTAX|TAXED|UNTAXED|TAXFILENO|CITY, in added order.
    static std::vector<std::string> records()
    {
        std::vector<std::string> out;
        // Starts reading at the first record in added order, so each call reads every record from
        // the start and not from where an earlier read stopped.
        ETP_m.setRecordOrder();
        // next() returns 0 while it has loaded a record into ETP's fields; any other value ends
        // the loop, at once on an empty table.
        while (ETP_m.next() == 0)
            out.push_back(std::to_string(ETP.NO) + "|" + ETP.FULLNAMES.clip() + "|" + ETP.CODE_ETP.clip() + "|" +
                          ETP.TERMINATIONDATE.clip() + "|" + ETP.ETPTAX.clip() + "|" + ETP.TAXEDCOMP.clip() + "|" +
                          ETP.UNTAXEDCOMP.clip() + "|" + ETP.TAXFILENO.clip() + "|" + ETP.CITY.clip());
        return out;
    }
};

TEST_F(EtpRows, ListsTheTerminationPaysOfTerminatedEmployeesInThePeriod)
{
    // For the period 1 July 2024 to 30 June 2025, BuildList returns 2025, the year in which the
    // period ends.
    EXPECT_EQ(Emp_ETP_BuildList(day(2024, 7, 1), day(2025, 6, 30)), 2025);
    // Rows come in employee-number order, and one employee's pays latest first: Ann's 4 OCT row
    // comes before her 13 SEP row, and Ben's March 2025 row before Dan's November 2024 row.
    EXPECT_THAT(rows(),
                ElementsAre("1|Term (O) ETP Included|1 JUL 2024| 4 OCT 2024|0|300|0|900|No||| 4 OCT 2024|O",
                            "1|Term (R) ETP Excluded|1 JUL 2024| 4 OCT 2024|0|750|1000|2500.5|No|||13 SEP 2024|R",
                            "2|Term (T) Death benefit|1 JUL 2024|14 MAR 2025|0|2400|0|8000|Yes|Trustee|Y|14 MAR 2025|T",
                            // A reason that fits no code gets none, not Ben's "T".
                            "4|Term () Unused leave|1 JUL 2024| 1 NOV 2024|150||0|700|No||| 1 NOV 2024|"));
    // Dan's tax-free amount and lump sums A and B each from their own figure.
    const QDRow dan = QD.row(4);
    EXPECT_EQ(dan.LUMPSUMA.clip() + "|" + dan.LUMPSUMB.clip() + "|" + dan.LUMPSUMD.clip(), "60|25|150");
    // The print records keep the rows' order; Dan's surname "Dee/Smith" keeps its slash here,
    // while the PDF name below replaces it.
    EXPECT_THAT(records(),
                ElementsAre("1|Ann May Able|O| 4 OCT 2024|300|900|0|123456782|Hobart",
                            "1|Ann May Able|R|13 SEP 2024|750|2500.5|1000|123456782|Hobart",
                            "2|Ben Roy Baker|T|14 MAR 2025|2400|8000|0|876543210|",
                            "4|Dan Al Dee/Smith|| 1 NOV 2024||700|0||"));

    // "All": every termination pay from 1 January 1980 on, Eve's of 2022/23 too.
    Emp_ETP_BuildList(DefaultDateFrom, 99999);
    // From DefaultDateFrom to day 99999 the five rows are Ann's two, Ben's, Dan's and Eve's. Eve's
    // pay of 5 MAY 2023 comes last, with FROM 1 JUL 2022: the start of its own financial year, not
    // of the period.
    ASSERT_EQ(QD.records(), 5u);
    EXPECT_EQ(rows().back(), "5|Term (R) ETP Excluded|1 JUL 2022| 5 MAY 2023|0||0|300|No||| 5 MAY 2023|R");

    // A period holding none of the rows: nothing listed and nothing to print.
    Emp_ETP_BuildList(day(2025, 7, 1), day(2026, 6, 30));
    // A rebuild for 2025/26 replaces the earlier results instead of adding to them: QD ends empty
    // and so does the print table.
    EXPECT_EQ(QD.records(), 0u);
    EXPECT_TRUE(records().empty());
}

TEST_F(EtpRows, APaymentOnTheFirstOrLastDayOfThePeriodIsListed)
{
    // Ann's termination pays fall on 13 SEP and 4 OCT 2024.
    struct Case {
        std::int32_t from, to;
        std::vector<std::string> dates;
    };
    // Each case moves one bound by a day around Ann's two dates. From 13 SEP to 4 OCT both stay.
    // Starting on 14 SEP drops 13 SEP, and ending on 3 OCT drops 4 OCT, so both bounds are
    // inclusive. A one-day period on 4 OCT keeps that day's pay.
    const Case cases[] = {
        {day(2024, 9, 13), day(2024, 10, 4), {" 4 OCT 2024", "13 SEP 2024"}},
        {day(2024, 9, 14), day(2024, 10, 4), {" 4 OCT 2024"}},
        {day(2024, 9, 13), day(2024, 10, 3), {"13 SEP 2024"}},
        {day(2024, 10, 4), day(2024, 10, 4), {" 4 OCT 2024"}},
    };
    for (const Case& c : cases) {
        Emp_ETP_BuildList(c.from, c.to);
        std::vector<std::string> dates;
        for (std::size_t p = 1; p <= QD.records(); ++p)
            dates.push_back(QD.row(p).TERMINATIONDATE.clip());
        // The raw day numbers streamed on failure identify which case failed.
        EXPECT_EQ(dates, c.dates) << c.from << ".." << c.to;
    }
}

TEST_F(EtpRows, OneEmployeeGetsAllItsRecordsWhateverTheirDates)
{
    // Calling it with 1 after the fixture's Init(0) leaves two records in QPayees.
    Emp_ETP_Init(1);
    EXPECT_EQ(QPayees.records(), 2u);
    // The period 2025/26 holds neither of Ann's pays, yet FillEmployeeRecords(1) writes both of
    // her records, so this fill does not follow the list's period.
    Emp_ETP_BuildList(day(2025, 7, 1), day(2026, 6, 30));
    Emp_ETP_FillEmployeeRecords(1);
    EXPECT_THAT(records(), ElementsAre("1|Ann May Able|O| 4 OCT 2024|300|900|0|123456782|Hobart",
                                       "1|Ann May Able|R|13 SEP 2024|750|2500.5|1000|123456782|Hobart"));
}

TEST_F(EtpRows, CodesFollowTheBeneficiaryOrTheReason)
{
    struct Case {
        const char* benefit;
        const char* beneficiary;
        const char* reason;
        const char* code;
    };
    // A death benefit takes its code from the beneficiary alone: "Trustee" gives T, "Dependant" D
    // and "Non Dependant" N, whatever the reason says. Any other benefit takes its code from the
    // reason. "ETP Included x" still gives O, so a reason only has to begin with the phrase. "ETP
    // Ex" and "etp Excluded" give nothing, so the whole phrase is needed and letter case must
    // match.
    const Case cases[] = {
        {"Death", "Trustee", "ETP Excluded", "T"},
        {"Death", "Dependant", "", "D"},
        {"Death", "Non Dependant", "", "N"},
        {"Death", "dependant", "ETP Included", ""},  // case counts; a death benefit ignores the reason
        {"Resignation", "", "ETP Excluded", "R"},
        {"Resignation", "Trustee", "ETP Included x", "O"},
        {"Resignation", "", "etp Excluded", ""},
        {"Resignation", "", "ETP Ex", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(etpCode(c.benefit, c.beneficiary, c.reason), c.code)
            << c.benefit << "/" << c.beneficiary << "/" << c.reason;
}

TEST_F(EtpRows, AmendedMarkTakesTheFinancialYearOfThePayment)
{
    // Ben: "Yes" for 2025; Ann: "Y" for 2024.
    struct Case {
        std::int32_t no, paid;
        bool amended;
    };
    // Ben's mark for 2025 covers 1 July 2024 to 30 June 2025 inclusive, and a day either side is
    // unmarked. Ann's mark for 2024 covers 15 Aug 2023 but not 15 Aug 2024, so a year names the
    // June in which it ends. Employee 3 has no mark at all.
    const Case cases[] = {
        {2, day(2024, 7, 1), true},   {2, day(2025, 6, 30), true}, {2, day(2024, 6, 30), false},
        {2, day(2025, 7, 1), false},  {1, day(2023, 8, 15), true}, {1, day(2024, 8, 15), false},
        {3, day(2024, 8, 15), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(etpAmended(c.no, c.paid), c.amended) << c.no << " " << c.paid;
}

TEST_F(EtpRows, CustomSelectionKeepsTheTaggedRowsForPrinting)
{
    Emp_ETP_BuildList(day(2024, 7, 1), day(2025, 6, 30));
    for (std::size_t p : {2u, 4u}) {
        // get loads the row at that position into QD's fields, and put stores the changed tag back
        // at the same position.
        QD.get(p);
        QD.TAG = 1;
        QD.put();
    }
    // Under "All" the tags are ignored and all four listed rows reach the table.
    EmployeeSelection = "All";
    Emp_ETP_FillEtpTable();
    EXPECT_EQ(records().size(), 4u);

    // Lower-case "custom" still selects by tag, so the selection text is matched regardless of
    // case. Only the tagged positions 2 (Ann's 13 SEP pay) and 4 (Dan's) are filled, and QD itself
    // shrinks to those two rows.
    EmployeeSelection = "custom";
    Emp_ETP_FillEtpTable();
    EXPECT_THAT(records(), ElementsAre("1|Ann May Able|R|13 SEP 2024|750|2500.5|1000|123456782|Hobart",
                                       "4|Dan Al Dee/Smith|| 1 NOV 2024||700|0||"));
    EXPECT_EQ(QD.records(), 2u);
}

TEST_F(EtpRows, EmailListHoldsEachEmployeeToMailOnceAndStoresBlankChoicesAsPrint)
{
    Emp_ETP_BuildList(day(2024, 7, 1), day(2025, 6, 30));
    EmployeeSelection = "Custom";  // tags do not matter here: every row counts
    // Returns 1: only Ann goes into m_Employee to be mailed, once, although she has two rows.
    EXPECT_EQ(Emp_ETP_PrepareEmail(), 1u);
    m_Employee.setRecordOrder();
    ASSERT_EQ(m_Employee.next(), 0);
    // Ann's mail record holds her number, her name as "surname, first" in NEXTOFKINADDR, her tax
    // file number and TAG 1.
    EXPECT_EQ(MEMP.NO.clip() + "|" + MEMP.NEXTOFKINADDR.clip() + "|" + MEMP.TAXFILENO.clip() + "|" +
                  std::to_string(MEMP.TAG),
              "1|Able, Ann|123456782|1");
    EXPECT_EQ(records().size(), 4u);
    // Every employee in the list whose choice was blank ends with "Print" stored in Employee,
    // while Ann keeps "Email".
    std::vector<std::string> choices;
    Employee.setRecordOrder();
    while (Employee.next() == 0)
        choices.push_back(std::to_string(EMP.NO) + "=" + EMP.DESTINATION_PAYSUMMARY.clip());
    // Ben's blank choice is stored; Cat and Eve have no row and keep theirs.
    EXPECT_THAT(choices, ElementsAre("1=Email", "2=Print", "3=", "4=Print", "5="));
}

TEST_F(EtpRows, PdfNamesNeverLeaveThePdfFolder)
{
    struct Case {
        const char* date;
        const char* names;
        const char* file;
    };
    const Case cases[] = {
        {" 4 OCT 2024", "Ann May Able", "..\\PDF\\ETP_Report  4 OCT 2024 Ann May Able.PDF"},
        {"14 MAR 2025", "Dan Al Dee/Smith", "..\\PDF\\ETP_Report 14 MAR 2025 Dan Al Dee_Smith.PDF"},
        {"14 MAR 2025", "..\\..\\etc\\x", "..\\PDF\\ETP_Report 14 MAR 2025 .._.._etc_x.PDF"},
        {"1/2/3", "a:b*c?d\"e<f>g|h\ti", "..\\PDF\\ETP_Report 1_2_3 a_b_c_d_e_f_g_h_i.PDF"},
        {"", "", "..\\PDF\\ETP_Report  .PDF"},
    };
    for (const Case& c : cases) {
        // etpPdfFileName reads QD's current TERMINATIONDATE and NAMES, so each case sets both
        // before the call.
        QD.TERMINATIONDATE = c.date;
        QD.NAMES = c.names;
        EXPECT_EQ(etpPdfFileName("ETP_Report"), c.file) << c.names;
    }
}

} // namespace
} // namespace kvt::testing
