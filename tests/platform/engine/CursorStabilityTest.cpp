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

class CursorStability : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        decl = personDecl(&peopleName);
        people = std::make_unique<DataFile>(decl, rec);
        ASSERT_EQ(people->openCreating(), 0);
        ASSERT_EQ(people->stream(), 0);
        for (int i = 1; i <= kCount; ++i) {
            people->clear();
            rec.NO = i * 10;
            rec.SURNAME = "S" + std::to_string(1000 + i);
            rec.DEPT = i % 2 ? "odd" : "even";
            rec.AMOUNT = i;
            ASSERT_EQ(people->add(), 0);
        }
        ASSERT_EQ(people->flush(), 0);
    }

    PersonRecord rec;
    FileDecl decl;
    std::unique_ptr<DataFile> people;
};

struct RewriteCase {
    const char* what;
    const char* key;
    bool forward;
    int shift;  // added to NO of every record read
};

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
