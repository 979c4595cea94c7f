#pragma once
// An in-memory queue of fixed-layout rows with one row buffer, as the pay-figure functions use
// them: the queue object *is* its buffer (`QPayees.NO`), and rows are appended, read by
// position, looked up, rewritten, deleted and sorted through it.
//
// Lookups name buffer fields (`QPayees.find(QPayees.NO)`) and find the first row, in queue
// order, whose named fields equal the buffer. Each distinct field list gets a hash index built
// on first use and kept up to date on append, so a find-or-append loop over thousands of rows
// stays linear; deleting or sorting drops the indexes, which are rebuilt on the next lookup.
//
// Rows are kept packed (runs of blanks and zero bytes folded, see `PackedRows`): a pay-run
// build of thousands of payees holds a row per pay line in several queues, mostly blank text.
//
// Comparisons: text ignores trailing blanks and keeps letter case, byte by byte, so "007" and
// "7" are two texts; numbers by value. A text field named through `asNumber` (an employee number
// held as digits) compares texts that spell numbers by value ("10" after "9", "7" equal to
// "007") and puts them before every other text, which compare as text.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Declaration.h"

namespace kvt {

// A buffer field named in a lookup or sort; `descending(QD.NAMES)` reverses it in a sort,
// `asNumber(QEmployees.EMP_NO)` compares a text field's numbers by value.
struct QueueField {
    const void* address;
    bool descending = false;
    bool numeric = false;
    template <typename T>
        requires(!std::same_as<T, QueueField>)
    QueueField(const T& field) : address(&field) {}
    QueueField(const void* a, bool d, bool n = false) : address(a), descending(d), numeric(n) {}
};

template <typename T>
QueueField descending(const T& field) { return QueueField(&field, true); }
inline QueueField descending(QueueField field)
{
    field.descending = true;
    return field;
}

template <typename T>
QueueField asNumber(const T& field) { return QueueField(&field, false, true); }

// The untyped part of a queue: field resolution, comparison and the lookup indexes.
class QueueCore {
public:
    struct Key {
        const FieldDecl* field;
        bool descending;
        bool numeric;  // a text field whose numbers compare by value
    };
    using Keys = std::vector<Key>;

    // The declarations of the named fields of the buffer at `buffer`.
    static Keys resolve(const RecordLayout& layout, const void* buffer, std::initializer_list<QueueField> fields);
    // The same into `keys`, whose room is kept: a lookup resolves its fields on every call.
    static void resolveInto(Keys& keys, const RecordLayout& layout, const void* buffer,
                            std::initializer_list<QueueField> fields);
    // <0, 0, >0 as `a` sorts before, with or after `b` on the keys.
    static int compare(const Keys& keys, const void* a, const void* b);
    // A text equal for exactly the rows that compare equal on the keys.
    static std::string lookupKey(const Keys& keys, const void* row);
    static void appendLookupKey(const Keys& keys, const void* row, std::string& key);

    // Hands out the row at a 0-based index, for building an index.
    using RowAt = const void* (*)(const void* queue, std::size_t index);
    // 0-based index of the first of `count` rows that equals `buffer` on the keys, or -1;
    // builds or reuses the index for this field list.
    long find(const Keys& keys, const void* buffer, std::size_t count, RowAt rowAt, const void* queue);
    // Bookkeeping of the indexes after the rows changed.
    void appended(const void* row, std::size_t index);
    void rewritten(std::size_t index, const void* before, const void* after);
    void reordered() { indexes_.clear(); }
    bool indexed() const { return !indexes_.empty(); }

private:
    struct Index {
        Keys keys;
        std::unordered_map<std::string, std::size_t> first;
    };
    // One for each list of fields looked up by; a queue is looked up by few.
    std::vector<Index> indexes_;
};

// Row images of one layout, each packed on its own. An image is cut into stretches: one for each
// field (each element of an array, and every 255 bytes of a longer field, 127 of a text) and one
// for each gap between fields. A stretch is held as a code byte, mostly the count of its bytes up
// to its trailing fill (blanks in text, zero bytes elsewhere), then those bytes: a pay-run build
// holds mostly short texts in wide fields. A text of eight bytes or more may instead be held as
// one of the first 128 texts the store met in that field (pay dates, line types, allowance
// names: a year's lines repeat a few), named by the code alone. Images are laid end to end in blocks that never move, so
// the store grows without copying what it holds and keeps no spare room beyond its last block. A
// rewritten row goes in its old place when it fits there, else it is packed anew at the end;
// once the images left behind so take half as much room as those in use, the store is packed
// tight again.
class PackedRows {
public:
    struct Stretch {
        std::uint32_t offset;
        std::uint8_t size;   // 1 to 255 bytes
        unsigned char fill;  // ' ' or 0
        bool coded = false;  // a text that may be held as a known text
        std::uint8_t texts = 0;  // which of the store's lists of known texts is its own
    };
    // How the images of one row type are cut: stretches in order, end to end over the row.
    struct Plan {
        std::size_t rowSize = 0;
        std::vector<Stretch> stretches;
        std::vector<unsigned char> empty;  // the image of a row that is all fill
        std::size_t codedStretches = 0;
        // The fields of `layout` in rows of `rowSize` bytes; fields that overlap leave the row
        // cut into stretches of zero fill.
        static Plan of(const RecordLayout& layout, std::size_t rowSize);
    };

    // A row's place in four bytes reaches this many blocks; past them places take eight.
    static constexpr std::uint32_t kMostNarrowBlocks = 4096;
    // `narrowBlocks` (at most kMostNarrowBlocks) lets a test reach the eight-byte places.
    explicit PackedRows(const Plan& plan, std::uint32_t narrowBlocks = kMostNarrowBlocks)
        : plan_(&plan), narrowBlocks_(std::min(narrowBlocks, kMostNarrowBlocks))
    {
    }
    std::size_t size() const { return wide_ ? wideAt_.size() : at_.size(); }
    void append(const void* row);
    // False, with nothing changed, when the row is already held as it stands.
    bool replace(std::size_t index, const void* row);
    void unpack(std::size_t index, void* row) const;
    // Only bytes [from, to) of the image, into the same bytes of `row`.
    void unpackRange(std::size_t index, void* row, std::size_t from, std::size_t to) const;
    void erase(std::size_t index);
    // Bytes of the blocks taken by images, those in use and those left behind.
    std::size_t heldBytes() const { return held_; }

private:
    struct Where {
        std::uint32_t block;
        std::uint32_t offset;
    };
    // A list of places in pages of a fixed count: a queue of millions of rows grows without
    // copying its places or keeping room for as many again, as one array growing by doubling
    // would. The first page grows as a small queue needs it.
    template <typename T>
    class Paged {
    public:
        std::size_t size() const { return size_; }
        T& operator[](std::size_t i) { return pages_[i >> kShift][i & kMask]; }
        const T& operator[](std::size_t i) const { return pages_[i >> kShift][i & kMask]; }
        void push_back(T value)
        {
            if (pages_.empty() || pages_.back().size() == kPage) {
                pages_.emplace_back();
                if (pages_.size() > 1) pages_.back().reserve(kPage);
            }
            pages_.back().push_back(value);
            ++size_;
        }
        void erase(std::size_t i)
        {
            std::size_t page = i >> kShift;
            pages_[page].erase(pages_[page].begin() + std::ptrdiff_t(i & kMask));
            for (; page + 1 < pages_.size(); ++page) {
                pages_[page].push_back(pages_[page + 1].front());
                pages_[page + 1].erase(pages_[page + 1].begin());
            }
            if (pages_.back().empty()) pages_.pop_back();
            --size_;
        }

    private:
        static constexpr unsigned kShift = 14;
        static constexpr std::size_t kPage = std::size_t(1) << kShift;
        static constexpr std::size_t kMask = kPage - 1;
        std::vector<std::vector<T>> pages_;
        std::size_t size_ = 0;
    };

    // A place held in four bytes: the block above, the offset in it below. A block is at most
    // 1 MiB, or holds one image alone at offset 0, so the offset fits; the places of a store
    // past 4096 blocks (some 4 GiB of images) are all held whole from then on. A year of a
    // bureau's pays and lines is ten million rows: four bytes less each is 40 MB.
    static constexpr unsigned kOffsetBits = 20;
    static constexpr std::uint32_t kOffsetMask = (std::uint32_t(1) << kOffsetBits) - 1;
    static_assert(kMostNarrowBlocks == std::uint32_t(1) << (32 - kOffsetBits));
    bool fitsNarrow(Where w) const { return w.block < narrowBlocks_ && w.offset <= kOffsetMask; }
    static std::uint32_t narrowed(Where w) { return w.block << kOffsetBits | w.offset; }
    Where where(std::size_t index) const
    {
        if (index >= size()) throw std::out_of_range("no such packed row");
        if (wide_) return wideAt_[index];
        const std::uint32_t n = at_[index];
        return {n >> kOffsetBits, n & kOffsetMask};
    }
    void setWhere(std::size_t index, Where w);
    void widen();
    // Room for `bytes` at the end of the last block, a new block when it has not got it.
    unsigned char* room(std::size_t bytes);
    Where pack(const void* row);
    const unsigned char* image(std::size_t index) const;
    std::size_t imageSize(const unsigned char* image) const;
    // `bytes` of images no row points at any more; packs the store tight once they are many.
    void leftBehind(std::size_t bytes);
    void compact();

    const Plan* plan_;
    std::uint32_t narrowBlocks_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t blockSize_ = 0;  // of the last block
    std::size_t used_ = 0;       // bytes used of the last block
    std::size_t held_ = 0;       // bytes of all images, in use or left behind
    std::size_t waste_ = 0;      // bytes of images left behind
    Paged<std::uint32_t> at_;    // the places, narrowed, until wide_
    Paged<Where> wideAt_;
    bool wide_ = false;

    // The texts a coded stretch has met first, looked up by a hash of their bytes. A text once
    // held as an entry is always held so, and one held otherwise never becomes one: a row packs to
    // one image for as long as the store lives.
    struct KnownTexts {
        struct Entry {
            std::uint64_t head, tail;  // the field's first eight bytes, the text's last eight
            std::uint32_t at, size;    // where in `bytes`, and how long
        };
        std::uint8_t buckets[256] = {};  // the entry's number + 1, 0 for none
        std::vector<Entry> entries;
        std::string bytes;  // the texts end to end
        // The text packed last, when sixteen bytes or fewer, and its code and bytes (at most 17).
        std::uint64_t lastHead = 0, lastTail = 0;
        std::uint32_t lastSize = 0;  // none
        std::uint8_t lastImageSize = 0;
        unsigned char lastImage[24] = {};
    };
    std::vector<KnownTexts> known_;
    unsigned char* packText(const Stretch& s, const unsigned char* field, std::size_t n, unsigned char* out);
    unsigned char* packTextAnew(KnownTexts& known, const unsigned char* field, std::size_t n, std::uint64_t head,
                                std::uint64_t tail, unsigned char* out);
    // The bytes up to the fill of a stretch whose code byte is at `in`: where they are, and their
    // count.
    const unsigned char* textOf(const Stretch& s, const unsigned char* in, std::size_t& n) const;
};

// Holds the rows; a base placed before the buffer so nothing of the queue lies in the buffer's
// tail padding.
template <typename Row>
struct QueueRows {
    static_assert(std::is_trivially_copyable_v<Row>, "queue rows are kept as packed images");
    static const PackedRows::Plan& plan()
    {
        static const PackedRows::Plan cut = PackedRows::Plan::of(Row::layout(), sizeof(Row));
        return cut;
    }
    PackedRows rows_{plan()};
    mutable Row scratch_;  // a row unpacked while an index is built, or a field of one
    std::size_t pointer_ = 0; // 1-based position of the row read or written last; 0 for none
    std::uint64_t changes_ = 0;  // counts every change of the rows
    QueueCore core_;
};

template <typename Row>
class Queue : private QueueRows<Row>, public Row {
public:
    using RowType = Row;
    Row& buffer() { return *this; }
    const Row& buffer() const { return *this; }
    static const RecordLayout& layout() { return Row::layout(); }

    // Every buffer field blank or zero.
    void clear() { buffer() = Row{}; }
    // Empties the queue; the buffer keeps its contents.
    void free()
    {
        this->rows_ = PackedRows(this->plan());
        this->pointer_ = 0;
        ++this->changes_;
        this->core_.reordered();
    }
    std::size_t records() const { return this->rows_.size(); }
    std::size_t pointer() const { return this->pointer_; }
    // Grows with every add, rewrite, removal, sort and free, so that what is worked out from
    // the rows can be kept until they change.
    std::uint64_t changes() const { return this->changes_; }

    // Appends the buffer as the last row.
    void add()
    {
        this->rows_.append(&buffer());
        this->pointer_ = this->rows_.size();
        ++this->changes_;
        this->core_.appended(&buffer(), this->rows_.size() - 1);
    }
    // Reads the row at the 1-based position into the buffer; false (buffer untouched) when
    // there is none.
    bool get(std::size_t position)
    {
        if (position < 1 || position > this->rows_.size()) return false;
        this->rows_.unpack(position - 1, &buffer());
        this->pointer_ = position;
        return true;
    }
    // Reads the first row whose named fields equal the buffer; false (buffer untouched) when
    // there is none.
    bool find(std::initializer_list<QueueField> fields)
    {
        thread_local QueueCore::Keys keys;
        QueueCore::resolveInto(keys, layout(), &buffer(), fields);
        long at = this->core_.find(keys, &buffer(), this->rows_.size(), &rowAt, this);
        if (at < 0) return false;
        return get(std::size_t(at) + 1);
    }
    template <typename... F>
    bool find(const F&... fields) { return find({QueueField(fields)...}); }

    // Rewrites the current row from the buffer; false when there is no current row.
    bool put()
    {
        if (this->pointer_ < 1 || this->pointer_ > this->rows_.size()) return false;
        // Rewriting a row as it stands (totals reset to what they already are, say) changes
        // nothing. The row as it was is only unpacked for the lookup indexes to follow it.
        if (!this->core_.indexed()) {
            if (this->rows_.replace(this->pointer_ - 1, &buffer())) ++this->changes_;
            return true;
        }
        const Row before = row(this->pointer_);
        if (!this->rows_.replace(this->pointer_ - 1, &buffer())) return true;
        ++this->changes_;
        this->core_.rewritten(this->pointer_ - 1, &before, &buffer());
        return true;
    }
    // Deletes the current row; the next `get(pointer())` reads the row that followed it.
    bool remove()
    {
        if (this->pointer_ < 1 || this->pointer_ > this->rows_.size()) return false;
        this->rows_.erase(this->pointer_ - 1);
        ++this->changes_;
        this->core_.reordered();
        return true;
    }
    // Deletes every row for which `drop(row)` holds, in one pass that keeps the order of the rest
    // (deleting one row at a time would move all the rows after it, each time). No row is
    // current afterwards.
    template <typename Drop>
    std::size_t removeWhere(Drop drop)
    {
        PackedRows kept(this->plan());
        for (std::size_t i = 1; i <= this->rows_.size(); ++i) {
            const Row r = row(i);
            if (!drop(r)) kept.append(&r);
        }
        const std::size_t removed = this->rows_.size() - kept.size();
        this->rows_ = std::move(kept);
        this->pointer_ = 0;
        ++this->changes_;
        this->core_.reordered();
        return removed;
    }
    // Stable sort on the named fields, first field first.
    void sort(std::initializer_list<QueueField> fields)
    {
        auto keys = QueueCore::resolve(layout(), &buffer(), fields);
        if (inOrder(keys)) return;
        // The order is worked out on the key fields alone, copied side by side for each row: a
        // whole unpacked row per pay line would take several times the memory of the queue.
        std::vector<FieldDecl> held;
        std::vector<std::size_t> from;
        held.reserve(keys.size());
        std::size_t width = 0;
        for (QueueCore::Key& k : keys) {
            from.push_back(k.field->offset);
            held.push_back(*k.field);
            held.back().offset = width;
            width += (k.field->elementSize * std::size_t(k.field->dim) + 7) / 8 * 8;
            k.field = &held.back();
        }
        const std::size_t count = this->rows_.size();
        const std::size_t words = width / 8;
        std::vector<std::uint64_t> images(count * words);
        for (std::size_t i = 0; i < count; ++i) {
            this->rows_.unpack(i, &this->scratch_);
            auto* image = reinterpret_cast<unsigned char*>(images.data() + i * words);
            for (std::size_t k = 0; k < held.size(); ++k)
                std::memcpy(image + held[k].offset, reinterpret_cast<const unsigned char*>(&this->scratch_) + from[k],
                            held[k].elementSize * std::size_t(held[k].dim));
        }
        std::vector<std::uint32_t> order(count);
        for (std::size_t i = 0; i < count; ++i) order[i] = std::uint32_t(i);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return QueueCore::compare(keys, images.data() + a * words, images.data() + b * words) < 0;
        });
        images = {};
        PackedRows sorted(this->plan());
        for (std::uint32_t i : order) {
            this->rows_.unpack(i, &this->scratch_);
            sorted.append(&this->scratch_);
        }
        this->rows_ = std::move(sorted);
        ++this->changes_;
        this->core_.reordered();
    }
    template <typename... F>
    void sort(const F&... fields) { sort({QueueField(fields)...}); }

    // A copy of the row at a 1-based position, without touching the buffer.
    Row row(std::size_t position) const
    {
        if (position < 1 || position > this->rows_.size()) throw std::out_of_range("no such queue row");
        Row r;
        this->rows_.unpack(position - 1, &r);
        return r;
    }
    // One field of the row at a 1-based position, without unpacking the rest of the row or
    // touching the buffer: for passes over a queue that look at a field or two of each row.
    template <typename T>
    T field(std::size_t position, T Row::*member) const
    {
        if (position < 1 || position > this->rows_.size()) throw std::out_of_range("no such queue row");
        const auto* base = reinterpret_cast<const unsigned char*>(&this->scratch_);
        const auto* at = reinterpret_cast<const unsigned char*>(&(this->scratch_.*member));
        const std::size_t from = std::size_t(at - base);
        this->rows_.unpackRange(position - 1, &this->scratch_, from, from + sizeof(T));
        return this->scratch_.*member;
    }

private:
    // Whether the rows already stand in the keys' order (a collection adds payee after payee),
    // looking only at the bytes of the key fields. A stable sort would then change nothing.
    bool inOrder(const QueueCore::Keys& keys) const
    {
        std::size_t from = sizeof(Row), to = 0;
        for (const QueueCore::Key& k : keys) {
            from = std::min(from, k.field->offset);
            to = std::max(to, k.field->offset + k.field->elementSize * std::size_t(k.field->dim));
        }
        Row rows[2] = {Row{}, Row{}};
        for (std::size_t i = 0; i < this->rows_.size(); ++i) {
            this->rows_.unpackRange(i, &rows[i % 2], from, to);
            if (i > 0 && QueueCore::compare(keys, &rows[(i - 1) % 2], &rows[i % 2]) > 0) return false;
        }
        return true;
    }

    static const void* rowAt(const void* queue, std::size_t index)
    {
        auto self = static_cast<const Queue*>(queue);
        self->rows_.unpack(index, &self->scratch_);
        return &self->scratch_;
    }
};

} // namespace kvt
