// The date-paid conversion on real company files: both directions, the lines, and that a failed
// write leaves the file exactly as it was.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "figures/ChangeToDatePaid.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/TempDir.h"

using namespace kvt;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Three employees. Employee 1's first pay is already exchanged ("D"); rewriting the second moves
// it behind the third in PAY:BY_EMPLOYEE_NO (its date paid is later than the third's pay date).
// Pay 13 has equal dates. Lines carry the pay-period date, one has drifted (the leave line of pay
// 12), one belongs to no pay (transaction 99).
constexpr const char* kCompany = R"(
[Preferences]
DISABLEWIZZARDS=0
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=10 | SWITCH=D | DATE=2020-07-03 | DATEPAID=2020-07-01
EMPLOYEE_NO=1 | TRANSACTION=11 | DATE=2020-07-08 | DATEPAID=2020-07-20
EMPLOYEE_NO=1 | TRANSACTION=12 | DATE=2020-07-15 | DATEPAID=2020-07-16
EMPLOYEE_NO=2 | TRANSACTION=13 | DATE=2020-07-08 | DATEPAID=2020-07-08
EMPLOYEE_NO=3 | TRANSACTION=14 | DATE=2020-06-24 | DATEPAID=2020-07-02
[PayAllowance]
NO=1 | TRANSACTION=11 | DATE=2020-07-08 | ALLOWANCE=Tools
NO=1 | TRANSACTION=99 | DATE=2020-01-01 | ALLOWANCE=Orphan
[PayDeduction]
NO=1 | TRANSACTION=14 | DATE=2020-06-24
[PayCommission]
NO=1 | TRANSACTION=12 | DATE=2020-07-15
[PayLeave]
NO=1 | TRANSACTION=12 | DATE=2020-07-01
NO=2 | TRANSACTION=13 | DATE=2020-07-08
[PaySundries]
NO=1 | TRANSACTION=10 | DATE=2020-07-03
[PaySuper]
NO=1 | TRANSACTION=14 | DATE=2020-06-24
)";

class DatePaidConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        company_ = dir_ / "ACME.TPS";
        resetGlobals();
        InitDictionary();
        ui_.setEchoToStderr(false);
        ui_.setFailureHandler([this](const std::string& f) { shown_ += f + "\n"; });
    }
    void TearDown() override
    {
        KillDictionary();
        EXPECT_EQ(shown_, "") << "no message may be shown";
    }

    void useCompany(const std::string& source)
    {
        buildCompany(source, company_);
        composeFileNames(company_.string(), dir_.string() + "\\");
    }

    // The rows of a query on the company file, columns joined by "|".
    std::vector<std::string> query(const std::string& sql) const { return companyRows(company_, sql); }
    void execute(const std::string& sql) const { EXPECT_EQ(runCompanySql(company_, sql), "") << sql; }

    std::string bytes() const
    {
        std::ifstream in(company_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Pays by transaction: switch, pay date, date paid (day numbers as yyyy-mm-dd).
    std::vector<std::string> pays() const { return companyPays(company_); }
    // Every line as table:transaction:date, in a fixed order.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        for (const char* table : {"PayAllowance", "PayDeduction", "PayCommission", "PayLeave", "PaySundries", "PaySuper"})
            for (const auto& row : query(std::string("SELECT \"TRANSACTION\", date('1980-01-01', (DATE - 65382) || ' days') FROM ") +
                                         table + " ORDER BY RecordNo"))
                all.push_back(std::string(table) + ":" + row);
        return all;
    }
    std::string storedFlag() const
    {
        auto rows = query("SELECT DISABLEWIZZARDS FROM Preferences");
        return rows.empty() ? "<none>" : rows.front();
    }

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
    std::filesystem::path company_;
    ScriptedUi ui_ = ScriptedUi::fromText("");
    UiOverride useUi_{ui_};
    std::string shown_;
};

const std::vector<std::string> kPaysInDatePaidMode = {
    "10|D|2020-07-03|2020-07-01", "11|D|2020-07-20|2020-07-08", "12|D|2020-07-16|2020-07-15",
    "13|D|2020-07-08|2020-07-08", "14|D|2020-07-02|2020-06-24"};

TEST_F(DatePaidConversion, FlagOneExchangesOnlyUnmarkedPaysAndMovesEveryLineToItsDatePaid)
{
    useCompany(kCompany);
    execute("UPDATE Preferences SET DISABLEWIZZARDS = 1");
    const DatePaidChange change = ChangeToDatePaid();
    ASSERT_TRUE(change.completed) << change.failure;
    EXPECT_EQ(change.paysRewritten, 4);  // each unmarked pay once, none twice
    EXPECT_EQ(pays(), kPaysInDatePaidMode);
    EXPECT_THAT(lines(), ElementsAre("PayAllowance:11|2020-07-20", "PayAllowance:99|2020-01-01",
                                     "PayDeduction:14|2020-07-02", "PayCommission:12|2020-07-16",
                                     "PayLeave:12|2020-07-16", "PayLeave:13|2020-07-08",
                                     "PaySundries:10|2020-07-03", "PaySuper:14|2020-07-02"));
    EXPECT_EQ(change.linesRewritten, 5);  // the orphan and the lines already on their date stay
    EXPECT_EQ(storedFlag(), "1");         // read, never written

    const DatePaidChange again = ChangeToDatePaid();
    EXPECT_TRUE(again.completed);
    EXPECT_EQ(again.paysRewritten + again.linesRewritten, 0);
}

TEST_F(DatePaidConversion, FlagZeroBringsEveryPayAndLineBack)
{
    useCompany(kCompany);
    execute("UPDATE Preferences SET DISABLEWIZZARDS = 1");
    ASSERT_TRUE(ChangeToDatePaid().completed);
    execute("UPDATE Preferences SET DISABLEWIZZARDS = 0");
    const DatePaidChange back = ChangeToDatePaid();
    ASSERT_TRUE(back.completed) << back.failure;
    EXPECT_EQ(back.paysRewritten, 5);
    EXPECT_THAT(pays(), ElementsAre("10||2020-07-01|2020-07-03", "11||2020-07-08|2020-07-20",
                                    "12||2020-07-15|2020-07-16", "13||2020-07-08|2020-07-08",
                                    "14||2020-06-24|2020-07-02"));
    EXPECT_THAT(lines(), ElementsAre("PayAllowance:11|2020-07-08", "PayAllowance:99|2020-01-01",
                                     "PayDeduction:14|2020-06-24", "PayCommission:12|2020-07-15",
                                     "PayLeave:12|2020-07-15", "PayLeave:13|2020-07-08",
                                     "PaySundries:10|2020-07-01", "PaySuper:14|2020-06-24"));
}

TEST_F(DatePaidConversion, CompanyChangeStoresTheFlagWithTheConvertedPays)
{
    useCompany(kCompany);
    const DatePaidChange change = ChangeCompanyToDatePaid();
    ASSERT_TRUE(change.completed) << change.failure;
    EXPECT_EQ(storedFlag(), "1");
    EXPECT_EQ(DEF.DISABLEWIZZARDS, 1);
    EXPECT_EQ(pays(), kPaysInDatePaidMode);
}

TEST_F(DatePaidConversion, CompanyWithoutPreferencesRecordIsStillConverted)
{
    useCompany(std::string(kCompany).replace(std::string(kCompany).find("[Preferences]"),
                                             std::string("[Preferences]\nDISABLEWIZZARDS=0\n").size(), ""));
    const DatePaidChange change = ChangeCompanyToDatePaid();
    ASSERT_TRUE(change.completed) << change.failure;
    EXPECT_EQ(pays(), kPaysInDatePaidMode);
}

// A record that cannot be rewritten (here a trigger refuses it, as a damaged or locked file
// would) undoes everything written before it, the flag included.
TEST_F(DatePaidConversion, AFailedRewriteLeavesTheFileExactlyAsItWas)
{
    struct Case {
        const char* trigger;
        const char* failure;
    };
    const Case cases[] = {
        {"CREATE TRIGGER refuse BEFORE UPDATE ON PaysFile WHEN old.\"TRANSACTION\" = 14 "
         "BEGIN SELECT RAISE(ABORT, 'pay refused'); END;",
         "The pay with transaction number 14 of employee 3 could not be rewritten"},
        {"CREATE TRIGGER refuse BEFORE UPDATE ON PaySuper BEGIN SELECT RAISE(ABORT, 'line refused'); END;",
         "A line of PaySuper for the pay with transaction number 14 could not be rewritten"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        company_ = dir_ / ("ACME" + std::to_string(++n) + ".TPS");
        useCompany(kCompany);
        // Open and close once so that the file holds whatever the engine adds on a first open.
        for (FileAccess* a : {Access.Preferences, Access.Pays, Access.PayAllowance, Access.PayDeduction,
                              Access.PayCommission, Access.PayLeave, Access.PaySundries, Access.PaySuper}) {
            a->Open();
            a->Close();
        }
        execute(c.trigger);
        const std::string before = bytes();
        DEF.DISABLEWIZZARDS = 0;

        const DatePaidChange change = ChangeCompanyToDatePaid();
        EXPECT_FALSE(change.completed);
        EXPECT_THAT(change.failure, HasSubstr(c.failure));
        EXPECT_THAT(change.failure, HasSubstr("refused"));
        EXPECT_EQ(DEF.DISABLEWIZZARDS, 0);
        EXPECT_TRUE(bytes() == before) << "the company file changed";
        EXPECT_EQ(storedFlag(), "0");
    }
}

} // namespace
