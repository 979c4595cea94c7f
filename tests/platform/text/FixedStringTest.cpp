/*
 * Checks FixedString, a text field of exactly N bytes, and the byte-level helpers beside it. Text
 * is stored padded with blanks to N and cut only at whole UTF-8 characters. Comparisons, clip and
 * blank all ignore trailing blanks, so fields of different sizes compare by their content.
 * rtrimBlanks is checked over every length up to 40 with the last kept byte at every place, and
 * validUtf8 over well-formed and malformed sequences.
 */
#include "platform/text/FixedString.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

using kvt::FixedString;

// The last byte kept: never a blank, sometimes a byte that differs from one only in high bits.
char lastKept(std::size_t n) { return n % 2 ? '\xA0' : 'z'; }

// The object is its N bytes and nothing more, with no length or terminator, so it can be copied as
// raw memory.
static_assert(std::is_trivially_copyable_v<FixedString<7>>);
static_assert(std::is_standard_layout_v<FixedString<7>>);
static_assert(sizeof(FixedString<7>) == 7);

TEST(FixedString, PadsWithBlanksAndCutsAtCharacterBoundaries)
{
    struct Case { const char* in; const char* stored; } cases[] = {
        {"abc", "abc  "},
        {"abcdefg", "abcde"},
        {"ab\xC3\xA9\xC3\xA9", "ab\xC3\xA9 "},     // "abéé": the second é would be split
        {"abcd\xE2\x82\xAC", "abcd "},             // "abcd€": € needs three bytes
        {"\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC  "}, // "€€"
        {"", "     "},
    };
    for (const auto& c : cases) {
        // For example, "abcd€" needs 7 bytes and the € would start at byte 5 without fitting, so
        // byte 5 becomes a blank rather than part of a character.
        FixedString<5> f = c.in;
        EXPECT_EQ(f.str(), c.stored) << c.in;
        EXPECT_EQ(f.view().size(), 5U);
    }
    // The three-byte € cannot fit in two bytes at all, so nothing of it is kept.
    FixedString<2> narrow = "\xE2\x82\xAC";
    EXPECT_EQ(narrow.str(), "  ");

    FixedString<3> shorter;
    // Assigning from a wider FixedString cuts to the narrower size, here the first 3 of 6 bytes.
    shorter = FixedString<6>("abcdef");
    EXPECT_EQ(shorter.str(), "abc");
}

TEST(FixedString, ComparesWithoutTrailingBlanks)
{
    FixedString<5> ab = "ab";
    EXPECT_EQ(ab, "ab");
    EXPECT_EQ(ab, "ab      ");
    EXPECT_EQ(ab, FixedString<9>("ab"));
    // Only trailing blanks are ignored; a leading blank is content.
    EXPECT_FALSE(ab == " ab");
    EXPECT_FALSE(ab == "Ab");     // case counts
    EXPECT_FALSE(ab == "ab c");
    EXPECT_LT(ab, FixedString<3>("abc"));
    // Ordering is by bytes, not by length: "b" sorts after "abcdefgh".
    EXPECT_GT(FixedString<3>("b"), FixedString<8>("abcdefgh"));
    EXPECT_EQ(ab.clip(), "ab");
    EXPECT_TRUE(FixedString<4>().blank());
    EXPECT_FALSE(ab.blank());
    ab.clear();
    EXPECT_TRUE(ab.blank());
}

// Trailing blanks go eight at a time: every length, with the last other byte at every place,
// blanks inside kept.
TEST(FixedString, ClipsEveryTrailingBlankAndNothingElse)
{
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t kept = 0; kept <= size; ++kept) {
            std::string text(size, ' ');
            // For example, size 4 with kept 3 gives 'a', ' ', lastKept(3), ' ': the blank at index
            // 1 must survive and only index 3 is clipped.
            for (std::size_t i = 0; i < kept; ++i) text[i] = i % 3 == 1 ? ' ' : char('a' + i % 26);
            if (kept > 0) text[kept - 1] = lastKept(kept);
            EXPECT_EQ(kvt::rtrimBlanks(text), text.substr(0, kept)) << size << " bytes, " << kept << " kept";
        }
    }
}

} // namespace

namespace {

TEST(Utf8, WellFormedTextOnly)
{
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII longer than a word", "Harbourside Pty Ltd", true},
        {"two, three and four bytes", "Caf\xC3\xA9 \xE2\x82\xAC 10 \xF0\x9F\x98\x80", true},
        {"the highest code point", "\xF4\x8F\xBF\xBF", true},
        {"a lone Latin-1 byte after a word of ASCII", "Marie-Ren\xE9", false},
        {"a continuation byte first", "\x80" "abc", false},
        {"a sequence cut at the end", "abcdefgh\xE2\x82", false},
        {"an overlong two-byte form", "\xC0\xAF", false},
        {"an overlong three-byte form", "\xE0\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a lead byte no sequence has", "\xF8\x88\x80\x80\x80", false},
        {"a second byte that does not continue", "\xC3(", false},
    };
    for (const Case& c : cases) EXPECT_EQ(kvt::validUtf8(c.text), c.valid) << c.what;
}

} // namespace
