// Whole payload files, byte for byte, against files written by hand: the layout (TABs, CR LF,
// member order), the zero and flag conventions, the update-event cut and the appended second
// export of a minute.
#include "StpExportFixture.h"

#include <cstdlib>

namespace kvt::stptest {
namespace {

class StpPayloadFile : public StpExportFixture {
protected:
    // Exports and answers the file's text; the file must be valid JSON on its own.
    std::string exportAndRead(const StpExportArguments& arguments, const std::string& name)
    {
        const StpExportResult result = ExportStpJsonV5(arguments);
        EXPECT_TRUE(result.written) << result.error;
        EXPECT_EQ(result.fileName, exportFile(name).string());
        const std::string command = "python3 -m json.tool '" + result.fileName + "' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << "python3 -m json.tool refused " << result.fileName;
        return kvt::fileBytes(exportFile(name));
    }
};

// The pay run of Jane and Tom as each of the window's choices exports it. An update event has
// no totals nor TFN declarations and reports the pay date as every payee's pay period.
struct RunExportCase {
    const char* name;
    std::uint8_t fullFileReplacement;
    std::uint8_t updateEvent;
    const char* expected;
};

void PrintTo(const RunExportCase& c, std::ostream* os) { *os << c.name; }

class StpPayloadFileOfARun : public StpPayloadFile, public ::testing::WithParamInterface<RunExportCase> {};

TEST_P(StpPayloadFileOfARun, IsTheFileWrittenByHand)
{
    const RunExportCase& c = GetParam();
    useCompany();
    buildPayRunOfJaneAndTom();
    StpExportArguments a = payRunArguments();
    a.fullFileReplacement = c.fullFileReplacement;
    a.updateEvent = c.updateEvent;
    EXPECT_EQ(exportAndRead(a, "STPEXPORT_20200715  907 (12).JSON"), expectedFile(c.expected));
}

INSTANTIATE_TEST_SUITE_P(WindowChoices, StpPayloadFileOfARun,
                         ::testing::Values(RunExportCase{"PayEvent", 0, 0, "pay-event.json"},
                                           RunExportCase{"UpdateEvent", 0, 1, "update-event.json"},
                                           RunExportCase{"FullFileReplacement", 1, 0, "full-file-replacement.json"}),
                         [](const ::testing::TestParamInfo<RunExportCase>& info) { return std::string(info.param.name); });

// Sam Nguyen leaves with a final event, an ETP, lump sums A and D, a refund allowance and
// fringe benefits; Lena Vogel is a working holiday maker paid weekly.
TEST_F(StpPayloadFile, FinalEventWithEtpAndLumpSumsBesideAWorkingHolidayMaker)
{
    useCompany();
    addScreenRow({.id = 4, .finalEvent = "Yes", .inbGross = "3200", .payg = "900", .super = "304",
                  .allowances = "-15.50", .lumpSumA = "1500", .lumpSumD = "4000", .etpBoth = "10000",
                  .startDate = "2015-01-12", .stopDate = "2020-07-10"});
    addScreenRow({.id = 5, .payg = "225", .workingHolidayGross = "1500", .super = "142.50", .startDate = "2020-02-03"});
    addPayee({.id = 4, .allowances = "-15.5", .super = "304", .fbtIncluded = "1200", .fbtExempt = "300",
              .terminationType = "R", .terminationDate = day(2020, 7, 10), .tfnYesNo = 1,
              .tfnDate = day(2015, 1, 12), .casual = day(2015, 1, 12)});
    addPayee({.id = 5, .super = "142.5", .workingHoliday = "1500", .workingHolidayType = "H", .tfnYesNo = 1,
              .tfnDate = day(2020, 2, 3), .taxRate = 123, .partTime = day(2020, 2, 3), .casual = day(2020, 2, 3),
              .payPeriod = "Weekly"});
    addAllowance(4, "Other", "Uniform refund", "-15.50");
    m_ETPPayments.clear();
    METP.PAYEEID = 4;
    METP.ETPCODE = "R";
    METP.ETPPAYMENTDATE = "2020-07-10";
    METP.TAXFREEAMOUNT = Decimal::fromText("2000");
    METP.TAXABLEAMOUNT = Decimal::fromText("8000");
    METP.ETPPAYGAMOUNT = Decimal::fromText("2560");
    ASSERT_EQ(m_ETPPayments.add(), 0);

    StpExportArguments a = payRunArguments();
    a.totalGross = Decimal::fromText("4700");
    a.totalPaygw = Decimal::fromText("1125");
    EXPECT_EQ(exportAndRead(a, "STPEXPORT_20200715  907 (12).JSON"), expectedFile("final-event.json"));
}

TEST_F(StpPayloadFile, ASecondExportInTheSameMinuteIsAppendedAndTheNextMinuteStartsANewFile)
{
    useCompany();
    buildPayRunOfJaneAndTom();
    const std::string single = expectedFile("pay-event.json");
    ASSERT_TRUE(ExportStpJsonV5(payRunArguments()).written);
    Clock::instance().fixLocal({day(2020, 7, 15), dates::timeFromHms(9, 7, 59)});
    ASSERT_TRUE(ExportStpJsonV5(payRunArguments()).written);
    EXPECT_EQ(kvt::fileBytes(exportFile("STPEXPORT_20200715  907 (12).JSON")), single + single);

    Clock::instance().fixLocal({day(2020, 7, 15), dates::timeFromHms(9, 8, 0)});
    ASSERT_TRUE(ExportStpJsonV5(payRunArguments()).written);
    EXPECT_EQ(kvt::fileBytes(exportFile("STPEXPORT_20200715  908 (12).JSON")), single);
}

} // namespace
} // namespace kvt::stptest
