/*
 * Checks DecimalField, which holds a Decimal rounded half away from zero to its places. A value
 * with more whole digits than its bytes hold is marked as overflowed rather than clamped. A field
 * converts from a Decimal or an integer and back, and a default field is zero.
 */
#include "platform/decimal/DecimalField.h"

#include <gtest/gtest.h>

namespace {

using kvt::Decimal;
using kvt::DecimalField;

TEST(DecimalField, StoresRoundedUnitsOfItsPlaces)
{
    // 99999999999.995 rounds up to 100000000000.00, one whole digit too many, so the value is kept
    // and marked.
    struct Case { const char* in; const char* value; bool overflowed; } cases[] = {
        {"12.345", "12.35", false},
        {"-12.345", "-12.35", false},
        {"5", "5", false},
        {"0.004", "0", false},
        {"-0.005", "-0.01", false},
        {"99999999999.99", "99999999999.99", false},
        {"-99999999999.994", "-99999999999.99", false},
        // More whole digits than 7 bytes hold: kept whole and marked, never clamped or wrapped.
        {"99999999999.995", "100000000000", true},
        {"1e20", "100000000000000000000", true},
        {"-123456789012345", "-123456789012345", true},
    };
    for (const auto& c : cases) {
        DecimalField<7, 2> f = Decimal::fromText(c.in);
        EXPECT_EQ(f.value().toString(), c.value) << c.in;
        EXPECT_EQ(f.overflowed(), c.overflowed) << c.in;
    }
    // Beyond what a decimal holds once it has the field's places: the largest magnitude, marked.
    DecimalField<16, 2> widest = -Decimal::fromText("170141183460469231731687303715884105727");
    EXPECT_TRUE(widest.overflowed());
    EXPECT_EQ(widest.value(), -Decimal::fromUnits(~(Decimal::Units(1) << 127), 2));
}

TEST(DecimalField, WidestFieldRoundTripsThirtyOneDigits)
{
    DecimalField<16, 0> whole = Decimal::fromText("-1234567890123456789012345678901");
    EXPECT_EQ(whole.value().toString(), "-1234567890123456789012345678901");
    DecimalField<16, 30> fraction = Decimal::fromText("0.123456789012345678901234567891");
    EXPECT_EQ(fraction.value().toString(), "0.123456789012345678901234567891");
    DecimalField<2, 0> small = 7;
    EXPECT_EQ(static_cast<Decimal>(small), Decimal(7));
    EXPECT_TRUE((DecimalField<5, 2>().isZero()));
}

} // namespace
