/*
 * Checks Decimal, a signed 128-bit count of units with a decimal scale of up to 30 places. parse
 * gives no value for anything but a plain number, while fromText gives zero for such text. Sums,
 * products and quotients are exact where they fit; they drop decimals when the whole part needs
 * the room, then saturate at the largest magnitude. Division by zero gives zero. fromDouble reads
 * the shortest text of a double, and comparison goes by value whatever the scale.
 */
#include "platform/decimal/Decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kvt {
// Defined in namespace kvt so that gtest finds it by argument-dependent lookup and prints failed
// values with their scale.
void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString() << " (scale " << d.scale() << ")"; }
} // namespace kvt

namespace {

using kvt::Decimal;
using kvt::Rounding;

// A text that is not a number fails the current test but yields zero, so the rest of the test
// still runs.
Decimal D(const char* text)
{
    auto d = Decimal::parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

// The largest units value, 2^127 - 1, at which saturating results end at scale 0.
const char* const kMax = "170141183460469231731687303715884105727";

struct ParseCase {
    const char* text;
    const char* expected; // nullptr: not a number
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" reads " << (c.expected ? c.expected : "as no number");
}

class DecimalParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsPlainNumberTextOnly)
{
    const ParseCase& c = GetParam();
    auto parsed = Decimal::parse(c.text);
    if (c.expected == nullptr) {
        EXPECT_FALSE(parsed.has_value());
        // fromText maps non-numbers to zero, printed as a plain 0.
        EXPECT_EQ(Decimal::fromText(c.text), Decimal(0));
        EXPECT_EQ(Decimal::fromText(c.text).toString(), "0");
    } else {
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->toString(), c.expected);
        EXPECT_EQ(Decimal::fromText(c.text).toString(), c.expected);
    }
}

// Text never yields a negative zero, as -0.00 reads as 0, and toString drops trailing zeros.
// Values past the 128-bit units saturate to kMax or its negative instead of failing.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalParse, testing::Values(
    ParseCase{"12.5", "12.5"},
    ParseCase{"  -0.25  ", "-0.25"},
    // Fixed-width fields: blanks after the number on either side of eight, or all blank.
    ParseCase{"12.5       ", "12.5"},
    ParseCase{"12.5        ", "12.5"},
    ParseCase{"1 2                 ", nullptr},
    ParseCase{"                 ", nullptr},
    ParseCase{".5", "0.5"},
    ParseCase{"5.", "5"},
    ParseCase{"+7", "7"},
    ParseCase{"007.100", "7.1"},
    ParseCase{"-0.00", "0"},
    ParseCase{"1e3", "1000"},
    ParseCase{"1.5E-2", "0.015"},
    ParseCase{"2.5e+1", "25"},
    ParseCase{"1234567890123456789012345678901", "1234567890123456789012345678901"},
    ParseCase{"-123456789.0123456789012345678901", "-123456789.0123456789012345678901"},
    ParseCase{"0.000000000000000000000000000001", "0.000000000000000000000000000001"},
    // Beyond 30 decimals the value is rounded half away from zero, once.
    ParseCase{"0.0000000000000000000000000000015", "0.000000000000000000000000000002"},
    ParseCase{"-0.00000000000000000000000000000149999", "-0.000000000000000000000000000001"},
    ParseCase{"1e-40", "0"},
    ParseCase{"170141183460469231731687303715884105727", kMax},
    ParseCase{"999999999999999999999999999999999999999", kMax},
    ParseCase{"-1e60", "-170141183460469231731687303715884105727"},
    ParseCase{"1,000", nullptr},
    ParseCase{"abc", nullptr},
    ParseCase{"", nullptr},
    ParseCase{"    ", nullptr},
    ParseCase{".", nullptr},
    ParseCase{"-", nullptr},
    ParseCase{"1e", nullptr},
    ParseCase{"1e+", nullptr},
    ParseCase{"e5", nullptr},
    ParseCase{"12a", nullptr},
    ParseCase{"1 2", nullptr},
    ParseCase{"--1", nullptr},
    ParseCase{"- 1", nullptr},
    ParseCase{"$5", nullptr},
    ParseCase{"1.2.3", nullptr}));

// Plain amounts are read by a quick path; an exponent of 0 sends the same number through the
// general one. Both must give the same value at the same scale, at the edges of the quick path
// (18 and 19 significant digits, 30 and 31 decimals) as much as inside it.
TEST(DecimalParse, PlainAmountsReadAsTheGeneralReadingReadsThem)
{
    // A fixed seed, so a failing text comes back on every run.
    std::mt19937 random(30062020);
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char('0' + random() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        // Each text has an optional sign, up to two leading zeros, up to 20 digits and possibly a
        // fraction of up to 32 digits. This crosses the 18/19-digit and 30/31-decimal edges. An
        // empty text can also come out, and both readings must then refuse it.
        std::string text = (random() % 3 == 0 ? "-" : random() % 5 == 0 ? "+" : "") + std::string(random() % 3, '0');
        text += digits(int(random() % 21));
        if (random() % 2) text += "." + digits(int(random() % 33));
        const auto quick = Decimal::parse(text), general = Decimal::parse(text + "e0");
        ASSERT_EQ(quick.has_value(), general.has_value()) << text;
        if (!quick) continue;
        // Equality compares by value, so units and scale are checked separately to catch readings
        // that differ only in scale.
        EXPECT_EQ(quick->units(), general->units()) << text;
        EXPECT_EQ(quick->scale(), general->scale()) << text;
    }
}

TEST(DecimalArithmetic, SumsAndDifferencesAreExact)
{
    Decimal net = D("2563.27") - D("0.65") - D("12.34");
    EXPECT_EQ(net, D("2550.28"));
    EXPECT_EQ(net.toString(), "2550.28");

    Decimal tenth = D("0.1");
    Decimal sum;
    // Ten additions of 0.1 give exactly 1, which binary doubles do not.
    for (int i = 0; i < 10; ++i) sum += tenth;
    EXPECT_EQ(sum, Decimal(1));
    EXPECT_EQ(sum.toString(), "1");

    EXPECT_EQ((D("0.05") - D("0.1")).toString(), "-0.05");
    EXPECT_EQ((D("1.25") * D("-0.2")).toString(), "-0.25");
    // 28 whole digits plus 1 decimal; the exact sum is a whole number and prints without a
    // fraction.
    EXPECT_EQ((D("1234567890123456789012345678.9") + D("0.1")).toString(), "1234567890123456789012345679");
}

TEST(DecimalArithmetic, DivisionRoundsHalfAwayAndByZeroGivesZero)
{
    // 2/3 rounds half away from zero to ...67, and the result is negative when either operand is.
    // 1e37 / 0.001 is 1e40, beyond the units, so it saturates.
    struct Case { const char* a; const char* b; const char* q; } cases[] = {
        {"10", "3", "3.3333333333333333"},
        {"2", "3", "0.6666666666666667"},
        {"-2", "3", "-0.6666666666666667"},
        {"2", "-3", "-0.6666666666666667"},
        {"7.5", "2.5", "3"},
        {"1", "8", "0.125"},
        {"1", "0.000000000000000000003", "333333333333333333333.33333333333333333"},
        {"5", "0", "0"},
        {"0", "7", "0"},
        // The whole part needs 30 digits, so only 9 decimals fit in 128 bits.
        {"1e30", "7", "142857142857142857142857142857.142857143"},
        {"1e37", "0.001", kMax},
        {"-1e37", "0.001", "-170141183460469231731687303715884105727"},
    };
    for (const auto& c : cases) EXPECT_EQ((D(c.a) / D(c.b)).toString(), c.q) << c.a << " / " << c.b;
}

TEST(DecimalArithmetic, OverflowKeepsFewerDecimalsThenSaturates)
{
    Decimal big = D("10000000000000000000.5");
    // The exact square is 100000000000000000010000000000000000000.25. Its 39 whole digits leave no
    // room for decimals, so the .25 is rounded away.
    EXPECT_EQ((big * big).toString(), "100000000000000000010000000000000000000");

    Decimal tiny = D("1.000000000000000000000000000001");
    // The exact square ends in a 1e-60 term, beyond 30 decimals, so only the 2e-30 term remains.
    EXPECT_EQ((tiny * tiny).toString(), "1.000000000000000000000000000002");

    Decimal max = D(kMax);
    EXPECT_EQ((max + Decimal(1)).toString(), kMax);
    EXPECT_EQ((-max - Decimal(1)).toString(), std::string("-") + kMax);
    EXPECT_EQ((max * max).toString(), kMax);
    EXPECT_EQ((max * -max).toString(), std::string("-") + kMax);
    EXPECT_EQ((-max).abs().toString(), kMax);
    // Aligning scales must not wrap: a large whole number plus a 30-decimal value.
    EXPECT_EQ((D("1e30") + D("0.123456785000000000000000000001")).toString(),
              "1000000000000000000000000000000.12345679");
    // The most negative units value has no positive counterpart and reads as the negative of kMax.
    EXPECT_EQ(Decimal::fromUnits(std::numeric_limits<Decimal::Units>::min(), 0).toString(),
              std::string("-") + kMax);
}

TEST(DecimalRounding, HalfAwayFromZeroAndTruncate)
{
    // 1.005 is held exactly here, so it rounds up to 1.01; rounding 12.5 to 4 places adds no zeros
    // to its text.
    struct Case { const char* v; int places; Rounding mode; const char* expected; } cases[] = {
        {"2.345", 2, Rounding::HalfAwayFromZero, "2.35"},
        {"-2.345", 2, Rounding::HalfAwayFromZero, "-2.35"},
        {"2.3449", 2, Rounding::HalfAwayFromZero, "2.34"},
        {"-0.5", 0, Rounding::HalfAwayFromZero, "-1"},
        {"0.5", 0, Rounding::HalfAwayFromZero, "1"},
        {"1.005", 2, Rounding::HalfAwayFromZero, "1.01"},
        {"-2.349", 2, Rounding::Truncate, "-2.34"},
        {"2.349", 0, Rounding::Truncate, "2"},
        {"12.5", 4, Rounding::HalfAwayFromZero, "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.v).rounded(c.places, c.mode).toString(), c.expected) << c.v << " to " << c.places;
}

TEST(DecimalText, ToFixedPadsAndRounds)
{
    // toFixed prints exactly the given number of places. -0.001 rounds to zero and loses its sign,
    // while -0.07 keeps it.
    struct Case { const char* v; int places; const char* expected; } cases[] = {
        {"12.5", 2, "12.50"}, {"-2.345", 2, "-2.35"}, {"-0.001", 2, "0.00"}, {"0", 2, "0.00"},
        {"0.05", 1, "0.1"},   {"3", 0, "3"},          {"2.5", 0, "3"},      {"-0.07", 3, "-0.070"},
    };
    for (const auto& c : cases) EXPECT_EQ(D(c.v).toFixed(c.places), c.expected) << c.v;
}

TEST(DecimalDouble, FromDoubleUsesShortestTextThenRounds)
{
    // The binary value nearest 2.675 lies below it, but its shortest text is 2.675, so it rounds
    // to 2.68. NaN, infinity and negative zero give zero.
    struct Case { double v; int places; const char* expected; } cases[] = {
        {0.1 + 0.2, 2, "0.30"},
        {2.675, 2, "2.68"},   // binary value lies just below 2.675
        {-2.345, 2, "-2.35"},
        {1234567.891, 2, "1234567.89"},
        {1e-7, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {std::nan(""), 2, "0.00"},
        {std::numeric_limits<double>::infinity(), 2, "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::fromDouble(c.v, c.places).toFixed(2), c.expected) << c.v;
    // A double beyond the 128-bit units saturates to kMax.
    EXPECT_EQ(Decimal::fromDouble(1e300, 2).toString(), kMax);
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2), D("0.3"));
}

// Units and scale both, against the shortest text read and rounded: amounts of a few decimals
// (which take a quicker path), their neighbouring doubles, products that miss a decimal, halves
// at each place, tiny and large values, at every number of places a field has.
TEST(DecimalDouble, FromDoubleMatchesTheShortestTextExactly)
{
    // std::to_chars without a precision writes the shortest text that reads back as the same
    // double.
    auto viaText = [](double v, int places) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        return Decimal::fromText(std::string_view(buf, std::size_t(res.ptr - buf))).rounded(places);
    };
    std::vector<double> values{0.0, -0.0, 1e-5, -1e-7, 0.005, 0.015, 2.675, 1.005, 999999999.99, 1e9, 4503599627370497.0};
    std::mt19937_64 random(20201);
    for (int i = 0; i < 20000; ++i) {
        // Amounts of up to ten digits, and now and then up to sixteen.
        const std::uint64_t range = i % 10 ? 2000000000 : 1ull << 54;
        const double units = double(std::int64_t(random() % range) - std::int64_t(range / 2));
        const double v = units / std::pow(10.0, double(random() % 10));
        // Besides v itself: its neighbouring doubles on either side, a product that misses a
        // decimal, and a third of v.
        values.insert(values.end(), {v, std::nextafter(v, 1e300), std::nextafter(v, -1e300), 1.1 * (v / 1e3), v / 3});
    }
    for (double v : values)
        for (int places : {0, 1, 2, 4, 6, 7}) {
            const Decimal got = Decimal::fromDouble(v, places);
            const Decimal want = viaText(v, places);
            // Units and scale both, since fromDouble must also choose the same scale as the route
            // through text.
            ASSERT_TRUE(got.units() == want.units() && got.scale() == want.scale())
                << v << " at " << places << ": " << got.toString() << " (scale " << got.scale() << ") against "
                << want.toString() << " (scale " << want.scale() << ")";
        }
}

TEST(DecimalConversion, ToLongTruncatesAndClampsToDoubleIsNearest)
{
    EXPECT_EQ(D("-12.9").toLong(), -12);
    EXPECT_EQ(D("12.9").toLong(), 12);
    // toLong drops the fraction toward zero and clamps values beyond long long to its limits.
    EXPECT_EQ(D("99999999999999999999").toLong(), std::numeric_limits<long long>::max());
    EXPECT_EQ(D("-99999999999999999999").toLong(), std::numeric_limits<long long>::min());
    EXPECT_EQ(D("0.1").toDouble(), 0.1);
    EXPECT_EQ(D("-2563.27").toDouble(), -2563.27);
}

TEST(DecimalCompare, ByValueWhateverTheScale)
{
    // Trailing zeros count in the scale but not in equality.
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_EQ(D("1.50").scale(), 2);
    EXPECT_LT(D("0.1"), D("0.10001"));
    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_GT(D("0"), D("-0.000000000000000000000000000001"));
    // Scales too far apart to align in 128 bits.
    Decimal big = D("1e37");
    // Aligning 1e37 with 30 decimals needs far more than 128 bits, so the tiny part is dropped and
    // the sum equals big.
    Decimal bigPlusTiny = big + D("0.000000000000000000000000000001");
    // 29 whole digits with 9 decimals cannot be aligned with 1e37 either, yet the comparison must
    // still order them correctly.
    EXPECT_LT(D("99999999999999999999999999999.999999999"), big);
    EXPECT_GT(-D("99999999999999999999999999999.999999999"), -big);
    EXPECT_EQ(D("12345678901234567890123456789.000000000"), D("12345678901234567890123456789"));
    EXPECT_EQ(bigPlusTiny, big);
}

} // namespace
