#include "platform/decimal/Decimal.h"

#include "platform/decimal/WideUnsigned.h"
#include "platform/text/FixedString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kvt {

namespace {

using Units = Decimal::Units;
using U128 = unsigned __int128;

constexpr Units kMaxUnits = static_cast<Units>((static_cast<U128>(1) << 127) - 1);
// More integer digits than this can never fit in 127 bits.
constexpr int kMaxIntegerDigits = 39;

constexpr U128 pow10u(int n)
{
    U128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

U128 magnitude(Units u)
{
    return u < 0 ? static_cast<U128>(-(u + 1)) + 1 : static_cast<U128>(u);
}

// Units rescaled to a larger scale, or false when that leaves 128 bits.
bool scaleUnits(Units u, int from, int to, Units& out)
{
    if (to == from) return out = u, u != -kMaxUnits - 1;
    if (to - from > 38) return u == 0 ? (out = 0, true) : false;
    Units r;
    if (__builtin_mul_overflow(u, static_cast<Units>(pow10u(to - from)), &r)) return false;
    out = r;
    return r != -kMaxUnits - 1;
}

Decimal saturated(bool negative)
{
    return Decimal::fromUnits(negative ? -kMaxUnits : kMaxUnits, 0);
}

Decimal signedUnits(U128 mag, bool negative, int scale)
{
    Units u = static_cast<Units>(mag);
    return Decimal::fromUnits(negative ? -u : u, scale);
}

// The exact value mag * 10^-scale brought into 128 bits: decimals beyond kMaxScale, and then as
// many more as needed to fit, are rounded off half away from zero in a single step; a whole part
// too large for 127 bits saturates.
Decimal fitWide(const WideUnsigned& mag, bool negative, int scale)
{
    for (int k = std::max(0, scale - Decimal::kMaxScale); scale - k >= 0; ++k) {
        WideUnsigned q = k == 0 ? mag : WideUnsigned::divideRounded(mag, WideUnsigned::pow10(k));
        if (q.fitsSigned128()) return signedUnits(q.low128(), negative, scale - k);
    }
    return saturated(negative);
}

WideUnsigned wideAtScale(const Decimal& d, int scale)
{
    WideUnsigned w(magnitude(d.units()));
    return w * WideUnsigned::pow10(scale - d.scale());
}

Decimal addSlow(const Decimal& a, const Decimal& b)
{
    int s = std::max(a.scale(), b.scale());
    WideUnsigned ma = wideAtScale(a, s);
    WideUnsigned mb = wideAtScale(b, s);
    bool na = a.units() < 0;
    bool nb = b.units() < 0;
    if (na == nb) return fitWide(ma + mb, na, s);
    if (ma >= mb) return fitWide(ma - mb, na, s);
    return fitWide(mb - ma, nb, s);
}

Decimal withoutTrailingZeros(Decimal d)
{
    Units u = d.units();
    int s = d.scale();
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    return Decimal::fromUnits(u, s);
}

// Writes the digits of `v` so that they end just before `end`; answers where they start.
char* writeDigits(U128 v, char* end)
{
    char* first = end;
    // Nearly every amount fits 64 bits, whose division is far cheaper than 128-bit division.
    while (v > std::numeric_limits<std::uint64_t>::max()) {
        *--first = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    }
    std::uint64_t w = static_cast<std::uint64_t>(v);
    do {
        *--first = static_cast<char>('0' + w % 10);
        w /= 10;
    } while (w != 0);
    return first;
}

std::string_view trimBlanks(std::string_view t)
{
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return rtrimBlanks(t);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain amount ("1234.56", "-7", "0012", ".5"): what nearly every caller reads, millions of
// times in a pay-run build, read with 64-bit arithmetic. Nothing for any other text (an
// exponent, more than 18 digits, anything else), which the general reading takes.
std::optional<Decimal> parsePlain(std::string_view t)
{
    const char* p = t.data();
    const char* const end = p + t.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Digits go into 64 bits as they come; a text of more than 18 is read the general way.
    std::uint64_t mag = 0;
    const char* const whole = p;
    for (; p != end && static_cast<unsigned char>(*p - '0') <= 9; ++p) mag = mag * 10 + std::uint64_t(*p - '0');
    std::size_t count = std::size_t(p - whole);
    int fractionDigits = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        for (; p != end && static_cast<unsigned char>(*p - '0') <= 9; ++p) mag = mag * 10 + std::uint64_t(*p - '0');
        fractionDigits = int(p - fraction);
        count += std::size_t(fractionDigits);
    }
    if (p != end || count == 0 || count > 18 || fractionDigits > Decimal::kMaxScale) return std::nullopt;
    if (mag == 0) return Decimal();
    return signedUnits(mag, negative, fractionDigits);
}

} // namespace

Decimal Decimal::fromUnitsOutOfRange(Units units, int scale)
{
    bool negative = units < 0;
    WideUnsigned mag(magnitude(units));
    if (scale < 0) {
        if (-scale > kMaxIntegerDigits) return units == 0 ? Decimal() : saturated(negative);
        return fitWide(mag * WideUnsigned::pow10(-scale), negative, 0);
    }
    return fitWide(mag, negative, scale);
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    std::string_view t = trimBlanks(text);
    if (std::optional<Decimal> plain = parsePlain(t)) return plain;
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';

    std::string digits; // significant digits, leading zeros dropped
    long long fractionDigits = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (isDigit(c)) {
            anyDigit = true;
            if (!digits.empty() || c != '0') digits.push_back(c);
            if (point) ++fractionDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;

    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
        if (i == t.size() || !isDigit(t[i])) return std::nullopt;
        for (; i < t.size() && isDigit(t[i]); ++i)
            exponent = std::min(exponent * 10 + (t[i] - '0'), 1000000LL);
        if (negativeExponent) exponent = -exponent;
    }
    if (i != t.size()) return std::nullopt;
    if (digits.empty()) return Decimal();

    // value = digits * 10^-scale. One digit beyond kMaxScale is enough to round half away from
    // zero; the rest cannot change the result.
    long long scale = fractionDigits - exponent;
    if (scale > kMaxScale + 1) {
        long long drop = scale - (kMaxScale + 1);
        if (drop >= static_cast<long long>(digits.size())) return Decimal();
        digits.resize(digits.size() - static_cast<std::size_t>(drop));
        scale -= drop;
    }
    if (static_cast<long long>(digits.size()) - scale > kMaxIntegerDigits) return saturated(negative);
    if (scale < 0) {
        digits.append(static_cast<std::size_t>(-scale), '0');
        scale = 0;
    }
    WideUnsigned mag;
    for (char c : digits) mag.mulSmall(10).addSmall(static_cast<std::uint64_t>(c - '0'));
    return fitWide(mag, negative, static_cast<int>(scale));
}

Decimal Decimal::fromText(std::string_view text)
{
    return parse(text).value_or(Decimal());
}

Decimal Decimal::fromDouble(double v, int places)
{
    if (!std::isfinite(v)) return Decimal();
    // Stored amounts mostly hold a few decimals. The shortest text is then m / 10^k for the
    // least k that reads back as v; dividing two exactly held numbers rounds correctly, so the
    // test needs no text. Below 1e9 with at most six places, that m is the only one of k digits
    // and nothing at `places` lies between it and the text.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (std::fabs(v) < 1e9 && places >= 0 && places <= 6) {
        for (int k = 0; k <= places; ++k) {
            const double m = std::nearbyint(v * kPowers[k]);
            if (m / kPowers[k] == v) return fromUnits(static_cast<std::int64_t>(m), k);
        }
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back as v
    return fromText(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf))).rounded(places);
}

std::string Decimal::toString() const
{
    // Laid out right to left in one buffer: queues hold amounts as text, so a build writes
    // millions of them. At most 39 digits, or a zero and kMaxScale places.
    char buf[48];
    char* const end = buf + sizeof buf;
    char* first = writeDigits(magnitude(units_), end);
    while (end - first <= scale_) *--first = '0';
    const char* const point = end - scale_;
    const char* last = end;
    while (last > point && last[-1] == '0') --last;
    std::string out;
    out.reserve(std::size_t(last - first) + 2);
    if (units_ < 0) out += '-';
    out.append(first, std::size_t(point - first));
    if (last > point) {
        out += '.';
        out.append(point, std::size_t(last - point));
    }
    return out;
}

std::string Decimal::toFixed(int places) const
{
    places = std::clamp(places, 0, kMaxScale);
    const Decimal r = rounded(places);
    // At most 39 digits and the zeros up to `places`, or a zero and `places` places.
    char buf[80];
    char* const end = buf + sizeof buf;
    char* first = end;
    for (int pad = places - r.scale_; pad > 0; --pad) *--first = '0';
    first = writeDigits(magnitude(r.units_), first);
    while (end - first <= places) *--first = '0';
    const char* const point = end - places;
    std::string out;
    out.reserve(std::size_t(end - first) + 2);
    if (r.units_ < 0) out += '-';
    out.append(first, std::size_t(point - first));
    if (places > 0) {
        out += '.';
        out.append(point, std::size_t(places));
    }
    return out;
}

double Decimal::toDouble() const
{
    std::string s = toString();
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

long long Decimal::toLong() const
{
    Units whole = units_ / static_cast<Units>(pow10u(scale_));
    if (whole > std::numeric_limits<long long>::max()) return std::numeric_limits<long long>::max();
    if (whole < std::numeric_limits<long long>::min()) return std::numeric_limits<long long>::min();
    return static_cast<long long>(whole);
}

Decimal Decimal::rounded(int places, Rounding mode) const
{
    places = std::max(places, 0);
    if (scale_ <= places) return *this;
    U128 divisor = pow10u(scale_ - places);
    U128 mag = magnitude(units_);
    U128 q = mag / divisor;
    U128 rest = mag % divisor;
    if (mode == Rounding::HalfAwayFromZero && rest >= divisor - rest) ++q;
    return signedUnits(q, units_ < 0, places);
}

Decimal Decimal::abs() const
{
    return units_ < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    // The unit range is symmetric (the most negative __int128 is never held), so this is safe.
    return fromUnits(-units_, scale_);
}

Decimal Decimal::addRescaled(const Decimal& a, const Decimal& b)
{
    // A sum mostly starts from a plain 0.
    if (a.units_ == 0 && a.scale_ <= b.scale_) return b;
    if (b.units_ == 0 && b.scale_ <= a.scale_) return a;
    int s = std::max(a.scale_, b.scale_);
    Decimal::Units x, y, r;
    if (scaleUnits(a.units_, a.scale_, s, x) && scaleUnits(b.units_, b.scale_, s, y)
        && !__builtin_add_overflow(x, y, &r) && r != -kMaxUnits - 1)
        return Decimal::fromUnits(r, s);
    return addSlow(a, b);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    int s = a.scale_ + b.scale_;
    Decimal::Units r;
    if (s <= Decimal::kMaxScale && !__builtin_mul_overflow(a.units_, b.units_, &r) && r != -kMaxUnits - 1)
        return Decimal::fromUnits(r, s);
    bool negative = (a.units_ < 0) != (b.units_ < 0);
    return fitWide(WideUnsigned(magnitude(a.units_)) * WideUnsigned(magnitude(b.units_)), negative, s);
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
    if (b.units_ == 0 || a.units_ == 0) return Decimal();
    bool negative = (a.units_ < 0) != (b.units_ < 0);
    U128 ma = magnitude(a.units_);
    U128 mb = magnitude(b.units_);
    int target = std::min(Decimal::kMaxScale, std::max({Decimal::kDivisionScale, a.scale_, b.scale_}));
    // A quotient too large for 128 bits at the target scale keeps fewer decimals.
    for (int s = target; s >= 0; --s) {
        int e = s - a.scale_ + b.scale_; // quotient units = ma * 10^e / mb
        U128 num;
        if (e >= 0 && e <= 38 && !__builtin_mul_overflow(ma, pow10u(e), &num)) {
            U128 q = num / mb;
            U128 rest = num % mb;
            if (rest >= mb - rest) ++q;
            if (q <= static_cast<U128>(kMaxUnits))
                return withoutTrailingZeros(signedUnits(q, negative, s));
            continue;
        }
        WideUnsigned n = WideUnsigned(ma) * WideUnsigned::pow10(std::max(e, 0));
        WideUnsigned d = WideUnsigned(mb) * WideUnsigned::pow10(std::max(-e, 0));
        WideUnsigned q = WideUnsigned::divideRounded(n, d);
        if (q.fitsSigned128()) return withoutTrailingZeros(signedUnits(q.low128(), negative, s));
    }
    return saturated(negative);
}

bool operator==(const Decimal& a, const Decimal& b)
{
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (a.sign() != b.sign()) return a.sign() <=> b.sign();
    int s = std::max(a.scale_, b.scale_);
    Decimal::Units x, y;
    if (scaleUnits(a.units_, a.scale_, s, x) && scaleUnits(b.units_, b.scale_, s, y)) return x <=> y;
    std::strong_ordering byMagnitude = wideAtScale(a, s) <=> wideAtScale(b, s);
    if (a.sign() >= 0) return byMagnitude;
    return 0 <=> byMagnitude;
}

} // namespace kvt
