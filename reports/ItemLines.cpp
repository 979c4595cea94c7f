#include "reports/ItemLines.h"

#include "data/Queues.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Text.h"

#include <unordered_map>

namespace kvt {
namespace {

const std::string kBlank;

// The positions of the rows of each employee number (the queue's NO read as a number), made
// again whenever the queue has changed, so a run over thousands of payees does not read every
// row of every queue for each of them.
template <typename Totals>
const std::vector<std::size_t>& rowsOfEmployee(const Totals& totals, std::int32_t employeeNo)
{
    struct Index {
        std::uint64_t changes = ~std::uint64_t{0};
        std::size_t records = 0;
        std::unordered_map<std::string, std::vector<std::size_t>> rows;
    };
    static Index index;
    if (index.changes != totals.changes() || index.records != totals.records()) {
        index.rows.clear();
        for (std::size_t p = 1; p <= totals.records(); ++p)
            index.rows[numberOfText(totals.row(p).NO.view()).toString()].push_back(p);
        index.changes = totals.changes();
        index.records = totals.records();
    }
    static const std::vector<std::size_t> none;
    const auto found = index.rows.find(Decimal(employeeNo).toString());
    return found == index.rows.end() ? none : found->second;
}

// Each item fills one row: its name on the left, "$ " and the whole dollars on the right.
template <typename Totals, typename NameOf>
void addItems(ItemLines& lines, Totals& totals, std::int32_t employeeNo, NameOf name, bool skipZero)
{
    for (std::size_t p : rowsOfEmployee(totals, employeeNo)) {
        totals.get(p);
        const Decimal total = totals.TOTAL;
        if (skipZero && total == Decimal(0))
            continue;
        const int row = lines.nextRow();
        lines.set(row, std::string(name(totals)));
        lines.set(row + 1, "$ " + total.truncated(0).toString());
    }
}

} // namespace

const std::string& ItemLines::line(int n) const
{
    if (n < 1 || n > size())
        return kBlank;
    return lines_[static_cast<std::size_t>(n - 1)];
}

void ItemLines::set(int n, std::string text)
{
    if (n < 1)
        return;
    if (n > size())
        lines_.resize(static_cast<std::size_t>(n));
    lines_[static_cast<std::size_t>(n - 1)] = std::move(text);
    if (n > lastUsed_ && !clip(lines_[static_cast<std::size_t>(n - 1)]).empty())
        lastUsed_ = n;
}

ItemLines buildItemLines(std::int32_t employeeNo, std::string_view exemptForeignIncome)
{
    ItemLines lines;
    int heading = 1;
    if (!clip(exemptForeignIncome).empty()) {
        lines.set(1, "Exempt Foreign Income");
        lines.set(2, "$ " + leftTrim(clip(exemptForeignIncome)));
        heading = 3;
    }
    lines.set(heading, "Workplace Giving:");
    addItems(lines, QWorkplaceTotals, employeeNo,
             [](auto& q) { return clip(q.DEDUCTION.view()); }, false);
    lines.set(lines.nextRow(), "Deductions:");
    addItems(lines, QDeductionTotals, employeeNo,
             [](auto& q) { return clip(q.DEDUCTION.view()); }, false);
    lines.set(lines.nextRow(), "Allowances:");
    addItems(lines, QAllowanceTotals, employeeNo,
             [](auto& q) { return clip(q.ALLOWANCE.view()); }, true);
    return lines;
}

} // namespace kvt
