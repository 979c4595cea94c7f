/*
 * Checks formatPicture, which renders a Decimal through a picture string such as "@n$14.2-" naming
 * a kind, a width and flags. Alongside it, parsePicture reads that string into a descriptor, and
 * formatText applies a picture to text. Each kind has its own parameterised suite sharing Case, so
 * a failure names the kind and, through PrintTo, the picture and value. Dates are day numbers
 * built from day, month and year, and times are hundredths of a second past midnight plus one. A
 * zero in either prints as an empty date or time.
 */
#include "platform/text/Picture.h"

#include <gtest/gtest.h>

#include "platform/dates/Dates.h"

namespace {

using kvt::Decimal;
using kvt::formatPicture;
using kvt::formatText;

// Takes day, month, year in that order and passes them on as month, day, year.
std::int32_t day(int d, int m, int y) { return kvt::dates::dayFromMdy(m, d, y); }
std::int32_t time(int h, int m, int s = 0, int hundredths = 0)
{
    // Counts hundredths since midnight plus one, so midnight itself, time(0, 0) = 1, differs from
    // the zero that prints as an empty time; for example, time(9, 5) = 9*360000 + 5*6000 + 1 =
    // 3270001.
    return h * 360000 + m * 6000 + s * 100 + hundredths + 1;
}

struct Case {
    const char* picture;
    Decimal value;
    const char* expected;
};

// gtest calls this to describe a failing parameter, giving for example "@n7 of 1234".
void PrintTo(const Case& c, std::ostream* os) { *os << c.picture << " of " << c.value.toString(); }

class NumberPictures : public testing::TestWithParam<Case> {};
class DatePictures : public testing::TestWithParam<Case> {};
class TimePictures : public testing::TestWithParam<Case> {};

TEST_P(NumberPictures, Format) { EXPECT_EQ(formatPicture(GetParam().picture, GetParam().value), GetParam().expected); }
TEST_P(DatePictures, Format) { EXPECT_EQ(formatPicture(GetParam().picture, GetParam().value), GetParam().expected); }
TEST_P(TimePictures, Format) { EXPECT_EQ(formatPicture(GetParam().picture, GetParam().value), GetParam().expected); }

// Fractions go through their text; whole numbers convert straight into Decimal in the cases.
Decimal D(const char* text) { return Decimal::fromText(text); }

// When the rounded number cannot fit, the whole width fills with '#'. A value that rounds to zero,
// like -0.004 at two places, prints with no minus.
INSTANTIATE_TEST_SUITE_P(Cases, NumberPictures, testing::Values(
    // width, thousands, rounding half away from zero, magnitude without a sign position
    Case{"@n7", 1234, "  1,234"},
    Case{"@n7", 0, "      0"},
    Case{"@n7", -12, "     12"},
    Case{"@n14", D("1234567.5"), "     1,234,568"},
    Case{"@n14", D("-1234567.5"), "     1,234,568"},
    Case{"@n12.2", D("1234567.891"), "1,234,567.89"},
    Case{"@n", D("-1234.5"), "1,235"},
    // "_": blank fill, no separators
    Case{"@n_14.2", D("1234.5"), "       1234.50"},
    Case{"@n_14.2", 0, "          0.00"},
    Case{"@n_14.2", D("-12.5"), "         12.50"},
    Case{"@n_14.2", D("-2.345"), "          2.35"},
    Case{"@n_14.2", D("0.5"), "          0.50"},
    // "0": zero fill, no separators
    Case{"@n03", 7, "007"},
    Case{"@n03", 123, "123"},
    Case{"@n04B", 800, "0800"},
    Case{"@n04B", 2000, "2000"},
    Case{"@n-05", -12, "-0012"},
    // B: blank when zero, also when the value rounds to zero
    Case{"@n04B", 0, "    "},
    Case{"@n1b", 0, " "},
    Case{"@n1b", 1, "1"},
    Case{"@n10.2B", D("0.004"), "          "},
    Case{"@n10.2B", D("0.005"), "      0.01"},
    // sign positions
    Case{"@n-7", -12, "    -12"},
    Case{"@n-14", D("-1234567"), "    -1,234,567"},
    Case{"@n-19.4", D("-2.5"), "            -2.5000"},
    Case{"@n-19.4", D("2.5"), "             2.5000"},
    Case{"@n-17.2", D("-0.004"), "             0.00"},
    Case{"@n$14.2-", D("-1234.5"), "    $1,234.50-"},
    Case{"@n$14.2-", D("1234.5"), "    $1,234.50 "},
    Case{"@N$14.2-", D("-0.001"), "        $0.00 "},
    // currency
    Case{"@n$10.2", D("1234.5"), " $1,234.50"},
    Case{"@n$10.2", 0, "     $0.00"},
    Case{"@n$17.2", D("-98765.432"), "       $98,765.43"},
    // too wide for the picture
    Case{"@n7", 1234567, "#######"},
    Case{"@n03", 1234, "###"},
    Case{"@n-3", -100, "###"},
    Case{"@n$14.2-", D("-1234567890.5"), "##############"},
    Case{"@n_6", 1234567, "######"}));

// Zero, negative day numbers and days past 9999-12-31 print only the separators, or all blanks
// with b or B. A fractional day number keeps its whole day: 65382.9 prints the same day as 65382.
INSTANTIATE_TEST_SUITE_P(Cases, DatePictures, testing::Values(
    Case{"@d5", day(5, 7, 2019), " 5/07/19"},
    Case{"@d5", day(25, 12, 2000), "25/12/00"},
    Case{"@D6", day(5, 7, 2019), " 5/07/2019"},
    Case{"@D6", day(25, 12, 2020), "25/12/2020"},
    Case{"@d6b", day(25, 12, 2020), "25/12/2020"},
    Case{"@d6b", 0, "          "},
    Case{"@d6", 0, "  /  /    "},
    Case{"@d7", day(5, 7, 2019), " 5 JUL 19"},
    Case{"@d8", day(5, 7, 2019), " 5 JUL 2019"},
    Case{"@d8", day(25, 12, 2020), "25 DEC 2020"},
    Case{"@d8", day(1, 1, 1801), " 1 JAN 1801"},
    Case{"@d08", day(5, 7, 2019), "05 JUL 2019"},
    Case{"@d10-", day(1, 7, 2019), "2019-07-01"},
    Case{"@d10-", day(31, 12, 9999), "9999-12-31"},
    Case{"@D010-", day(1, 7, 2019), "2019-07-01"},
    Case{"@d10-", 0, "    -  -  "},
    Case{"@d10-", -5, "    -  -  "},
    Case{"@d10-", day(1, 1, 10000), "    -  -  "},
    Case{"@d10-B", 0, "          "},
    Case{"@d12", day(1, 7, 2019), "20190701"},
    Case{"@d12", 0, "        "},
    Case{"@D17", day(5, 7, 2019), "5/07/2019"},
    Case{"@D17", day(15, 11, 2019), "15/11/2019"},
    Case{"@d8", D("65382.9"), " 1 JAN 1980"}));

// Hours are blank-padded unless the picture has a 0. Hundredths are dropped rather than rounded,
// so 23:59:59.99 prints 23:59:59. @T7 uses a 12-hour clock where hour 0 shows as 12 AM.
INSTANTIATE_TEST_SUITE_P(Cases, TimePictures, testing::Values(
    Case{"@t2", time(9, 5), " 905"},
    Case{"@t2", time(0, 7), " 007"},
    Case{"@t2", time(14, 30), "1430"},
    Case{"@t4", time(9, 5, 3, 99), " 9:05:03"},
    Case{"@T04", time(9, 5, 3), "09:05:03"},
    Case{"@t4", time(23, 59, 59, 99), "23:59:59"},
    Case{"@t4", 0, "  :  :  "},
    Case{"@t4", kvt::dates::kTicksPerDay + 1, "  :  :  "},
    Case{"@t4b", 0, "        "},
    Case{"@T7", time(9, 5), "9:05 AM"},
    Case{"@T7", time(0, 0), "12:00 AM"},
    Case{"@T7", time(12, 30), "12:30 PM"},
    Case{"@T7", time(17, 45), "5:45 PM"}));

TEST(PictureParse, ReadsPictureIntoDescriptor)
{
    auto money = kvt::parsePicture("@N$14.2-");
    ASSERT_TRUE(money.has_value());
    EXPECT_EQ(money->kind, kvt::PictureKind::Number);
    EXPECT_EQ(money->width, 14);
    EXPECT_EQ(money->decimals, 2);
    EXPECT_TRUE(money->currency);
    EXPECT_TRUE(money->grouping);
    EXPECT_EQ(money->sign, kvt::SignPosition::Trailing);
    // Upper- and lower-case kind letters give equal descriptors.
    EXPECT_EQ(kvt::parsePicture("@n$14.2-"), money);

    auto postcode = kvt::parsePicture("@n04B");
    ASSERT_TRUE(postcode.has_value());
    EXPECT_EQ(postcode->fill, '0');
    EXPECT_FALSE(postcode->grouping);
    EXPECT_TRUE(postcode->blankWhenZero);

    auto date = kvt::parsePicture("d8"); // the "@" may be left out
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->kind, kvt::PictureKind::Date);
    EXPECT_EQ(date->style, 8);

    // Each of these yields no descriptor, for example trailing junk in "@n7x" or a second decimal
    // point in "@n7.2.1".
    for (const char* bad : {"", "@", "@n7x", "@n7.2.1", "@d9", "@d", "@t3", "@x5", "@s5b", "@d8--", "@n.31"})
        EXPECT_FALSE(kvt::parsePicture(bad).has_value()) << bad;
}

TEST(PictureText, FitsTextToWidthOrFormatsItsNumber)
{
    EXPECT_EQ(formatText("@s5", "abc"), "abc  ");
    EXPECT_EQ(formatText("@S3", "abcdef"), "abc");
    EXPECT_EQ(formatText("@s4", "a\xC3\xB1\xC3\xB1"), "a\xC3\xB1 "); // "añ" + blank, no split ñ
    EXPECT_EQ(formatText("@s", "as is "), "as is ");
    EXPECT_EQ(formatText("@n7", " 1234 "), "  1,234");
    // Text with a grouping comma does not read as a number, so it formats as zero.
    EXPECT_EQ(formatText("@n7", "1,234"), "      0");
    EXPECT_EQ(formatText("@d10-", "65382"), "1980-01-01");
    // An unknown kind letter leaves the text as given.
    EXPECT_EQ(formatText("@q9", "unchanged"), "unchanged");
    // A string picture applied to a number writes the number's text, "-12.5", padded to width 6.
    EXPECT_EQ(formatPicture("@s6", D("-12.5")), "-12.5 ");
    EXPECT_EQ(formatPicture("@q9", D("12.50")), "12.5");
}

} // namespace
