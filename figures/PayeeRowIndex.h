#pragma once
// Queue rows grouped by the payee they belong to, in queue order, so that a pass over the payees
// reads each row once instead of scanning every queue for every payee.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/decimal/Decimal.h"
#include "platform/text/FixedString.h"

namespace kvt {

// The employee number a queue text holds (digits, as the queues write it), compared as a
// number: "7", "007" and "7.0" are all employee 7. Nothing for blank, fractional or
// non-numeric text.
std::optional<std::int64_t> employeeNumberOf(std::string_view text);

// A text amount of a queue as an exact number; thousands separators of a display text are
// read past, and blank or non-numeric text is 0.
Decimal amountOf(std::string_view text);
template <std::size_t N>
Decimal amountOf(const FixedString<N>& text) { return amountOf(text.view()); }

// A date held in a queue's text field (day number digits).
template <std::size_t N>
std::int32_t dateOf(const FixedString<N>& text) { return std::int32_t(Decimal::fromText(text.view()).toLong()); }

// The 1-based positions of a key's rows, in queue order: a run of consecutive rows, or a list.
class RowPositions {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::uint32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::uint32_t*;
        using reference = std::uint32_t;

        iterator() = default;
        iterator(const std::uint32_t* list, std::uint32_t first, std::size_t at) : list_(list), first_(first), at_(at) {}
        std::uint32_t operator*() const { return list_ ? list_[at_] : first_ + std::uint32_t(at_); }
        iterator& operator++()
        {
            ++at_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const std::uint32_t* list_ = nullptr;
        std::uint32_t first_ = 0;
        std::size_t at_ = 0;
    };

    RowPositions() = default;
    // `count` rows from `first` on.
    static RowPositions run(std::uint32_t first, std::size_t count) { return RowPositions(nullptr, first, count); }
    static RowPositions list(const std::uint32_t* positions, std::size_t count) { return RowPositions(positions, 0, count); }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    iterator begin() const { return iterator(list_, first_, 0); }
    iterator end() const { return iterator(list_, first_, count_); }

private:
    RowPositions(const std::uint32_t* list, std::uint32_t first, std::size_t count) : list_(list), first_(first), count_(count) {}

    const std::uint32_t* list_ = nullptr;
    std::uint32_t first_ = 0;
    std::size_t count_ = 0;
};

// A key whose rows follow one another (a collection adds payee after payee) is held as its first
// row and count; only the rows of other keys are listed, in one array, key after key. An index
// over a queue of millions of pay lines then costs little beyond a few words a key.
template <typename Key>
class RowIndex {
public:
    // Positions (1-based) of the rows of `queue` whose key `keyOf(row)` gives.
    template <typename Queue, typename KeyOf>
    void build(const Queue& queue, KeyOf keyOf)
    {
        buildAt(queue, [&](std::size_t p) { return keyOf(queue.row(p)); });
    }
    // The same with the key worked out from the position: `keyAt(p)`.
    template <typename Queue, typename KeyAt>
    void buildAt(const Queue& queue, KeyAt keyAt)
    {
        slots_.clear();
        keys_.clear();
        // Each row's key slot (0 for a row without a key), and each key's first and last rows
        // and whether they ran unbroken.
        std::vector<std::uint32_t> slotOf(queue.records());
        std::vector<std::uint32_t> last;
        for (std::size_t p = 1; p <= queue.records(); ++p) {
            std::optional<Key> key = keyAt(p);
            if (!key) continue;
            const auto [it, added] = slots_.try_emplace(std::move(*key), std::uint32_t(keys_.size()));
            const std::uint32_t position = std::uint32_t(p);
            if (added) {
                keys_.push_back(Rows{position, 0, kRun});
                last.push_back(position);
            } else if (last[it->second] + 1 != position) {
                keys_[it->second].listAt = 0;  // listed: placed below
            }
            Rows& rows = keys_[it->second];
            ++rows.count;
            last[it->second] = position;
            slotOf[p - 1] = it->second + 1;
        }
        std::size_t listed = 0;
        for (Rows& rows : keys_) {
            if (rows.listAt == kRun) continue;
            rows.listAt = std::uint32_t(listed);
            listed += rows.count;
        }
        positions_.assign(listed, 0);
        std::vector<std::uint32_t> next(keys_.size(), 0);
        for (std::size_t p = 1; p <= slotOf.size(); ++p) {
            if (slotOf[p - 1] == 0) continue;
            const std::size_t slot = slotOf[p - 1] - 1;
            if (keys_[slot].listAt != kRun) positions_[keys_[slot].listAt + next[slot]++] = std::uint32_t(p);
        }
    }
    RowPositions of(const Key& key) const
    {
        auto it = slots_.find(key);
        if (it == slots_.end()) return {};
        const Rows& rows = keys_[it->second];
        if (rows.listAt == kRun) return RowPositions::run(rows.first, rows.count);
        return RowPositions::list(positions_.data() + rows.listAt, rows.count);
    }

private:
    static constexpr std::uint32_t kRun = UINT32_MAX;
    struct Rows {
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t listAt;  // kRun for rows that follow one another, else where they are listed
    };
    std::unordered_map<Key, std::uint32_t> slots_;
    std::vector<Rows> keys_;
    std::vector<std::uint32_t> positions_;
};

using PayeeRowIndex = RowIndex<std::int64_t>;

// Builds `index` over the rows of `queue` by their NO field (text or number).
template <typename Queue>
void indexByPayee(PayeeRowIndex& index, const Queue& queue)
{
    index.buildAt(queue, [&](std::size_t p) -> std::optional<std::int64_t> {
        const auto no = queue.field(p, &Queue::RowType::NO);
        if constexpr (std::is_integral_v<std::decay_t<decltype(no)>>)
            return std::int64_t(no);
        else
            return employeeNumberOf(no.view());
    });
}

} // namespace kvt
