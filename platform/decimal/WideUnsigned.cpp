/*
 * A fixed run of 64-bit limbs, least significant first, holds magnitudes that outgrow 128 bits
 * when Decimal adds, multiplies or divides. Values come in through the U128 constructor, pow10,
 * mulSmall and addSmall, are combined with the operators and divideRounded, and go back out
 * through fitsSigned128 and low128. Carries out of the top limb are dropped, so callers must keep
 * values within the width.
 */
#include "platform/decimal/WideUnsigned.h"

namespace kvt {

WideUnsigned::WideUnsigned(U128 v)
{
    limbs_[0] = static_cast<std::uint64_t>(v);
    limbs_[1] = static_cast<std::uint64_t>(v >> 64);
}

WideUnsigned WideUnsigned::pow10(int n)
{
    WideUnsigned r(1);
    for (int i = 0; i < n; ++i) r.mulSmall(10);
    return r;
}

bool WideUnsigned::isZero() const
{
    for (auto l : limbs_)
        if (l != 0) return false;
    return true;
}

bool WideUnsigned::fitsSigned128() const
{
    for (int i = 2; i < kLimbs; ++i)
        if (limbs_[i] != 0) return false;
    // Bit 63 of the second limb is the sign bit of a signed 128-bit value, so it must be clear as
    // well.
    return (limbs_[1] >> 63) == 0;
}

WideUnsigned::U128 WideUnsigned::low128() const
{
    return (static_cast<U128>(limbs_[1]) << 64) | limbs_[0];
}

WideUnsigned& WideUnsigned::mulSmall(std::uint64_t m)
{
    U128 carry = 0;
    for (auto& l : limbs_) {
        U128 p = static_cast<U128>(l) * m + carry;
        l = static_cast<std::uint64_t>(p);
        carry = p >> 64;
    }
    return *this;
}

WideUnsigned& WideUnsigned::addSmall(std::uint64_t a)
{
    U128 carry = a;
    for (auto& l : limbs_) {
        if (carry == 0) break;
        U128 s = static_cast<U128>(l) + carry;
        l = static_cast<std::uint64_t>(s);
        carry = s >> 64;
    }
    return *this;
}

WideUnsigned operator*(const WideUnsigned& a, const WideUnsigned& b)
{
    // Callers keep products below 2^512; higher limbs are dropped.
    WideUnsigned r;
    for (int i = 0; i < WideUnsigned::kLimbs; ++i) {
        // A zero limb adds nothing to the product, so its whole row is skipped.
        if (a.limbs_[i] == 0) continue;
        WideUnsigned::U128 carry = 0;
        // Partial products at or beyond kLimbs are not formed, and the carry left after each row
        // is dropped.
        for (int j = 0; i + j < WideUnsigned::kLimbs; ++j) {
            WideUnsigned::U128 p = static_cast<WideUnsigned::U128>(a.limbs_[i]) * b.limbs_[j]
                + r.limbs_[i + j] + carry;
            r.limbs_[i + j] = static_cast<std::uint64_t>(p);
            carry = p >> 64;
        }
    }
    return r;
}

WideUnsigned operator+(const WideUnsigned& a, const WideUnsigned& b)
{
    WideUnsigned r;
    WideUnsigned::U128 carry = 0;
    for (int i = 0; i < WideUnsigned::kLimbs; ++i) {
        WideUnsigned::U128 s = static_cast<WideUnsigned::U128>(a.limbs_[i]) + b.limbs_[i] + carry;
        r.limbs_[i] = static_cast<std::uint64_t>(s);
        carry = s >> 64;
    }
    return r;
}

WideUnsigned operator-(const WideUnsigned& a, const WideUnsigned& b)
{
    WideUnsigned r;
    std::uint64_t borrow = 0;
    for (int i = 0; i < WideUnsigned::kLimbs; ++i) {
        std::uint64_t x = a.limbs_[i];
        std::uint64_t y = b.limbs_[i];
        r.limbs_[i] = x - y - borrow;
        // A borrow goes out when y exceeds x, or when they are equal and a borrow came in; the
        // result only means something when a >= b.
        borrow = (x < y || (x == y && borrow)) ? 1 : 0;
    }
    return r;
}

std::strong_ordering operator<=>(const WideUnsigned& a, const WideUnsigned& b)
{
    for (int i = WideUnsigned::kLimbs - 1; i >= 0; --i)
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    return std::strong_ordering::equal;
}

int WideUnsigned::bitLength() const
{
    for (int i = kLimbs - 1; i >= 0; --i)
        if (limbs_[i] != 0) return i * 64 + 64 - __builtin_clzll(limbs_[i]);
    return 0;
}

void WideUnsigned::shiftLeftOne()
{
    for (int i = kLimbs - 1; i > 0; --i) limbs_[i] = (limbs_[i] << 1) | (limbs_[i - 1] >> 63);
    limbs_[0] <<= 1;
}

WideUnsigned WideUnsigned::divideRounded(const WideUnsigned& a, const WideUnsigned& d)
{
    // Plain shift-and-subtract: the operands are a few hundred bits at most and this runs only
    // when a result leaves the 128-bit fast path.
    WideUnsigned q;
    WideUnsigned r;
    // This is long division one bit at a time from the top. r holds the running remainder, and q
    // gains each quotient bit as the divisor is subtracted.
    for (int i = a.bitLength() - 1; i >= 0; --i) {
        r.shiftLeftOne();
        if (a.bit(i)) r.limbs_[0] |= 1U;
        q.shiftLeftOne();
        if (r >= d) {
            r = r - d;
            q.limbs_[0] |= 1U;
        }
    }
    // Half away from zero on a magnitude: up when the remainder is at least half the divisor.
    WideUnsigned twice = r + r;
    // With divisor 4, a remainder of 2 doubles to 4 and rounds up, while a remainder of 1 leaves q
    // unchanged.
    if (twice >= d) q.addSmall(1);
    return q;
}

} // namespace kvt
