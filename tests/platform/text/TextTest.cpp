/*
 * Checks the plain text helpers: ASCII-only case changes and comparison, blank trimming on each
 * side, sentence capitalisation, range clamping in sub, padding or cutting on character boundaries
 * in fitWidth, and reading numbers from text. Non-ASCII bytes are never changed or folded in the
 * cases checked here.
 */
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Text, UpperTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(kvt::upper("back pay > 12mths"), "BACK PAY > 12MTHS");
    EXPECT_EQ(kvt::upper("a\xC3\xB1z"), "A\xC3\xB1Z"); // "añz": ñ keeps its bytes
}

TEST(Text, EqualIgnoringCaseFoldsOnlyAsciiLetters)
{
    struct Case { const char* a; const char* b; bool equal; } cases[] = {
        {"KVTAPP.INI", "kvtapp.ini", true},  {"PAY:Employee_No", "pay:EMPLOYEE_NO", true},
        {"", "", true},                      {"abc", "abcd", false},
        {"abc", "abd", false},               {"[", "{", false},  // 0x5B and 0x7B differ by 0x20 but are no letters
        {"@", "`", false},                   {"\xC3\xB1", "\xC3\x91", false},  // "ñ" and "Ñ" are not folded
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kvt::equalIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Each pair is also checked the other way round, so the comparison must be symmetric.
        EXPECT_EQ(kvt::equalIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(Text, ClipAndLeftTrimRemoveBlanksOnTheirSideOnly)
{
    EXPECT_EQ(kvt::clip(" a b  "), " a b");
    EXPECT_EQ(kvt::clip("    "), "");
    // Only the space counts as a blank; a tab is kept.
    EXPECT_EQ(kvt::clip("a\t"), "a\t");
    EXPECT_EQ(kvt::leftTrim("  a b  "), "a b  ");
    EXPECT_EQ(kvt::leftTrim("   "), "");
    // Runs of blanks on either side of the eight looked at a time.
    for (std::size_t blanks : {0, 1, 7, 8, 9, 15, 16, 17, 24}) {
        EXPECT_EQ(kvt::clip(std::string(blanks, ' ')), "") << blanks;
        EXPECT_EQ(kvt::clip("x y" + std::string(blanks, ' ')), "x y") << blanks;
        // The blank after "abcdefghi" joins the added run, so the clipped run starts at byte 9,
        // past the first group of eight.
        EXPECT_EQ(kvt::clip("abcdefghi " + std::string(blanks, ' ')), "abcdefghi") << blanks;
    }
}

TEST(Text, SentenceCapitalisesOnlyALeadingLowerCaseLetter)
{
    EXPECT_EQ(kvt::sentence("cannot open: a link stands at that name"), "Cannot open: a link stands at that name");
    EXPECT_EQ(kvt::sentence("Cannot open"), "Cannot open");
    EXPECT_EQ(kvt::sentence("[Mail] Host is empty"), "[Mail] Host is empty");
    EXPECT_EQ(kvt::sentence("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");  // "été" keeps its bytes
    EXPECT_EQ(kvt::sentence(""), "");
}

TEST(Text, SubGivesWhatExistsOfTheRange)
{
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    // start is 1-based, and positions outside 1..6 contribute nothing: {-2, 4} covers -2..1 and
    // keeps only "a", and {0, 3} covers 0..2 and keeps "ab".
    struct Case { long long start, length; const char* expected; } cases[] = {
        {2, 3, "bcd"}, {1, 6, "abcdef"}, {5, 10, "ef"}, {6, 1, "f"}, {7, 1, ""},
        {0, 3, "ab"},  {-2, 4, "a"},     {-2, 3, ""},   {1, 0, ""},   {3, -1, ""},
        {2, kMax, "bcdef"}, {kMax, kMax, ""}, {kMin, kMax, ""},
    };
    // With kMax, start + length does not fit in long long, yet the result is still what lies of
    // the range within the text.
    for (const auto& c : cases)
        EXPECT_EQ(kvt::sub("abcdef", c.start, c.length), c.expected) << c.start << "," << c.length;
}

TEST(Text, FitWidthPadsOrCutsWholeCharacters)
{
    EXPECT_EQ(kvt::fitWidth("abc", 5), "abc  ");
    EXPECT_EQ(kvt::fitWidth("abcdef", 3), "abc");
    // é takes two bytes but only one is left after "a", so a blank fills it.
    EXPECT_EQ(kvt::fitWidth("a\xC3\xA9", 2), "a ");
    EXPECT_EQ(kvt::fitWidth("abc", 0), "");
}

TEST(Text, NumberOfTextIsZeroForBlankOrNonNumeric)
{
    struct Case { const char* text; const char* number; bool numeric; } cases[] = {
        {" 12.50 ", "12.5", true}, {"-3", "-3", true},   {"0", "0", true},
        {"", "0", false},          {"   ", "0", false}, {"1,000", "0", false},
        {"abc", "0", false},       {"12abc", "0", false}, {"$5", "0", false},
    };
    // Blank or non-numeric text reads as zero, while isNumericText tells it apart from a real "0".
    for (const auto& c : cases) {
        EXPECT_EQ(kvt::numberOfText(c.text).toString(), c.number) << '"' << c.text << '"';
        EXPECT_EQ(kvt::isNumericText(c.text), c.numeric) << '"' << c.text << '"';
    }
}

} // namespace
