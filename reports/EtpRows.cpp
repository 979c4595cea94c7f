/*
 * Fills the ETP queues and file in stages. Emp_ETP_Init gathers each terminated employee's
 * termination pays into QPayees. Emp_ETP_BuildList keeps those whose payment date falls in the
 * period as QD rows and adds an ETP_m record for each. The fill and e-mail functions rebuild ETP_m
 * from QD or QPayees for the form. Each ETP_m record starts as a copy of the employee's record,
 * with the row's own figures written over it.
 */
#include "reports/EtpRows.h"

#include <vector>

#include "data/DeliveryChoice.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "platform/dates/Dates.h"
#include "platform/engine/FieldAccess.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "reports/PaymentSummaryYears.h"

namespace kvt {
namespace {

constexpr std::int32_t kBlack = 0, kWhite = 0xFFFFFF, kAqua = 0xFFFF00;

std::string d8(std::int32_t day)
{
    return formatText("@d8", std::to_string(day));
}

// The employee of `no` in the `Employee` buffer; a cleared buffer when it cannot be read.
void readEmployee(std::int32_t no)
{
    Employee.clear();
    EMP.NO = no;
    if (Employee.get(Employee.BY_NO) != kNoError) Employee.clear();
}

// One `QPayees` row for the termination pay in the `PAY` buffer of the employee in `EMP`.
void addPayeeRow()
{
    QPayees.clear();
    QPayees.NO = EMP.NO;
    QPayees.OTHER = "0";
    // A blank other name leaves two spaces; NAMES also goes into the PDF file name.
    QPayees.NAMES = clip(EMP.FIRST_NAME.view()) + " " + clip(EMP.OTHERNAME.view()) + " " + clip(EMP.SURNAME.view());
    const std::string code = etpCode(PAY.EXTRAITEM[0].view(), PAY.EXTRAITEM[2].view(), PAY.ADJUSTMENTREASON.view());
    QPayees.CODE_ETP = code;
    QPayees.STATUS = "Term (" + code + ") " + clip(PAY.ADJUSTMENTREASON.view());
    // The year from financialYearOf, so a termination in March 2013 gives "1 JUL 2012".
    QPayees.FROM = "1 JUL " + std::to_string(dates::financialYearOf(EMP.TERMDATE));
    QPayees.TOO = d8(EMP.TERMDATE);
    // The amounts are stored as plain number text, which EtpList formats as money.
    QPayees.LUMPSUMA = PAY.TERMAMOUNT[6].value().toString();
    QPayees.LUMPSUMB = PAY.TERMAMOUNT[7].value().toString();
    QPayees.LUMPSUMD = PAY.TERMAMOUNT[5].value().toString();
    QPayees.ETPTAX = clip(PAY.EXTRAITEM[4].view());
    QPayees.UNTAXEDCOMP = PAY.TERMAMOUNT[4].value().toString();
    QPayees.TAXEDCOMP = PAY.TERMAMOUNT[9].value().toString();
    QPayees.DEATHBEN = clip(PAY.EXTRAITEM[0].view()) == "Death" ? "Yes" : "No";
    QPayees.DEATHTYPE = PAY.EXTRAITEM[2].str();
    // The pay's own date, not the termination date, is what Emp_ETP_BuildList tests against the
    // period.
    QPayees.TERMINATIONDATE = d8(PAY.DATE);
    QPayees.add();
}

bool isTerminationPay()
{
    // A pay counts when its first extra item is filled and its adjustment reason does not begin
    // with "NON".
    return !PAY.EXTRAITEM[0].blank() && PAY.ADJUSTMENTREASON.view().substr(0, 3) != "NON";
}

// The termination pays of the employee in `EMP`, latest first.
void addEmployeeRows()
{
    // Pays are read until the first pay of another employee and kept, then added in reverse of the
    // key's order. Each copy overwrites PAY in turn.
    std::vector<PaysRecord> pays;
    Pays.clear();
    PAY.EMPLOYEE_NO = EMP.NO;
    if (Pays.set(Pays.BY_EMPLOYEE_NO) != kNoError) return;
    while (Pays.next() == kNoError && PAY.EMPLOYEE_NO == EMP.NO)
        pays.push_back(PAY);
    for (auto p = pays.rbegin(); p != pays.rend(); ++p) {
        PAY = *p;
        if (isTerminationPay()) addPayeeRow();
    }
}

void addEtpRecord(std::int32_t no, std::string_view names, std::string_view code, std::string_view terminationDate,
                  std::string_view etpTax, std::string_view taxedComp, std::string_view untaxedComp)
{
    // A missing employee leaves a cleared buffer, so the copy brings only blanks and just the
    // row's fields below are filled.
    readEmployee(no);
    ETP_m.clear();
    copyRecordByName(Employee.layout(), Employee.record(), ETP_m.layout(), ETP_m.record());
    ETP.STARTS_HERE_DUDE = "15th Sept 2012";
    ETP.TRANSACTIONNO = 0;
    ETP.CODE_ETP = std::string(code);
    ETP.FULLNAMES = std::string(names);
    ETP.TERMINATIONDATE = std::string(terminationDate);
    ETP.ETPTAX = std::string(etpTax);
    ETP.TAXEDCOMP = std::string(taxedComp);
    ETP.UNTAXEDCOMP = std::string(untaxedComp);
    ETP_m.add();
}

// A character that a file name on either system cannot hold.
bool unfitForFileName(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

} // namespace

std::string etpCode(std::string_view benefit, std::string_view beneficiary, std::string_view reason)
{
    // Death benefits take a letter from the beneficiary: T, D or N. Other pays take it from the
    // first seven characters of the reason: "ETP Exc" gives R and "ETP Inc" gives O. Anything else
    // gives an empty code.
    if (clip(benefit) == "Death") {
        const std::string who = clip(beneficiary);
        if (who == "Trustee") return "T";
        if (who == "Dependant") return "D";
        if (who == "Non Dependant") return "N";
        return {};
    }
    const std::string_view kind = reason.substr(0, 7);
    if (kind == "ETP Exc") return "R";
    if (kind == "ETP Inc") return "O";
    return {};
}

void Emp_ETP_Init(std::int32_t onlyEmployee)
{
    QPayees.free();
    Employee.clear();
    if (Employee.set(Employee.BY_NO) != kNoError) return;
    while (Employee.next() == kNoError) {
        // 0 takes every employee, and only those whose status is exactly "Terminated" go on.
        if (onlyEmployee != 0 && EMP.NO != onlyEmployee) continue;
        if (clip(EMP.EMPSTATUS.view()) != "Terminated") continue;
        addEmployeeRows();
    }
}

bool etpAmended(std::int32_t no, std::int32_t payDate)
{
    // Amendments are filed under the year in which the financial year ends.
    const int year = dates::financialYearOf(payDate) + 1;
    AmendPaySum.clear();
    APS.ID_EMP = no;
    APS.YEAR = year;
    // The next record must match both the number and the year, and only a flag starting with "Y"
    // counts.
    if (AmendPaySum.set(AmendPaySum.EMPDATE_K) != kNoError || AmendPaySum.next() != kNoError) return false;
    return APS.ID_EMP == no && APS.YEAR == year && APS.ETPFLAG.view().substr(0, 1) == "Y";
}

int Emp_ETP_BuildList(std::int32_t startDate, std::int32_t endDate)
{
    QD.free();
    // ETP_m is emptied along with QD, so both gain the same rows in the same order.
    ETP_m.empty();
    for (std::size_t p = 1; p <= QPayees.records(); ++p) {
        QPayees.get(p);
        const std::int32_t date = dayFromD8Text(QPayees.TERMINATIONDATE.view()).value_or(0);
        // Both ends are inclusive; a date that does not parse counts as 0.
        if (date < startDate || date > endDate) continue;
        QD.clear();
        copyPayeeToDisplay();
        QD.ETP = etpAmended(QPayees.NO, date) ? "Y" : "";
        QD.NAME_NORMALFG = kBlack;
        QD.NAME_NORMALBG = kWhite;
        QD.NAME_SELECTEDFG = kBlack;
        QD.NAME_SELECTEDBG = kAqua;
        // Rows start untagged; with the Custom selection only the rows the user tags survive
        // Emp_ETP_KeepTagged.
        QD.TAG = 0;
        QD.add();
        Emp_ETP_AddEtpRecord();
    }
    // The calendar year of the end date, not its financial year.
    return dates::ymdFromDay(endDate).year;
}

void Emp_ETP_AddEtpRecord()
{
    addEtpRecord(QD.NO, QD.NAMES.view(), QD.CODE_ETP.view(), QD.TERMINATIONDATE.view(), QD.ETPTAX.view(),
                 QD.TAXEDCOMP.view(), QD.UNTAXEDCOMP.view());
}

void Emp_ETP_KeepTagged()
{
    // Case is ignored; any selection but Custom keeps every row.
    if (upper(clip(EmployeeSelection.view())) != "CUSTOM") return;
    QD.removeWhere([](const QDRow& row) { return row.TAG == 0; });
}

void Emp_ETP_FillEtpTable()
{
    Emp_ETP_KeepTagged();
    ETP_m.empty();
    for (std::size_t p = 1; p <= QD.records(); ++p) {
        QD.get(p);
        Emp_ETP_AddEtpRecord();
    }
}

void Emp_ETP_FillEmployeeRecords(std::int32_t no)
{
    ETP_m.empty();
    for (std::size_t p = 1; p <= QPayees.records(); ++p) {
        QPayees.get(p);
        if (QPayees.NO != no) continue;
        addEtpRecord(QPayees.NO, QPayees.NAMES.view(), QPayees.CODE_ETP.view(), QPayees.TERMINATIONDATE.view(),
                     QPayees.ETPTAX.view(), QPayees.TAXEDCOMP.view(), QPayees.UNTAXEDCOMP.view());
    }
}

std::size_t Emp_ETP_PrepareEmail()
{
    m_Employee.empty();
    ETP_m.empty();
    for (std::size_t p = 1; p <= QD.records(); ++p) {
        QD.get(p);
        Emp_ETP_AddEtpRecord();
        Employee.clear();
        EMP.NO = QD.NO;
        // A row whose employee cannot be read gets no e-mail and no write.
        if (Employee.get(Employee.BY_NO) != kNoError) continue;
        if (EMP.DESTINATION_PAYSUMMARY.blank()) {
            EMP.DESTINATION_PAYSUMMARY = "Print";
            // A blank choice is written back as Print and is then tested by isPaperChoice like any
            // other choice.
            Employee.put();
        }
        if (isPaperChoice(EMP.DESTINATION_PAYSUMMARY.clipped())) continue;
        // One message per employee: it carries every ETP summary of theirs.
        MEMP.NO = std::to_string(EMP.NO);
        // An employee already queued is skipped, so a second summary for the same employee adds no
        // record.
        if (m_Employee.get(m_Employee.BY_NO) == kNoError) continue;
        m_Employee.clear();
        copyRecordByName(Employee.layout(), Employee.record(), m_Employee.layout(), m_Employee.record());
        MEMP.NEXTOFKINADDR = clip(EMP.SURNAME.view()) + ", " + EMP.FIRST_NAME.str();
        MEMP.TAG = 1;
        m_Employee.add();
    }
    // Counts employees, not summaries.
    return static_cast<std::size_t>(m_Employee.records());
}

std::string etpPdfFileName(std::string_view prefix)
{
    // Taken from the current QD row. Prefix "ETP_Report" gives "..\PDF\ETP_Report <date>
    // <names>.PDF", with any character unfit for a file name, such as '/', turned into '_'.
    std::string part = clip(QD.TERMINATIONDATE.view()) + " " + clip(QD.NAMES.view());
    for (char& c : part)
        if (unfitForFileName(static_cast<unsigned char>(c))) c = '_';
    return "..\\PDF\\" + std::string(prefix) + " " + part + ".PDF";
}

} // namespace kvt
