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

    void build();
};

struct Settings {
    bool stp = false;
    bool etp = false;
    bool fbtReport = false;   // the report name asks for fringe benefits
    bool keepEmpty = false;   // payees without tax, allowances or CDEP still get a row
    std::string selection;
    Period period;
};

// Fringe benefits of one payee: index 0 not exempt, 1 exempt.
struct FbtSplit {
    std::array<Decimal, 2> value{};
    std::array<int, 2> count{};
};

struct Figures {
    Decimal gross, tax, workingHoliday, other, cdep;
    Decimal lumpA, lumpB, lumpD, lumpE;
    std::array<Decimal, 3> byPlacement{};
    Decimal allowances, deductions, workplace;
    FbtSplit fbt;
};

// Each step reads the payee's rows dated in the period and adds to `f`; the ETP step writes the
// payee's ETP sums and payments directly, the name steps append the totals rows and, in mode
// "STP", fill the memory tables.
void sumGrossAndTax(const Settings& s, const PayeeRows& rows, std::int64_t payee, Figures& f);
void sumEtp(const PayeeRows& rows, std::int32_t payee);
void sumOtherAndCdep(const Settings& s, const PayeeRows& rows, std::int64_t payee, Figures& f);
void sumFbt(const Settings& s, const PayeeRows& rows, Figures& f);
void sumLumpSums(const Settings& s, const PayeeRows& rows, std::int64_t payee, Figures& f);
void sumAllowances(const Settings& s, const PayeeRows& rows, std::int32_t payee, Figures& f);
void sumDeductions(const Settings& s, const PayeeRows& rows, std::int32_t payee, Figures& f);
void sumWorkplaceGiving(const Settings& s, const PayeeRows& rows, std::int32_t payee, Figures& f);
// Run once every step that changes the gross has run.
void separateWorkingHolidayGross(const Settings& s, Figures& f);

} // namespace kvt::summary
