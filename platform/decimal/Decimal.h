#pragma once
// Exact decimal numbers for money and pay figures: a signed 128-bit count of units at a scale
// of 0..30 decimal places (at least 31 significant digits). No binary floating point is used in
// any arithmetic; doubles only come in through fromDouble, which names its rounding.
//
// Results are exact whenever they fit. A result that needs more than 128 bits (or more than 30
// decimals) keeps fewer decimals, rounded half away from zero in one step; a whole part that
// cannot fit even with no decimals saturates to +/-(2^127 - 1). The unit range is kept
// symmetric, so negation and abs never overflow.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvt {

enum class Rounding { HalfAwayFromZero, Truncate };

class Decimal {
public:
    using Units = __int128;
    static constexpr int kMaxScale = 30;
    // Places kept by a quotient before trailing zeros are dropped.
    static constexpr int kDivisionScale = 16;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : units_(v) {}
    constexpr Decimal(long v) : units_(v) {}
    constexpr Decimal(long long v) : units_(v) {}

    // units * 10^-scale; a scale outside 0..kMaxScale is brought into range as described above.
    static Decimal fromUnits(Units units, int scale)
    {
        // Sums and products land here millions of times in a build: the usual case inline.
        if (scale >= 0 && scale <= kMaxScale && units != kLowestUnits) {
            Decimal d;
            d.units_ = units;
            d.scale_ = scale;
            return d;
        }
        return fromUnitsOutOfRange(units, scale);
    }
    // The runtime's plain number text: optional blanks, optional sign, digits with an optional
    // point (".5", "5.", "-0.25"); an exponent ("1e3") is accepted too. Nothing else.
    static std::optional<Decimal> parse(std::string_view text);
    // "The number of a text": the parsed value, or 0 for blank or non-numeric text.
    static Decimal fromText(std::string_view text);
    // A double read from a floating-point field, rounded to `places` half away from zero using
    // the shortest decimal text that reads back as the same double.
    static Decimal fromDouble(double v, int places);

    Units units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }

    // Plain number text: no exponent, no thousands separators, trailing zeros after the point
    // removed and the point too when nothing follows it ("12.5", "-3", "0").
    std::string toString() const;
    // Exactly `places` decimals, rounded half away from zero ("12.50").
    std::string toFixed(int places) const;
    double toDouble() const;
    // Whole part, truncated toward zero.
    long long toLong() const;

    Decimal rounded(int places, Rounding mode = Rounding::HalfAwayFromZero) const;
    Decimal truncated(int places) const { return rounded(places, Rounding::Truncate); }
    Decimal abs() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b)
    {
        // Amounts summed are mostly of one scale: that sum inline, the rest rescaled.
        Units r;
        if (a.scale_ == b.scale_ && !__builtin_add_overflow(a.units_, b.units_, &r) && r != kLowestUnits)
            return fromUnits(r, a.scale_);
        return addRescaled(a, b);
    }
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Quotient rounded half away from zero to max(kDivisionScale, both scales); dividing by 0
    // gives 0, as the runtime does.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    // Never held, so that negating a value always fits.
    static constexpr Units kLowestUnits = static_cast<Units>(static_cast<unsigned __int128>(1) << 127);
    static Decimal fromUnitsOutOfRange(Units units, int scale);
    static Decimal addRescaled(const Decimal& a, const Decimal& b);

    Units units_ = 0;
    int scale_ = 0;
};

} // namespace kvt
