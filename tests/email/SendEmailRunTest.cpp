// The launcher's payslip e-mail run on its own: which employees and pays it collects for each
// employee selection, delivery choice and period, the first day of each pay's period, the rows
// it hands to the e-mail window, and a report name that is no payslip collecting without a window.
#include "email/SendEmailRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/Globals.h"
#include "platform/dates/Dates.h"
#include "tests/figures/CollectionFixture.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace kvt {
namespace {

using testing::ymd;

std::string iso(std::int32_t day)
{
    const dates::Ymd d = dates::ymdFromDay(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// Pat has no delivery choices; Sue gets payslips on paper ("Printer") but payment summaries by
// e-mail; Dot's status is literally "NON-TERMINATED". Ann has two pays in April and one in March;
// Sue's pay is kept in date-paid order (its two dates exchanged).
const char* kCompany = R"(
[Preferences]
COMPANYNAME=Acme Pty Ltd
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | EMPSTATUS=Full Time | DESTINATION_PAYSLIP=Email | DESTINATION_PAYSUMMARY=Email
NO=2 | SURNAME=Baker | FIRST_NAME=Ben | EMPSTATUS=Terminated | DESTINATION_PAYSLIP=Email | DESTINATION_PAYSUMMARY=Email
NO=3 | SURNAME=Cole | FIRST_NAME=Cat | EMPSTATUS=Contractor | DESTINATION_PAYSLIP=Email | DESTINATION_PAYSUMMARY=Email
NO=4 | SURNAME=Dunn | FIRST_NAME=Dot | EMPSTATUS=NON-TERMINATED | DESTINATION_PAYSLIP=Email | DESTINATION_PAYSUMMARY=Email
NO=5 | SURNAME=Paper | FIRST_NAME=Pat | EMPSTATUS=Full Time
NO=6 | SURNAME=Sims | FIRST_NAME=Sue | EMPSTATUS=Full Time | DESTINATION_PAYSLIP=Printer | DESTINATION_PAYSUMMARY=Email
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2026-03-17 | PAYPERIOD=Fortnightly
EMPLOYEE_NO=1 | TRANSACTION=2 | DATE=2026-04-14 | PAYPERIOD=Fortnightly
EMPLOYEE_NO=1 | TRANSACTION=3 | DATE=2026-04-28 | PAYPERIOD=fortnightly
EMPLOYEE_NO=2 | TRANSACTION=4 | DATE=2026-04-15 | PAYPERIOD=Bi-Monthly
EMPLOYEE_NO=3 | TRANSACTION=5 | DATE=2026-04-30 | PAYPERIOD=monthly
EMPLOYEE_NO=4 | TRANSACTION=6 | DATE=2026-04-07 | PAYPERIOD=Weekly
EMPLOYEE_NO=5 | TRANSACTION=7 | DATE=2026-04-07 | PAYPERIOD=Weekly
EMPLOYEE_NO=6 | TRANSACTION=8 | SWITCH=D | DATE=2026-04-16 | DATEPAID=2026-04-15 | PAYPERIOD=Monthly
)";

// A report name that is no payslip: the run collects by the payment-summary choice and opens no
// window.
const char* kLabourHire = "Payment Summary -Labour Hire-VA";

class SendEmailRunTest : public testing::CollectionFixture {
protected:
    void SetUp() override
    {
        CollectionFixture::SetUp();
        useCompany(kCompany);
        DEF.SPAREBYTE2 = 1;
        PeriodName = "";
        GLO.STARTDATE = std::to_string(ymd(2026, 4, 1));
        GLO.ENDDATE = std::to_string(ymd(2026, 4, 30));
    }
    void TearDown() override
    {
        for (DataFile* f : {static_cast<DataFile*>(&Employee), static_cast<DataFile*>(&Pays),
                            static_cast<DataFile*>(&m_Employee), static_cast<DataFile*>(&m_Emp26),
                            static_cast<DataFile*>(&m_Pays), static_cast<DataFile*>(&m_PaySlip)})
            while (f->isOpen()) f->close();
        CollectionFixture::TearDown();
    }

    // Runs with `selection` and `report`, the script answering what the run shows; what it
    // showed.
    static std::vector<std::string> run(const char* selection, const char* report, const char* script = "")
    {
        EmployeeSelection = selection;
        GLO.REPORTNAME = report;
        test::ScriptedSession session(script);
        EXPECT_EQ(SendEmailRun(), 0);
        EXPECT_TRUE(session.failures.empty()) << session.failures.front();
        return session.ui.log();
    }
    // The employee numbers of the m_Employee rows, in record order.
    static std::string employees()
    {
        std::string out;
        m_Employee.setRecordOrder();
        while (m_Employee.next() == kNoError) out += (out.empty() ? "" : " ") + MEMP.NO.clip();
        return out;
    }
    // employee|pay date|period start of every m_Pays row, in record order.
    static std::vector<std::string> pays()
    {
        std::vector<std::string> out;
        m_Pays.setRecordOrder();
        while (m_Pays.next() == kNoError) {
            const auto shifts = static_cast<std::int32_t>(MPAY.SHIFTS);
            out.push_back(std::to_string(MPAY.EMPLOYEE_NO) + "|" + iso(MPAY.DATE) + "|" +
                          (shifts == 0 ? "0" : iso(shifts)));
        }
        return out;
    }
};

TEST(PayPeriodStart, GoesBackByTheFirstLetterOfThePayPeriod)
{
    struct Case {
        std::int32_t end;
        char frequency;
        std::int32_t start;
    };
    const Case cases[] = {
        {ymd(2026, 4, 14), 'F', ymd(2026, 4, 1)},
        {ymd(2026, 4, 14), 'f', ymd(2026, 4, 1)},
        {ymd(2026, 4, 15), 'B', ymd(2026, 4, 1)},
        {ymd(2026, 4, 15), 'b', ymd(2026, 4, 1)},
        {ymd(2026, 4, 7), 'W', ymd(2026, 4, 1)},
        {ymd(2026, 4, 7), 'x', ymd(2026, 4, 1)},
        {ymd(2026, 4, 7), ' ', ymd(2026, 4, 1)},
        {ymd(2026, 4, 30), 'M', ymd(2026, 3, 31)},
        {ymd(2026, 4, 30), 'm', ymd(2026, 3, 31)},
        // The day after the same day of the month before runs on past a short month.
        {ymd(2025, 3, 31), 'M', ymd(2025, 3, 4)},
        {ymd(2024, 3, 31), 'M', ymd(2024, 3, 3)},
        {ymd(2026, 1, 15), 'M', ymd(2025, 12, 16)},
        {ymd(2026, 1, 31), 'M', ymd(2026, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iso(payPeriodStart(c.end, c.frequency)), iso(c.start))
            << iso(c.end) << " " << c.frequency;
}

TEST_F(SendEmailRunTest, TheSelectionChoosesTheEmployeesWhosePaysAreCollected)
{
    struct Case {
        const char* selection;
        const char* employees;
    };
    // Pat is on paper after the run gives him "Print"; everyone else has a pay in April.
    const Case cases[] = {
        {"All", "1 1 2 3 4 6"},
        {"custom", "1 1 2 3 4 6"},
        {"Non-Terminated", "1 1 3 4 6"},
        {"Non-contractor", "1 1 2 4 6"},
        {"Non-Casual", "1 1 2 3 4 6"},
        // Only "Non" in these letters opens the "Non..." choices; otherwise the status is matched.
        {"NON-TERMINATED", "4"},
        {"Terminated", "2"},
        {"Contractor", "3"},
        {"Full Time", "1 1 6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.selection, kLabourHire), std::vector<std::string>{}) << c.selection;
        EXPECT_EQ(employees(), c.employees) << c.selection;
        EXPECT_EQ(GLO.REPORTNAME.clip(), kLabourHire);
    }
}

TEST_F(SendEmailRunTest, NothingCollectedSaysSoAndOpensNoWindow)
{
    for (const char* selection : {"non-terminated", "terminated"}) {
        EXPECT_EQ(run(selection, "Payslips - 1 Per Page Plain", "answer \"Error - No Records Found\" Ok\n"),
                  std::vector<std::string>{
                      "MESSAGE caption=\"Error - No Records Found\" icon=Application buttons=Ok text=\"There are no "
                      "records that meet the selected criteria. Try changing the report date range.\""})
            << selection;
        EXPECT_EQ(m_Pays.records(), 0u);
    }
}

TEST_F(SendEmailRunTest, EachPayGetsTheStartOfItsPeriodUnlessPayslipsShowNone)
{
    run("All", kLabourHire);
    // Sue's period ends on her period-end date, stored in the date-paid field.
    const std::vector<std::string> withStarts = {
        "1|2026-04-14|2026-04-01", "1|2026-04-28|2026-04-15", "2|2026-04-15|2026-04-01",
        "3|2026-04-30|2026-03-31", "4|2026-04-07|2026-04-01", "6|2026-04-16|2026-03-16"};
    EXPECT_EQ(pays(), withStarts);

    DEF.SPAREBYTE2 = 0;
    run("All", kLabourHire);
    EXPECT_EQ(pays(), (std::vector<std::string>{"1|2026-04-14|0", "1|2026-04-28|0", "2|2026-04-15|0",
                                                "3|2026-04-30|0", "4|2026-04-07|0", "6|2026-04-16|0"}));
}

TEST_F(SendEmailRunTest, PeriodAllCollectsEveryPayAndKeepsItsDates)
{
    PeriodName = "All";
    run("Terminated", kLabourHire);
    EXPECT_EQ(GLO.STARTDATE.clip() + " " + GLO.ENDDATE.clip(), "1 99999");
    run("Full Time", kLabourHire);
    EXPECT_EQ(pays(), (std::vector<std::string>{"1|2026-03-17|2026-03-04", "1|2026-04-14|2026-04-01",
                                                "1|2026-04-28|2026-04-15", "6|2026-04-16|2026-03-16"}));
}

TEST_F(SendEmailRunTest, PayslipsGoToTheEmailWindowOneRowPerEmployeeAndBlankChoicesBecomePrint)
{
    const std::vector<std::string> shown = run("All", "Payslips - 2 Per Page Graphics  ", "press ?CLOSE\n");
    EXPECT_EQ(GLO.REPORTNAME.clip(), "SLIP");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().rfind("WINDOW open name=\"Outlook_SendEmail\"", 0), 0u) << shown.front();
    // The window closed the memory tables it read; their rows stay.
    for (DataFile* t : {static_cast<DataFile*>(&m_Employee), static_cast<DataFile*>(&m_Pays)}) {
        if (!t->isOpen()) {
            ASSERT_EQ(t->open(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyNone}), kNoError);
        }
    }
    // Sue gets payslips on paper; Ann's two pays stay, her employee row is listed once.
    EXPECT_EQ(employees(), "1 2 3 4");
    EXPECT_EQ(pays().size(), 5u);
    m_Employee.setRecordOrder();
    ASSERT_EQ(m_Employee.next(), kNoError);
    EXPECT_EQ(MEMP.NEXTOFKINADDR.clip() + "|" + std::to_string(MEMP.TAG), "Able, Ann|1");

    // The choices as stored in the company file.
    EXPECT_EQ(companyValue(company(), "SELECT group_concat(NO || '=' || DESTINATION_PAYSLIP || '/' || "
                                      "DESTINATION_PAYSUMMARY, ' ') FROM (SELECT * FROM Employee ORDER BY NO)"),
              "1=Email/Email 2=Email/Email 3=Email/Email 4=Email/Email 5=Print/Print 6=Printer/Email");
}

} // namespace
} // namespace kvt
