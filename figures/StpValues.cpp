/*
 * Provides helpers for STP payload values. It gives financial-year dates and text, and checks
 * whether a run's first pay and its paid date share a financial year. It formats field values by
 * field name: names in the amount list become signed numbers with two decimals, names in the date
 * list become dashed dates (or blank outside 1801 to 9999), and any other value passes through
 * unchanged. Character filters strip the listed characters or keep only digits.
 */
#include "figures/StpValues.h"

#include <algorithm>
#include <array>

#include "data/Dictionary.h"
#include "figures/FileUse.h"
#include "platform/dates/Dates.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/ErrorMessages.h"

namespace kvt {

namespace {

constexpr std::array<std::string_view, 26> kAmountNames = {
    "allowanceamount", "cdep", "deductionamount", "etppaygamount", "exempt", "exemptforeignincome", "grosspay",
    "lumpsuma", "lumpsumb", "lumpsumd", "lumpsume", "paygamount", "resc", "rescamount", "sumallowances",
    "sumdeductions", "sumetp", "sumgrosspay", "sumpaygamount", "superguaranteeamount", "super", "taxable",
    "taxableamount", "taxfreeamount", "totalgross", "totalpayg"};
constexpr std::array<std::string_view, 2> kDateNames = {"payperiodstart", "payperiodend"};

// Whether `name` is one of `names` (all lower case), letter case ignored.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name)
{
    auto lowerChar = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::any_of(names.begin(), names.end(), [&](std::string_view listedName) {
        // The four-iterator std::equal also requires equal lengths, so "CDEP" matches "cdep" but
        // "cdeps" does not; only the field name is lowered, because the list is already lower
        // case.
        return std::equal(listedName.begin(), listedName.end(), name.begin(), name.end(),
                          [&](char a, char b) { return a == lowerChar(b); });
    });
}

// The calendar the payload can express; anything outside is no date.
bool isCalendarDay(long long day)
{
    static const std::int32_t first = dates::dayFromMdy(1, 1, 1801);
    static const std::int32_t last = dates::dayFromMdy(12, 31, 9999);
    return day >= first && day <= last;
}

} // namespace

std::int32_t FinancialYearDate(std::string_view selector, std::int32_t day)
{
    if (selector.empty()) return 0;
    // Only the first letter counts, so "Start" and "S" both give the year start; an empty selector
    // or any other letter gives 0.
    if (selector.front() == 'S') return dates::financialYearStart(day);
    if (selector.front() == 'E') return dates::financialYearEnd(day);
    return 0;
}

std::string FinancialYearText(std::int32_t day)
{
    const int start = dates::financialYearOf(day);
    return std::to_string(start) + "/" + sub(std::to_string(start + 1), 3, 2);
}

int CheckPayRunYearEnd(std::int32_t runNo)
{
    FileAccess& runs = *Access.StpPayRun;
    runs.Open();
    // Release closes the access on every return path once Open has been called.
    struct Release {
        FileAccess& access;
        ~Release() { access.Close(); }
    } release{runs};
    if (runs.OpenOnDemand(kUseOpen) != int(Level::Benign)) return 0;
    StpPayRun.clear();
    PRUN.RUNNO = runNo;
    PRUN.PAYTRANSACTIONNO = 0;
    // Positions at this run with transaction 0, so Next reads the first row at or after that key.
    StpPayRun.set(StpPayRun.RUN_TRAN_K);
    if (runs.Next() != int(Level::Benign)) return 0;
    // Only this run's rows decide; the first row of the next run says nothing about this one.
    if (PRUN.RUNNO != runNo) return 0;
    FileUse pays(Pays);
    Pays.clear();
    PAY.TRANSACTION = PRUN.PAYTRANSACTIONNO;
    if (Pays.get(Pays.BY_TRANSACTION) != kNoError) return 0;
    // Returns 1 when the pay's date and its paid date start the same financial year and 2 when
    // they do not; the earlier 0 returns mean the run's row or its pay could not be read.
    return dates::financialYearStart(PAY.DATE) == dates::financialYearStart(PAY.DATEPAID) ? 1 : 2;
}

std::string FormatStpJsonValue(std::string_view value, std::string_view fieldName)
{
    if (listed(kAmountNames, fieldName) || listed(kDateNames, fieldName))
        return FormatStpJsonValue(numberOfText(value), fieldName);
    return std::string(value);
}

std::string FormatStpJsonValue(const Decimal& value, std::string_view fieldName)
{
    // The sign stays: a refund must not be reported as a payment.
    if (listed(kAmountNames, fieldName)) return formatPicture("@n-_14.2", value);
    // Date fields hold day numbers, and toLong passes them to the calendar check in StpDateText.
    if (listed(kDateNames, fieldName)) return StpDateText(value.toLong());
    return value.toString();
}

std::string StpDateText(long long day)
{
    // Zero and days outside the calendar give an empty string instead of a formatted date.
    if (day == 0 || !isCalendarDay(day)) return {};
    return formatPicture("@d10-", Decimal(day));
}

std::string StripChars(std::string_view text, std::string_view chars)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (chars.find(c) == std::string_view::npos) out += c;
    return out;
}

std::string RemoveSpaces(std::string_view text) { return StripChars(text, " "); }

std::string DigitsOnly(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

} // namespace kvt
