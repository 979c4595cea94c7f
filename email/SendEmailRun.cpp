/*
 * Gathers the employees and pays to be e-mailed and, for payslips, opens the send window.
 * SendEmailRun first empties the memory tables. It then walks Employee by number, gives each blank
 * delivery choice "Print" and skips employees who want paper or fall outside the selection. For
 * each remaining employee, addPays copies every pay in the date range into m_Pays, with one ticked
 * m_Employee row per pay. Payslip runs read every pay's lines in advance. A data fault ends the
 * run before the delivery choices are committed. CopyEmployeeMemoryTables then reduces m_Employee
 * to one row per employee before the window runs.
 */
#include "email/SendEmailRun.h"

#include <cctype>
#include <memory>
#include <string>

#include "data/CompanyDataFault.h"
#include "data/DeliveryChoice.h"
#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "email/Outlook_SendEmail.h"
#include "email/PayslipLines.h"
#include "figures/PayReferences.h"
#include "platform/dates/Dates.h"
#include "platform/engine/FieldAccess.h"
#include "platform/engine/Transaction.h"
#include "platform/text/Text.h"
#include "platform/ui/ProgramPictures.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"

namespace kvt {
namespace {

const OpenMode kShared{OpenAccess::ReadWrite, OpenShare::DenyNone};

// The table is closed and created again, then opened shared and emptied, so that it starts with no
// rows whatever it held before.
void makeEmpty(DataFile& table)
{
    table.close();
    table.create();
    table.open(kShared);
    table.empty();
}

// Every payslip layout by name; SendEmailRun turns each of them into the report name "SLIP".
bool isPayslipReport(std::string_view name)
{
    static constexpr const char* kNames[] = {
        "Security Payslip", "Payslips - 1 Per Page Classic", "Payslips - 2 Per Page Classic",
        "Payslips - 3 Per Page Classic", "Payslips - 1 Per Page Graphics", "Payslips - 2 Per Page Graphics",
        "Payslips - 3 Per Page Graphics", "Payslips - 1 Per Page Plain", "Payslips - 2 Per Page Plain",
        "Payslips - 3 Per Page Plain", "Payslips - Super And Leave"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

bool isSelected()
{
    // "ALL" and "CUSTOM" match in any case. The "Non" prefix test is case-sensitive, and a "Non"
    // selection other than the two named ones selects everyone. Any other selection must equal the
    // employee's status exactly.
    const std::string selection = upper(EmployeeSelection.clipped());
    if (selection == "ALL" || selection == "CUSTOM") return true;
    if (EmployeeSelection.clipped().substr(0, 3) == "Non") {
        if (selection == "NON-TERMINATED") return EMP.EMPSTATUS.clipped() != "Terminated";
        if (selection == "NON-CONTRACTOR") return EMP.EMPSTATUS.clipped() != "Contractor";
        return true;
    }
    return EmployeeSelection.clipped() == EMP.EMPSTATUS.clipped();
}

// Each blank choice is written back at once; the writes fall inside SendEmailRun's transaction on
// Employee.
void giveBlankChoicesPrint()
{
    if (EMP.DESTINATION_PAYSUMMARY.blank()) {
        EMP.DESTINATION_PAYSUMMARY = "Print";
        Employee.put();
    }
    if (EMP.DESTINATION_PAYSLIP.blank()) {
        EMP.DESTINATION_PAYSLIP = "Print";
        Employee.put();
    }
}

void addPays()
{
    const auto start = static_cast<std::int32_t>(numberOfText(GLO.STARTDATE.view()).toLong());
    const auto end = numberOfText(GLO.ENDDATE.view()).toLong();
    Pays.clear();
    PAY.EMPLOYEE_NO = EMP.NO;
    PAY.DATE = start;
    // The key is positioned at this employee's pay on the start date, and reading stops at another
    // employee or a date past the end.
    if (Pays.set(Pays.BY_EMPLOYEE_NO) != kNoError) return;
    while (Pays.next() == kNoError && PAY.EMPLOYEE_NO == EMP.NO && PAY.DATE <= end) {
        m_Pays.clear();
        copyRecordByName(Pays.layout(), Pays.record(), m_Pays.layout(), m_Pays.record());
        // A pay kept in date-paid order has its two dates exchanged; the period ends on the
        // period-end date in either order.
        const std::int32_t periodEnd = PAY.SWITCH == "D" ? PAY.DATEPAID : PAY.DATE;
        const std::string period = PAY.PAYPERIOD.str();
        // With DEF.SPAREBYTE2 zero, SHIFTS is 0. Otherwise it holds the first day of the period,
        // and a blank pay period is taken as a seven-day week.
        MPAY.SHIFTS = DEF.SPAREBYTE2 == 0 ? 0.0 : static_cast<double>(payPeriodStart(periodEnd, period.empty() ? ' ' : period[0]));
        m_Pays.add();
        m_Employee.clear();
        copyRecordByName(Employee.layout(), Employee.record(), m_Employee.layout(), m_Employee.record());
        MEMP.NO = std::to_string(EMP.NO);
        // The Name column of the send window shows this, as "Surname, First".
        MEMP.NEXTOFKINADDR = clip(MEMP.SURNAME.view()) + ", " + MEMP.FIRST_NAME.str();
        // Each row starts ticked, so every employee is sent to unless the user unticks them.
        MEMP.TAG = 1;
        m_Employee.add();
    }
}

// The send loop reads each pay's lines and its employee's leave while it sends; reading them all
// first means a fault in them stops the run before the first message, not part-way through.
void readEveryPayslip()
{
    FileRelations* files[] = {Relate.PayAllowance, Relate.PayCommission, Relate.PayDeduction, Relate.PayRates,
                              Relate.PaySundries, Relate.PaySuper, Relate.EmpLeave};
    for (FileRelations* f : files) f->Open();
    std::int32_t employee = 0;
    m_Pays.clear();
    m_Pays.set(m_Pays.BY_EMPLOYEE_NO);
    while (m_Pays.next() == kNoError && !firstDataFault()) {
        Outlook_SendEmail_BuildPayslipLines();
        // m_Pays is read in employee order, so leave is read only at the first pay of each
        // employee.
        if (MPAY.EMPLOYEE_NO == employee) continue;
        employee = MPAY.EMPLOYEE_NO;
        EmpLeave.clear();
        EML.NO = employee;
        if (EmpLeave.set(EmpLeave.BY_NO) == kNoError)
            while (EmpLeave.next() == kNoError && EML.NO == employee) {}
    }
    // The lines built while checking are discarded; the send loop builds each pay's lines again.
    m_PaySlip.empty();
    for (FileRelations* f : files) f->Close();
}

} // namespace

std::int32_t payPeriodStart(std::int32_t periodEnd, char frequency)
{
    switch (std::toupper(static_cast<unsigned char>(frequency))) {
    // The start day counts the end day as part of the period: a fortnight ending on day 100 starts
    // on day 87, fourteen days in all. A week ending on day 100 starts on day 94.
    case 'F': return periodEnd - 13;
    case 'B': return periodEnd - 14;
    case 'M': {
        const dates::Ymd d = dates::ymdFromDay(periodEnd);
        // A month ends the day before the same day of the next month, so a period ending on 15
        // March starts on 16 February.
        return dates::dayFromMdy(d.month - 1, d.day + 1, d.year);
    }
    default: return periodEnd - 6;
    }
}

// addPays adds one m_Employee row per pay, so an employee with three pays has three rows. They
// pass through m_Emp26, whose unique key keeps each employee's first row, and m_Employee is filled
// again from there. The result is always 0.
std::uint8_t CopyEmployeeMemoryTables()
{
    m_Employee.setRecordOrder();
    while (m_Employee.next() == kNoError) {
        copyRecordByName(m_Employee.layout(), m_Employee.record(), m_Emp26.layout(), m_Emp26.record());
        m_Emp26.add();  // a second row of an employee is refused by the unique key; the first stays
    }
    makeEmpty(m_Employee);
    m_Emp26.setRecordOrder();
    while (m_Emp26.next() == kNoError) {
        copyRecordByName(m_Emp26.layout(), m_Emp26.record(), m_Employee.layout(), m_Employee.record());
        m_Employee.add();
    }
    return 0;
}

std::uint8_t SendEmailRun()
{
    if (isPayslipReport(GLO.REPORTNAME.clipped())) GLO.REPORTNAME = "SLIP";
    for (DataFile* t : {static_cast<DataFile*>(&m_Employee), static_cast<DataFile*>(&m_Emp26),
                        static_cast<DataFile*>(&m_Pays), static_cast<DataFile*>(&m_PaySlip)})
        makeEmpty(*t);
    Pays.openCreating(kShared);
    Employee.openCreating(kShared);
    const bool payslips = GLO.REPORTNAME == "SLIP";
    // The building window is shown while the data is gathered and removed before any message
    // appears.
    auto building = std::make_unique<BuildingDataWindow>();
    // The delivery choices written on the way are kept only when everything the run needs could
    // be read.
    Transaction choices({&Employee});
    Employee.clear();
    if (Employee.set(Employee.BY_NO) == kNoError) {
        while (Employee.next() == kNoError) {
            giveBlankChoicesPrint();
            if (isPaperChoice((payslips ? EMP.DESTINATION_PAYSLIP : EMP.DESTINATION_PAYSUMMARY).clipped())) continue;
            if (!isSelected()) continue;
            // For the period "All", the range is replaced with the fixed bounds 1 to 99999 before
            // the employee's pays are read; later reads of GLO.STARTDATE and GLO.ENDDATE see those
            // bounds.
            if (PeriodName == "All") {
                GLO.STARTDATE = "1";
                GLO.ENDDATE = "99999";
            }
            addPays();
        }
    }
    // Each payslip takes its pay's lines by the pay's transaction number: a line of the period that
    // names no pay would be missing from every payslip.
    if (payslips && m_Pays.records() > 0 &&
        PayLinesLeadToPays(std::int32_t(numberOfText(GLO.STARTDATE.view()).toLong()),
                           std::int32_t(numberOfText(GLO.ENDDATE.view()).toLong())))
        readEveryPayslip();
    building.reset();
    // On a data fault the run returns before commit, so the delivery choices written above are not
    // kept.
    if (ShowDataFault("no e-mail has been sent and nothing has been changed")) return 0;
    choices.commit();
    // An empty selection is reported only after the choices have been committed.
    if (m_Pays.records() == 0) {
        tellFailure("There are no records that meet the selected criteria. Try changing the report date range.",
                    "Error - No Records Found", Icon::Application);
        return 0;
    }
    // Only payslip runs reach the send window; any other report name ends here with nothing sent.
    if (payslips) {
        CopyEmployeeMemoryTables();
        Outlook_SendEmail();
    }
    return 0;
}

} // namespace kvt
