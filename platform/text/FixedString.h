#pragma once
// Fixed-width text as the data files and queues hold it: exactly N bytes of UTF-8, padded with
// blanks, no terminator. Assignment cuts to the width without splitting a multi-byte character;
// comparisons ignore trailing blanks. The byte layout is the record layout, so the type is
// trivially copyable and standard-layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kvt {

// Length of the longest prefix of `s` that fits in `width` bytes without cutting a UTF-8
// sequence.
inline std::size_t utf8FitLength(std::string_view s, std::size_t width)
{
    if (s.size() <= width) return s.size();
    std::size_t n = width;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
// Stored text is mostly ASCII: eight bytes at a time while no high bit is set.
inline bool validUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const unsigned char* end = p + s.size();
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (std::size_t(end - p) < length || p[1] < low || p[1] > high) return false;
        for (std::size_t i = 2; i < length; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += length;
    }
    return true;
}

// How many of the `size` bytes at `p` come before the `fill` bytes they end with. Fixed-width
// fields are mostly fill: eight bytes at a time from the end, and once eight or more have been
// passed, the last look takes the first eight, whose tail is known fill.
[[gnu::always_inline]] inline std::size_t lengthBeforeFill(const void* p, std::size_t size, unsigned char fill)
{
    const auto* bytes = static_cast<const unsigned char*>(p);
    const std::uint64_t fills = 0x0101010101010101ULL * fill;
    std::size_t n = size;
    std::uint64_t differ;
    if (size >= 8) {
        for (; n >= 8; n -= 8) {
            std::memcpy(&differ, bytes + n - 8, 8);
            if ((differ ^= fills) != 0) return n - std::size_t(__builtin_clzll(differ)) / 8;
        }
        if (n == 0) return 0;
        std::memcpy(&differ, bytes, 8);
        differ ^= fills;
        return differ ? 8 - std::size_t(__builtin_clzll(differ)) / 8 : 0;
    }
    if (size >= 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes + n - 4, 4);
        if (const std::uint32_t d = word ^ std::uint32_t(fills)) return n - std::size_t(__builtin_clz(d)) / 8;
        n -= 4;
    }
    while (n > 0 && bytes[n - 1] == fill) --n;
    return n;
}

inline std::string_view rtrimBlanks(std::string_view s) { return s.substr(0, lengthBeforeFill(s.data(), s.size(), ' ')); }

template <std::size_t N>
struct FixedString {
    static_assert(N > 0);
    char bytes[N];

    FixedString() { std::memset(bytes, ' ', N); }
    FixedString(std::string_view s) { assign(s); }
    FixedString(const char* s) { assign(std::string_view(s)); }
    FixedString(const std::string& s) { assign(std::string_view(s)); }

    static constexpr std::size_t width() { return N; }

    void assign(std::string_view s)
    {
        std::size_t n = utf8FitLength(s, N);
        if (n > 0) std::memcpy(bytes, s.data(), n);  // an empty view may carry no pointer at all
        std::memset(bytes + n, ' ', N - n);
        // A cut multi-byte character leaves blanks, never a broken sequence.
    }
    FixedString& operator=(std::string_view s) { assign(s); return *this; }
    FixedString& operator=(const char* s) { assign(std::string_view(s)); return *this; }
    FixedString& operator=(const std::string& s) { assign(std::string_view(s)); return *this; }
    template <std::size_t M>
    FixedString& operator=(const FixedString<M>& o) { assign(o.view()); return *this; }

    void clear() { std::memset(bytes, ' ', N); }

    // All N bytes, trailing blanks included.
    std::string_view view() const { return std::string_view(bytes, N); }
    std::string str() const { return std::string(bytes, N); }
    // Without trailing blanks (the runtime's CLIP).
    std::string_view clipped() const { return rtrimBlanks(view()); }
    std::string clip() const { return std::string(clipped()); }
    bool blank() const { return clipped().empty(); }

    friend bool operator==(const FixedString& a, std::string_view b) { return a.clipped() == rtrimBlanks(b); }
    friend bool operator==(const FixedString& a, const char* b) { return a == std::string_view(b); }
    template <std::size_t M>
    friend bool operator==(const FixedString& a, const FixedString<M>& b) { return a.clipped() == b.clipped(); }
    template <std::size_t M>
    friend auto operator<=>(const FixedString& a, const FixedString<M>& b) { return a.clipped() <=> b.clipped(); }
};

} // namespace kvt
