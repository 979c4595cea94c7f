// A sequence reads every record once while records are rewritten, added and deleted around it.
#include "EngineFixture.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/decimal/Decimal.h"

namespace kvt::enginetest {
namespace {

// More records than one read-ahead batch holds, so batches are refilled under the changes.
constexpr int kCount = 600;

class CursorStability : public ManyPeopleTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        createPeople(kCount, [&](int i) {
            rec.NO = i * 10;
            rec.SURNAME = "S" + std::to_string(1000 + i);
            rec.DEPT = i % 2 ? "odd" : "even";
            rec.AMOUNT = i;
        });
    }
};

struct RewriteCase {
    const char* what;
    const char* key;
    bool forward;
    int shift;  // added to NO of every record read
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.what; }

class RewriteWhileReading : public CursorStability, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(RewriteWhileReading, EveryRecordIsReadOnce)
{
    const RewriteCase& c = GetParam();
    ASSERT_EQ(people->setStart(key(c.key)), 0);
    std::map<std::int64_t, int> seen;
    int reads = 0;
    ASSERT_EQ(people->stream(), 0);
    while ((c.forward ? people->next() : people->previous()) == 0 && ++reads <= 2 * kCount) {
        ++seen[people->position()];
        rec.NO += c.shift;
        rec.SURNAME = "Z" + rec.SURNAME.clip();  // moves every record to the end of BY_SURNAME
        ASSERT_EQ(people->put(), 0);
    }
    ASSERT_EQ(people->flush(), 0);
    EXPECT_EQ(seen.size(), std::size_t(kCount)) << c.what;
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](auto& p) { return p.second == 1; })) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RewriteWhileReading,
                         ::testing::Values(RewriteCase{"key moved ahead", "BY_NO", true, 100000},
                                           RewriteCase{"key moved behind", "BY_NO", true, -100000},
                                           RewriteCase{"key moved a little ahead, into the batch", "BY_NO", true, 15},
                                           RewriteCase{"backwards, key moved ahead of the reading", "BY_NO", false, -100000},
                                           RewriteCase{"text key moved to the end", "BY_SURNAME", true, 0},
                                           RewriteCase{"leading component of two", "BY_DEPT_NO", true, 7}),
                         [](const auto& info) { return caseName(info.param.what); });

TEST_F(CursorStability, RecordsAddedAheadAreReadAndThoseBehindAreNot)
{
    ASSERT_EQ(people->setStart(key("BY_NO")), 0);
    std::set<int> read;
    PersonRecord keep;
    ASSERT_EQ(people->stream(), 0);
    while (people->next() == 0 && read.size() <= 2 * kCount) {
        read.insert(rec.NO);
        if (rec.NO % 100 == 0 && rec.NO < kCount * 10) {
            keep = rec;
            rec.NO = keep.NO + 5;   // ahead
            ASSERT_EQ(people->add(), 0);
            rec.NO = -keep.NO;      // behind
            ASSERT_EQ(people->add(), 0);
            rec = keep;
        }
    }
    int added = kCount / 10 - 1;
    EXPECT_EQ(read.size(), std::size_t(kCount + added));
    EXPECT_TRUE(std::none_of(read.begin(), read.end(), [](int no) { return no < 0; }));
    EXPECT_EQ(people->records(), kCount + 2 * added);
}

TEST_F(CursorStability, DeletingTheRecordReadOrOnesAheadLeavesTheRestReadOnce)
{
    ASSERT_EQ(people->setStart(key("BY_NO")), 0);
    std::vector<int> read;
    PersonRecord keep;
    ASSERT_EQ(people->stream(), 0);
    while (people->next() == 0 && read.size() <= 2 * kCount) {
        read.push_back(rec.NO);
        if (rec.NO % 30 == 0) {
            ASSERT_EQ(people->remove(), 0);      // the record just read
        } else if (rec.NO % 30 == 10) {
            keep = rec;
            rec.NO += 10;                        // the next one ahead
            ASSERT_EQ(people->get(key("BY_NO")), 0);
            ASSERT_EQ(people->remove(), 0);
            rec = keep;
        }
    }
    std::vector<int> expected;
    for (int i = 1; i <= kCount; ++i)
        if ((i * 10) % 30 != 20) expected.push_back(i * 10);
    EXPECT_EQ(read, expected);
}

TEST_F(CursorStability, RewritesThroughASecondDeclarationOfTheSameTable)
{
    PersonRecord other;
    DataFile second(decl, other);
    ASSERT_EQ(second.open(), 0);
    ASSERT_EQ(people->setStart(key("BY_NO")), 0);
    std::map<int, int> seen;  // by the original NO
    int reads = 0;
    ASSERT_EQ(people->stream(), 0);
    while (people->next() == 0 && ++reads <= 2 * kCount) {
        int original = rec.NO >= 1000000 ? rec.NO - 1000000 : rec.NO;
        ++seen[original];
        // The other file moves the record just read, and one not read yet, past the end.
        for (int no : {rec.NO, rec.NO + 10}) {
            other.NO = no;
            if (second.get(key("BY_NO")) != 0) continue;
            other.NO = no + 1000000;
            ASSERT_EQ(second.put(), 0);
        }
    }
    EXPECT_EQ(seen.size(), std::size_t(kCount));
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](auto& p) { return p.second == 1; }));
}

// One department after another along BY_DEPT_NO, each walk stopping at the first record of
// another, as a report walks one employee's records after another's: departments of 0 to 200
// records, short walks after long ones and long after short, forwards and backwards; then along
// BY_NO the whole file, five records, a start without a read, and the whole file again.
TEST_F(CursorStability, WalksOfEveryLengthReadExactlyTheirRecords)
{
    const std::vector<int> sizes{1, 7, 8, 9, 2, 130, 129, 1, 40, 3, 200, 70};
    std::map<std::string, std::vector<int>> members;
    std::string update;
    int no = 10;
    for (std::size_t d = 0; d < sizes.size(); ++d) {
        std::string dept = "D" + std::to_string(10 + d);
        update += "UPDATE People SET DEPT = '" + dept + "' WHERE NO BETWEEN " + std::to_string(no) + " AND " +
                  std::to_string(no + 10 * (sizes[d] - 1)) + ";";
        for (int i = 0; i < sizes[d]; ++i, no += 10) members[dept].push_back(no);
    }
    sql(update);
    auto walk = [&](const std::string& dept, bool forward) {
        people->clear();
        rec.DEPT = dept;
        rec.NO = forward ? 0 : 1000000;
        EXPECT_EQ(people->set(key("BY_DEPT_NO")), 0);
        std::vector<int> nos;
        while ((forward ? people->next() : people->previous()) == 0 && rec.DEPT.clipped() == dept) nos.push_back(rec.NO);
        if (!forward) std::reverse(nos.begin(), nos.end());
        return nos;
    };
    for (const char* dept : {"D16", "D10", "D20", "D14", "D99", "D11", "D12", "D13", "D15", "D17", "D21", "D18", "D19"})
        for (bool forward : {true, false})
            EXPECT_EQ(walk(dept, forward), members[dept]) << dept << (forward ? " forwards" : " backwards");

    std::vector<int> all;
    for (int i = 1; i <= kCount; ++i) all.push_back(i * 10);
    ASSERT_EQ(people->setStart(key("BY_NO")), 0);
    EXPECT_EQ(readNos(*people, rec), all);
    rec.NO = 3000;
    ASSERT_EQ(people->set(key("BY_NO")), 0);
    std::vector<int> five;
    while (five.size() < 5 && people->next() == 0) five.push_back(rec.NO);
    EXPECT_EQ(five, (std::vector<int>{3000, 3010, 3020, 3030, 3040}));
    ASSERT_EQ(people->set(key("BY_NO")), 0);
    ASSERT_EQ(people->setStart(key("BY_NO")), 0);
    EXPECT_EQ(readNos(*people, rec), all);
}

// After a change to the table the reading goes on from where it was. Every record comes with
// its own fields and memo, and records another connection deletes meanwhile leave the walk
// going on to the end, with no record read twice. Along a key of two components, neither of
// them the first field, the even records first.
TEST_F(CursorStability, AfterAChangeEachRecordComesWithItsOwnFieldsAndMemo)
{
    FileDecl withNotes = decl;
    withNotes.memos = {{"NOTES", 40, "PER:Notes"}, {"PICTURE", 0, ""}};
    PersonRecord a, b;
    DataFile walker(withNotes, a), writer(withNotes, b);
    ASSERT_EQ(walker.open(), 0);
    ASSERT_EQ(writer.open(), 0);
    sql("UPDATE People SET NOTES = 'note ' || NO, PICTURE = CAST('picture ' || NO AS BLOB) WHERE NO % 40 = 0");
    ASSERT_EQ(walker.setStart(key("BY_DEPT_NO")), 0);
    std::map<int, int> seen;
    std::set<int> deleted;
    int reads = 0;
    while (walker.next() == 0 && ++reads <= 2 * kCount) {
        ++seen[a.NO];
        EXPECT_EQ(a.SURNAME.clipped(), "S" + std::to_string(1000 + a.NO / 10)) << a.NO;
        EXPECT_EQ(walker.memo(0), a.NO % 40 == 0 ? "note " + std::to_string(a.NO) : "") << a.NO;
        EXPECT_EQ(walker.memo(1), a.NO % 40 == 0 ? "picture " + std::to_string(a.NO) : "") << a.NO;
        if (reads % 10 == 0) {
            b.NO = a.NO;  // the other file rewrites the record just read
            ASSERT_EQ(writer.get(key("BY_NO")), 0);
            ASSERT_EQ(writer.put(), 0);
        } else if (reads % 10 == 1) {
            deleted.insert(a.NO + 40);  // two records ahead in the same department
            sql("DELETE FROM People WHERE NO = " + std::to_string(a.NO + 40));
        }
    }
    for (int i = 1; i <= kCount; ++i) {
        int no = i * 10;
        if (deleted.count(no)) EXPECT_LE(seen[no], 1) << no;
        else EXPECT_EQ(seen[no], 1) << no;
    }
    EXPECT_EQ(seen.size(), std::size_t(kCount));
}

TEST_F(CursorStability, ChangesByAnotherConnectionAreSeenAtTheNextRefill)
{
    ASSERT_EQ(people->setStart(key("BY_NO")), 0);
    int read = 0;
    while (people->next() == 0) {
        if (++read == 1) sql("DELETE FROM People WHERE NO > 3000");
    }
    // Whatever the first batch held is read; everything after it is gone.
    EXPECT_LT(read, 310);
}

} // namespace
} // namespace kvt::enginetest
