#include "data/QueuesStore.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/decimal/Decimal.h"
#include "platform/engine/FieldAccess.h"
#include "platform/text/FixedString.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

std::string_view clippedText(const FieldDecl& f, const void* row)
{
    auto p = reinterpret_cast<const char*>(fieldElement(f, row));
    return rtrimBlanks(std::string_view(p, std::size_t(f.bytes)));
}

double realOf(const FieldDecl& f, const void* row)
{
    double d;
    std::memcpy(&d, fieldElement(f, row), sizeof d);
    return d;
}

Decimal::Units unitsOf(const FieldDecl& f, const void* row)
{
    Decimal::Units u;
    std::memcpy(&u, fieldElement(f, row), sizeof u);
    return u;
}

template <typename T>
int threeWay(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Texts spelling numbers by value, before every other text; those by their bytes. Each text
// falls in one class, so the order is a strict weak order however the texts are mixed.
int compareNumberTexts(std::string_view x, std::string_view y)
{
    const std::optional<Decimal> nx = Decimal::parse(x), ny = Decimal::parse(y);
    if (nx && ny) {
        auto order = *nx <=> *ny;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (nx || ny) return nx ? -1 : 1;
    return threeWay(x, y);
}

int compareField(const QueueCore::Key& k, const void* a, const void* b)
{
    const FieldDecl& f = *k.field;
    switch (f.type) {
    case FieldType::String: {
        std::string_view x = clippedText(f, a), y = clippedText(f, b);
        return k.numeric ? compareNumberTexts(x, y) : threeWay(x, y);
    }
    case FieldType::Real: return threeWay(realOf(f, a), realOf(f, b));
    case FieldType::Decimal: return threeWay(unitsOf(f, a), unitsOf(f, b));
    default: return threeWay(fieldInteger(f, a), fieldInteger(f, b));
    }
}

void appendPart(std::string& key, char kind, std::string_view part)
{
    // The length in four bytes keeps the parts apart without writing it as digits.
    const auto length = static_cast<std::uint32_t>(part.size());
    key += kind;
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key += part;
}

} // namespace

QueueCore::Keys QueueCore::resolve(const RecordLayout& layout, const void* buffer, std::initializer_list<QueueField> fields)
{
    Keys keys;
    keys.reserve(fields.size());
    auto base = static_cast<const unsigned char*>(buffer);
    for (const QueueField& q : fields) {
        auto offset = std::size_t(static_cast<const unsigned char*>(q.address) - base);
        const FieldDecl* found = nullptr;
        for (const FieldDecl& f : layout.fields)
            if (f.offset == offset) { found = &f; break; }
        // A reference outside this queue's buffer is a programming error, not a data condition.
        if (!found) throw std::logic_error("queue field is not a field of this queue's buffer");
        keys.push_back(Key{found, q.descending, q.numeric});
    }
    return keys;
}

int QueueCore::compare(const Keys& keys, const void* a, const void* b)
{
    for (const Key& k : keys) {
        int c = compareField(k, a, b);
        if (c != 0) return k.descending ? -c : c;
    }
    return 0;
}

std::string QueueCore::lookupKey(const Keys& keys, const void* row)
{
    std::string key;
    for (const Key& k : keys) {
        const FieldDecl& f = *k.field;
        switch (f.type) {
        case FieldType::String: {
            std::string_view text = clippedText(f, row);
            const std::optional<Decimal> number = k.numeric ? Decimal::parse(text) : std::nullopt;
            if (number) appendPart(key, 'N', number->toString());
            else appendPart(key, 'S', text);
            break;
        }
        case FieldType::Real: {
            double d = realOf(f, row);
            if (d == 0) d = 0; // -0 equals 0
            char buf[40];
            auto res = std::to_chars(buf, buf + sizeof buf, d);
            appendPart(key, 'R', std::string_view(buf, std::size_t(res.ptr - buf)));
            break;
        }
        case FieldType::Decimal:
            appendPart(key, 'N', Decimal::fromUnits(unitsOf(f, row), f.places).toString());
            break;
        default: {
            // Fixed width, so the bytes themselves keep the parts apart.
            const std::int64_t v = fieldInteger(f, row);
            key += 'I';
            key.append(reinterpret_cast<const char*>(&v), sizeof v);
            break;
        }
        }
    }
    return key;
}

long QueueCore::find(const Keys& keys, const void* buffer, std::size_t count, RowAt rowAt, const void* queue)
{
    // An index serves lookups by the same fields in the same order.
    auto sameFields = [&](const Index& index) {
        return std::equal(index.keys.begin(), index.keys.end(), keys.begin(), keys.end(),
                          [](const Key& a, const Key& b) { return a.field == b.field && a.numeric == b.numeric; });
    };
    auto it = std::find_if(indexes_.begin(), indexes_.end(), sameFields);
    if (it == indexes_.end()) {
        Index& index = indexes_.emplace_back();
        index.keys = keys;
        index.first.reserve(count);
        for (std::size_t i = 0; i < count; ++i) index.first.try_emplace(lookupKey(keys, rowAt(queue, i)), i);
        it = indexes_.end() - 1;
    }
    auto hit = it->first.find(lookupKey(keys, buffer));
    return hit == it->first.end() ? -1 : long(hit->second);
}

void QueueCore::appended(const void* row, std::size_t at)
{
    for (Index& index : indexes_) index.first.try_emplace(lookupKey(index.keys, row), at);
}

void QueueCore::rewritten(std::size_t at, const void* before, const void* after)
{
    for (auto it = indexes_.begin(); it != indexes_.end();) {
        Index& index = *it;
        std::string oldKey = lookupKey(index.keys, before), newKey = lookupKey(index.keys, after);
        if (oldKey != newKey) {
            auto old = index.first.find(oldKey);
            if (old != index.first.end() && old->second == at) {
                // The first row of the old value moved away; the next one is unknown here.
                it = indexes_.erase(it);
                continue;
            }
            auto [entry, added] = index.first.try_emplace(newKey, at);
            if (!added && entry->second > at) entry->second = at;
        }
        ++it;
    }
}

namespace {

constexpr unsigned char kBlankRun = 0x80;  // 0x80 + n - 1: n blanks, n 1..64
constexpr unsigned char kZeroRun = 0xC0;   // 0xC0 + n - 1: n zero bytes, n 1..64
constexpr std::size_t kLongestRun = 64;
constexpr std::size_t kLongestCopy = 128;  // n - 1, then n bytes as they are
constexpr std::size_t kUnpackStep = 16;
constexpr std::size_t kSmallestBlock = 4096;
constexpr std::size_t kLargestBlock = std::size_t(1) << 20;

// The most bytes an image of `size` bytes packs into: nothing but copied runs.
std::size_t packedBound(std::size_t size) { return size + (size + kLongestCopy - 1) / kLongestCopy; }

} // namespace

namespace {

constexpr std::uint64_t kLowSevens = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

std::uint64_t load8(const unsigned char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The high bit of each byte of `w` that is zero, and no other bit.
std::uint64_t zeroBytes(std::uint64_t w) { return ~(((w & kLowSevens) + kLowSevens) | w | kLowSevens); }

// Where the run of the byte at `in` ends: at most kLongestRun bytes, not past `end`.
const unsigned char* runEnd(const unsigned char* in, const unsigned char* end)
{
    const unsigned char* const limit = std::min(end, in + kLongestRun);
    const std::uint64_t pattern = kEveryByte * *in;
    const unsigned char* q = in + 1;
    while (q + 8 <= limit) {
        const std::uint64_t differ = load8(q) ^ pattern;
        if (differ) return q + __builtin_ctzll(differ) / 8;
        q += 8;
    }
    while (q < limit && *q == *in) ++q;
    return q;
}

bool isFill(unsigned char b) { return b == ' ' || b == 0; }

// Where the copied stretch starting at `in` ends: before the next two equal blanks or zeros,
// at most kLongestCopy bytes, not past `end`. Eight bytes are looked at a time.
const unsigned char* copyEnd(const unsigned char* in, const unsigned char* end)
{
    const unsigned char* const limit = std::min(end, in + kLongestCopy);
    const unsigned char* q = in + 1;
    // A pair may start at q + 7 only if its second byte lies before `end`.
    while (q + 9 <= end && q + 8 <= limit) {
        const std::uint64_t w = load8(q);
        const std::uint64_t fill = zeroBytes(w) | zeroBytes(w ^ (kEveryByte * ' '));
        const std::uint64_t pairs = fill & zeroBytes(w ^ load8(q + 1));
        if (pairs) return q + __builtin_ctzll(pairs) / 8;
        q += 8;
    }
    while (q < limit && !(isFill(*q) && q + 1 < end && q[1] == *q)) ++q;
    return q;
}

} // namespace

PackedRows::Where PackedRows::pack(const void* row)
{
    const std::size_t bound = packedBound(rowSize_);
    if (blocks_.empty() || used_ + bound > blockSize_) {
        // Blocks double up to a limit, so a queue of a few rows stays small.
        blockSize_ = std::max({kSmallestBlock, bound, std::min(blockSize_ * 2, kLargestBlock)});
        // Room beyond the last image: unpacking reads a copied run sixteen bytes at a time.
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(blockSize_ + kUnpackStep));
        used_ = 0;
    }
    const Where where{std::uint32_t(blocks_.size() - 1), std::uint32_t(used_)};
    unsigned char* const start = blocks_.back().get() + used_;
    unsigned char* out = start;
    const auto* in = static_cast<const unsigned char*>(row);
    const unsigned char* const end = in + rowSize_;
    while (in < end) {
        if (isFill(*in)) {
            const unsigned char* q = runEnd(in, end);
            *out++ = static_cast<unsigned char>((*in == ' ' ? kBlankRun : kZeroRun) + (q - in) - 1);
            in = q;
            continue;
        }
        // Copied up to the next two blanks or zeros in a row: a single one costs no more copied.
        const unsigned char* q = copyEnd(in, end);
        *out++ = static_cast<unsigned char>(q - in - 1);
        std::memcpy(out, in, std::size_t(q - in));
        out += q - in;
        in = q;
    }
    const std::size_t o = std::size_t(out - start);
    used_ += o;
    return where;
}

void PackedRows::append(const void* row) { at_.push_back(pack(row)); }

void PackedRows::replace(std::size_t index, const void* row) { at_.at(index) = pack(row); }

void PackedRows::unpack(std::size_t index, void* row) const
{
    const Where where = at_.at(index);
    const unsigned char* in = blocks_[where.block].get() + where.offset;
    // Tokens are written sixteen bytes at a time into a buffer with room beyond the row; what a
    // token writes past its end is overwritten by the next one.
    thread_local std::vector<unsigned char> image;
    if (image.size() < rowSize_ + kUnpackStep) image.resize(rowSize_ + kUnpackStep);
    unsigned char* const out = image.data();
    static constexpr unsigned char kBlanks[kUnpackStep] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                           ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    static constexpr unsigned char kZeros[kUnpackStep] = {};
    for (std::size_t o = 0; o < rowSize_;) {
        const unsigned char c = *in++;
        if (c < kBlankRun) {
            const std::size_t n = std::size_t(c) + 1;
            for (std::size_t i = 0; i < n; i += kUnpackStep) std::memcpy(out + o + i, in + i, kUnpackStep);
            in += n;
            o += n;
        } else {
            const std::size_t n = std::size_t(c & 0x3F) + 1;
            const unsigned char* fill = c < kZeroRun ? kBlanks : kZeros;
            for (std::size_t i = 0; i < n; i += kUnpackStep) std::memcpy(out + o + i, fill, kUnpackStep);
            o += n;
        }
    }
    std::memcpy(row, out, rowSize_);
}

void PackedRows::unpackRange(std::size_t index, void* row, std::size_t from, std::size_t to) const
{
    const Where where = at_.at(index);
    const unsigned char* in = blocks_[where.block].get() + where.offset;
    auto* out = static_cast<unsigned char*>(row);
    to = std::min(to, rowSize_);
    // Tokens before the range are stepped over, one byte each (and the bytes a copy holds).
    for (std::size_t o = 0; o < to;) {
        const unsigned char c = *in++;
        const bool copied = c < kBlankRun;
        const std::size_t n = copied ? std::size_t(c) + 1 : std::size_t(c & 0x3F) + 1;
        if (o + n > from) {
            const std::size_t first = std::max(o, from), last = std::min(o + n, to);
            if (copied) std::memcpy(out + first, in + (first - o), last - first);
            else std::memset(out + first, c < kZeroRun ? ' ' : 0, last - first);
        }
        if (copied) in += n;
        o += n;
    }
}

void PackedRows::erase(std::size_t index) { at_.erase(at_.begin() + std::ptrdiff_t(index)); }

} // namespace kvt
