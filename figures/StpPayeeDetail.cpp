#include "figures/StpPayeeDetail.h"

#include <cstdio>
#include <string>

#include "data/Files.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "figures/StpValues.h"
#include "platform/dates/Dates.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string twoDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// A birth date outside the calendar (no date entered) has no parts.
dates::Ymd birthDateParts(std::int32_t dob)
{
    static const std::int32_t firstDay = dates::dayFromMdy(1, 1, 1801);
    return dob >= firstDay ? dates::ymdFromDay(dob) : dates::Ymd{};
}

// The first day of the pay period that ends on `payDate`, by the pay-period letter.
std::int32_t payPeriodStart(std::int32_t payDate, char period)
{
    switch (period) {
    case 'F': return payDate - 13;
    case 'B': return payDate - 14;
    case 'M': {
        // One month back and a day on; a day past the shorter month's end runs into the next.
        const dates::Ymd d = dates::ymdFromDay(payDate);
        return dates::dayFromMdy(d.month - 1, d.day + 1, d.year);
    }
    default: return payDate - 6;
    }
}

void addSummary(bool &finalEvent, const m_STPScreenRecord* screenRow)
{
    m_EmpSummary.clear();
    MEMPSUM.PAYEEID = EMP.NO;
    MEMPSUM.TFN = EMP.TAXFILENO;
    MEMPSUM.FAMILYNAME = EMP.SURNAME;
    MEMPSUM.OTHERNAME = EMP.OTHERNAME;
    MEMPSUM.FIRSTNAME = EMP.FIRST_NAME;

    m_STPScreen.clear();
    MSTPS.PAYEEID = EMP.NO;
    // The screen row has some sixty fields; the detail takes these. The payee id is the row's
    // unique key, so the caller's row of this payee is the one the table holds.
    if (screenRow && screenRow->PAYEEID == EMP.NO) {
        MSTPS.FINALEVENT = screenRow->FINALEVENT;
        MSTPS.PAYDATE = screenRow->PAYDATE;
    } else {
        const FieldsOnly only(m_STPScreen, MSTPS.FINALEVENT, MSTPS.PAYDATE);
        if (m_STPScreen.get(m_STPScreen.PRIMARY_K) != kNoError) m_STPScreen.clear();
    }
    const std::string flag = upper(MSTPS.FINALEVENT.clipped());
    MEMPSUM.FINALEVENT = flag == "YES" ? "True" : (flag == "NO" ? "False" : "");
    finalEvent = MEMPSUM.FINALEVENT == "True";
    m_EmpSummary.add();
}

void addPayeeDetail(std::int32_t employeeNo, const m_STPScreenRecord* screenRow)
{
    const FileUse employees(Employee);
    const FieldsOnly only(Employee, EMP.TAXFILENO, EMP.SURNAME, EMP.OTHERNAME, EMP.FIRST_NAME, EMP.EMPSTATUS, EMP.TERMDATE,
                          EMP.DOB, EMP.STREET1, EMP.STREET2, EMP.CITY, EMP.STATE, EMP.PC, EMP.EMAILADDRESS, EMP.PHONE,
                          EMP.PHSTD);
    Employee.clear();
    EMP.NO = employeeNo;
    if (Employee.get(Employee.BY_NO) != kNoError) return;

    bool finalEvent = false;
    addSummary(finalEvent, screenRow);

    m_EmpDetail.clear();
    // A terminated payee without a termination date has no stop date to report.
    if (EMP.EMPSTATUS == "Terminated") MEMPDET.PAYEESTOPDATE = StpDateText(EMP.TERMDATE);
    MEMPDET.PAYEEID = EMP.NO;
    const dates::Ymd birth = birthDateParts(EMP.DOB);
    MEMPDET.DAYOFBIRTH = twoDigits(birth.day);
    MEMPDET.MONTHOFBIRTH =
        birth.month >= 1 && birth.month <= 12 ? kMonthNames[birth.month - 1] : std::to_string(birth.month);
    MEMPDET.YEAROFBIRTH = std::to_string(birth.year);
    MEMPDET.ADDRESSLINE1 = EMP.STREET1;
    MEMPDET.ADDRESSLINE2 = EMP.STREET2;
    MEMPDET.SUBURB = EMP.CITY;
    MEMPDET.STATE = EMP.STATE;
    char postcode[16];
    std::snprintf(postcode, sizeof postcode, "%04d", int(EMP.PC));
    MEMPDET.POSTCODE = postcode;
    MEMPDET.COUNTRY = "AU";
    MEMPDET.EMAIL = EMP.EMAILADDRESS;
    EMP.PHONE = StripChars(RemoveSpaces(EMP.PHONE.view()), "-");
    MEMPDET.PHONENUMBER = EMP.PHSTD.clip() + EMP.PHONE.clip();

    // A payee missing from either queue takes the row read there last.
    QPayees.NO = EMP.NO;
    QPayees.find(QPayees.NO);
    QEmployees.EMP_NO = std::to_string(EMP.NO);
    QEmployees.find(asNumber(QEmployees.EMP_NO));
    const std::string period = upper(QEmployees.PAYPERIOD.clipped());
    MEMPDET.PAYPERIODSTART = std::to_string(payPeriodStart(QPayees.PAYDATE, period.empty() ? ' ' : period[0]));

    // A final event paid in July to December is a finalisation made after its year was over: it
    // reports up to the 30 June that ended that year. Any other row reports up to its pay date.
    const dates::Ymd paid = dates::ymdFromDay(MSTPS.PAYDATE);
    const bool lateFinalisation = finalEvent && paid.month >= 7;
    const std::int32_t end = lateFinalisation ? dates::dayFromMdy(6, 30, paid.year) : MSTPS.PAYDATE;
    MEMPDET.PAYPERIODEND = std::to_string(end);
    m_EmpDetail.add();
}

} // namespace

void AddStpPayeeDetail(std::int32_t employeeNo) { addPayeeDetail(employeeNo, nullptr); }

void AddStpPayeeDetail(std::int32_t employeeNo, const m_STPScreenRecord& screenRow)
{
    addPayeeDetail(employeeNo, &screenRow);
}

} // namespace kvt
