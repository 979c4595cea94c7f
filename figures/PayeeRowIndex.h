#pragma once
// Queue rows grouped by the payee they belong to, in queue order, so that a pass over the payees
// reads each row once instead of scanning every queue for every payee.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// The 1-based positions of a key's rows, in queue order.
using RowPositions = std::span<const std::uint32_t>;

// Held as one array of positions, key after key, so that an index over a queue of millions of
// pay lines costs four bytes a row and no allocation per key.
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
        // Each row's key slot (0 for a row without a key), then the rows laid out slot by slot.
        std::vector<std::uint32_t> slotOf(queue.records());
        std::vector<std::uint32_t> counts;
        for (std::size_t p = 1; p <= queue.records(); ++p) {
            std::optional<Key> key = keyAt(p);
            if (!key) continue;
            const auto [it, added] = slots_.try_emplace(std::move(*key), std::uint32_t(counts.size()));
            if (added) counts.push_back(0);
            ++counts[it->second];
            slotOf[p - 1] = it->second + 1;
        }
        starts_.assign(counts.size() + 1, 0);
        for (std::size_t s = 0; s < counts.size(); ++s) starts_[s + 1] = starts_[s] + counts[s];
        positions_.assign(starts_.back(), 0);
        std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
        for (std::size_t p = 1; p <= slotOf.size(); ++p)
            if (slotOf[p - 1] != 0) positions_[next[slotOf[p - 1] - 1]++] = std::uint32_t(p);
    }
    RowPositions of(const Key& key) const
    {
        auto it = slots_.find(key);
        if (it == slots_.end()) return {};
        return RowPositions(positions_.data() + starts_[it->second], starts_[it->second + 1] - starts_[it->second]);
    }

private:
    std::unordered_map<Key, std::uint32_t> slots_;
    std::vector<std::uint32_t> starts_{0};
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
