#include "figures/SuperByMonth.h"

#include <array>
#include <map>
#include <tuple>

#include "data/Files.h"
#include "data/Globals.h"
#include "figures/FigureAmounts.h"
#include "figures/FileUse.h"
#include "platform/dates/Dates.h"
#include "platform/engine/Database.h"

namespace kvt {

Decimal SuperGuaranteeTotal;
Decimal RescTotal;

namespace {

constexpr int kSuperTypes = 11;
constexpr int kStatutory = 1;
constexpr int kEmployerAdditional = 2;
constexpr int kSalarySacrifice = 4;
constexpr int kSuperGuaranteeAct = 11;
// Under-18 months count as RESC only below both limits.
const Decimal kHoursLimit(120);
const Decimal kGrossLimit(450);
// Hours are not money; keep enough places that the whole-hour cut sees the value entered.
constexpr int kHourPlaces = 6;

struct Month {
    Decimal hours;
    Decimal gross;
    bool under18 = false;
    // By super type, 1-based; element 0 holds lines whose description is not a super type.
    std::array<Decimal, kSuperTypes + 1> amount{};
};

// The month of a day number as an index 0..11; a date always has a month of 1 to 12.
std::size_t monthIndex(std::int32_t day)
{
    const int m = dates::ymdFromDay(day).month;
    return std::size_t(m >= 1 && m <= 12 ? m - 1 : 0);
}

// 1-based position of the description among the launcher's super type names; 0 when absent.
int superType(const FixedString<30>& description)
{
    for (int t = 0; t < kSuperTypes; ++t)
        if (SuperTypeNames[std::size_t(t)] == description) return t + 1;
    return 0;
}

void sumPays(std::int32_t employeeNo, std::int32_t start, std::int32_t lastDay, std::int32_t eighteenth,
             std::array<Month, 12>& months)
{
    const FileUse use(Pays);
    const FieldsOnly only(Pays, PAY.EMPLOYEE_NO, PAY.DATE, PAY.TOTALHOURS, PAY.GROSS);
    Pays.clear();
    PAY.EMPLOYEE_NO = employeeNo;
    PAY.DATE = start;
    if (Pays.setWithin(Pays.BY_EMPLOYEE_NO, 1) != kNoError) return;
    while (Pays.next() == kNoError) {
        if (PAY.EMPLOYEE_NO != employeeNo || PAY.DATE > lastDay) break;
        Month& m = months[monthIndex(PAY.DATE)];
        m.hours = (m.hours + Decimal::fromDouble(PAY.TOTALHOURS, kHourPlaces)).truncated(0);
        m.gross += PAY.GROSS.value();
        if (eighteenth >= PAY.DATE) m.under18 = true;
    }
}

void sumSuperLines(std::int32_t employeeNo, std::int32_t start, std::int32_t lastDay, std::array<Month, 12>& months)
{
    const FileUse use(PaySuper);
    const FieldsOnly only(PaySuper, PSU.NO, PSU.DATE, PSU.AMOUNT_PAID, PSU.DESCRIPTION);
    PaySuper.clear();
    PSU.NO = employeeNo;
    PSU.DATE = start;
    if (PaySuper.setWithin(PaySuper.BY_NO, 1) != kNoError) return;
    while (PaySuper.next() == kNoError) {
        if (PSU.NO != employeeNo || PSU.DATE > lastDay) break;
        const Decimal amount = figures::cents(PSU.AMOUNT_PAID);
        const int type = superType(PSU.DESCRIPTION);
        months[monthIndex(PSU.DATE)].amount[std::size_t(type)] += amount;
        if (type == kStatutory || type == kSuperGuaranteeAct) SuperGuaranteeTotal += amount;
    }
}

// The totals of each employee and period summed so far. A year-end sums every payee's year
// three times over (the window's pay run, the year-end's own build of it, the payee figures of
// the payload); while the company file is as it was, the lines are not read again.
class SummedSuper {
public:
    struct Totals {
        Decimal guarantee, resc;
    };
    const Totals* find(const ChangeMark& company, std::int32_t employeeNo, std::int32_t firstDay, std::int32_t lastDay)
    {
        if (!company.unchangedSince(company_)) {
            sums_.clear();
            company_ = company;
            return nullptr;
        }
        const auto found = sums_.find({employeeNo, firstDay, lastDay});
        return found == sums_.end() ? nullptr : &found->second;
    }
    void keep(std::int32_t employeeNo, std::int32_t firstDay, std::int32_t lastDay, const Totals& totals)
    {
        sums_[{employeeNo, firstDay, lastDay}] = totals;
    }

private:
    ChangeMark company_;
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, Totals> sums_;
};

SummedSuper summed;

} // namespace

Decimal SumSuperByMonth(std::int32_t employeeNo, std::int32_t firstDay, std::int32_t lastDay)
{
    const FileUse employees(Employee);
    const ChangeMark company = Employee.isOpen() ? Employee.database()->changeMark() : ChangeMark{};
    if (const SummedSuper::Totals* totals = summed.find(company, employeeNo, firstDay, lastDay)) {
        SuperGuaranteeTotal = totals->guarantee;
        RescTotal = totals->resc;
        return RescTotal;
    }
    const FieldsOnly only(Employee, EMP.DOB, EMP.TAXRATEIDENTIFIER);
    Employee.clear();
    EMP.NO = employeeNo;
    if (Employee.get(Employee.BY_NO) != kNoError) return 0;

    const dates::Ymd end = dates::ymdFromDay(lastDay);
    const std::int32_t yearBeforeEnd = dates::dayFromMdy(end.month, end.day, end.year - 1);
    const std::int32_t start = firstDay < yearBeforeEnd ? yearBeforeEnd : firstDay;

    std::array<Month, 12> months{};
    SuperGuaranteeTotal = 0;
    RescTotal = 0;

    // A 29 February birthday falls on 1 March in a common year.
    const dates::Ymd dob = dates::ymdFromDay(EMP.DOB);
    const std::int32_t eighteenth = dates::dayFromMdy(dob.month, dob.day, dob.year + 18);

    const bool nonResident = EMP.TAXRATEIDENTIFIER == 3;
    // The months' hours and gross only decide the under-18 rule, which never applies to an
    // employee who is 18 before the period starts or is on the non-resident scale.
    if (eighteenth >= start && !nonResident) sumPays(employeeNo, start, lastDay, eighteenth, months);
    sumSuperLines(employeeNo, start, lastDay, months);

    for (const Month& m : months) {
        Decimal resc = m.amount[kEmployerAdditional] + m.amount[kSalarySacrifice];
        const Decimal guarantee = m.amount[kStatutory] + m.amount[kSuperGuaranteeAct];
        // A line of unknown description is taken as statutory super for RESC, but it never
        // entered the super guarantee total, so it is never taken off it either.
        const Decimal statutory = guarantee + m.amount[0];
        if (nonResident) {
            resc += statutory;
        } else if (m.under18 && m.hours < kHoursLimit && m.gross < kGrossLimit) {
            resc += statutory;
            SuperGuaranteeTotal -= guarantee;
        }
        RescTotal += resc;
    }
    // Totals made from data that could not all be read are worth nothing later.
    if (!firstDataFault()) summed.keep(employeeNo, firstDay, lastDay, {SuperGuaranteeTotal, RescTotal});
    return RescTotal;
}

} // namespace kvt
