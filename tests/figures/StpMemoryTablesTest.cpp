// The STP memory tables: created empty, opened, closed completely, counted.
#include <gtest/gtest.h>

#include "figures/StpMemoryTables.h"
#include "tests/figures/CollectionFixture.h"

using namespace kvt;

namespace {

// Tests for the STP memory tables: a reset creates them empty and opens tables that were never
// opened, closing can be repeated, rows are counted only in open tables, and single tables can be
// recreated or emptied. The fixture closes the tables in TearDown before the base teardown runs,
// so no test leaves them open for the next one. fillEveryTable puts exactly one row in each of the
// ten tables, which is where the expected counts of 10, 9 and 8 come from.
class StpMemoryTables : public kvt::testing::CollectionFixture {
protected:
    void TearDown() override
    {
        CloseStpMemoryTables();
        CollectionFixture::TearDown();
    }

    // One row in every table, through the file objects as the builds add them.
    static void fillEveryTable()
    {
        // The casts give the braced list one element type, DataFile*, so the ten different table
        // types can be walked in one loop.
        for (DataFile* table : {static_cast<DataFile*>(&m_EmpSummary), static_cast<DataFile*>(&m_EmpDetail),
                                static_cast<DataFile*>(&m_INBGross), static_cast<DataFile*>(&m_WorkingHolidayGross),
                                static_cast<DataFile*>(&m_AllowanceData), static_cast<DataFile*>(&m_DeductionData),
                                static_cast<DataFile*>(&m_ETPPayments), static_cast<DataFile*>(&m_LumpSumPayments),
                                static_cast<DataFile*>(&m_SuperAmounts), static_cast<DataFile*>(&m_ReportableFringe)}) {
            // Clearing before add() means each appended row starts from a cleared buffer, not from
            // the fields set in the previous iteration.
            table->clear();
            // A failing ASSERT returns only from this helper, and the label and error text name
            // the table that refused the row.
            ASSERT_EQ(table->add(), 0) << table->declaration().label << " " << table->errorText();
        }
    }
};

TEST_F(StpMemoryTables, ResetEmptiesFilledTablesAndOpensNeverOpenedOnes)
{
    // The reset reports the text "0" here, and a table that was never opened comes back open.
    EXPECT_EQ(ResetStpMemoryTables(), "0");
    EXPECT_TRUE(m_ReportableFringe.isOpen());
    fillEveryTable();
    EXPECT_EQ(CountStpMemoryRows(), 10);

    // The access object's use is released too, so a later open through it starts afresh.
    Access.m_AllowanceData->Open();
    // This second reset runs with one row in every table and one extra open made through the
    // access object.
    EXPECT_EQ(ResetStpMemoryTables(), "0");
    EXPECT_EQ(Access.m_AllowanceData->openCount(), 0);
    EXPECT_TRUE(m_EmpSummary.isOpen());
    EXPECT_TRUE(m_AllowanceData.isOpen());
}

TEST_F(StpMemoryTables, ClosingTwiceIsHarmlessAndClosedTablesCountNothing)
{
    OpenStpMemoryTables();
    fillEveryTable();
    CloseStpMemoryTables();
    // The second close runs on tables that are already closed and must change nothing.
    CloseStpMemoryTables();
    EXPECT_FALSE(m_EmpSummary.isOpen());
    EXPECT_FALSE(m_DeductionData.isOpen());
    // The count is zero because every table is closed, even though each one still holds its row,
    // as the loop below shows.
    EXPECT_EQ(CountStpMemoryRows(), 0);
    // Closing keeps the rows; only creating discards them.
    for (DataFile* table : {static_cast<DataFile*>(&m_EmpSummary), static_cast<DataFile*>(&m_ETPPayments)}) {
        ASSERT_EQ(table->open(), 0);
        EXPECT_EQ(table->records(), 1);
        // Each table is closed again after its check, so all of them end the loop closed.
        table->close();
    }
}

TEST_F(StpMemoryTables, RecreatingOneTableLeavesTheOthers)
{
    OpenStpMemoryTables();
    fillEveryTable();
    RecreateEtpPaymentsTable();
    EXPECT_TRUE(m_ETPPayments.isOpen());
    EXPECT_EQ(m_ETPPayments.records(), 0);
    // Recreating ETP payments empties only that table, so the count falls from 10 to 9.
    EXPECT_EQ(CountStpMemoryRows(), 9);

    ::testing::internal::CaptureStderr();
    EmptyAllowanceData();
    // Emptying the allowance data must print nothing to stderr, and its row goes, so the count
    // falls to 8.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(m_AllowanceData.isOpen());
    EXPECT_EQ(m_AllowanceData.records(), 0);
    EXPECT_EQ(CountStpMemoryRows(), 8);
}

} // namespace
