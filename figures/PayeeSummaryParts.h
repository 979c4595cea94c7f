#pragma once
// The parts of a payee-summary build shared by its two source files: the build's settings, each
// payee's rows of the queues, and the figures summed for one payee.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/Queues.h"
#include "figures/PayeeRowIndex.h"
#include "platform/decimal/Decimal.h"

namespace kvt::summary {

struct Period {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool holds(std::int32_t day) const { return first <= day && day <= last; }
};

// Each payee's rows of the queues the build reads, found in one pass over each queue.
struct PayeeRows {
    PayeeRowIndex tax, termPayments, terminated, other, cdep, lumpSums, allowances, deductions, workplace;
    RowIndex<std::string> fbt;  // by the employee number text, matched as text with FBTNO

    // Without `lineQueues`, only the rows every payee is summed from afresh: the termination
    // pay-rate lines, the terminations and the fringe benefits.
    void build(bool lineQueues = true);
};

struct Settings {
    bool stp = false;
    bool etp = false;
    bool fbtReport = false;   // the report name asks for fringe benefits
    bool keepEmpty = false;   // payees without tax, allowances or CDEP still get a row
    bool display = true;      // QD and the totals queues are filled
    std::string selection;
    Period period;
};

// Fringe benefits of one payee: index 0 not exempt, 1 exempt.
struct FbtSplit {
    std::array<Decimal, 2> value{};
    std::array<int, 2> count{};
};

// What one payee's rows of the line queues sum to in the period, the same in either mode: the
// QTAx, other-income, CDEP, lump-sum, allowance, deduction and workplace-giving rows. A later
// build of the same rows over the same period can take them as they are (KeptLineSums).
struct LineSums {
    Decimal taxGross, tax;  // of the QTAx rows
    Decimal other, cdep;
    Decimal lumpA, lumpB, lumpD, lumpE;
    std::array<Decimal, 3> byPlacement{};
    Decimal allowanceGross;  // the allowances shown within gross, less those left out
    Decimal allowances, deductions, workplace;
};

struct Figures {
    Decimal gross, tax, workingHoliday, other, cdep;
    Decimal lumpA, lumpB, lumpD, lumpE;
    std::array<Decimal, 3> byPlacement{};
    Decimal allowances, deductions, workplace;
    FbtSplit fbt;
};

// Sums the payee's rows of the line queues dated in the period into `sums`, appending the name
// runs to the totals queues (when the build fills them) and, in mode "STP", filling the memory
// tables.
void sumLines(const Settings& s, const PayeeRows& rows, std::int32_t payee, LineSums& sums);
// The payee's figures from its line sums and its termination pay-rate lines in the period.
void figuresFromLines(const Settings& s, const PayeeRows& rows, std::int64_t payee, const LineSums& sums, Figures& f);
// The ETP step writes the payee's ETP sums and payments directly.
void sumEtp(const PayeeRows& rows, std::int32_t payee);
void sumFbt(const Settings& s, const PayeeRows& rows, Figures& f);
// Run once every step that changes the gross has run.
void separateWorkingHolidayGross(const Settings& s, Figures& f);

} // namespace kvt::summary
