// The STP window's export start: the TFN-date check, the generated time, the product key, the
// pay date taken from the run's own pay, and a payload that cannot be written.
#include "StpExportFixture.h"

#include <gmock/gmock.h>

#include "data/ProgramSettings.h"
#include "stp/ExportPayEvent.h"
#include "stp/ExportStpJsonV5.h"
#include "stp/NaughtyTfnError.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace kvt::stptest {
namespace {

using ::testing::ElementsAre;

// Run 12 of Jane and Tom, recorded with its pays: the first pay (lowest transaction) was
// dated 14 July and paid 13 July.
constexpr const char* kRun12 = R"(
[StpPayRun]
ID=1 | RUNNO=12 | EMPNO=2 | PAYTRANSACTIONNO=1002
ID=2 | RUNNO=12 | EMPNO=1 | PAYTRANSACTIONNO=1001
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1001 | DATE=2020-07-14 | DATEPAID=2020-07-13
EMPLOYEE_NO=2 | TRANSACTION=1002 | DATE=2020-07-16 | DATEPAID=2020-07-15
EMPLOYEE_NO=1 | TRANSACTION=1000 | DATE=2020-06-30 | DATEPAID=2020-06-29
)";

class ExportPayEventTest : public StpExportFixture {
protected:
    void SetUp() override
    {
        StpExportFixture::SetUp();
        ProgramSettings.open((dir_ / "KVTAPP.INI").string());
        LOC.EXPORTFOLDER = (dir_ / "export").string();
        LOC.TOTALGROSS = Decimal::fromText("4300");
        LOC.TOTALPAYGW = Decimal::fromText("812");
        LOC.DATEPAIDMODE = 1;
        run.RUNNO = 12;
    }
    void TearDown() override
    {
        ProgramSettings.close();
        StpExportFixture::TearDown();
    }

    StpWindowLocals LOC;
    StpRunEntry run;
};

TEST_F(ExportPayEventTest, ExportsThePayEventWithTheWindowsChoices)
{
    useCompany(kRun12);
    buildPayRunOfJaneAndTom();
    ASSERT_TRUE(ProgramSettings.put("STP", "ProductKey", "KVT-TEST-0001"));
    test::ScriptedSession session("");

    const PayEventResult result = ExportPayEvent(LOC, run);
    EXPECT_EQ(result.outcome, PayEventOutcome::Exported);
    EXPECT_EQ(LOC.GENERATEDTIME, "2020-07-14T23:07:00+00:00");
    EXPECT_EQ(LOC.PRODUCTKEY, "KVT-TEST-0001");
    EXPECT_EQ(LOC.PAYDATE, day(2020, 7, 14));
    const auto file = exportFile("STPEXPORT_20200715  907 (12).JSON");
    EXPECT_EQ(result.fileName, file.string());
    EXPECT_EQ(kvt::fileBytes(file), expectedFile("pay-event.json"));
    EXPECT_TRUE(session.ui.log().empty());
}

TEST_F(ExportPayEventTest, ThePayDateIsTheDatePaidOfTheRunsOwnFirstPay)
{
    useCompany(kRun12 + std::string("[StpPayRun]\nID=3 | RUNNO=14 | EMPNO=1 | PAYTRANSACTIONNO=1000\n"));
    struct Case {
        std::int32_t run;
        std::uint8_t datePaidMode;
        std::int32_t payDate;
    } cases[] = {
        {12, 1, day(2020, 7, 14)},  // converted pays hold the date paid in PAY:DATE
        {12, 0, day(2020, 7, 13)},
        {14, 1, day(2020, 6, 30)},
        {13, 1, 0},                 // a run without pays: never another run's pay
    };
    for (const auto& c : cases) EXPECT_EQ(RunDatePaid(c.run, c.datePaidMode), c.payDate) << c.run;

    // Whatever pay was read last does not matter.
    Pays.open();
    Pays.clear();
    PAY.TRANSACTION = 1002;
    ASSERT_EQ(Pays.get(Pays.BY_TRANSACTION), 0);
    EXPECT_EQ(RunDatePaid(12, 1), day(2020, 7, 14));
}

TEST_F(ExportPayEventTest, APayeeLackingTfnDatesStopsTheExportWithTheWarning)
{
    useCompany(kRun12);
    buildPayRunOfJaneAndTom();
    // Ava is not included, and reports a TFN declaration without the date to use.
    QPayees.NO = 3;
    ASSERT_TRUE(QPayees.find(QPayees.NO));
    QPayees.NAMES = "Lee, Ava (3)";
    QPayees.TFNYESNO = 1;
    QPayees.TFNDATE = day(2020, 1, 6);
    QPayees.TFNDATETOUSE = 0;
    ASSERT_TRUE(QPayees.put());
    test::ScriptedSession session("press ?CLOSE\n");

    EXPECT_EQ(ExportPayEvent(LOC, run).outcome, PayEventOutcome::MissingTfnDates);
    EXPECT_THAT(session.ui.log(), ElementsAre("WINDOW open name=\"NaughtyTfnError\" title=\"\"", "DO press ?CLOSE",
                                              "WINDOW close name=\"NaughtyTfnError\""));
    EXPECT_EQ(naughtyTfnMessage(),
              "Single Touch Payroll 2020/21 requires employees that are set to export TFN data to have an employment "
              "start date.\r\nYou will need to change the following employee(s) details in their taxation tab to "
              "have start dates.\r\n\r\nEmployee Lee, Ava (3)\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "export"));
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
}

TEST_F(ExportPayEventTest, TfnCheckNeedsBothDatesOnlyOfPayeesReportingADeclaration)
{
    struct Case {
        std::int32_t yesNo, tfnDate, toUse;
        bool lacks;
    } cases[] = {
        {1, 80000, 80000, false}, {1, 80000, 0, true}, {1, 0, 80000, true}, {1, 0, 0, true},
        {0, 0, 0, false},         {2, 0, 0, false},
    };
    for (const auto& c : cases) {
        FreeAllQueues();
        QPayees.clear();
        QPayees.TFNYESNO = c.yesNo;
        QPayees.TFNDATE = c.tfnDate;
        QPayees.TFNDATETOUSE = c.toUse;
        QPayees.add();
        EXPECT_EQ(PayeeLacksTfnDates(), c.lacks) << c.yesNo << " " << c.tfnDate << " " << c.toUse;
    }
}

TEST_F(ExportPayEventTest, APayloadThatCannotBeWrittenIsReportedWithItsFileName)
{
    useCompany(kRun12);
    buildPayRunOfJaneAndTom();
    LOC.EXPORTFOLDER = (dir_ / "gone").string();
    test::ScriptedSession session("answer \"Export Error\" Ok\n");

    const PayEventResult result = ExportPayEvent(LOC, run);
    EXPECT_EQ(result.outcome, PayEventOutcome::NotWritten);
    const std::string file = (dir_ / "gone" / "STPEXPORT_20200715  907 (12).JSON").string();
    EXPECT_EQ(result.fileName, file);
    EXPECT_THAT(session.ui.log(),
                ElementsAre("MESSAGE caption=\"Export Error\" icon=Hand buttons=Ok text=\"The STP export file could "
                            "not be written:|" + file + "|Cannot open: No such file or directory\""));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "gone"));
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
}

// The payload is read in one read transaction with the check of the company file's change mark:
// a change made after the figures were built, even just before the export, writes nothing and
// shows nothing (the window builds its list again and says so); unchanged, the export goes on.
TEST_F(ExportPayEventTest, ACompanyChangedSinceTheBuildWritesNothing)
{
    useCompany(kRun12);
    buildPayRunOfJaneAndTom();
    test::ScriptedSession session("");
    const std::filesystem::path company = dir_ / "ACME.TPS";

    const ChangeMark built = CompanyChangeMark();
    ASSERT_EQ(runCompanySql(company, "UPDATE PaysFile SET GROSS = 1 WHERE \"TRANSACTION\" = 1001"), "");
    const PayEventResult changed = ExportPayEvent(LOC, run, built);
    EXPECT_EQ(changed.outcome, PayEventOutcome::CompanyChanged);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "export" / "STPEXPORT_20200715  907 (12).JSON"));

    EXPECT_EQ(ExportPayEvent(LOC, run, CompanyChangeMark()).outcome, PayEventOutcome::Exported);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "export" / "STPEXPORT_20200715  907 (12).JSON"));
    EXPECT_TRUE(session.ui.log().empty());
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
}

// An amount that cannot be written stops the export with a message naming the payee and the
// field; the earlier export of the same minute stays exactly as it was, and nothing else is made.
TEST_F(ExportPayEventTest, AnAmountTooLargeToBeWrittenStopsTheExportNamingPayeeAndField)
{
    useCompany(kRun12);
    buildPayRunOfJaneAndTom();
    ASSERT_TRUE(ProgramSettings.put("STP", "ProductKey", "KVT-TEST-0001"));
    {
        test::ScriptedSession session("");
        ASSERT_EQ(ExportPayEvent(LOC, run).outcome, PayEventOutcome::Exported);
    }
    const auto file = exportFile("STPEXPORT_20200715  907 (12).JSON");
    const auto setTomsGross = [](const char* gross) {
        m_STPScreen.clear();
        MSTPS.PAYEEID = 2;
        ASSERT_EQ(m_STPScreen.get(m_STPScreen.PRIMARY_K), 0);
        MSTPS.NAME = "O'Brien, Tom (2)";
        MSTPS.INBGROSS = Decimal::fromText(gross);
        ASSERT_EQ(m_STPScreen.put(), 0);
    };
    struct Case {
        const char* tomsGross;
        const char* totalGross;
        const char* totalPayg;
        const char* shown;
    } cases[] = {
        // The first member that cannot hold it is named: his summary's gross, other income included.
        {"123456789012.5", "4300", "812", "Payee: O'Brien, Tom (2)|Field: SumGrossPay|Amount: 123456789052.50"},
        // A gross too large for the window's total used to be written as 99999999999.99.
        {"1800", "123456789012.34", "812", "Field: TotalGross|Amount: 123456789012.34"},
        {"1800", "4300", "-99999999999.99", "Field: TotalPAYG|Amount: -99999999999.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        setTomsGross(c.tomsGross);
        LOC.TOTALGROSS = Decimal::fromText(c.totalGross);
        LOC.TOTALPAYGW = Decimal::fromText(c.totalPayg);
        test::ScriptedSession session("answer \"Export Error\" Ok\n");

        EXPECT_EQ(ExportPayEvent(LOC, run).outcome, PayEventOutcome::NotWritten);

        EXPECT_THAT(session.ui.log(), ElementsAre(std::string("MESSAGE caption=\"Export Error\" icon=Hand buttons=Ok "
                                                              "text=\"The STP export was stopped: an amount is too "
                                                              "large to be written.|") +
                                                  c.shown + "|Nothing was exported.\""));
        EXPECT_EQ(kvt::fileBytes(file), expectedFile("pay-event.json"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "export"), {}), 1);
        EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    }
}

TEST_F(ExportPayEventTest, ProductKeyComesFromTheSettingsFileAndIsEmptyByDefault)
{
    EXPECT_EQ(StpProductKey(), "");
    ASSERT_TRUE(ProgramSettings.put("stp", "productkey", "  ABC-123  "));
    EXPECT_EQ(StpProductKey(), "ABC-123");
    ASSERT_TRUE(ProgramSettings.put("STP", "ProductKey", std::string(120, 'K')));
    EXPECT_EQ(StpProductKey(), std::string(99, 'K'));
}

TEST(MakeGeneratedTime, IsTheUtcTimeToTheSecond)
{
    struct Case {
        dates::DateTime local;
        const char* generated;
    } cases[] = {
        // Sydney is 10 hours ahead in winter: the last hundredth of 30 June is still 30 June in UTC.
        {{day(2020, 6, 30), dates::timeFromHms(23, 59, 59, 99)}, "2020-06-30T13:59:59+00:00"},
        {{day(2020, 7, 1), dates::timeFromHms(9, 30, 0)}, "2020-06-30T23:30:00+00:00"},
        // and 11 hours in summer.
        {{day(2021, 1, 1), dates::timeFromHms(10, 0, 5)}, "2020-12-31T23:00:05+00:00"},
    };
    for (const auto& c : cases) {
        Clock::instance().fixLocal(c.local);
        EXPECT_EQ(MakeGeneratedTime(), c.generated);
    }
    Clock::instance().useSystemClock();
}

} // namespace
} // namespace kvt::stptest
