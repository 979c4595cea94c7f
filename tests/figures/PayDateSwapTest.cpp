// The temporary pay-date swap on real company files: every pay visited once whatever the key
// order does, marks left by an interrupted run, the lines untouched, a refused write that
// leaves the file exactly as it was, and runs that share one swap.
#include "figures/PayDateSwap.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "platform/fs/RunLock.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/TempDir.h"

using namespace kvt;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Pay 10 is still marked from a run that never swapped back; pay 11's date paid lies behind
// pay 12 of the same employee, so swapping it moves it within PAY:BY_EMPLOYEE_NO; pay 13 has an
// odd mark; pay 14 crosses into a new financial year when paid.
constexpr const char* kCompany = R"(
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=10 | SWITCH=D | DATE=2020-07-03 | DATEPAID=2020-07-01
EMPLOYEE_NO=1 | TRANSACTION=11 | DATE=2020-07-08 | DATEPAID=2020-07-20
EMPLOYEE_NO=1 | TRANSACTION=12 | DATE=2020-07-15 | DATEPAID=2020-07-16
EMPLOYEE_NO=2 | TRANSACTION=13 | SWITCH=X | DATE=2020-07-08 | DATEPAID=2020-07-09
EMPLOYEE_NO=3 | TRANSACTION=14 | DATE=2020-06-30 | DATEPAID=2020-07-02
[PayAllowance]
NO=3 | TRANSACTION=14 | DATE=2020-06-30 | ALLOWANCE=Tools
)";

// Every test starts from a fresh copy of kCompany in its own folder, with globals reset and the
// file names pointed there.
class PayDateSwapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company_ = temp_.path() / "ACME.TPS";
        resetGlobals();
        buildCompany(kCompany, company_);
        composeFileNames(company_.string(), temp_.path().string() + "\\");
        InitDictionary();
    }
    void TearDown() override { KillDictionary(); }

    std::vector<std::string> query(const std::string& sql) const { return companyRows(company_, sql); }
    // runCompanySql returns error text, so an empty string means the statement ran.
    void execute(const std::string& sql) const { EXPECT_EQ(runCompanySql(company_, sql), "") << sql; }
    // The whole file as bytes, for checks that a failed run leaves it exactly unchanged.
    std::string bytes() const
    {
        std::ifstream in(company_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // transaction|switch|PAY:DATE|PAY:DATEPAID
    std::vector<std::string> pays() const { return companyPays(company_); }
    std::vector<std::string> lineDates() const
    {
        // Converts stored day numbers to ISO dates by counting days on from 1980-01-01.
        return query("SELECT date('1980-01-01', (DATE - 65382) || ' days') FROM PayAllowance");
    }

    TempDir temp_;
    std::filesystem::path company_;
};

TEST_F(PayDateSwapTest, SwapsEveryUnmarkedPayOnceAndBackRestoresEveryMarkedOne)
{
    // Swapping exchanges DATE and DATEPAID and marks the pay D. Pays 11 to 14 are rewritten, with
    // 13's odd X mark counting as unmarked, while pay 10, already D, is left as it is.
    const PayDateSwap in = SwitchToDatePaid();
    ASSERT_TRUE(in.completed) << in.failure;
    EXPECT_EQ(in.paysRewritten, 4);
    EXPECT_THAT(pays(), ElementsAre("10|D|2020-07-03|2020-07-01",  // left alone: already marked
                                    "11|D|2020-07-20|2020-07-08", "12|D|2020-07-16|2020-07-15",
                                    "13|D|2020-07-09|2020-07-08", "14|D|2020-07-02|2020-06-30"));
    EXPECT_THAT(lineDates(), ElementsAre("2020-06-30"));  // the lines keep their dates

    // Swapping back restores every D-marked pay, five here including pay 10, and clears the mark.
    const PayDateSwap back = SwitchBackFromDatePaid();
    ASSERT_TRUE(back.completed) << back.failure;
    EXPECT_EQ(back.paysRewritten, 5);
    EXPECT_THAT(pays(), ElementsAre("10||2020-07-01|2020-07-03",  // the interrupted run's pay too
                                    "11||2020-07-08|2020-07-20", "12||2020-07-15|2020-07-16",
                                    "13||2020-07-08|2020-07-09", "14||2020-06-30|2020-07-02"));
    EXPECT_THAT(lineDates(), ElementsAre("2020-06-30"));
}

TEST_F(PayDateSwapTest, ScopeSwapsBackOnEveryWayOut)
{
    const auto before = pays();
    {
        // The scope swaps in its constructor and swaps back in its destructor, so leaving the
        // block, at its end or by an exception, restores the dates.
        DatePaidScope scope;
        ASSERT_TRUE(scope.swapped().completed);
        EXPECT_EQ(pays()[1], "11|D|2020-07-20|2020-07-08");
    }
    EXPECT_EQ(pays()[1], "11||2020-07-08|2020-07-20");
    try {
        DatePaidScope scope;
        throw std::runtime_error("window failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(pays()[1], "11||2020-07-08|2020-07-20");
    EXPECT_EQ(pays()[0], "10||2020-07-01|2020-07-03");  // the stale mark is gone for good
    // Differs from the start because pay 10's stale mark was taken back too.
    EXPECT_NE(pays(), before);
}

TEST_F(PayDateSwapTest, RefusedWriteChangesNothingInEitherDirection)
{
    ASSERT_TRUE(SwitchToDatePaid().completed);
    // The trigger makes the write of pay 14 fail partway through swapping back.
    execute("CREATE TRIGGER refuse BEFORE UPDATE ON PaysFile WHEN old.\"TRANSACTION\" = 14 "
            "BEGIN SELECT RAISE(ABORT, 'pay refused'); END;");
    const std::string swapped = bytes();
    const PayDateSwap back = SwitchBackFromDatePaid();
    EXPECT_FALSE(back.completed);
    EXPECT_THAT(back.failure, HasSubstr("transaction number 14 of employee 3"));
    // The writes of pays 10 to 13 are not kept either: a failed direction leaves the file byte for
    // byte as it was.
    EXPECT_TRUE(bytes() == swapped) << "the company file changed";

    // Puts pays 11 to 14 back unswapped by hand while pay 10 keeps its D mark, then refuses pay 14
    // again.
    execute("DROP TRIGGER refuse; UPDATE PaysFile SET SWITCH = '', DATE = DATEPAID, DATEPAID = DATE "
            "WHERE \"TRANSACTION\" <> 10;"
            "CREATE TRIGGER refuse BEFORE UPDATE ON PaysFile WHEN old.\"TRANSACTION\" = 14 "
            "BEGIN SELECT RAISE(ABORT, 'pay refused'); END;");
    const std::string plain = bytes();
    const PayDateSwap in = SwitchToDatePaid();
    EXPECT_FALSE(in.completed);
    EXPECT_TRUE(bytes() == plain) << "a failed swap left pays half swapped";
    DatePaidScope scope;
    EXPECT_FALSE(scope.swapped().completed);
    // Even pay 10, marked D, is not swapped back by a scope whose own swap failed.
    EXPECT_EQ(scope.restore().paysRewritten, 0) << "a scope whose swap failed swaps nothing back";
}

TEST_F(PayDateSwapTest, RunsShareOneSwapAndTheLastToGoTakesItBack)
{
    // The first run swaps, and the second, entering while it is open, finds the pays already
    // swapped and rewrites none.
    auto first = std::make_unique<DatePaidScope>();
    ASSERT_TRUE(first->lockFailure().empty()) << first->lockFailure();
    ASSERT_EQ(first->swapped().paysRewritten, 4);
    const auto swapped = pays();
    DatePaidScope second;
    ASSERT_TRUE(second.lockFailure().empty()) << second.lockFailure();
    EXPECT_TRUE(second.swapped().completed);
    EXPECT_EQ(second.swapped().paysRewritten, 0);

    // A run that leaves while another still holds the swap rewrites nothing, and the file stays
    // swapped after its scope is gone.
    const PayDateSwap firstBack = first->restore();
    EXPECT_TRUE(firstBack.completed) << firstBack.failure;
    EXPECT_EQ(firstBack.paysRewritten, 0);
    first.reset();
    EXPECT_EQ(pays(), swapped) << "the second run still needs the dates paid";
    // The last run to leave takes back all five, pay 10 included.
    EXPECT_EQ(second.restore().paysRewritten, 5);
    EXPECT_EQ(pays()[1], "11||2020-07-08|2020-07-20");
}

TEST_F(PayDateSwapTest, CompanyChangedToDatePaidWhileSwappedKeepsItsDatesPaid)
{
    // The Preferences row starts with DISABLEWIZZARDS at 0 so that the scope swaps.
    execute("INSERT INTO Preferences (DISABLEWIZZARDS) VALUES (0)");
    DatePaidScope scope;
    ASSERT_TRUE(scope.swapped().completed);
    const auto swapped = pays();
    // Another run changes the company to date-paid mode: every pay is marked already.
    execute("UPDATE Preferences SET DISABLEWIZZARDS = 1");
    // Swapping back then rewrites nothing, and DATE keeps the dates paid.
    const PayDateSwap back = scope.restore();
    EXPECT_TRUE(back.completed) << back.failure;
    EXPECT_EQ(back.paysRewritten, 0);
    EXPECT_EQ(pays(), swapped);
}

TEST_F(PayDateSwapTest, RunThatCannotGetInTouchesNothingAndTheNextPutsItRight)
{
    DatePaidScope open;
    ASSERT_TRUE(open.swapped().completed);
    const std::string swapped = bytes();
    // Holds the run lock beside the company, so the scopes below cannot get in.
    RunLock deciding(lockFileBeside(company_), company_);
    ASSERT_EQ(deciding.enter(1s), RunLock::Entry::Entered) << deciding.failure();

    // Waiting only 50 ms, the late scope fails to get in, swaps nothing and has nothing to
    // restore.
    DatePaidScope late(50ms);
    EXPECT_THAT(late.lockFailure(), HasSubstr("Another payment-summary run on this company"));
    EXPECT_FALSE(late.swapped().completed);
    EXPECT_EQ(late.restore().paysRewritten, 0);
    // The open scope cannot swap back while the lock is held, and the file stays as it was.
    const PayDateSwap back = open.restore();
    EXPECT_FALSE(back.completed);
    EXPECT_THAT(back.failure, HasSubstr("has not finished"));
    EXPECT_TRUE(bytes() == swapped) << "the company file changed";

    deciding.leave();
    // Once the lock is free, the next run finds every pay still marked, so it rewrites none on
    // entry and restores all five on leaving.
    DatePaidScope next;
    EXPECT_EQ(next.swapped().paysRewritten, 0) << "every pay kept its mark";
    EXPECT_EQ(next.restore().paysRewritten, 5);
}

} // namespace
