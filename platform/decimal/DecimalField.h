#pragma once
// A DECIMAL b/p record field: up to 2b-1 digits, p of them after the point, held as an exact
// count of 10^-p units. Assigning a value with more places rounds half away from zero, as the
// runtime does when it stores into a decimal field.
//
// A value with more whole digits than the field holds is neither clamped nor wrapped: the field
// keeps it whole and overflowed() says so. A figure that silently became 99999999999.99 would be
// reported as if it were right; kept whole, it cannot pass for one, and whoever writes it where
// it does not fit (a picture, a payload amount) finds out and says so. The engine stores and
// reads such a value back unchanged.
#include "platform/decimal/Decimal.h"

namespace kvt {

template <int Bytes, int Places>
struct DecimalField {
    static_assert(Bytes > 0 && Bytes <= 16 && Places >= 0 && Places < 2 * Bytes && Places <= Decimal::kMaxScale);
    static constexpr int kBytes = Bytes;
    static constexpr int kPlaces = Places;
    static constexpr int kDigits = 2 * Bytes - 1;

    Decimal::Units units = 0;

    DecimalField() = default;
    DecimalField(const Decimal& d) { *this = d; }
    DecimalField(int v) { *this = Decimal(v); }

    DecimalField& operator=(const Decimal& d)
    {
        const Decimal r = d.rounded(Places);
        Decimal::Units u = r.units();
        for (int s = r.scale(); s < Places; ++s) {
            // Beyond what any decimal can hold: the largest magnitude, which is overflowed too.
            if (__builtin_mul_overflow(u, Decimal::Units(10), &u)) {
                u = r.sign() < 0 ? -largestUnits() : largestUnits();
                break;
            }
        }
        units = u;
        return *this;
    }
    DecimalField& operator=(int v) { return *this = Decimal(v); }

    Decimal value() const { return Decimal::fromUnits(units, Places); }
    operator Decimal() const { return value(); }
    bool isZero() const { return units == 0; }
    // True when the value has more digits than the field holds.
    bool overflowed() const
    {
        Decimal::Units limit = 1;
        for (int i = 0; i < kDigits; ++i) limit *= 10;
        return units >= limit || units <= -limit;
    }

private:
    static constexpr Decimal::Units largestUnits() { return ~(Decimal::Units(1) << 127); }
};

} // namespace kvt
