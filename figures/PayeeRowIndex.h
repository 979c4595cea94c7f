#pragma once
// Queue rows grouped by the payee they belong to, in queue order, so that a pass over the payees
// reads each row once instead of scanning every queue for every payee.
#include <cstddef>
#include <cstdint>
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
        rows_.clear();
        for (std::size_t p = 1; p <= queue.records(); ++p)
            if (std::optional<Key> key = keyAt(p)) rows_[*key].push_back(p);
    }
    const std::vector<std::size_t>& of(const Key& key) const
    {
        static const std::vector<std::size_t> none;
        auto it = rows_.find(key);
        return it == rows_.end() ? none : it->second;
    }

private:
    std::unordered_map<Key, std::vector<std::size_t>> rows_;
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
