/*
 * Fills the report queues for the employee whose record is in EMP, limited to the scope's period.
 * It adds one employee row and one payee row, the allowance and deduction lines, a set of tax,
 * gross, termination, lump-sum, CDEP and other rows for each pay, and fringe-benefit rows.
 * CollectEmployee is the entry. Each walk positions its file by employee number and date and stops
 * at the employee's last record, or at the first one past the period. PayRowFacts gathers facts
 * from each pay (last transaction, ETP sums, termination type, date pairs) and collectPays writes
 * them out. PaysOutsidePeriod gathers the same facts from the pays before or after the period.
 */
#include <algorithm>
#include <limits>

#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/CollectPayFigures.h"
#include "figures/FigureAmounts.h"
#include "figures/KeptCollection.h"
#include "platform/dates/Dates.h"
#include "platform/text/Text.h"

namespace kvt {

using figures::amountText;
using figures::cents;
using figures::digits;

namespace {

// The lowest int32, so a walk without a period starts before any date the employee's records can
// hold.
constexpr std::int32_t kLowestDate = std::numeric_limits<std::int32_t>::min();

std::int32_t whole(const Decimal& value) { return std::int32_t(value.toLong()); }

// The report decides who is collected; the labour-hire report also marks how.
bool takenByReport()
{
    // For the labour-hire report, labour-hire employees are taken with LH 1 and contractors with
    // an ABN who are not labour hire with LH 0; anyone else is left out. Other reports leave out
    // contractors and anyone whose second extra item is "1".
    if (GLO.REPORTNAME == "Payment Summary -Labour Hire-VA") {
        if (EMP.LABOURHIRE == 1) {
            QEmployees.LH = 1;
            return true;
        }
        if (EMP.EMPSTATUS == "Contractor" && !EMP.ABNNO.blank() && EMP.LABOURHIRE == 0) {
            QEmployees.LH = 0;
            return true;
        }
        return false;
    }
    return !(EMP.EMPSTATUS == "Contractor" || EMP.EXTRAITEM[1] == "1");
}

// QEmployees is not cleared here, so the LH that takenByReport just set stays in the row.
void addEmployeeRow(const std::string& names)
{
    QEmployees.EMP_NO = digits(EMP.NO);
    QEmployees.EMP_FIRST_NAME = EMP.FIRST_NAME;
    QEmployees.EMP_SURNAME = EMP.SURNAME;
    QEmployees.NAMES = names;
    QEmployees.EMP_EMPSTATUS = EMP.EMPSTATUS;
    QEmployees.EMP_STARTED = digits(EMP.STARTED);
    QEmployees.EMP_TERMDATE = digits(EMP.TERMDATE);
    QEmployees.ADDRESSLINE1 = EMP.STREET1;
    QEmployees.SUBURB = EMP.CITY;
    QEmployees.PAYPERIOD = EMP.PAYPERIOD;
    QEmployees.add();
}

// Every payee starts from a cleared row, so nothing of the previous employee carries over.
void startPayeeRow(const std::string& names)
{
    QPayees.clear();
    QPayees.NO = EMP.NO;
    QPayees.FBTNO = digits(EMP.NO);
    QPayees.NAMES = names;
    QPayees.STATUS = EMP.EMPSTATUS;
    QPayees.ABN = EMP.ABNNO;
    QPayees.TFNDATE = EMP.TFNDATE;
    QPayees.TFNYESNO = EMP.TFNYESNO == 1 ? 1 : 0;
    QPayees.TAXRATEIDENTIFIER = EMP.TAXRATEIDENTIFIER;
    QPayees.DATECASUAL = EMP.CASUALDATE;
    QPayees.DATEPARTTIME = EMP.PARTTIMEDATE;
    QPayees.DATEPERMANENT = EMP.PERMDATE;
    QPayees.TFNDATETOUSE = 0;
    // With a TFN, the latest of the casual, part-time and permanent dates and never below 0.
    // Example: 40000, 0 and 41000 give 41000; without a TFN it stays 0.
    if (QPayees.TFNYESNO == 1)
        QPayees.TFNDATETOUSE = std::max({std::int32_t(0), EMP.CASUALDATE, EMP.PARTTIMEDATE, EMP.PERMDATE});
    QPayees.TERMINATIONDATE = digits(EMP.TERMDATE);
    QPayees.WORKINGHOLIDAYTYPE = EMP.WORKINGHOLIDAY == 1 ? "H" : "S";
}

// Amounts are stored as text. The omitted allowance and deduction lines pass a negated gross here.
void addTaxRow(const std::string& no, std::int32_t date, const Decimal& gross, const Decimal& tax,
               std::int32_t transaction, const char* type)
{
    QTAx.clear();
    QTAx.NO = no;
    QTAx.DATE = digits(date);
    QTAx.TAX = amountText(tax);
    QTAx.GROSS = amountText(gross);
    QTAx.TRANSACTION = transaction;
    QTAx.TYPE = type;
    QTAx.add();
}

// Where a walk over one employee's dated records starts (at the period when it is limited to
// one, as records before it would only be passed over), and whether a record is taken (> 0),
// passed over (0) or ends the walk (< 0).
std::int32_t walkStart(const CollectionScope& scope) { return scope.inPeriodOnly ? scope.from : kLowestDate; }
// Records arrive in date order, so once one is past `to` none later can be inside. Example: with
// from 100 and to 200, 99 is passed over, 150 is taken and 201 ends the walk.
int inPeriod(const CollectionScope& scope, std::int32_t date)
{
    if (!scope.inPeriodOnly) return 1;
    if (date < scope.from) return 0;
    return date > scope.to ? -1 : 1;
}

bool isEmployee(std::int32_t number) { return number == EMP.NO; }
// For files whose employee number is a four-byte decimal field, compared as a Decimal.
bool isEmployee(const DecimalField<4, 0>& number) { return number.value() == Decimal(EMP.NO); }

// Reads the employee's records of `file` in (employee number, date) order and hands each one
// dated in the scope's period to `take`. The walk ends with the employee's last record.
template <typename File, typename Field, typename Record, typename Take>
void walkEmployeeRecords(File& file, int key, Field Record::*number, const CollectionScope& scope, Take take)
{
    // The buffer is cleared so that only the employee number and the start date make up the key
    // that setWithin positions from.
    file.clear();
    file.*number = EMP.NO;
    file.DATE = walkStart(scope);
    if (file.setWithin(key, 1) != kNoError) return;
    while (file.next() == kNoError && isEmployee(file.*number)) {
        const int inside = inPeriod(scope, file.DATE);
        if (inside < 0) break;
        if (inside > 0) take();
    }
}

void collectAllowanceLine()
{
    QAllowanceTypes.NAME = PAA.ALLOWANCE;
    // An allowance whose name is missing from the type list gives no rows at all.
    if (!QAllowanceTypes.find(QAllowanceTypes.NAME)) return;
    // Brings the line's stored STP type in line with its type's; the result of put is not checked.
    if (!(QAllowanceTypes.STPTYPE == PAA.STPTYPE)) {
        // The walk read the line in part: it is rewritten from the whole record.
        if (PayAllowance.reget(PayAllowance.position()) == kNoError) {
            PAA.STPTYPE = QAllowanceTypes.STPTYPE;
            PayAllowance.put();
        }
    }
    const Decimal paid = cents(PAA.TOTALPAID);
    const std::int32_t transaction = whole(PAA.TRANSACTION);
    // Unless the type's gross placing is 2, the paid amount goes into the tax rows as a negative
    // gross marked Allowance.Omit.
    if (QAllowanceTypes.PLACEINGCGROSS != 2)
        addTaxRow(amountText(PAA.NO), PAA.DATE, -paid, Decimal(0), transaction, "Allowance.Omit");
    const Decimal threshold = cents(QAllowanceTypes.THRESHOLD);
    // Example: with the threshold applied and set at 50.00, a line paying 30.00 gets no allowance
    // row, while one paying 60.00 does. The Omit row above is added either way.
    if (QAllowanceTypes.APPLYTHRESHOLDTOPAYMENTSUMMARIES != 0 && threshold > Decimal(0) && threshold > paid) return;
    QAllowances.clear();
    QAllowances.NO = amountText(PAA.NO);
    QAllowances.DATE = PAA.DATE;
    QAllowances.ALLOWANCE = PAA.ALLOWANCE;
    QAllowances.STPTYPE = QAllowanceTypes.STPTYPE;
    QAllowances.AMOUNT = amountText(paid);
    QAllowances.TOT_ITEM = "0";
    QAllowances.TOT_PERSON = "0";
    QAllowances.GCPOSITION = QAllowanceTypes.PLACEINGCGROSS;
    QAllowances.TRANSACTION = transaction;
    QAllowances.add();
}

// Shared by the union and workplace queues, which have the same columns.
template <typename Row>
void fillDeductionRow(Row& row)
{
    row.clear();
    row.NO = amountText(PAD.NO);
    row.DEDUCTION = PAD.DEDUCTION;
    row.AMOUNT = amountText(PAD.AMOUNT);
    row.DATE = PAD.DATE;
    row.TOT_ITEM = "0";
    row.TOT_PERSON = "0";
    row.TRANSACTION = whole(PAD.TRANSACTION);
}

void collectDeductionLine()
{
    // A name missing from the list is not omitted; the buffer would still hold the type read
    // last, whose setting belongs to another deduction.
    QDeductionTypes.NAME = PAD.DEDUCTION;
    if (QDeductionTypes.find(QDeductionTypes.NAME) && QDeductionTypes.OMITFROMGC != 0)
        addTaxRow(amountText(PAD.NO), PAD.DATE, -PAD.AMOUNT.value(), Decimal(0), whole(PAD.TRANSACTION),
                  "Deduction.Omit");
    // Only UNION 1 and 2 give a row; any other value adds nothing here, though the Omit row above
    // may still have been added.
    if (PAD.UNION == 1) {
        fillDeductionRow(QDeductions);
        QDeductions.UNION = 1;
        QDeductions.add();
    } else if (PAD.UNION == 2) {
        fillDeductionRow(QWorkplace);
        QWorkplace.add();
    }
}

// Exact matches only: six reasons give "T", three give "R", and any other gives "".
const char* terminationType(const FixedString<20>& reason)
{
    for (const char* t : {"Compensation-Legal", "Dismissal", "Employee Left", "Retirement", "Voluntary Redundancy", "Death"})
        if (reason == t) return "T";
    for (const char* r : {"Redundancy", "Early Retirement", "Invalidity"})
        if (reason == r) return "R";
    return "";
}

std::string payEtpCode()
{
    return EtpCodeFor(PAY.EXTRAITEM[0].view(), PAY.EXTRAITEM[2].view(), PAY.ADJUSTMENTREASON.view());
}

// A code whose first character is blank is no code: the one-character field holds that blank.
bool isCode(const std::string& code) { return !FixedString<1>(code).blank(); }

void collectPay(const CollectionScope& scope, PayRowFacts& facts)
{
    const std::string code = payEtpCode();
    facts.notePay(EMP.TERMDATE, code);
    const std::int32_t transaction = whole(PAY.TRANSACTION);
    // Tax withheld from a termination pay with a fourth termination amount is reported there.
    const Decimal tax = PAY.TERMAMOUNT[3].value() > Decimal(0) ? Decimal(0) : PAY.TAX.value();
    const Decimal cdep = cents(PAY.CDEPAMOUNT);
    const Decimal overseas = cents(PAY.TOTALOVERSEASINCOME);

    // Example: a gross of 1000, CDEP of 200 and overseas income of 100 give a tax-row gross of
    // 700.
    addTaxRow(digits(PAY.EMPLOYEE_NO), PAY.DATE, PAY.GROSS.value() - cdep - overseas, tax, transaction, "Pay");

    QPayGross.clear();
    QPayGross.NO = PAY.EMPLOYEE_NO;
    QPayGross.DATE = PAY.DATE;
    QPayGross.TAX = tax;
    QPayGross.GROSS = PAY.GROSS.value();
    QPayGross.TRANSACTION = transaction;
    // Working-holiday employees carry the whole gross here; everyone else carries 0.
    QPayGross.WHOLIDAY = EMP.WORKINGHOLIDAY == 1 ? PAY.GROSS.value() : Decimal(0);
    QPayGross.add();

    const auto backPay = scope.backPayByTransaction.find(PAY.TRANSACTION.value().toLong());

    QTerminated.clear();
    QTerminated.NO = EMP.NO;
    QTerminated.DATE = PAY.DATE;
    QTerminated.ETPCODE = code;
    QTerminated.ETPTAX = numberOfText(PAY.EXTRAITEM[4].view());
    QTerminated.TAXEDCOMP = PAY.TERMAMOUNT[9].value();
    QTerminated.UNTAXEDCOMP = PAY.TERMAMOUNT[4].value();
    QTerminated.TRANSACTION = transaction;
    // A termination row is added only for a pay with an ETP code, while the lump-sum, CDEP and
    // other rows are added for every pay.
    if (!QTerminated.ETPCODE.blank()) QTerminated.add();

    // Lump sums A and B are paid once, with the termination pay; later pays carry none.
    QLumpSum.clear();
    if (EMP.TERMDATE > 0 && EMP.TERMDATE == PAY.DATE) {
        QLumpSum.A = PAY.TERMAMOUNT[6].value();
        QLumpSum.B = PAY.TERMAMOUNT[7].value();
    }
    QLumpSum.D = PAY.TERMAMOUNT[5].value();
    // E is the back-pay sum of this pay's transaction, or 0 when the pay has none.
    QLumpSum.E = backPay == scope.backPayByTransaction.end() ? Decimal(0) : backPay->second;
    QLumpSum.DATE = PAY.DATE;
    QLumpSum.NO = EMP.NO;
    QLumpSum.TRANSACTION = transaction;
    QLumpSum.add();

    Qcdep.clear();
    Qcdep.NO = digits(PAY.EMPLOYEE_NO);
    Qcdep.AMOUNT = amountText(cdep);
    Qcdep.DATE = digits(PAY.DATE);
    Qcdep.TRANSACTION = transaction;
    Qcdep.add();

    QOther.clear();
    QOther.NO = digits(PAY.EMPLOYEE_NO);
    QOther.AMOUNT = amountText(overseas);
    QOther.PAYG = amountText(tax);
    QOther.DATE = digits(PAY.DATE);
    QOther.TRANSACTION = transaction;
    QOther.add();
}

// The columns of a pay the collection reads.
FieldsOnly collectedPayFields()
{
    return FieldsOnly(Pays, PAY.EMPLOYEE_NO, PAY.DATE, PAY.DATEPAID, PAY.TRANSACTION, PAY.GROSS, PAY.TAX, PAY.CDEPAMOUNT,
                      PAY.TOTALOVERSEASINCOME, PAY.TERMAMOUNT[3], PAY.TERMAMOUNT[4], PAY.TERMAMOUNT[5], PAY.TERMAMOUNT[6],
                      PAY.TERMAMOUNT[7], PAY.TERMAMOUNT[9], PAY.EXTRAITEM[0], PAY.EXTRAITEM[2], PAY.EXTRAITEM[4],
                      PAY.ADJUSTMENTREASON);
}

void collectPays(const CollectionScope& scope, PayRowFacts& facts)
{
    // A pay record has over a hundred fields; the walk reads these.
    const FieldsOnly only = collectedPayFields();
    // Reset before the pays; CollectEmployee later copies this value into EXEMPTFOREIGN.
    QPayees.OTHER = "0";
    walkEmployeeRecords(Pays, Pays.BY_EMPLOYEE_NO, &PaysRecord::EMPLOYEE_NO, scope, [&] { collectPay(scope, facts); });
    // Written once, after every pay of the walk has been noted.
    facts.writeTo(scope.runDate);
}

// Fringe benefits of the financial years that end inside the period, read in year order.
void collectFringeBenefits(const CollectionScope& scope)
{
    // Reset so that an employee without fringe benefits shows zeros rather than the previous
    // payee's figures.
    QPayees.FBT = "0";
    QPayees.FBTEX = "0";
    QPayees.FBTINC = "0";
    Decimal included, exempt;
    FBT.clear();
    FBT.NO = EMP.NO;
    FBT.YEAR = std::numeric_limits<std::int32_t>::min();
    if (FBT.setWithin(FBT.LOCATE, 1) != kNoError) return;
    while (FBT.next() == kNoError && FBT.NO == EMP.NO) {
        // A year outside the calendar still sorts before or after every period.
        const int year = std::clamp(FBT.YEAR, 0, 10000);
        // Year Y runs from 1 July of Y-1 to 30 June of Y; for example, 2020 covers 1 July 2019 to
        // 30 June 2020. A year is taken when that end falls between fbtFrom and fbtTo.
        const std::int32_t start = dates::dayFromMdy(7, 1, year - 1);
        const std::int32_t end = dates::dayFromMdy(6, 30, year);
        if (end < scope.fbtFrom) continue;
        if (end > scope.fbtTo) break;
        const Decimal amount = cents(FBT.AMOUNT);
        // FBT ends with the amount of the last year taken, while FBTINC and FBTEX hold running
        // sums.
        QPayees.FBT = amountText(amount);
        if (FBT.EXEMPT == 0) {
            included += amount;
            QPayees.FBTINC = amountText(included);
        } else {
            exempt += amount;
            QPayees.FBTEX = amountText(exempt);
        }
        QFbt.clear();
        QFbt.NO = digits(FBT.NO);
        QFbt.AMOUNT = amountText(amount);
        QFbt.DATE = digits(start);
        QFbt.FBTEXEMPT = digits(FBT.EXEMPT);
        QFbt.add();
    }
}

void setEmailFlag()
{
    // Any other destination leaves EMAILFLAG as startPayeeRow's clear left it.
    if (EMP.DESTINATION_PAYSUMMARY == "Printer") QPayees.EMAILFLAG = 1;
    else if (EMP.DESTINATION_PAYSUMMARY == "Email") QPayees.EMAILFLAG = 2;
    else if (EMP.DESTINATION_PAYSUMMARY == "Both") QPayees.EMAILFLAG = 3;
}

} // namespace

FieldsOnly CollectedEmployeeFields()
{
    return FieldsOnly(Employee, EMP.NO, EMP.ABNNO, EMP.CASUALDATE, EMP.CITY, EMP.DESTINATION_PAYSUMMARY, EMP.EMPSTATUS,
                      EMP.EXTRAITEM[1], EMP.FIRST_NAME, EMP.LABOURHIRE, EMP.PARTTIMEDATE, EMP.PAYPERIOD, EMP.PERMDATE,
                      EMP.STARTED, EMP.STREET1, EMP.SURNAME, EMP.TAXFILENO, EMP.TAXRATEIDENTIFIER, EMP.TERMDATE,
                      EMP.TFNDATE, EMP.TFNYESNO, EMP.WORKINGHOLIDAY);
}

void PayRowFacts::notePay(std::int32_t termDate, const std::string& code)
{
    anyPay = true;
    // Overwritten for each pay, so it ends as the transaction of the last pay in walk order.
    lastTransaction = whole(PAY.TRANSACTION);
    // The sums count what the ETP rows of the pays hold: amounts of two places.
    if (isCode(code)) {
        etpBoth += PAY.TERMAMOUNT[9].value() + PAY.TERMAMOUNT[4].value();
        etpTaxable += PAY.TERMAMOUNT[9].value();
    }
    // The termination type comes only from the pay dated on the termination date.
    if (termDate > 0 && termDate == PAY.DATE) terminationType = kvt::terminationType(PAY.EXTRAITEM[0]);
    if (!PAY.EXTRAITEM[0].blank()) etpCode = code.substr(0, 1);
    dates.emplace_back(PAY.DATE, PAY.DATEPAID);
}

// With after false, the pays from the earliest up to the day before `from`. With after true, the
// pays from the day after `to` onward.
PayRowFacts PaysOutsidePeriod(std::int32_t employeeNo, std::int32_t termDate, std::int32_t from, std::int32_t to,
                              bool after)
{
    PayRowFacts facts;
    // The walk over the employee's pays reads no more of them than these fields.
    const FieldsOnly only(Pays, PAY.EMPLOYEE_NO, PAY.DATE, PAY.DATEPAID, PAY.TRANSACTION, PAY.TERMAMOUNT[4],
                          PAY.TERMAMOUNT[9], PAY.EXTRAITEM[0], PAY.EXTRAITEM[2], PAY.ADJUSTMENTREASON);
    // No pay can be dated after the largest date, and to + 1 would overflow.
    if (after && to == std::numeric_limits<std::int32_t>::max()) return facts;
    Pays.clear();
    PAY.EMPLOYEE_NO = employeeNo;
    PAY.DATE = after ? to + 1 : kLowestDate;
    if (Pays.setWithin(Pays.BY_EMPLOYEE_NO, 1) != kNoError) return facts;
    while (Pays.next() == kNoError && PAY.EMPLOYEE_NO == employeeNo) {
        if (!after && PAY.DATE >= from) break;
        facts.notePay(termDate, payEtpCode());
    }
    return facts;
}

// The facts gathered here are thrown away, and the result is always 0.
int CollectEmployeeFigures(const CollectionScope& scope)
{
    PayRowFacts facts;
    CollectEmployee(scope, facts);
    return 0;
}

bool CollectEmployee(const CollectionScope& scope, PayRowFacts& facts)
{
    // An employee the report does not take gets no rows at all.
    if (!takenByReport()) return false;
    std::string names = EMP.SURNAME.clip() + ", " + EMP.FIRST_NAME.clip();
    // Example: Smith, Ann as employee 12 becomes "Smith, Ann (12)".
    if (scope.namesWithNumber) names += " (" + digits(EMP.NO) + ")";
    addEmployeeRow(names);
    startPayeeRow(names);
    {
        // Each walk's field limit lasts only for its own block.
        const FieldsOnly only(PayAllowance, PAA.NO, PAA.DATE, PAA.ALLOWANCE, PAA.STPTYPE, PAA.TOTALPAID, PAA.TRANSACTION);
        walkEmployeeRecords(PayAllowance, PayAllowance.KEY_NO, &PayAllowanceRecord::NO, scope, collectAllowanceLine);
    }
    {
        const FieldsOnly only(PayDeduction, PAD.NO, PAD.DATE, PAD.DEDUCTION, PAD.AMOUNT, PAD.TRANSACTION, PAD.UNION);
        walkEmployeeRecords(PayDeduction, PayDeduction.KEY_NO, &PayDeductionRecord::NO, scope, collectDeductionLine);
    }
    QLumpSum.clear();
    collectPays(scope, facts);
    collectFringeBenefits(scope);
    setEmailFlag();
    // The payee row is added only after the pays and fringe benefits have filled it.
    QPayees.TFN = EMP.TAXFILENO;
    QPayees.EXEMPTFOREIGN = QPayees.OTHER;
    QPayees.add();
    return true;
}

} // namespace kvt
