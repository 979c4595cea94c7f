#pragma once
// A 512-bit unsigned integer, just enough to hold exact intermediate results of Decimal
// arithmetic (a 128-bit magnitude times 10^60 or times another 128-bit magnitude) before they
// are rounded back into 128 bits. Only the few operations Decimal needs are provided.
#include <array>
#include <compare>
#include <cstdint>

namespace kvt {

class WideUnsigned {
public:
    using U128 = unsigned __int128;
    static constexpr int kLimbs = 8;

    constexpr WideUnsigned() = default;
    explicit WideUnsigned(U128 v);

    static WideUnsigned pow10(int n);

    bool isZero() const;
    // True when the value fits in 127 bits, i.e. in a non-negative __int128.
    bool fitsSigned128() const;
    U128 low128() const;

    WideUnsigned& mulSmall(std::uint64_t m);
    WideUnsigned& addSmall(std::uint64_t a);
    friend WideUnsigned operator*(const WideUnsigned& a, const WideUnsigned& b);
    friend WideUnsigned operator+(const WideUnsigned& a, const WideUnsigned& b);
    // Requires a >= b.
    friend WideUnsigned operator-(const WideUnsigned& a, const WideUnsigned& b);
    friend std::strong_ordering operator<=>(const WideUnsigned& a, const WideUnsigned& b);
    friend bool operator==(const WideUnsigned& a, const WideUnsigned& b) = default;

    // Quotient of a / d rounded half away from zero (d must not be zero).
    static WideUnsigned divideRounded(const WideUnsigned& a, const WideUnsigned& d);

private:
    int bitLength() const;
    bool bit(int i) const { return (limbs_[i / 64] >> (i % 64)) & 1U; }
    void shiftLeftOne();

    std::array<std::uint64_t, kLimbs> limbs_{}; // least significant first
};

} // namespace kvt
