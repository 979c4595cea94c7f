#pragma once
// The per-payee records of the STP memory tables that a payee-summary build accumulates:
// ETP payments by code, allowances by STP type, deductions by kind, lump sums and super. The
// tables must be open (they are per thread); a failed fetch, add or rewrite is silent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decimal/Decimal.h"

namespace kvt {

struct QTerminatedRow;

// Adds the row's components and ETP tax to the payee's record of its ETP code (dated with the
// row's date), or adds that record.
void accumulateEtpPayment(std::int32_t payee, const QTerminatedRow& row);

// Adds `amount` to the payee's record of the STP type; a type "Other" keeps one record per
// allowance name, every other type one record with a blank name.
void accumulateAllowanceData(std::int32_t payee, std::string_view stpType, std::string_view allowanceName,
                             const Decimal& amount, int placement);

// One payee's allowance amounts gathered by record before they are written, so that each
// record is fetched and written once rather than once per allowance line.
class PayeeAllowanceData {
public:
    void add(std::string_view stpType, std::string_view allowanceName, const Decimal& amount, int placement);
    // accumulateAllowanceData for each record, in the order of their first line.
    void write(std::int32_t payee) const;

private:
    struct Entry {
        std::string type, name;
        Decimal amount;
        int placement;
    };
    std::vector<Entry> entries_;
};

// Adds `amount` to the payee's record of the deduction type ("Fees", "Workplace Giving").
void accumulateDeductionData(std::int32_t payee, std::string_view type, const Decimal& amount);

void addLumpSumPayments(std::int32_t payee, const Decimal& a, const Decimal& b, const Decimal& d, const Decimal& e);

void addSuperAmounts(std::int32_t payee, const Decimal& guarantee, const Decimal& resc);

} // namespace kvt
