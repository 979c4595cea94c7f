#pragma once
// A DECIMAL b/p record field: up to 2b-1 digits, p of them after the point, held as an exact
// count of 10^-p units. Assigning a value with more places rounds half away from zero, as the
// runtime does when it stores into a decimal field. A value with more whole digits than the
// field holds is clamped to the field's largest magnitude rather than wrapped.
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
        Decimal::Units limit = 1;
        for (int i = 0; i < kDigits; ++i) limit *= 10;
        --limit; // kDigits nines
        Decimal r = d.rounded(Places);
        if (r.abs() > Decimal::fromUnits(limit, Places)) {
            units = r.sign() < 0 ? -limit : limit;
            return *this;
        }
        Decimal::Units u = r.units();
        for (int s = r.scale(); s < Places; ++s) u *= 10;
        units = u;
        return *this;
    }
    DecimalField& operator=(int v) { return *this = Decimal(v); }

    Decimal value() const { return Decimal::fromUnits(units, Places); }
    operator Decimal() const { return value(); }
    bool isZero() const { return units == 0; }
};

} // namespace kvt
