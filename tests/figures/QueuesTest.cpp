#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/Queues.h"
#include "figures/PayeeRowIndex.h"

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

// What is worked out from a queue is kept until its change count moves: a rewrite that changes
// the row moves it, one that writes the row as it stands does not, whether or not the queue has
// been looked up by a field.
TEST_F(QueuesTest, ARewriteCountsAsAChangeOnlyWhenItChangesTheRow)
{
    for (const bool lookedUp : {false, true}) {
        SCOPED_TRACE(lookedUp ? "looked up" : "never looked up");
        FreeAllQueues();
        addPayee(7, "Seven");
        addPayee(8, "Eight");
        if (lookedUp) {
            QPayees.NO = 8;
            ASSERT_TRUE(QPayees.find(QPayees.NO));
        }
        ASSERT_TRUE(QPayees.get(1));
        const std::uint64_t before = QPayees.changes();
        ASSERT_TRUE(QPayees.put());
        EXPECT_EQ(QPayees.changes(), before);
        QPayees.GROSS = "1234.56";
        ASSERT_TRUE(QPayees.put());
        EXPECT_GT(QPayees.changes(), before);
        EXPECT_EQ(QPayees.row(1).GROSS, "1234.56");
    }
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

// Fields laid out one after another over `size` bytes, with gaps between some of them: texts
// short and long (one over 255 bytes), an array of texts, numbers of several widths. What does not
// fit at the end is a gap.
RecordLayout fieldsOver(std::size_t size)
{
    struct Kind {
        FieldType type;
        std::size_t bytes;
        int dim;
        std::size_t gapAfter;
    };
    static const Kind kinds[] = {{FieldType::String, 30, 1, 2},  {FieldType::Long, 4, 1, 0},
                                 {FieldType::String, 7, 3, 3},   {FieldType::Real, 8, 1, 0},
                                 {FieldType::String, 300, 1, 0}, {FieldType::Decimal, 16, 2, 0},
                                 {FieldType::String, 1, 1, 1},   {FieldType::Byte, 1, 1, 0}};
    RecordLayout layout;
    std::size_t at = 0;
    for (std::size_t k = 0;; k = (k + 1) % std::size(kinds)) {
        const Kind& kind = kinds[k];
        if (at + kind.bytes * std::size_t(kind.dim) > size) break;
        layout.fields.push_back(FieldDecl{"F" + std::to_string(layout.fields.size()), kind.type, int(kind.bytes), 0,
                                          kind.dim, "", at, kind.bytes});
        at += kind.bytes * std::size_t(kind.dim) + kind.gapAfter;
    }
    layout.structSize = size;
    return layout;
}

// Rows are kept packed; every image must come back byte for byte, whatever its bytes and however
// the row is cut: texts full to the end and blank, numbers with zero bytes inside and at the end,
// gaps between fields, a text longer than one stretch, rows rewritten after others were added.
TEST(PackedRowsTest, EveryImageComesBackByteForByte)
{
    // Runs about as long as the eight bytes looked at a time, on either side of them.
    auto shortRuns = [](std::size_t n, std::mt19937& random) {
        std::vector<unsigned char> v;
        while (v.size() < n) {
            const unsigned kind = random() % 3, length = 1 + random() % 12;
            for (unsigned i = 0; i < length && v.size() < n; ++i)
                v.push_back(kind == 0 ? ' ' : kind == 1 ? 0 : static_cast<unsigned char>(random()));
        }
        return v;
    };
    struct Case {
        const char* what;
        std::size_t size;
        std::vector<unsigned char> (*make)(std::size_t size, std::mt19937& random);
    };
    const Case cases[] = {
        {"all blanks", 300, [](std::size_t n, std::mt19937&) { return std::vector<unsigned char>(n, ' '); }},
        {"all zeros", 300, [](std::size_t n, std::mt19937&) { return std::vector<unsigned char>(n, 0); }},
        {"no blank or zero byte", 700,
         [](std::size_t n, std::mt19937&) {
             std::vector<unsigned char> v(n);
             for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(0x7F + i % 0x81);
             return v;
         }},
        {"blanks and zeros alternating singly", 257,
         [](std::size_t n, std::mt19937&) {
             std::vector<unsigned char> v(n);
             for (std::size_t i = 0; i < n; ++i) v[i] = i % 2 ? ' ' : 0;
             return v;
         }},
        {"random mixture", 1500,
         [](std::size_t n, std::mt19937& random) {
             std::vector<unsigned char> v;
             while (v.size() < n) {
                 const unsigned kind = random() % 3, length = 1 + random() % 140;
                 for (unsigned i = 0; i < length && v.size() < n; ++i)
                     v.push_back(kind == 0 ? ' ' : kind == 1 ? 0 : static_cast<unsigned char>(random()));
             }
             return v;
         }},
        {"short runs of blanks, zeros and other bytes", 301, shortRuns},
        {"a row shorter than a word", 5, shortRuns},
        {"a row of a few words and a byte", 25, shortRuns},
    };
    std::mt19937 random(20200630);
    for (const Case& c : cases) {
        // Also with the places of the rows held whole from the third block on, as a queue of
        // over 4 GiB holds them.
        for (const auto& [byFields, narrowBlocks] : {std::pair{true, PackedRows::kMostNarrowBlocks},
                                                   std::pair{false, PackedRows::kMostNarrowBlocks},
                                                   std::pair{true, std::uint32_t(2)}}) {
            SCOPED_TRACE(std::string(c.what) + (byFields ? ", cut by fields" : ", no fields") +
                         (narrowBlocks < PackedRows::kMostNarrowBlocks ? ", places widened" : ""));
            const PackedRows::Plan plan = PackedRows::Plan::of(byFields ? fieldsOver(c.size) : RecordLayout{}, c.size);
            PackedRows rows(plan, narrowBlocks);
            std::vector<std::vector<unsigned char>> images;
            for (int i = 0; i < 3000; ++i) {
                images.push_back(c.make(c.size, random));
                rows.append(images.back().data());
            }
            for (std::size_t i = 0; i < images.size(); i += 7) {
                images[i] = c.make(c.size, random);
                rows.replace(i, images[i].data());
            }
            rows.erase(5);
            images.erase(images.begin() + 5);
            ASSERT_EQ(rows.size(), images.size());
            std::vector<unsigned char> back(c.size);
            for (std::size_t i = 0; i < images.size(); ++i) {
                rows.unpack(i, back.data());
                ASSERT_EQ(back, images[i]) << "row " << i;
                // A range alone: its bytes come back, and nothing outside it is written.
                const std::size_t from = random() % c.size, to = from + random() % (c.size - from + 1);
                std::vector<unsigned char> part(c.size, 0xA5), expected(c.size, 0xA5);
                std::copy(images[i].begin() + std::ptrdiff_t(from), images[i].begin() + std::ptrdiff_t(to),
                          expected.begin() + std::ptrdiff_t(from));
                rows.unpackRange(i, part.data(), from, to);
                ASSERT_EQ(part, expected) << "row " << i << ", bytes " << from << " to " << to;
            }
        }
    }
}

// Rows rewritten longer, over and over (a payee's amounts filled in pass after pass), are packed
// anew each time; what they leave behind is given back once it is half as much as what is in use,
// and every row still comes back as itself, rewritten in its place or moved, or deleted.
TEST(PackedRowsTest, RowsRewrittenLongerLeaveLittleBehind)
{
    const std::size_t size = 200;
    const PackedRows::Plan plan = PackedRows::Plan::of(fieldsOver(size), size);
    PackedRows rows(plan);
    std::vector<std::vector<unsigned char>> images;
    // Each pass fills one more stretch's worth of bytes of every row with something not fill.
    auto filled = [&](std::size_t row, std::size_t pass) {
        std::vector<unsigned char> image(size, 0);
        for (std::size_t i = 0; i < std::min(size, 8 + pass * 12); ++i)
            image[i] = static_cast<unsigned char>('A' + (row + i) % 26);
        return image;
    };
    const std::size_t count = 4000;
    for (std::size_t i = 0; i < count; ++i) {
        images.push_back(filled(i, 0));
        rows.append(images.back().data());
    }
    std::size_t inUse = 0;
    for (std::size_t pass = 1; pass <= 15; ++pass) {
        for (std::size_t i = 0; i < images.size(); ++i) {
            images[i] = filled(i, pass);
            EXPECT_TRUE(rows.replace(i, images[i].data()));
        }
        if (pass == 8) {
            for (std::size_t i = images.size(); i-- > 0;)
                if (i % 3 == 0) {
                    rows.erase(i);
                    images.erase(images.begin() + std::ptrdiff_t(i));
                }
        }
        // What a row of this pass packs to, as a store of fresh rows holds it.
        PackedRows fresh(plan);
        for (const auto& image : images) fresh.append(image.data());
        inUse = fresh.heldBytes();
        EXPECT_LE(rows.heldBytes(), inUse * 3 / 2 + 65536 + 2 * size) << "pass " << pass;
    }
    // Rewriting a row as it stands changes nothing.
    EXPECT_FALSE(rows.replace(0, images[0].data()));
    ASSERT_EQ(rows.size(), images.size());
    std::vector<unsigned char> back(size);
    for (std::size_t i = 0; i < images.size(); ++i) {
        rows.unpack(i, back.data());
        ASSERT_EQ(back, images[i]) << "row " << i;
    }
    // The row added last grows where it lies: nothing is left behind.
    PackedRows one(plan);
    one.append(filled(0, 0).data());
    one.append(filled(1, 0).data());
    const std::size_t before = one.heldBytes();
    ASSERT_TRUE(one.replace(1, filled(1, 5).data()));
    PackedRows expected(plan);
    expected.append(filled(0, 0).data());
    expected.append(filled(1, 5).data());
    EXPECT_EQ(one.heldBytes(), expected.heldBytes());
    EXPECT_GT(one.heldBytes(), before);
}

// A text may be held as one the store met before in its field, or as it stands: either way it
// comes back byte for byte, alone or in part, and a row rewritten as it stands is still seen to be
// unchanged once the field has met more texts than the store keeps.
TEST(PackedRowsTest, TextsComeBackHoweverTheyAreHeld)
{
    RecordLayout layout;
    auto text = [&](std::size_t offset, std::size_t bytes) {
        layout.fields.push_back(FieldDecl{"T" + std::to_string(offset), FieldType::String, int(bytes), 0, 1, "",
                                          offset, bytes});
    };
    text(0, 40);
    text(40, 8);
    text(48, 7);  // too narrow to be coded
    text(55, 300);
    layout.fields.push_back(FieldDecl{"N", FieldType::Long, 4, 0, 1, "", 356, 4});
    layout.structSize = 360;
    const PackedRows::Plan plan = PackedRows::Plan::of(layout, 360);

    const std::string tricky[] = {
        "0", "12", "-1234.56", "*+,-./0123456789", std::string(33, '9'), std::string(34, '7'),
        "12 34", "1)", "1:", "\xB0\xB1", "7.00-", "Allowance.Omit", std::string(40, '5'), "Pay",
    };
    std::vector<std::vector<unsigned char>> images;
    auto put = [](std::vector<unsigned char>& image, std::size_t offset, std::size_t bytes, const std::string& t) {
        std::fill(image.begin() + std::ptrdiff_t(offset), image.begin() + std::ptrdiff_t(offset + bytes), ' ');
        std::copy_n(t.begin(), std::min(bytes, t.size()), image.begin() + std::ptrdiff_t(offset));
    };
    // After the store has met more texts than it keeps: texts that differ from the one before
    // only at their end, or not at all.
    const std::string neighbours[] = {"Allowance.Omit", "Allowance.Omix", "Allowance.Omix", "12345678", "12345679",
                                      "1234567890123456", "1234567890123457", "1234567890123457", "12345678901234567",
                                      "12345678901234568", "Deduction.Omit", "Deduction.Omit"};
    PackedRows rows(plan);
    for (std::size_t i = 0; i < 600 + std::size(neighbours); ++i) {
        std::vector<unsigned char> image(360, 0);
        // Tricky texts among more distinct ones than the store keeps, in every coded width, most
        // of them twice in a row.
        const std::size_t v = i / 2;
        const std::string value = i >= 600       ? neighbours[i - 600]
                                  : v % 3 == 0 ? tricky[(v / 3) % std::size(tricky)]
                                               : std::to_string(v * 7919 % 100003) + (v % 5 ? "" : ".5");
        put(image, 0, 40, value);
        put(image, 40, 8, i % 2 ? value : "Name " + std::to_string(i % 4));
        put(image, 48, 7, value);
        put(image, 55, 300, std::string(126, '1') + value + std::string(i % 150, 'x'));
        image[356] = static_cast<unsigned char>(i);
        images.push_back(image);
        rows.append(image.data());
    }
    std::mt19937 random(7);
    std::vector<unsigned char> back(360);
    for (std::size_t i = 0; i < images.size(); ++i) {
        rows.unpack(i, back.data());
        ASSERT_EQ(back, images[i]) << "row " << i;
        for (int k = 0; k < 4; ++k) {
            const std::size_t from = random() % 360, to = from + random() % (360 - from + 1);
            std::vector<unsigned char> part(360, 0xA5), expected(360, 0xA5);
            std::copy(images[i].begin() + std::ptrdiff_t(from), images[i].begin() + std::ptrdiff_t(to),
                      expected.begin() + std::ptrdiff_t(from));
            rows.unpackRange(i, part.data(), from, to);
            ASSERT_EQ(part, expected) << "row " << i << ", bytes " << from << " to " << to;
        }
        EXPECT_FALSE(rows.replace(i, images[i].data())) << "row " << i;
    }
}

// A year's lines repeat a few texts (pay dates, line types, names): each takes its code byte alone,
// however long it is.
TEST(PackedRowsTest, RepeatedTextsTakeTheirCodeAlone)
{
    RecordLayout layout;
    for (std::size_t f = 0; f < 4; ++f)
        layout.fields.push_back(FieldDecl{"T" + std::to_string(f), FieldType::String, 30, 0, 1, "", f * 30, 30});
    layout.structSize = 120;
    const PackedRows::Plan plan = PackedRows::Plan::of(layout, 120);
    PackedRows rows(plan);
    const char* names[] = {"Pay", "Allowance.Omit", "Deduction.Omit", "A name longer than sixteen"};
    const std::size_t count = 10000;
    std::size_t distinct = 0;  // the bytes of the texts that do not repeat, as they stand
    for (std::size_t i = 0; i < count; ++i) {
        const std::string fields[] = {std::to_string(43000 + i % 26 * 14), names[i % 4],
                                      std::to_string(i * 37 % 100000) + "." + std::to_string(10 + i % 90),
                                      std::to_string(100000 + i)};
        std::vector<unsigned char> image(120, ' ');
        for (std::size_t f = 0; f < 4; ++f)
            std::copy(fields[f].begin(), fields[f].end(), image.begin() + std::ptrdiff_t(f * 30));
        distinct += 2 + fields[2].size() + fields[3].size();
        rows.append(image.data());
    }
    EXPECT_LE(rows.heldBytes(), distinct + 2 * count);
}

// The places of a long queue lie in pages: deleting a row in the first page, at the edge of one
// and in the last moves every later row up by one, across the pages.
TEST(PackedRowsTest, DeletedRowsCloseUpAcrossPages)
{
    const PackedRows::Plan plan = PackedRows::Plan::of(RecordLayout{}, 4);
    PackedRows rows(plan);
    std::vector<std::uint32_t> numbers;
    for (std::uint32_t i = 0; i < 40000; ++i) {
        numbers.push_back(i);
        rows.append(&i);
    }
    for (const std::size_t at : {std::size_t(3), std::size_t(16383), std::size_t(16383), std::size_t(32767), std::size_t(39995)}) {
        rows.erase(at);
        numbers.erase(numbers.begin() + std::ptrdiff_t(at));
    }
    ASSERT_EQ(rows.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::uint32_t back = 0;
        rows.unpack(i, &back);
        ASSERT_EQ(back, numbers[i]) << "row " << i;
    }
    std::uint32_t more = 99999;
    rows.append(&more);
    std::uint32_t back = 0;
    rows.unpack(numbers.size(), &back);
    EXPECT_EQ(back, more);
}

// Overlapping fields cannot be cut apart: such a row is still kept whole.
TEST(PackedRowsTest, OverlappingFieldsLeaveTheRowWhole)
{
    RecordLayout layout;
    layout.fields.push_back(FieldDecl{"A", FieldType::String, 10, 0, 1, "", 0, 10});
    layout.fields.push_back(FieldDecl{"B", FieldType::Long, 4, 0, 1, "", 8, 4});
    const PackedRows::Plan plan = PackedRows::Plan::of(layout, 12);
    std::size_t covered = 0;
    for (const PackedRows::Stretch& s : plan.stretches) {
        EXPECT_EQ(s.offset, covered);
        covered += s.size;
    }
    EXPECT_EQ(covered, 12u);
    PackedRows rows(plan);
    const unsigned char image[12] = {'a', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 7, 0, 0, 0};
    rows.append(image);
    unsigned char back[12] = {};
    rows.unpack(0, back);
    EXPECT_EQ(std::vector<unsigned char>(back, back + 12), std::vector<unsigned char>(image, image + 12));
}

// A store past 4096 blocks (some 4 GiB of images) holds its rows' places whole: a row in block
// 4096, the first whose place four bytes cannot hold, comes back as itself, whether it was added
// there or rewritten there. Rows of just over 1 MiB stand alone in their blocks, so 4096 rows
// fill the reach of four bytes; each is blank but for its number, so its image is small and the
// blocks are hardly touched.
TEST(PackedRowsTest, ARowPastTheReachOfFourBytePlacesComesBackAsItself)
{
    const std::size_t size = (std::size_t(1) << 20) + 1;
    const PackedRows::Plan plan = PackedRows::Plan::of(RecordLayout{}, size);
    std::vector<unsigned char> image(size, 0);
    auto numbered = [&](std::uint32_t number, unsigned char mark) {
        std::fill(image.begin(), image.end(), 0);
        std::memcpy(image.data(), &number, sizeof number);
        image[size - 1] = mark;
        return image.data();
    };
    const std::uint32_t count = PackedRows::kMostNarrowBlocks;
    for (const bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten ? "a row rewritten longer past the reach" : "a row added past the reach");
        PackedRows rows(plan);
        for (std::uint32_t i = 0; i < count; ++i) rows.append(numbered(i, 0));
        // Longer than before, the rewritten row is packed anew in the next block.
        if (rewritten) rows.replace(1, numbered(1, 'x'));
        else rows.append(numbered(count, 'x'));
        const std::uint32_t moved = rewritten ? 1 : count;
        for (const std::uint32_t i : {0u, 1u, count - 1, moved}) {
            rows.unpack(i, image.data());
            std::uint32_t number = 0;
            std::memcpy(&number, image.data(), sizeof number);
            EXPECT_EQ(number, i);
            EXPECT_EQ(image[size - 1], i == moved ? 'x' : 0) << "row " << i;
        }
    }
}

TEST_F(QueuesTest, TextsCompareAsTextNamesThatSpellNumbersIncluded)
{
    // Two allowance names of digits are two types.
    for (const char* name : {"007", "7"}) {
        QAllowanceTypes.clear();
        QAllowanceTypes.NAME = name;
        QAllowanceTypes.STPTYPE = std::string("type ") + name;
        QAllowanceTypes.add();
    }
    for (const char* name : {"7", "007"}) {
        QAllowanceTypes.NAME = name;
        ASSERT_TRUE(QAllowanceTypes.find(QAllowanceTypes.NAME)) << name;
        EXPECT_EQ(QAllowanceTypes.STPTYPE.clip(), std::string("type ") + name);
    }
    QAllowanceTypes.NAME = "7.0";
    EXPECT_FALSE(QAllowanceTypes.find(QAllowanceTypes.NAME));

    for (const char* no : {"10", "9", "b", "B", "007", "7 "}) {
        QTAx.clear();
        QTAx.NO = no;
        QTAx.add();
    }
    QTAx.sort(QTAx.NO);
    std::string order;
    for (std::size_t i = 1; i <= QTAx.records(); ++i) order += QTAx.row(i).NO.clip() + " ";
    EXPECT_EQ(order, "007 10 7 9 B b ");
}

TEST_F(QueuesTest, EmployeeNumbersAskedForAsNumbersCompareByValueBeforeOtherTexts)
{
    for (const char* no : {"10", "1a", "2", "b", "007", "B", "7", "-1"}) {
        QTAx.clear();
        QTAx.NO = no;
        QTAx.add();
    }
    QTAx.sort(asNumber(QTAx.NO));
    std::string order;
    for (std::size_t i = 1; i <= QTAx.records(); ++i) order += QTAx.row(i).NO.clip() + " ";
    EXPECT_EQ(order, "-1 2 007 7 10 1a B b ");

    QTAx.sort(descending(asNumber(QTAx.NO)));
    order.clear();
    for (std::size_t i = 1; i <= QTAx.records(); ++i) order += QTAx.row(i).NO.clip() + " ";
    EXPECT_EQ(order, "b B 1a 10 007 7 2 -1 ");

    QTAx.NO = "7.0";
    ASSERT_TRUE(QTAx.find(asNumber(QTAx.NO)));
    EXPECT_EQ(QTAx.NO, "007");
    QTAx.NO = "7.0";
    EXPECT_FALSE(QTAx.find(QTAx.NO));
}

// std::stable_sort needs a strict weak order: never a < a, a < b excludes b < a, and both
// "before" and "neither before the other" carry over from a, b and b, c to a, c.
TEST_F(QueuesTest, EveryComparisonIsAStrictWeakOrderOverMixedTexts)
{
    for (const char* no : {"2", "10", "1a", "a", "A", "007", "7", "7.0", "", "-1", "1.50", "1e1", " 3", "x9"}) {
        QTAx.clear();
        QTAx.NO = no;
        QTAx.add();
    }
    const std::size_t n = QTAx.records();
    for (const bool numeric : {false, true}) {
        SCOPED_TRACE(numeric ? "as numbers" : "as text");
        const auto keys = QueueCore::resolve(QTAx.layout(), &QTAx.buffer(),
                                             {numeric ? asNumber(QTAx.NO) : QueueField(QTAx.NO)});
        auto less = [&](std::size_t a, std::size_t b) {
            const QTAxRow x = QTAx.row(a), y = QTAx.row(b);
            return QueueCore::compare(keys, &x, &y) < 0;
        };
        auto same = [&](std::size_t a, std::size_t b) { return !less(a, b) && !less(b, a); };
        auto name = [&](std::size_t a) { return "\"" + QTAx.row(a).NO.clip() + "\""; };
        for (std::size_t a = 1; a <= n; ++a) {
            EXPECT_FALSE(less(a, a)) << name(a);
            for (std::size_t b = 1; b <= n; ++b) {
                EXPECT_FALSE(less(a, b) && less(b, a)) << name(a) << name(b);
                for (std::size_t c = 1; c <= n; ++c) {
                    if (less(a, b) && less(b, c)) {
                        EXPECT_TRUE(less(a, c)) << name(a) << name(b) << name(c);
                    }
                    if (same(a, b) && same(b, c)) {
                        EXPECT_TRUE(same(a, c)) << name(a) << name(b) << name(c);
                    }
                }
            }
        }
    }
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

    // Rows in order but for the last, on the second key: only the last moves.
    QLumpSum.free();
    const struct { int no; int date; } nearly[] = {{1, 3}, {1, 2}, {2, 9}, {2, 9}, {2, 1}, {2, 5}};
    tx = 0;
    for (const auto& r : nearly) {
        QLumpSum.clear();
        QLumpSum.NO = r.no;
        QLumpSum.DATE = r.date;
        QLumpSum.TRANSACTION = ++tx;
        QLumpSum.add();
    }
    QLumpSum.sort(QLumpSum.NO, descending(QLumpSum.DATE));
    order.clear();
    for (std::size_t i = 1; i <= QLumpSum.records(); ++i) order += std::to_string(QLumpSum.row(i).TRANSACTION);
    EXPECT_EQ(order, "123465");

    // A queue of pay lines the size of a year's run, with many rows on each key: each key's rows
    // stay in the order they were added, whatever the sort moves around them.
    QLumpSum.free();
    std::mt19937 random(20260701);
    const int lines = 240;
    for (int tx = 1; tx <= lines; ++tx) {
        QLumpSum.clear();
        QLumpSum.NO = static_cast<std::int32_t>(random() % 10);
        QLumpSum.DATE = static_cast<std::int32_t>(random() % 2);
        QLumpSum.TRANSACTION = tx;
        QLumpSum.add();
    }
    QLumpSum.sort(QLumpSum.NO, descending(QLumpSum.DATE));
    ASSERT_EQ(QLumpSum.records(), std::size_t(lines));
    for (std::size_t i = 2; i <= QLumpSum.records(); ++i) {
        const QLumpSumRow before = QLumpSum.row(i - 1), row = QLumpSum.row(i);
        ASSERT_LE(before.NO, row.NO) << "row " << i;
        if (before.NO == row.NO) {
            ASSERT_GE(before.DATE, row.DATE) << "row " << i;
        }
        if (before.NO == row.NO && before.DATE == row.DATE) {
            EXPECT_LT(before.TRANSACTION, row.TRANSACTION) << "rows " << i - 1 << " and " << i << " of key " << row.NO
                                                           << "/" << row.DATE;
        }
    }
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

// The employee number a queue text holds, as the payee indexes read it.
TEST(PayeeNumbers, DigitsAndNumbersWrittenOtherwiseReadAlike)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> number;
    } cases[] = {
        {"7", 7},           {"007", 7},      {"7                   ", 7}, {"  7  ", 7},   {"7.0", 7},
        {"-3", -3},         {"7.5", std::nullopt}, {"", std::nullopt}, {"    ", std::nullopt},
        {"7a", std::nullopt}, {"123456789012345678", 123456789012345678}, {"1234567890123456789", 1234567890123456789},
    };
    for (const auto& c : cases) EXPECT_EQ(kvt::employeeNumberOf(c.text), c.number) << "'" << c.text << "'";
}

// A payee index lists each payee's rows in queue order, leaves out rows without a number, and
// built again over a changed queue keeps nothing of the rows before.
TEST(PayeeRowIndexTest, EachPayeesRowsInQueueOrder)
{
    kvt::FreeAllQueues();
    auto build = [](std::initializer_list<const char*> numbers) {
        kvt::QOther.free();
        for (const char* no : numbers) {
            kvt::QOther.clear();
            kvt::QOther.NO = no;
            kvt::QOther.add();
        }
        kvt::PayeeRowIndex index;
        kvt::indexByPayee(index, kvt::QOther);
        return index;
    };
    auto rows = [](const kvt::PayeeRowIndex& index, std::int64_t payee) {
        const kvt::RowPositions positions = index.of(payee);
        return std::vector<std::size_t>(positions.begin(), positions.end());
    };
    kvt::PayeeRowIndex index = build({"7", "3", "007", "x", "3", ""});
    EXPECT_EQ(rows(index, 7), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(rows(index, 3), (std::vector<std::size_t>{2, 5}));
    EXPECT_TRUE(index.of(99).empty());

    index = build({"3"});
    EXPECT_TRUE(index.of(7).empty());
    EXPECT_EQ(rows(index, 3), (std::vector<std::size_t>{1}));

    // Rows that follow one another, and rows of one payee broken by another's.
    index = build({"4", "4", "4", "5", "5", "4", "6"});
    EXPECT_EQ(rows(index, 4), (std::vector<std::size_t>{1, 2, 3, 6}));
    EXPECT_EQ(rows(index, 5), (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(rows(index, 6), (std::vector<std::size_t>{7}));
    kvt::FreeAllQueues();
}
