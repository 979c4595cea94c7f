#include "data/QueuesStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    resolveInto(keys, layout, buffer, fields);
    return keys;
}

void QueueCore::resolveInto(Keys& keys, const RecordLayout& layout, const void* buffer,
                            std::initializer_list<QueueField> fields)
{
    keys.clear();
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
    appendLookupKey(keys, row, key);
    return key;
}

void QueueCore::appendLookupKey(const Keys& keys, const void* row, std::string& key)
{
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
}

namespace {

// The key of a lookup or of an added row, in a buffer of the thread's own: most are not kept, and
// the texts of names are too long to go without an allocation.
const std::string& probeKey(const QueueCore::Keys& keys, const void* row)
{
    thread_local std::string key;
    key.clear();
    QueueCore::appendLookupKey(keys, row, key);
    return key;
}

} // namespace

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
    auto hit = it->first.find(probeKey(keys, buffer));
    return hit == it->first.end() ? -1 : long(hit->second);
}

void QueueCore::appended(const void* row, std::size_t at)
{
    for (Index& index : indexes_) index.first.try_emplace(probeKey(index.keys, row), at);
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

constexpr std::size_t kLongestStretch = 255;
// The code byte of a coded text: the count of bytes that follow as they stand, or one of the
// known texts.
constexpr std::size_t kLongestTextStretch = 127;
constexpr unsigned kFirstEntryCode = 128, kMostEntries = 128;
constexpr std::size_t kShortestCoded = 8;
constexpr std::size_t kSmallestBlock = 4096;

constexpr std::size_t kLargestBlock = std::size_t(1) << 20;

// Copies of a few bytes, most of a field's text, in two overlapping moves instead of a call.
[[gnu::always_inline]] inline void copyBytes(unsigned char* to, const unsigned char* from, std::size_t n)
{
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

void cutInto(std::vector<PackedRows::Stretch>& out, std::size_t offset, std::size_t size, unsigned char fill)
{
    for (; size > 0;) {
        const std::size_t n = std::min(size, fill == ' ' ? kLongestTextStretch : kLongestStretch);
        out.push_back(PackedRows::Stretch{std::uint32_t(offset), std::uint8_t(n), fill});
        offset += n;
        size -= n;
    }
}

// The bytes that follow each code byte: of a stretch held as it stands (the count itself), and of
// a coded text.
constexpr std::array<std::array<std::uint8_t, 256>, 2> kFollow = [] {
    std::array<std::array<std::uint8_t, 256>, 2> follow{};
    for (unsigned c = 0; c < 256; ++c) {
        follow[0][c] = std::uint8_t(c);
        follow[1][c] = std::uint8_t(c < kFirstEntryCode ? c : 0);
    }
    return follow;
}();

[[gnu::always_inline]] inline std::size_t following(const PackedRows::Stretch& s, unsigned char code)
{
    return kFollow[s.coded][code];
}

[[gnu::always_inline]] inline std::uint64_t load8(const unsigned char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

[[gnu::always_inline]] inline std::size_t slotOf(std::uint64_t head, std::uint64_t tail, std::size_t n)
{
    return std::size_t(((head ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^ n) * 0x9E3779B97F4A7C15ULL) >> 56);
}

// lengthBeforeFill, sixteen bytes a step where the processor has the instructions for it: most
// stretches are texts of thirty bytes or more holding a few characters.
[[gnu::always_inline]] inline std::size_t trimmedLength(const unsigned char* p, std::size_t size, unsigned char fill)
{
#if defined(__SSE2__)
    if (size >= 16) {
        const __m128i fills = _mm_set1_epi8(static_cast<char>(fill));
        std::size_t end = size;
        for (; end > 16; end -= 16) {
            const auto differ = unsigned(~_mm_movemask_epi8(_mm_cmpeq_epi8(
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + end - 16)), fills))) & 0xFFFFu;
            if (differ != 0) return end - 16 + std::size_t(32 - __builtin_clz(differ));
        }
        const auto differ = unsigned(~_mm_movemask_epi8(_mm_cmpeq_epi8(
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), fills))) & ((1u << end) - 1);
        return differ != 0 ? std::size_t(32 - __builtin_clz(differ)) : 0;
    }
#endif
    return lengthBeforeFill(p, size, fill);
}

} // namespace

PackedRows::Plan PackedRows::Plan::of(const RecordLayout& layout, std::size_t rowSize)
{
    struct Piece {
        std::size_t offset, size;
        unsigned char fill;
    };
    std::vector<Piece> pieces;
    for (const FieldDecl& f : layout.fields)
        for (int e = 0; e < f.dim; ++e)
            pieces.push_back({f.offset + std::size_t(e) * f.elementSize, f.elementSize,
                              static_cast<unsigned char>(f.type == FieldType::String ? ' ' : 0)});
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
    Plan plan;
    plan.rowSize = rowSize;
    std::size_t at = 0;
    for (const Piece& p : pieces) {
        if (p.offset < at || p.offset + p.size > rowSize) {
            plan.stretches.clear();
            at = 0;
            break;
        }
        // A gap (padding) joins a stretch of zero fill before it, or else the number after it:
        // a stretch fewer to step over in every image.
        std::size_t from = p.offset, size = p.size;
        if (p.offset > at) {
            const std::size_t gap = p.offset - at;
            if (!plan.stretches.empty() && plan.stretches.back().fill == 0 && plan.stretches.back().size + gap <= kLongestStretch)
                plan.stretches.back().size = std::uint8_t(plan.stretches.back().size + gap);
            else if (p.fill == 0 && gap + p.size <= kLongestStretch)
                from = at, size += gap;
            else
                cutInto(plan.stretches, at, gap, 0);
        }
        cutInto(plan.stretches, from, size, p.fill);
        at = p.offset + p.size;
    }
    if (at < rowSize) cutInto(plan.stretches, at, rowSize - at, 0);
    for (Stretch& s : plan.stretches) {
        if (s.fill != ' ' || s.size < kShortestCoded || plan.codedStretches > 255) continue;
        s.coded = true;
        s.texts = std::uint8_t(plan.codedStretches++);
    }
    plan.empty.resize(rowSize);
    for (const Stretch& s : plan.stretches) std::memset(plan.empty.data() + s.offset, s.fill, s.size);
    return plan;
}

unsigned char* PackedRows::room(std::size_t bytes)
{
    if (blocks_.empty() || used_ + bytes > blockSize_) {
        // Blocks double up to a limit, so a queue of a few rows stays small.
        blockSize_ = std::max({kSmallestBlock, bytes, std::min(blockSize_ * 2, kLargestBlock)});
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(blockSize_));
        used_ = 0;
    }
    return blocks_.back().get() + used_;
}

PackedRows::Where PackedRows::pack(const void* row)
{
    const Plan& plan = *plan_;
    // The most an image takes: a count and every byte of each stretch.
    unsigned char* const start = room(plan.rowSize + plan.stretches.size());
    const Where place{std::uint32_t(blocks_.size() - 1), std::uint32_t(used_)};
    if (known_.size() < plan.codedStretches) known_.resize(plan.codedStretches);
    unsigned char* out = start;
    const auto* in = static_cast<const unsigned char*>(row);
    for (const Stretch& s : plan.stretches) {
        const std::size_t n = trimmedLength(in + s.offset, s.size, s.fill);
        if (s.coded && n > 0) {
            out = packText(s, in + s.offset, n, out);
            continue;
        }
        *out++ = static_cast<unsigned char>(n);
        copyBytes(out, in + s.offset, n);
        out += n;
    }
    const auto size = std::size_t(out - start);
    used_ += size;
    held_ += size;
    return place;
}

[[gnu::always_inline]] inline unsigned char* PackedRows::packText(const Stretch& s, const unsigned char* field, std::size_t n, unsigned char* out)
{
    KnownTexts& known = known_[s.texts];
    // The field is at least eight bytes wide and blank past n: its first eight bytes and the
    // text's last eight are the whole of a text up to sixteen bytes long.
    const std::uint64_t head = load8(field), tail = load8(field + (n > 8 ? n - 8 : 0));
    // A field mostly holds what it held in the row before (the employee's number, the pay's
    // date), and a text packs the same way every time.
    if (n == known.lastSize && n <= 16 && head == known.lastHead && tail == known.lastTail) {
        copyBytes(out, known.lastImage, known.lastImageSize);
        return out + known.lastImageSize;
    }
    unsigned char* const start = out;
    out = packTextAnew(known, field, n, head, tail, out);
    if (n <= 16) {
        known.lastSize = std::uint32_t(n);
        known.lastHead = head;
        known.lastTail = tail;
        known.lastImageSize = std::uint8_t(out - start);
        copyBytes(known.lastImage, start, known.lastImageSize);
    }
    return out;
}

[[gnu::always_inline]] inline unsigned char* PackedRows::packTextAnew(KnownTexts& known, const unsigned char* field,
                                                                      std::size_t n, std::uint64_t head, std::uint64_t tail,
                                                                      unsigned char* out)
{
    std::size_t slot = slotOf(head, tail, n);
    for (; known.buckets[slot] != 0; slot = (slot + 1) % std::size(known.buckets)) {
        const KnownTexts::Entry& e = known.entries[known.buckets[slot] - 1u];
        if (e.size == n && e.head == head && e.tail == tail &&
            (n <= 16 || std::memcmp(known.bytes.data() + e.at + 8, field + 8, n - 16) == 0)) {
            *out++ = static_cast<unsigned char>(kFirstEntryCode + known.buckets[slot] - 1u);
            return out;
        }
    }
    if (known.entries.size() < kMostEntries) {
        known.entries.push_back({head, tail, std::uint32_t(known.bytes.size()), std::uint32_t(n)});
        known.bytes.append(reinterpret_cast<const char*>(field), n);
        known.buckets[slot] = std::uint8_t(known.entries.size());
        *out++ = static_cast<unsigned char>(kFirstEntryCode + known.entries.size() - 1);
        return out;
    }
    *out++ = static_cast<unsigned char>(n);
    copyBytes(out, field, n);
    return out + n;
}

[[gnu::always_inline]] inline const unsigned char* PackedRows::textOf(const Stretch& s, const unsigned char* in, std::size_t& n) const
{
    const unsigned char code = *in;
    if (!s.coded || code < kFirstEntryCode) {
        n = code;
        return in + 1;
    }
    const KnownTexts& known = known_[s.texts];
    const KnownTexts::Entry& e = known.entries[code - kFirstEntryCode];
    n = e.size;
    return reinterpret_cast<const unsigned char*>(known.bytes.data()) + e.at;
}

void PackedRows::widen()
{
    for (std::size_t i = 0; i < at_.size(); ++i)
        wideAt_.push_back(Where{at_[i] >> kOffsetBits, at_[i] & kOffsetMask});
    at_ = {};
    wide_ = true;
}

void PackedRows::setWhere(std::size_t index, Where w)
{
    if (!wide_ && !fitsNarrow(w)) widen();
    if (wide_) wideAt_[index] = w;
    else at_[index] = narrowed(w);
}

void PackedRows::append(const void* row)
{
    const Where w = pack(row);
    if (!wide_ && !fitsNarrow(w)) widen();
    if (wide_) wideAt_.push_back(w);
    else at_.push_back(narrowed(w));
}

std::size_t PackedRows::imageSize(const unsigned char* image) const
{
    const unsigned char* in = image;
    for (const Stretch& s : plan_->stretches) in += 1 + following(s, *in);
    return std::size_t(in - image);
}

bool PackedRows::replace(std::size_t index, const void* row)
{
    const Where at = where(index);
    unsigned char* const old = blocks_[at.block].get() + at.offset;
    const std::size_t oldSize = imageSize(old);
    // Packed at the end first: there it is compared with the old image, and it stays there
    // when it is longer.
    const Where fresh = pack(row);
    unsigned char* const image = blocks_[fresh.block].get() + fresh.offset;
    const std::size_t size = imageSize(image);
    if (size == oldSize && std::memcmp(image, old, size) == 0) {
        used_ -= size;
        held_ -= size;
        return false;
    }
    // The row added or moved last grows in its place: a row written and then rewritten at once
    // leaves nothing behind.
    const bool last = at.block == blocks_.size() - 1 && std::size_t(at.offset) + oldSize == fresh.offset &&
                      fresh.block == at.block;
    if (size <= oldSize || last) {
        // A rewrite that packs no longer than the image it replaces (an amount cleared or cut to
        // whole dollars) goes in its place: packed anew at the end, the old image would stay
        // behind as waste for as long as the queue lives.
        std::memmove(old, image, size);
        used_ -= size;
        if (last) {
            used_ -= oldSize;
            used_ += size;
            held_ -= oldSize;
        } else {
            held_ -= size;
            leftBehind(oldSize - size);
        }
        return true;
    }
    setWhere(index, fresh);
    leftBehind(oldSize);
    return true;
}

void PackedRows::leftBehind(std::size_t bytes)
{
    waste_ += bytes;
    // Packing tight copies what is in use once for every half as much again left behind.
    constexpr std::size_t kLeastWaste = std::size_t(1) << 16;
    if (waste_ >= kLeastWaste && waste_ * 3 > held_) compact();
}

void PackedRows::compact()
{
    // The images are copied in the order they lie, and each old block is given back as soon as
    // its last image is copied: packing tight never holds the store twice over.
    const std::size_t count = size();
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Where w = where(i);
        order[i] = {std::uint64_t(w.block) << 32 | w.offset, std::uint32_t(i)};
    }
    std::sort(order.begin(), order.end());
    std::vector<std::unique_ptr<unsigned char[]>> old = std::move(blocks_);
    blocks_.clear();
    blockSize_ = used_ = held_ = waste_ = 0;
    std::size_t freedBelow = 0;
    for (const auto& [place, index] : order) {
        const auto block = std::size_t(place >> 32);
        for (; freedBelow < block; ++freedBelow) old[freedBelow].reset();
        const unsigned char* image = old[block].get() + (place & 0xFFFFFFFFu);
        const std::size_t bytes = imageSize(image);
        std::memcpy(room(bytes), image, bytes);
        setWhere(index, Where{std::uint32_t(blocks_.size() - 1), std::uint32_t(used_)});
        used_ += bytes;
        held_ += bytes;
    }
}

const unsigned char* PackedRows::image(std::size_t index) const
{
    const Where at = where(index);
    return blocks_[at.block].get() + at.offset;
}

void PackedRows::unpack(std::size_t index, void* row) const
{
    const Plan& plan = *plan_;
    const unsigned char* in = image(index);
    // The row with every stretch all fill, then the bytes each stretch holds.
    auto* out = static_cast<unsigned char*>(row);
    std::memcpy(out, plan.empty.data(), plan.rowSize);
    for (const Stretch& s : plan.stretches) {
        const unsigned char code = *in++;
        if (!s.coded || code < kFirstEntryCode) {
            copyBytes(out + s.offset, in, code);
            in += code;
        } else {
            const KnownTexts& known = known_[s.texts];
            const KnownTexts::Entry& e = known.entries[code - kFirstEntryCode];
            copyBytes(out + s.offset, reinterpret_cast<const unsigned char*>(known.bytes.data()) + e.at, e.size);
        }
    }
}

void PackedRows::unpackRange(std::size_t index, void* row, std::size_t from, std::size_t to) const
{
    const Plan& plan = *plan_;
    const unsigned char* in = image(index);
    auto* out = static_cast<unsigned char*>(row);
    to = std::min(to, plan.rowSize);
    // Stretches before the range are stepped over by their codes.
    const Stretch* s = plan.stretches.data();
    const Stretch* const end = s + plan.stretches.size();
    for (; s != end && s->offset + s->size <= from; ++s) in += 1 + following(*s, *in);
    for (; s != end && s->offset < to; ++s) {
        std::size_t n;
        const unsigned char* text = textOf(*s, in, n);
        const std::size_t first = std::max<std::size_t>(s->offset, from), last = std::min<std::size_t>(s->offset + s->size, to);
        const std::size_t held = std::clamp<std::size_t>(s->offset + n, first, last);
        copyBytes(out + first, text + (first - s->offset), held - first);
        if (last > held) std::memset(out + held, s->fill, last - held);
        in += 1 + following(*s, *in);
    }
}

void PackedRows::erase(std::size_t index)
{
    const std::size_t bytes = imageSize(image(index));
    if (wide_) wideAt_.erase(index);
    else at_.erase(index);
    leftBehind(bytes);
}

} // namespace kvt
