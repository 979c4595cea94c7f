#include <gtest/gtest.h>

#include <string>

#include "data/Queues.h"

namespace kvt {
namespace {

class QueuesTest : public ::testing::Test {
protected:
    void SetUp() override { FreeAllQueues(); }
    void TearDown() override { FreeAllQueues(); }

    static void addPayee(int no, const char* names)
    {
        QPayees.clear();
        QPayees.NO = no;
        QPayees.NAMES = names;
        QPayees.add();
    }
};

TEST_F(QueuesTest, FindGivesTheFirstMatchingRowAndLeavesTheBufferWhenNothingMatches)
{
    addPayee(7, "Older");
    addPayee(8, "Other");
    addPayee(7, "Newer");

    QPayees.clear();
    QPayees.NO = 7;
    ASSERT_TRUE(QPayees.find(QPayees.NO));
    EXPECT_EQ(QPayees.NAMES, "Older");
    EXPECT_EQ(QPayees.pointer(), 1u);

    ASSERT_TRUE(QPayees.get(2));
    QPayees.NO = 99;
    EXPECT_FALSE(QPayees.find(QPayees.NO));
    EXPECT_EQ(QPayees.NAMES, "Other"); // still the row read last
    EXPECT_EQ(QPayees.NO, 99);
}

TEST_F(QueuesTest, IndexFollowsAppendsRewritesDeletesAndSorts)
{
    for (int i = 1; i <= 5; ++i) {
        QTAx.clear();
        QTAx.NO = std::to_string(i % 2);
        QTAx.DATE = std::to_string(i);
        QTAx.add();
    }
    auto firstDateOf = [](const char* no) {
        QTAx.NO = no;
        return QTAx.find(QTAx.NO) ? QTAx.DATE.clip() : std::string("none");
    };
    EXPECT_EQ(firstDateOf("1"), "1");
    EXPECT_EQ(firstDateOf("0"), "2");

    // The first "1" row becomes a "2": the next "1" row is now the first.
    QTAx.get(1);
    QTAx.NO = "2";
    QTAx.put();
    EXPECT_EQ(firstDateOf("1"), "3");
    EXPECT_EQ(firstDateOf("2"), "1");

    // A later row takes a value an earlier row already has: the earlier stays first.
    QTAx.get(5);
    QTAx.NO = "0";
    QTAx.put();
    EXPECT_EQ(firstDateOf("0"), "2");

    QTAx.get(2);
    QTAx.remove();
    EXPECT_EQ(QTAx.records(), 4u);
    EXPECT_EQ(firstDateOf("0"), "4");

    QTAx.sort(descending(QTAx.DATE));
    EXPECT_EQ(firstDateOf("0"), "5");
}

TEST_F(QueuesTest, NumberTextsCompareAsNumbersOtherTextsAsBytes)
{
    for (const char* no : {"10", "9", "b", "B", "007"}) {
        QTAx.clear();
        QTAx.NO = no;
        QTAx.add();
    }
    QTAx.sort(QTAx.NO);
    std::string order;
    for (std::size_t i = 1; i <= QTAx.records(); ++i) order += QTAx.row(i).NO.clip() + " ";
    EXPECT_EQ(order, "007 9 10 B b ");

    QTAx.NO = "7.0";
    ASSERT_TRUE(QTAx.find(QTAx.NO));
    EXPECT_EQ(QTAx.NO, "007");
}

TEST_F(QueuesTest, SortIsStableOnSeveralFields)
{
    const struct { int no; const char* date; } rows[] = {{2, "1"}, {1, "2"}, {2, "0"}, {1, "2"}, {1, "1"}};
    int tx = 0;
    for (const auto& r : rows) {
        QLumpSum.clear();
        QLumpSum.NO = r.no;
        QLumpSum.DATE = std::stoi(r.date);
        QLumpSum.TRANSACTION = ++tx;
        QLumpSum.add();
    }
    QLumpSum.sort(QLumpSum.NO, descending(QLumpSum.DATE));
    std::string order;
    for (std::size_t i = 1; i <= QLumpSum.records(); ++i) order += std::to_string(QLumpSum.row(i).TRANSACTION);
    EXPECT_EQ(order, "24513");
}

TEST_F(QueuesTest, DisplayRowCopiesByNameAcrossOrderAndWidth)
{
    QPayees.clear();
    QPayees.NO = 42;
    QPayees.TFN = "12345678901234567890";
    QPayees.WORKINGHOLIDAYTYPE = "H";
    QPayees.FBTEXEMPTYES = "X";
    QPayees.ETPBOTH = "1.5";
    QPayees.ETPTAXABLE = "2";
    QPayees.ALLOWANCES2 = "300";
    QPayees.TFNDATETOUSE = 80000;
    QD.clear();
    copyPayeeToDisplay();
    EXPECT_EQ(QD.NO, 42);
    EXPECT_EQ(QD.TFN.clip(), "12345678901234567890");
    EXPECT_EQ(QD.WORKINGHOLIDAYTYPE, "H");
    EXPECT_EQ(QD.FBTEXEMPTYES, "X");
    EXPECT_TRUE(QD.FBTEXEMPTNO.blank());
    EXPECT_EQ(QD.ETPBOTH, "1.5");
    EXPECT_EQ(QD.ETPTAXABLE, "2");
    EXPECT_EQ(QD.ALLOWANCES2, "300");
    EXPECT_EQ(QD.TFNDATETOUSE, 80000);
}

} // namespace
} // namespace kvt
