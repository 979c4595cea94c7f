/*
 * Answers one payee's figures by reading queues, memory tables and the Employee file, each looked
 * up by the payee's number. Single-row figures come from a keyed find on QPayees or QD. That find
 * leaves the queue's record buffer on the payee's row. Summed figures either go through a
 * per-queue PayeeRowIndex, rebuilt only when the queue's change count moves, or walk a memory
 * table's payee key until the payee id changes. AllowanceTypesText uses both kinds of lookup to
 * print the allowance types and each collected employee's allowances as CRLF-ended text.
 */
#include "figures/PayeeLookups.h"

#include <cstdint>
#include <unordered_map>

#include "data/Files.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "figures/PayeeRowIndex.h"

namespace kvt {

namespace {

// The amount field of the payee's first QPayees row, 0 without one.
template <typename Field>
Decimal payeeField(std::int32_t employeeNo, Field QPayeesRow::*field)
{
    // The keyed find moves QPayees' record buffer to the payee's row, so a caller that reads
    // QPayees afterwards sees this payee rather than the row it was on.
    QPayees.NO = employeeNo;
    return QPayees.find(QPayees.NO) ? amountOf(QPayees.*field) : Decimal(0);
}

// The rows of `queue` by payee, worked out again only when the queue has changed: the window
// asks for every payee of a run in turn, and a scan of the whole queue for each would grow with
// the square of the run.
template <typename Queue>
const PayeeRowIndex& payeeRows(const Queue& queue)
{
    struct Kept {
        std::uint64_t changes = 0;
        bool built = false;
        PayeeRowIndex index;
    };
    // There is one index per queue, keyed by the queue's address. An unordered_map node keeps its
    // address when others are added, so the returned reference stays valid; its contents change
    // when the same queue is indexed again.
    static std::unordered_map<const void*, Kept> kept;
    Kept& k = kept[&queue];
    // `built` guards the first call, when `changes` still holds its default 0 and a queue could
    // report 0 as well.
    if (!k.built || k.changes != queue.changes()) {
        indexByPayee(k.index, queue);
        k.changes = queue.changes();
        k.built = true;
    }
    return k.index;
}

template <typename Queue>
Decimal sumAmounts(const Queue& queue, std::int32_t employeeNo)
{
    Decimal sum;
    // Only the AMOUNT field is read at each position, not the whole row. A payee with no rows sums
    // to 0.
    for (std::size_t p : payeeRows(queue).of(employeeNo)) sum += amountOf(queue.field(p, &Queue::RowType::AMOUNT));
    return sum;
}

// Visits the payee's records of a memory table keyed by payee id.
template <typename File, typename Visit>
void forPayeeRecords(File& file, std::int32_t employeeNo, Visit visit)
{
    file.clear();
    file.PAYEEID = employeeNo;
    // The walk ends at the first record of another payee, so it depends on EMPNO_K holding one
    // payee's records together. When the start fails, nothing is visited.
    if (file.setWithin(file.EMPNO_K, 1) != kNoError) return;
    while (file.next() == kNoError && file.PAYEEID == employeeNo) visit();
}

} // namespace

std::int32_t EmployeeStartDate(std::int32_t employeeNo)
{
    const FileUse employees(Employee);
    Employee.clear();
    EMP.NO = employeeNo;
    return Employee.get(Employee.BY_NO) == kNoError ? EMP.STARTED : 0;
}

Decimal PayeeGross(std::int32_t employeeNo) { return payeeField(employeeNo, &QPayeesRow::GROSS); }

Decimal PayeeWorkingHolidayGross(std::int32_t employeeNo)
{
    return payeeField(employeeNo, &QPayeesRow::WORKINGHOLIDAY);
}

Decimal PayeeFbtIncluded(std::int32_t employeeNo) { return payeeField(employeeNo, &QPayeesRow::FBTINC); }

Decimal PayeeTaxAmount(std::int32_t employeeNo)
{
    // This comes from the payee's QD row, not QPayees; the find leaves QD's buffer on that row.
    QD.NO = employeeNo;
    return QD.find(QD.NO) ? amountOf(QD.TAX) : Decimal(0);
}

Decimal SumOtherAmount(std::int32_t employeeNo) { return sumAmounts(QOther, employeeNo); }

Decimal SumWorkplaceGiving(std::int32_t employeeNo) { return sumAmounts(QWorkplace, employeeNo); }

PayeeSuperAmounts SumSuperAmounts(std::int32_t employeeNo)
{
    PayeeSuperAmounts sums;
    forPayeeRecords(m_SuperAmounts, employeeNo, [&] {
        sums.guarantee += MSUP.SUPERGUARANTEEAMOUNT.value();
        sums.ordinaryTime += MSUP.OTEAMOUNT.value();
        sums.resc += MSUP.RESCAMOUNT.value();
    });
    return sums;
}

Decimal SumSuperAmount(std::int32_t employeeNo, std::string_view kind)
{
    // An unknown kind returns before the memory table is walked. For example, (7, "OTA") walks
    // employee 7's records once and returns their ordinary-time total.
    if (kind != "SGA" && kind != "OTA" && kind != "RESC") return 0;
    const PayeeSuperAmounts sums = SumSuperAmounts(employeeNo);
    return kind == "SGA" ? sums.guarantee : kind == "OTA" ? sums.ordinaryTime : sums.resc;
}

PayeeLumpSums SumLumpSums(std::int32_t employeeNo)
{
    PayeeLumpSums sums;
    forPayeeRecords(m_LumpSumPayments, employeeNo, [&] {
        sums.a += amountOf(MLSP.LUMPSUMA);
        sums.b += amountOf(MLSP.LUMPSUMB);
        sums.d += amountOf(MLSP.LUMPSUMD);
        sums.e += amountOf(MLSP.LUMPSUME);
    });
    return sums;
}

Decimal SumLumpSum(std::int32_t employeeNo, std::string_view kind)
{
    if (kind != "A" && kind != "B" && kind != "D" && kind != "E") return 0;
    const PayeeLumpSums sums = SumLumpSums(employeeNo);
    return kind == "A" ? sums.a : kind == "B" ? sums.b : kind == "D" ? sums.d : sums.e;
}

namespace {

// Only rows whose DEDUCTIONTYPE is exactly "Fees" count. Both SumFeesDeductions overloads go
// through here, so the two sum alike.
void addFees(Decimal& sum, const m_DeductionDataRecord& row)
{
    if (row.DEDUCTIONTYPE == "Fees") sum += row.DEDUCTIONAMOUNT.value();
}

} // namespace

Decimal SumFeesDeductions(std::int32_t employeeNo)
{
    Decimal sum;
    forPayeeRecords(m_DeductionData, employeeNo, [&] { addFees(sum, MDD); });
    return sum;
}

Decimal SumFeesDeductions(const std::vector<m_DeductionDataRecord>& payeeRows)
{
    Decimal sum;
    for (const m_DeductionDataRecord& row : payeeRows) addFees(sum, row);
    return sum;
}

Decimal PayeeAllowanceTotal(std::int32_t employeeNo, std::string_view context)
{
    FixedString<20> QPayeesRow::*byPlacement = nullptr;
    // "screen" and "json" read ALLOWANCES and leave byPlacement null. "0" to "2" each pick a
    // placement column. With neither, the call returns 0 before the index is built or read.
    const bool shown = context == "screen" || context == "json";
    if (context == "0") byPlacement = &QPayeesRow::ALLOWANCES0;
    if (context == "1") byPlacement = &QPayeesRow::ALLOWANCES1;
    if (context == "2") byPlacement = &QPayeesRow::ALLOWANCES2;
    if (!shown && !byPlacement) return 0;
    Decimal sum;
    // Unlike payeeField, every QPayees row of the payee counts here. For example, two rows with
    // ALLOWANCES1 of 10 and 5 give 15 for context "1".
    for (std::size_t p : payeeRows(QPayees).of(employeeNo)) {
        const QPayeesRow& row = QPayees.row(p);
        sum += shown ? amountOf(row.ALLOWANCES) : amountOf(row.*byPlacement);
    }
    return sum;
}

std::string AllowanceTypesText()
{
    const char* const end = "\r\n";
    std::string text = std::string("Allowance Types") + end;
    const char* const headings[] = {"in allowances ---------------", "in Gross --------------------",
                                    "Not Show  -------------------"};
    // Groups 0 to 2 match the three headings; a type whose threshold setting falls outside them is
    // listed under none.
    for (int group = 0; group < 3; ++group) {
        text += std::string(headings[group]) + end;
        for (std::size_t p = 1; p <= QAllowanceTypes.records(); ++p) {
            const QAllowanceTypesRow& type = QAllowanceTypes.row(p);
            if (type.APPLYTHRESHOLDTOPAYMENTSUMMARIES != group) continue;
            text += type.NAME.clip() + "  Type=" + type.STPTYPE.clip() + " based on " + type.BASEDON.clip() + end;
        }
    }
    text += std::string("==========  EMP LIST  ===========") + end;

    // This index is built fresh on each call, not taken from payeeRows' cache.
    PayeeRowIndex totals;
    indexByPayee(totals, QAllowanceTotals);
    const char* const words[] = {"   in Allowances", "   in Gross", "   no show"};
    for (std::size_t e = 1; e <= QEmployees.records(); ++e) {
        const std::string number = QEmployees.row(e).EMP_NO.clip();
        const std::optional<std::int64_t> employee = employeeNumberOf(number);
        text += "Emp=" + number + end;
        // An employee number that does not read as a whole number still gets its three placement
        // lines, looked up as payee 0, but it gets no allowance rows.
        const std::int32_t no = std::int32_t(employee.value_or(0));
        text += "NO Show           =   " + payeeField(no, &QPayeesRow::ALLOWANCES2).toString() + end;
        text += "Show in Gross     =   " + payeeField(no, &QPayeesRow::ALLOWANCES1).toString() + end;
        text += "Show in Allowance =   " + payeeField(no, &QPayeesRow::ALLOWANCES0).toString() + end;
        if (!employee) continue;
        for (std::size_t p : totals.of(*employee)) {
            const QAllowanceTotalsRow& row = QAllowanceTotals.row(p);
            text += row.TOTAL.value().toString() + " " + row.ALLOWANCE.clip();
            // The find moves QAllowanceTypes' buffer. An allowance name with no type prints an
            // empty Type and no placement word.
            QAllowanceTypes.NAME = row.ALLOWANCE;
            const bool typed = QAllowanceTypes.find(QAllowanceTypes.NAME);
            text += "  Type=" + (typed ? QAllowanceTypes.STPTYPE.clip() : std::string());
            // Settings 0 to 2 each pick their word from `words`; any other setting adds nothing
            // after the type.
            if (typed && QAllowanceTypes.APPLYTHRESHOLDTOPAYMENTSUMMARIES <= 2)
                text += words[QAllowanceTypes.APPLYTHRESHOLDTOPAYMENTSUMMARIES];
            text += end;
        }
    }
    return text;
}

} // namespace kvt
