// Walks that read some fields only: what they read, what reads blank, and that a record read in
// part is never written back over the fields it did not read.
#include "EngineFixture.h"

#include <stdexcept>

#include "platform/decimal/Decimal.h"

namespace kvt::enginetest {
namespace {

// More records than the first read-ahead batches hold, so refills read in part as well.
constexpr int kCount = 300;

class PartReads : public ManyPeopleTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        createPeople(kCount, [&](int i) {
            rec.NO = i;
            rec.SURNAME = "S" + std::to_string(1000 + i);
            rec.DEPT = "D" + std::to_string(i % 7);
            rec.AMOUNT = i;
            rec.RATE = 1.5;
            rec.CODE = std::int16_t(i % 100);
            rec.FLAG = 9;
            rec.START = 360000;
            rec.TAGS[0] = "t" + std::to_string(i);
            rec.TAGS[2] = "end";
            rec.SPLITS[1] = Decimal::fromText("2.5");
        });
    }

    // Leftovers that a read in part must not let through.
    void dirtyBuffer()
    {
        rec.FLAG = 77;
        rec.START = 1;
        rec.TAGS[0] = "old";
        rec.TAGS[1] = "old";
        rec.SPLITS[1] = Decimal(99);
    }
};

TEST_F(PartReads, AWalkReadsTheNamedFieldsAndItsKeyTheRestReadsBlank)
{
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "next" : "previous");
        const FieldsOnly only(*people, rec.CODE, rec.TAGS);
        ASSERT_EQ(people->setStart(key("BY_NO")), 0);
        int reads = 0;
        for (;;) {
            dirtyBuffer();
            if ((forward ? people->next() : people->previous()) != 0) break;
            ++reads;
            const int i = forward ? reads : kCount + 1 - reads;
            ASSERT_EQ(rec.NO, i);
            EXPECT_EQ(rec.CODE, i % 100);
            EXPECT_EQ(rec.TAGS[0].clipped(), "t" + std::to_string(i));
            EXPECT_TRUE(rec.TAGS[1].blank());
            EXPECT_EQ(rec.TAGS[2].clipped(), std::string_view("end"));
            EXPECT_EQ(rec.FLAG, 0);
            EXPECT_EQ(rec.START, 0);
            EXPECT_TRUE(rec.SPLITS[1].value().isZero());
            // Fields of other keys.
            EXPECT_TRUE(rec.SURNAME.blank());
            EXPECT_TRUE(rec.AMOUNT.value().isZero());
        }
        EXPECT_EQ(reads, kCount);
    }

    // Along a key of two fields, with one array element named alone.
    {
        const FieldsOnly only(*people, rec.TAGS[2]);
        people->clear();
        rec.DEPT = "D3";
        rec.AMOUNT = kCount + 1;
        ASSERT_EQ(people->set(key("BY_DEPT_AMOUNT")), 0);
        std::vector<long> amounts;
        while (people->next() == 0 && rec.DEPT == "D3") {
            amounts.push_back(rec.AMOUNT.value().toLong());
            EXPECT_EQ(rec.NO, 0);
            EXPECT_EQ(rec.TAGS[2].clipped(), std::string_view("end"));
            EXPECT_TRUE(rec.TAGS[0].blank());
        }
        ASSERT_EQ(amounts.size(), 43u);
        EXPECT_EQ(amounts.front(), 297);
        EXPECT_EQ(amounts.back(), 3);
    }

    // A get reads in part too, along its own key; a read by position reads whole records, and
    // so does every read once the fields are let go.
    {
        const FieldsOnly only(*people, rec.CODE);
        people->clear();
        rec.SURNAME = "S1005";
        dirtyBuffer();
        ASSERT_EQ(people->get(key("BY_SURNAME")), 0);
        EXPECT_EQ(rec.CODE, 5);
        EXPECT_EQ(rec.SURNAME.clipped(), "S1005");
        EXPECT_EQ(rec.NO, 0);
        EXPECT_EQ(rec.FLAG, 0);
        EXPECT_TRUE(rec.TAGS[1].blank());
        ASSERT_EQ(people->reget(people->position()), 0);
        EXPECT_EQ(rec.NO, 5);
        EXPECT_EQ(rec.FLAG, 9);
        ASSERT_EQ(people->setStart(key("BY_NO")), 0);
        ASSERT_EQ(people->next(), 0);
        EXPECT_EQ(rec.FLAG, 0);
    }
    ASSERT_EQ(people->next(), 0);
    EXPECT_EQ(rec.NO, 2);
    EXPECT_EQ(rec.FLAG, 9);
    EXPECT_EQ(rec.SPLITS[1].value(), Decimal::fromText("2.5"));
    people->clear();
    rec.NO = 7;
    ASSERT_EQ(people->get(key("BY_NO")), 0);
    EXPECT_EQ(rec.FLAG, 9);
}

TEST_F(PartReads, ARecordReadInPartIsRewrittenOnlyAfterItIsReadWhole)
{
    const FieldsOnly only(*people, rec.CODE);
    ASSERT_EQ(people->setStart(key("BY_NO")), 0);
    ASSERT_EQ(people->next(), 0);
    rec.CODE = 500;
    EXPECT_EQ(people->put(), kRecordNotAvailable);

    ASSERT_EQ(people->reget(people->position()), 0);
    EXPECT_EQ(rec.FLAG, 9);
    rec.CODE = 500;
    ASSERT_EQ(people->put(), 0);
    // The walk goes on after the rewritten record.
    ASSERT_EQ(people->next(), 0);
    EXPECT_EQ(rec.NO, 2);

    DataFile other(decl, rec);
    ASSERT_EQ(other.open(), 0);
    other.clear();
    rec.NO = 1;
    ASSERT_EQ(other.get(key("BY_NO")), 0);
    EXPECT_EQ(rec.CODE, 500);
    EXPECT_EQ(rec.FLAG, 9);
    EXPECT_EQ(rec.START, 360000);
    EXPECT_EQ(rec.TAGS[0].clipped(), "t1");
}

TEST_F(PartReads, NestedListsRestoreTheOuterOneAndAFieldOutsideTheRecordIsRefused)
{
    PersonRecord elsewhere;
    EXPECT_THROW(FieldsOnly(*people, elsewhere.CODE), std::logic_error);

    const FieldsOnly outer(*people, rec.CODE);
    {
        const FieldsOnly inner(*people, rec.FLAG);
        ASSERT_EQ(people->setStart(key("BY_NO")), 0);
        ASSERT_EQ(people->next(), 0);
        EXPECT_EQ(rec.FLAG, 9);
        EXPECT_EQ(rec.CODE, 0);
    }
    ASSERT_EQ(people->setStart(key("BY_NO")), 0);
    ASSERT_EQ(people->next(), 0);
    EXPECT_EQ(rec.FLAG, 0);
    EXPECT_EQ(rec.CODE, 1);

    // The check that walks name every field they use reads them whole.
    ASSERT_EQ(people->close(), 0);
    DataFile::readFieldsOnlyAsWhole(true);
    const int opened = people->open();
    const int read = opened == 0 && people->setStart(key("BY_NO")) == 0 ? people->next() : -1;
    const int flag = rec.FLAG;
    DataFile::readFieldsOnlyAsWhole(false);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(flag, 9);
}

} // namespace
} // namespace kvt::enginetest
