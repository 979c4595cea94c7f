/*
 * Reads and writes the fields of a C++ record through each FieldDecl's offset and element size,
 * converting between the stored type and text, Decimal, whole numbers or doubles. Every accessor
 * finds its element through fieldElement, which counts elements from 1. For an element out of
 * range, getters give blank or zero and setters do nothing. Whole types wrap to their width, text
 * is padded with spaces, and decimals are stored as integer units scaled by their places.
 * clearRecord and copyRecordByName cache per-layout work in thread-local maps keyed by the
 * layout's address.
 */
#include "platform/engine/FieldAccess.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "platform/text/FixedString.h"

namespace kvt {

namespace {

// Byte reads unsigned (0–255). Long and Time both take the default branch, a signed 32-bit value.
std::int64_t loadWhole(FieldType t, const unsigned char* p)
{
    switch (t) {
    case FieldType::Byte: return *p;
    case FieldType::Short: { std::int16_t v; std::memcpy(&v, p, sizeof v); return v; }
    default: { std::int32_t v; std::memcpy(&v, p, sizeof v); return v; }
    }
}

// For example, 300 stored in a Byte becomes 44, and 40000 stored in a Short becomes -25536.
void storeWhole(FieldType t, unsigned char* p, std::int64_t value)
{
    // Conversion to a narrower unsigned type is modular, which is the wrap we want.
    switch (t) {
    case FieldType::Byte: *p = static_cast<std::uint8_t>(value); break;
    case FieldType::Short: { auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); std::memcpy(p, &v, sizeof v); break; }
    default: { auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); std::memcpy(p, &v, sizeof v); break; }
    }
}

// memcpy keeps these loads and stores clear of alignment and aliasing rules for bytes inside a
// record.
Decimal::Units loadUnits(const unsigned char* p)
{
    Decimal::Units u;
    std::memcpy(&u, p, sizeof u);
    return u;
}

void storeUnits(unsigned char* p, Decimal::Units u) { std::memcpy(p, &u, sizeof u); }

double loadReal(const unsigned char* p)
{
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

void storeReal(unsigned char* p, double d) { std::memcpy(p, &d, sizeof d); }

// Cuts the text to the length utf8FitLength allows for the width and fills the rest with spaces:
// "AB" in a width of 5 becomes "AB" followed by three spaces.
void storeText(unsigned char* p, int width, std::string_view s)
{
    std::size_t n = utf8FitLength(s, std::size_t(width));
    if (n) std::memcpy(p, s.data(), n);
    std::memset(p + n, ' ', std::size_t(width) - n);
}

// NaN and infinities give 0. The bounds are ±2^63 as doubles, beyond which the cast would
// overflow, so those values clamp; -3.7 gives -3.
std::int64_t truncateToInt64(double d)
{
    if (!std::isfinite(d)) return 0;
    d = std::trunc(d);
    if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// to_chars without a format gives the shortest text that reads back as the same double, e.g.
// "0.1".
std::string realText(double d)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

// 10^n by repeated multiplication: pow10(2) is 100.
Decimal::Units pow10(int n)
{
    Decimal::Units p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

} // namespace

// Rounds to `places`, then scales the units up when the rounded value keeps fewer places. A value
// held as 15 units at scale 1 becomes 150 units for two places.
Decimal::Units decimalUnits(const Decimal& value, int places)
{
    Decimal r = value.rounded(places);
    Decimal::Units u = r.units();
    for (int s = r.scale(); s < places; ++s) u *= 10;
    return u;
}

unsigned char* fieldElement(const FieldDecl& field, void* record, int element)
{
    // Elements count from 1. Element 3 of a field whose elementSize is 20 lies at offset + 40.
    if (element < 1 || element > field.dim) return nullptr;
    return static_cast<unsigned char*>(record) + field.offset + std::size_t(element - 1) * field.elementSize;
}

const unsigned char* fieldElement(const FieldDecl& field, const void* record, int element)
{
    // Shares the non-const bounds check; the pointer goes back as const.
    return fieldElement(field, const_cast<void*>(record), element);
}

std::string fieldText(const FieldDecl& field, const void* record, int element)
{
    const unsigned char* p = fieldElement(field, record, element);
    // An element out of range reads as field.bytes spaces for a string and "0" otherwise.
    if (!p) return field.type == FieldType::String ? std::string(std::size_t(field.bytes), ' ') : "0";
    switch (field.type) {
    // The raw bytes, trailing padding included.
    case FieldType::String: return std::string(reinterpret_cast<const char*>(p), std::size_t(field.bytes));
    case FieldType::Real: return realText(loadReal(p));
    case FieldType::Decimal: return Decimal::fromUnits(loadUnits(p), field.places).toString();
    default: return std::to_string(loadWhole(field.type, p));
    }
}

Decimal fieldDecimal(const FieldDecl& field, const void* record, int element)
{
    const unsigned char* p = fieldElement(field, record, element);
    if (!p) return Decimal();
    switch (field.type) {
    case FieldType::String: return Decimal::fromText(std::string_view(reinterpret_cast<const char*>(p), std::size_t(field.bytes)));
    // A double becomes a Decimal at the largest scale Decimal keeps, not at any field's places.
    case FieldType::Real: return Decimal::fromDouble(loadReal(p), Decimal::kMaxScale);
    case FieldType::Decimal: return Decimal::fromUnits(loadUnits(p), field.places);
    default: return Decimal(static_cast<long long>(loadWhole(field.type, p)));
    }
}

std::int64_t fieldInteger(const FieldDecl& field, const void* record, int element)
{
    const unsigned char* p = fieldElement(field, record, element);
    if (!p) return 0;
    switch (field.type) {
    // Reals truncate toward zero. Strings and decimals go through Decimal and toLong.
    case FieldType::Real: return truncateToInt64(loadReal(p));
    case FieldType::String:
    case FieldType::Decimal: return fieldDecimal(field, record, element).toLong();
    default: return loadWhole(field.type, p);
    }
}

double fieldReal(const FieldDecl& field, const void* record, int element)
{
    const unsigned char* p = fieldElement(field, record, element);
    if (!p) return 0;
    switch (field.type) {
    case FieldType::Real: return loadReal(p);
    case FieldType::String:
    case FieldType::Decimal: return fieldDecimal(field, record, element).toDouble();
    default: return double(loadWhole(field.type, p));
    }
}

void setFieldText(const FieldDecl& field, void* record, std::string_view value, int element)
{
    unsigned char* p = fieldElement(field, record, element);
    if (!p) return;
    // A non-string field parses the text as a Decimal and stores it by that type's rules.
    if (field.type == FieldType::String) storeText(p, field.bytes, value);
    else setFieldDecimal(field, record, Decimal::fromText(value), element);
}

void setFieldDecimal(const FieldDecl& field, void* record, const Decimal& value, int element)
{
    unsigned char* p = fieldElement(field, record, element);
    if (!p) return;
    switch (field.type) {
    case FieldType::String: storeText(p, field.bytes, value.toString()); break;
    case FieldType::Real: storeReal(p, value.toDouble()); break;
    case FieldType::Decimal: storeUnits(p, decimalUnits(value, field.places)); break;
    default: storeWhole(field.type, p, value.toLong()); break;
    }
}

void setFieldInteger(const FieldDecl& field, void* record, std::int64_t value, int element)
{
    unsigned char* p = fieldElement(field, record, element);
    if (!p) return;
    switch (field.type) {
    case FieldType::String: storeText(p, field.bytes, std::to_string(value)); break;
    case FieldType::Real: storeReal(p, double(value)); break;
    // Whole values need no rounding: 7 into a field with two places is 700 units.
    case FieldType::Decimal: storeUnits(p, Decimal::Units(value) * pow10(field.places)); break;
    default: storeWhole(field.type, p, value); break;
    }
}

void setFieldReal(const FieldDecl& field, void* record, double value, int element)
{
    unsigned char* p = fieldElement(field, record, element);
    if (!p) return;
    switch (field.type) {
    case FieldType::String: storeText(p, field.bytes, realText(value)); break;
    case FieldType::Real: storeReal(p, value); break;
    case FieldType::Decimal: storeUnits(p, decimalUnits(Decimal::fromDouble(value, field.places), field.places)); break;
    // Truncates, then wraps to the width: 300.9 into a Byte becomes 300, then 44.
    default: storeWhole(field.type, p, truncateToInt64(value)); break;
    }
}

void clearRecord(const RecordLayout& layout, void* record)
{
    // Records are cleared before nearly every read and write: the blank image of a layout is
    // made once and copied (every layout is a record type's static one, so its address names it).
    thread_local std::map<const RecordLayout*, std::vector<unsigned char>> blanks;
    auto [it, added] = blanks.try_emplace(&layout);
    if (added) {
        it->second.assign(layout.structSize, 0);
        // Zero bytes already serve as 0 for numbers, reals and decimals. Only strings need
        // filling, and bytes between members stay zero.
        for (const auto& f : layout.fields)
            for (int e = 1; e <= f.dim; ++e)
                if (f.type == FieldType::String) std::memset(fieldElement(f, it->second.data(), e), ' ', std::size_t(f.bytes));
    }
    std::memcpy(record, it->second.data(), layout.structSize);
}

// Sets every element to the top of its type. Strings become all 0xFF bytes, Byte 255, Short 32767,
// Long and Time INT32_MAX, Real the largest double. A decimal gets 10^(2·bytes−1)−1 units, so
// DECIMAL<7,2> holds thirteen nines, 99999999999.99.
void clearRecordHigh(const RecordLayout& layout, void* record)
{
    for (const auto& f : layout.fields) {
        for (int e = 1; e <= f.dim; ++e) {
            unsigned char* p = fieldElement(f, record, e);
            switch (f.type) {
            case FieldType::String: std::memset(p, 0xFF, std::size_t(f.bytes)); break;
            case FieldType::Byte: storeWhole(f.type, p, 0xFF); break;
            case FieldType::Short: storeWhole(f.type, p, std::numeric_limits<std::int16_t>::max()); break;
            case FieldType::Real: storeReal(p, std::numeric_limits<double>::max()); break;
            case FieldType::Decimal: storeUnits(p, pow10(2 * f.bytes - 1) - 1); break;
            default: storeWhole(f.type, p, std::numeric_limits<std::int32_t>::max()); break;
            }
        }
    }
}

namespace {

void copyElement(const FieldDecl& from, const void* source, const FieldDecl& to, void* target, int e)
{
    const unsigned char* s = fieldElement(from, source, e);
    unsigned char* t = fieldElement(to, target, e);
    // When type, width and places all match, the element is copied byte for byte. Otherwise it is
    // converted by the target's type.
    if (from.type == to.type && from.bytes == to.bytes && from.places == to.places) {
        std::memcpy(t, s, to.elementSize);
        return;
    }
    switch (to.type) {
    case FieldType::String:
        // String to string re-stores the source bytes, padding included, cut or padded to the
        // target width.
        if (from.type == FieldType::String) storeText(t, to.bytes, std::string_view(reinterpret_cast<const char*>(s), std::size_t(from.bytes)));
        else storeText(t, to.bytes, fieldText(from, source, e));
        break;
    case FieldType::Real: storeReal(t, fieldReal(from, source, e)); break;
    case FieldType::Decimal:
        // A Real source goes straight through setFieldReal, rounded once to the target's places,
        // not first through the maximum-scale Decimal that fieldDecimal would make.
        if (from.type == FieldType::Real) setFieldReal(to, target, loadReal(s), e);
        else setFieldDecimal(to, target, fieldDecimal(from, source, e), e);
        break;
    // Whole targets take fieldInteger, so a Real source is truncated and the result wraps to the
    // target's width.
    default: storeWhole(to.type, t, fieldInteger(from, source, e)); break;
    }
}

} // namespace

void copyRecordByName(const RecordLayout& from, const void* source, const RecordLayout& to, void* target)
{
    // Which fields pair up is worked out once per pair of layouts (every layout is a record
    // type's static one, so its address names it): the copies run per record.
    using Pairs = std::vector<std::pair<const FieldDecl*, const FieldDecl*>>;
    thread_local std::map<std::pair<const RecordLayout*, const RecordLayout*>, Pairs> paired;
    auto [it, added] = paired.try_emplace({&from, &to});
    if (added)
        for (const auto& t : to.fields)
            if (const FieldDecl* s = from.field(t.name)) it->second.emplace_back(s, &t);
    for (const auto& [s, t] : it->second) {
        // Arrays copy as many elements as the shorter one has: dim 5 into dim 3 copies elements
        // 1–3, and dim 3 into dim 5 leaves target elements 4–5 untouched.
        int n = std::min(s->dim, t->dim);
        for (int e = 1; e <= n; ++e) copyElement(*s, source, *t, target, e);
    }
}

} // namespace kvt
