// The order in which keys hand records out, and where set() positions a sequence.
#include "EngineFixture.h"

#include <algorithm>

#include "platform/decimal/Decimal.h"

namespace kvt::enginetest {
namespace {

// One key-order case: rows are added in the listed order, and expected is the NO of each record
// along key.
struct OrderCase {
    const char* what;
    const char* key;
    std::vector<PersonRow> rows;  // added in this order
    std::vector<int> expected;    // NO of each record in key order
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class KeyOrder : public EngineTest, public ::testing::WithParamInterface<OrderCase> {};

// setStart is called again before the backward walk, because the forward walk ends past the last
// record. From a fresh start, previous() begins at the last record in key order.
TEST_P(KeyOrder, NextReadsKeyOrderAndPreviousTheReverse)
{
    const OrderCase& c = GetParam();
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, c.rows);

    ASSERT_EQ(people.setStart(key(c.key)), 0);
    EXPECT_EQ(readNos(people, rec), c.expected);
    ASSERT_EQ(people.setStart(key(c.key)), 0);
    std::vector<int> reversed(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(readNos(people, rec, false), reversed);
}

// Traces of the expected orders. In the second case " Smith" comes first because a leading blank
// sorts before "S", while "Smith   " and "Smith" tie and keep the order they were added, 1 then 3.
// Along BY_DEPT_AMOUNT, department A holds 3 (7.5), 2 (1) and 5 (-3) by descending amount, then B
// holds 6 (20), 1 (5) and 4 (5), with the tie at 5 in the order added. Along BY_DEPT, "" and "   "
// both count as blank, so records 1 and 3 are absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyOrder,
    ::testing::Values(
        OrderCase{"text without regard to case, equal values in the order added",
                  "BY_SURNAME",
                  {{1, "beta", "", "0", 0}, {2, "Alpha", "", "0", 0}, {3, "ALPHA", "", "0", 0}, {4, "alpha", "", "0", 0}, {5, "Alp", "", "0", 0}},
                  {5, 2, 3, 4, 1}},
        OrderCase{"trailing blanks do not count, leading blanks do",
                  "BY_SURNAME",
                  {{1, "Smith   ", "", "0", 0}, {2, " Smith", "", "0", 0}, {3, "Smith", "", "0", 0}, {4, "Smith-Jones", "", "0", 0}},
                  {2, 1, 3, 4}},
        OrderCase{"LONG by value, negatives first",
                  "BY_NO",
                  {{20, "", "", "0", 0}, {-5, "", "", "0", 0}, {100, "", "", "0", 0}, {3, "", "", "0", 0}},
                  {-5, 3, 20, 100}},
        OrderCase{"DECIMAL by value",
                  "BY_AMOUNT",
                  {{1, "", "", "10.5", 0}, {2, "", "", "9.99", 0}, {3, "", "", "-1", 0}, {4, "", "", "100", 0}, {5, "", "", "-0.01", 0}},
                  {3, 5, 2, 1, 4}},
        OrderCase{"descending REAL",
                  "BY_RATE",
                  {{1, "", "", "0", 1.5}, {2, "", "", "0", -2.25}, {3, "", "", "0", 10}, {4, "", "", "0", 1.5}},
                  {3, 1, 4, 2}},
        OrderCase{"ascending text then descending decimal, ties in the order added",
                  "BY_DEPT_AMOUNT",
                  {{1, "", "b", "5", 0}, {2, "", "A", "1", 0}, {3, "", "a", "7.5", 0}, {4, "", "B", "5", 0}, {5, "", "a", "-3", 0}, {6, "", "b", "20", 0}},
                  {3, 2, 5, 6, 1, 4}},
        OrderCase{"optional key leaves out records with every component blank",
                  "BY_DEPT",
                  {{1, "", "", "0", 0}, {2, "", "Sales", "0", 0}, {3, "", "   ", "0", 0}, {4, "", "Admin", "0", 0}},
                  {4, 2}}),
    [](const auto& info) { return caseName(info.param.what); });

// setRecordOrder walks in the order records were added, whatever their NO.
TEST_F(EngineTest, RecordOrderFollowsTheOrderAdded)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{3, "", "", "0", 0}, {1, "", "", "0", 0}, {2, "", "", "0", 0}});
    ASSERT_EQ(people.setRecordOrder(), 0);
    EXPECT_EQ(readNos(people, rec), (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(people.setRecordOrder(), 0);
    EXPECT_EQ(readNos(people, rec, false), (std::vector<int>{2, 1, 3}));
}

// One set case: the key value is built from no, dept and amount, and the walk then goes forward or
// backward from that point.
struct SetCase {
    const char* what;
    const char* key;
    int no;
    const char* dept;
    const char* amount;
    bool forward;
    std::vector<int> expected;  // the records read from there to the end
    int within = 0;             // setWithin(key, within) instead of set(key)
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.what; }

class SetAtValue : public EngineTest, public ::testing::WithParamInterface<SetCase> {};

// Records: NO 1..6 with DEPT and AMOUNT as below.
TEST_P(SetAtValue, StartsAtTheFirstRecordAtOrAfterTheValue)
{
    const SetCase& c = GetParam();
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec,
              {{10, "", "A", "5", 0}, {20, "", "B", "7", 0}, {30, "", "B", "7", 0}, {40, "", "B", "2", 0}, {50, "", "C", "1", 0}, {60, "", "", "9", 0}});
    // Cleared first, so key components that the case does not give are blank or zero.
    people.clear();
    rec.NO = c.no;
    rec.DEPT = c.dept;
    rec.AMOUNT = Decimal::fromText(c.amount);
    ASSERT_EQ(c.within ? people.setWithin(key(c.key), c.within) : people.set(key(c.key)), 0);
    EXPECT_EQ(readNos(people, rec, c.forward), c.expected) << c.what;
}

// Along BY_DEPT_AMOUNT the records order as 60 (blank dept) first, then 10, 20, 30, 40, 50.
// Department is compared without regard to case and amount descends. So B/7 forward starts at 20,
// and backward starts at 30, the last of the equal keys. B/6 falls after both 7s, before 40. C/0
// falls after C/1, the last record, so nothing is read. A within of 1 stops at the end of the
// department value, and a within of 2 also stops at the end of the amount.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetAtValue,
    ::testing::Values(SetCase{"exact value, next", "BY_NO", 30, "", "0", true, {30, 40, 50, 60}},
                      SetCase{"between values, next", "BY_NO", 35, "", "0", true, {40, 50, 60}},
                      SetCase{"exact value, previous", "BY_NO", 30, "", "0", false, {30, 20, 10}},
                      SetCase{"between values, previous", "BY_NO", 35, "", "0", false, {30, 20, 10}},
                      SetCase{"past the end, next", "BY_NO", 99, "", "0", true, {}},
                      SetCase{"equal keys: next reads the first of them", "BY_DEPT_AMOUNT", 0, "b", "7", true, {20, 30, 40, 50}},
                      SetCase{"equal keys: previous reads the last of them", "BY_DEPT_AMOUNT", 0, "B", "7", false, {30, 20, 10, 60}},
                      SetCase{"descending component: the next lower amount", "BY_DEPT_AMOUNT", 0, "B", "6", true, {40, 50}},
                      SetCase{"leading component alone (the rest blank)", "BY_DEPT_AMOUNT", 0, "C", "0", true, {}},
                      SetCase{"optional key from blank reads every record it holds", "BY_DEPT", 0, "", "0", true, {10, 20, 30, 40, 50}},
                      SetCase{"within the first component: its records only", "BY_DEPT_AMOUNT", 0, "b", "7", true, {20, 30, 40}, 1},
                      SetCase{"within the first component, from inside it", "BY_DEPT_AMOUNT", 0, "B", "6", true, {40}, 1},
                      SetCase{"within the first component, previous", "BY_DEPT_AMOUNT", 0, "B", "7", false, {30, 20}, 1},
                      SetCase{"within both components", "BY_DEPT_AMOUNT", 0, "B", "7", true, {20, 30}, 2},
                      SetCase{"within a key of one component", "BY_DEPT", 0, "B", "0", true, {20, 30, 40}, 1},
                      SetCase{"within a value no record has", "BY_DEPT_AMOUNT", 0, "BB", "9", true, {}, 1}),
    [](const auto& info) { return caseName(info.param.what); });

// A walk kept within a value reads it whole however many batches that takes, in key order, and
// nothing of the values around it.
TEST_F(EngineTest, AWalkWithinAValueReadsAllOfItAndNothingBeyond)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    // depts[no % 3] puts NO 1, 4, 7 … 598 in "B", and NO 2, 5 … 599 in "C".
    static const char* const depts[] = {"A", "B", "C"};
    std::vector<PersonRow> rows;
    std::vector<int> inB;
    for (int no = 1; no <= 600; ++no) {
        rows.push_back({no, "", depts[no % 3], "1", 0});
        if (no % 3 == 1) inB.push_back(no);
    }
    addPeople(people, rec, rows);
    for (const bool forward : {true, false}) {
        people.clear();
        rec.DEPT = "B";
        // NO is the second component of BY_DEPT_NO. A value of 0 sets forward walks below every B
        // record, and 9999 sets backward walks above them.
        rec.NO = forward ? 0 : 9999;
        ASSERT_EQ(people.setWithin(key("BY_DEPT_NO"), 1), 0);
        std::vector<int> expected = inB;
        if (!forward) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(readNos(people, rec, forward), expected) << (forward ? "next" : "previous");
    }

    // Read to the end of the value, then another connection adds to it: the walk goes on to that.
    people.clear();
    // Department C holds NO 2 through 599 in steps of 3, so the walk ends at 599.
    rec.DEPT = "C";
    ASSERT_EQ(people.setWithin(key("BY_DEPT_NO"), 1), 0);
    int last = 0;
    while (people.next() == kNoError) last = rec.NO;
    ASSERT_EQ(last, 599);
    // This is added through a separate connection. Record 700 is in C, so the exhausted walk still
    // reads it. Record 701 is in D, outside the value, so the walk then reports no record.
    sql("INSERT INTO People (NO, DEPT) VALUES (700, 'C'), (701, 'D')");
    ASSERT_EQ(people.next(), kNoError);
    EXPECT_EQ(rec.NO, 700);
    EXPECT_EQ(people.next(), kRecordNotAvailable);
}

TEST_F(EngineTest, HighestValuesThenPreviousReadsTheLastRecordAndEmptiesBackwards)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "Zed", "", "0", 0}, {7, "amy", "", "0", 0}, {4, "Bob", "", "0", 0}});

    // With the highest values, set() falls after every key, so previous() reads the last record.
    // By surname without regard to case that is "Zed", NO 1.
    people.clearHigh();
    ASSERT_EQ(people.set(key("BY_SURNAME")), 0);
    ASSERT_EQ(people.previous(), 0);
    EXPECT_EQ(rec.NO, 1);

    // The deletion loop the year-end build uses: highest values, then previous and delete.
    people.clearHigh();
    // Each previous() reads the record below the one just removed, so records are deleted from the
    // highest NO down until the file is empty.
    ASSERT_EQ(people.set(key("BY_NO")), 0);
    std::vector<int> deleted;
    while (people.previous() == 0 && people.remove() == 0) deleted.push_back(rec.NO);
    EXPECT_EQ(deleted, (std::vector<int>{7, 4, 1}));
    EXPECT_EQ(people.records(), 0);
}

TEST_F(EngineTest, TurningRoundReadsTheRecordBeforeTheOneReadLast)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "", "", "0", 0}, {2, "", "", "0", 0}, {3, "", "", "0", 0}, {4, "", "", "0", 0}});
    ASSERT_EQ(people.setStart(key("BY_NO")), 0);
    std::vector<int> seen;
    // After reading 1, 2 and 3 forward, the first previous() reads 2, not 3 again, and turning
    // forward after 1 reads 2.
    for (bool forward : {true, true, true, false, false, true}) {
        ASSERT_EQ(forward ? people.next() : people.previous(), 0);
        seen.push_back(rec.NO);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2, 1, 2}));
}

TEST_F(EngineTest, GetFindsTheFirstOfEqualKeysWithoutMovingTheSequence)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "Smith", "X", "0", 0}, {2, "smith", "Y", "0", 0}, {3, "Jones", "Z", "0", 0}});

    ASSERT_EQ(people.setStart(key("BY_NO")), 0);
    ASSERT_EQ(people.next(), 0);
    people.clear();
    rec.SURNAME = "SMITH";
    // "SMITH" matches "Smith" and "smith" without regard to case. get returns the first added of
    // them, NO 1 in dept X.
    ASSERT_EQ(people.get(key("BY_SURNAME")), 0);
    EXPECT_EQ(rec.NO, 1);
    EXPECT_EQ(rec.DEPT, "X");
    // The BY_NO walk had read NO 1, so next() reads 2. get did not move the sequence.
    ASSERT_EQ(people.next(), 0);
    EXPECT_EQ(rec.NO, 2) << "the sequence goes on after the record it read last";

    people.clear();
    rec.SURNAME = "Brown";
    EXPECT_EQ(people.get(key("BY_SURNAME")), kRecordNotFound);
    // An optional key holds no record for a blank value.
    people.clear();
    // The cleared buffer leaves DEPT blank, which the optional key holds no record for.
    EXPECT_EQ(people.get(key("BY_DEPT")), kRecordNotFound);
}

TEST_F(EngineTest, PositionsAreNeverHandedOutTwice)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "Same", "", "0", 0}, {2, "Same", "", "0", 0}, {3, "Same", "", "0", 0}});
    // The position of the record added last, NO 3, which is then removed.
    std::int64_t last = people.position();
    ASSERT_EQ(people.remove(), 0);
    addPeople(people, rec, {{4, "Same", "", "0", 0}});
    // NO 4 takes a position above the removed one instead of reusing it, so reget of the old
    // position finds nothing.
    EXPECT_GT(people.position(), last);

    ASSERT_EQ(people.reget(last), kRecordNotFound);
    ASSERT_EQ(people.getPosition(people.position()), 0);
    EXPECT_EQ(rec.NO, 4);
    ASSERT_EQ(people.setStart(key("BY_SURNAME")), 0);
    // All surnames are equal, so BY_SURNAME hands the records out in the order added, and the
    // removed NO 3 is gone.
    EXPECT_EQ(readNos(people, rec), (std::vector<int>{1, 2, 4}));
}

} // namespace
} // namespace kvt::enginetest
