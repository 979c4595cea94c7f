#include "platform/decimal/DecimalField.h"

#include <gtest/gtest.h>

namespace {

using kvt::Decimal;
using kvt::DecimalField;

TEST(DecimalField, StoresRoundedUnitsOfItsPlaces)
{
    struct Case { const char* in; Decimal::Units units; const char* value; } cases[] = {
        {"12.345", 1235, "12.35"},
        {"-12.345", -1235, "-12.35"},
        {"5", 500, "5"},
        {"0.004", 0, "0"},
        {"-0.005", -1, "-0.01"},
        {"99999999999.99", 9999999999999, "99999999999.99"},
        // More whole digits than 7 bytes hold: clamped, not wrapped.
        {"1e20", 9999999999999, "99999999999.99"},
        {"-123456789012345", -9999999999999, "-99999999999.99"},
    };
    for (const auto& c : cases) {
        DecimalField<7, 2> f = Decimal::fromText(c.in);
        EXPECT_EQ(f.units, c.units) << c.in;
        EXPECT_EQ(f.value().toString(), c.value) << c.in;
    }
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
