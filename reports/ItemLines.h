#pragma once
// The item lines of one individual non-business payment summary: exempt foreign income,
// workplace giving, deductions and allowances, two lines to a row (odd lines in the left column,
// even lines in the right). The list starts with 200 blank lines and grows when a payee has
// more, so every item is printed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

class ItemLines {
public:
    static constexpr int kInitialLines = 200;

    ItemLines() : lines_(kInitialLines) {}

    // Line n (from 1); lines beyond the list are blank.
    const std::string& line(int n) const;
    void set(int n, std::string text);
    // The highest line that holds text; 0 when all are blank.
    int lastUsed() const { return lastUsed_; }
    int size() const { return static_cast<int>(lines_.size()); }

    // The first odd line after the last one used: the left column of the next row.
    int nextRow() const { return lastUsed_ % 2 == 0 ? lastUsed_ + 1 : lastUsed_ + 2; }

private:
    std::vector<std::string> lines_;
    int lastUsed_ = 0;
};

// The payee's lines from the display row's exempt foreign income text (`QD:OTHER`) and the rows
// of the three totals queues whose employee number is employeeNo.
ItemLines buildItemLines(std::int32_t employeeNo, std::string_view exemptForeignIncome);

} // namespace kvt
