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
// Comparisons: text ignores trailing blanks and keeps letter case, byte by byte, so "007" and
// "7" are two texts; numbers by value. A text field named through `asNumber` (an employee number
// held as digits) compares texts that spell numbers by value ("10" after "9", "7" equal to
// "007") and puts them before every other text, which compare as text.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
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
    // <0, 0, >0 as `a` sorts before, with or after `b` on the keys.
    static int compare(const Keys& keys, const void* a, const void* b);
    // A text equal for exactly the rows that compare equal on the keys.
    static std::string lookupKey(const Keys& keys, const void* row);

    // 0-based index of the first of `count` rows (stride `size`) that equals `buffer` on the
    // keys, or -1; builds or reuses the index for this field list.
    long find(const Keys& keys, const void* buffer, const unsigned char* rows, std::size_t count, std::size_t size);
    // Bookkeeping of the indexes after the rows changed.
    void appended(const unsigned char* rows, std::size_t count, std::size_t size);
    void rewritten(std::size_t index, const void* before, const void* after);
    void reordered() { indexes_.clear(); }

private:
    struct Index {
        Keys keys;
        std::unordered_map<std::string, std::size_t> first;
    };
    static std::string signature(const Keys& keys);
    std::unordered_map<std::string, Index> indexes_;
};

// Holds the rows; a base placed before the buffer so nothing of the queue lies in the buffer's
// tail padding.
template <typename Row>
struct QueueRows {
    std::vector<Row> rows_;
    std::size_t pointer_ = 0; // 1-based position of the row read or written last; 0 for none
    std::uint64_t changes_ = 0;  // counts every change of the rows
    QueueCore core_;
};

template <typename Row>
class Queue : private QueueRows<Row>, public Row {
public:
    Row& buffer() { return *this; }
    const Row& buffer() const { return *this; }
    static const RecordLayout& layout() { return Row::layout(); }

    // Every buffer field blank or zero.
    void clear() { buffer() = Row{}; }
    // Empties the queue; the buffer keeps its contents.
    void free()
    {
        this->rows_.clear();
        this->rows_.shrink_to_fit();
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
        this->rows_.push_back(buffer());
        this->pointer_ = this->rows_.size();
        ++this->changes_;
        this->core_.appended(bytes(), this->rows_.size(), sizeof(Row));
    }
    // Reads the row at the 1-based position into the buffer; false (buffer untouched) when
    // there is none.
    bool get(std::size_t position)
    {
        if (position < 1 || position > this->rows_.size()) return false;
        buffer() = this->rows_[position - 1];
        this->pointer_ = position;
        return true;
    }
    // Reads the first row whose named fields equal the buffer; false (buffer untouched) when
    // there is none.
    bool find(std::initializer_list<QueueField> fields)
    {
        auto keys = QueueCore::resolve(layout(), &buffer(), fields);
        long at = this->core_.find(keys, &buffer(), bytes(), this->rows_.size(), sizeof(Row));
        if (at < 0) return false;
        return get(std::size_t(at) + 1);
    }
    template <typename... F>
    bool find(const F&... fields) { return find({QueueField(fields)...}); }

    // Rewrites the current row from the buffer; false when there is no current row.
    bool put()
    {
        if (this->pointer_ < 1 || this->pointer_ > this->rows_.size()) return false;
        Row before = this->rows_[this->pointer_ - 1];
        this->rows_[this->pointer_ - 1] = buffer();
        ++this->changes_;
        this->core_.rewritten(this->pointer_ - 1, &before, &this->rows_[this->pointer_ - 1]);
        return true;
    }
    // Deletes the current row; the next `get(pointer())` reads the row that followed it.
    bool remove()
    {
        if (this->pointer_ < 1 || this->pointer_ > this->rows_.size()) return false;
        this->rows_.erase(this->rows_.begin() + long(this->pointer_ - 1));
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
        const auto kept = std::stable_partition(this->rows_.begin(), this->rows_.end(), [&](const Row& r) { return !drop(r); });
        const std::size_t removed = std::size_t(this->rows_.end() - kept);
        this->rows_.erase(kept, this->rows_.end());
        this->pointer_ = 0;
        ++this->changes_;
        this->core_.reordered();
        return removed;
    }
    // Stable sort on the named fields, first field first.
    void sort(std::initializer_list<QueueField> fields)
    {
        auto keys = QueueCore::resolve(layout(), &buffer(), fields);
        std::stable_sort(this->rows_.begin(), this->rows_.end(), [&](const Row& a, const Row& b) {
            return QueueCore::compare(keys, &a, &b) < 0;
        });
        ++this->changes_;
        this->core_.reordered();
    }
    template <typename... F>
    void sort(const F&... fields) { sort({QueueField(fields)...}); }

    // The row at a 1-based position without touching the buffer (for checks and tests).
    const Row& row(std::size_t position) const { return this->rows_.at(position - 1); }

private:
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(this->rows_.data()); }
};

} // namespace kvt
