#pragma once
// The period picker of the payment-summary and ETP windows: a period name from the drop list
// becomes the first and last day of the job (`GLO:STARTDATE`, `GLO:ENDDATE`).
#include <cstdint>
#include <string_view>

namespace kvt {

struct PeriodDates {
    std::int32_t start = 0;
    std::int32_t end = 0;
    friend bool operator==(const PeriodDates&, const PeriodDates&) = default;
};

// The twenty names of the period drop list, in list order.
extern const char* const kPeriodNames[20];

// The year in which the financial year holding `day` began.
std::int32_t FinancialYearOf(std::int32_t day);

// The dates of period `name` on day `today`. "Last Pay" takes `latestPay`; "All", "Custom" and
// any name not known take `defaultRange`.
PeriodDates periodDates(std::string_view name, std::int32_t today, std::int32_t latestPay, PeriodDates defaultRange);

// 1 July of the financial year of the first pay to 30 June of the financial year of the last pay,
// in `PAY:DATE` order. `Pays` must be open.
PeriodDates defaultPeriodRange();

// The latest `PAY:DATE` of the pays, 0 when there is none. `Pays` must be open.
std::int32_t latestPayDate();

// Puts the dates of `PeriodName` on today's clock into `GLO:STARTDATE` and `GLO:ENDDATE`. Always 0.
std::uint8_t P2_SetPeriod(std::int32_t latestPay);

} // namespace kvt
