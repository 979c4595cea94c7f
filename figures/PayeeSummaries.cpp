#include "figures/PayeeSummaries.h"

#include <algorithm>

#include <string>

#include "data/Files.h"
#include "data/Globals.h"
#include "figures/FileUse.h"
#include "figures/KeptCollection.h"
#include "figures/PayeeSummaryParts.h"
#include "figures/StpPayeeTables.h"
#include "figures/SuperByMonth.h"
#include "platform/dates/Dates.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

using namespace summary;

void resetRunTotals()
{
    QD.free();
    QAllowanceTotals.free();
    QDeductionTotals.free();
    QWorkplaceTotals.free();
    auto reset = [](auto& queue) {
        using Row = typename std::decay_t<decltype(queue)>::RowType;
        for (std::size_t p = 1; p <= queue.records(); ++p) {
            // Most rows hold nothing to reset; they are not read whole.
            if (queue.field(p, &Row::TOT_ITEM).clipped() == "0" && queue.field(p, &Row::TOT_PERSON).clipped() == "0") continue;
            queue.get(p);
            queue.TOT_ITEM = "0";
            queue.TOT_PERSON = "0";
            queue.put();
        }
    };
    reset(QAllowances);
    reset(QDeductions);
    reset(QWorkplace);
}

// Every figure the build writes starts cleared, so that nothing of an earlier build (another
// period, another run) survives on a payee the build skips or leaves without that figure.
void clearBuiltFields()
{
    for (auto* f : {&QPayees.GROSS, &QPayees.TAX, &QPayees.CDEP, &QPayees.OTHER, &QPayees.FBT,
                    &QPayees.ALLOWANCES, &QPayees.DEDUCTIONS, &QPayees.WORKPLACE, &QPayees.RESC,
                    &QPayees.LUMPSUMA, &QPayees.LUMPSUMB, &QPayees.LUMPSUMD, &QPayees.LUMPSUME})
        *f = "0";
    for (auto* f : {&QPayees.ALLOWANCES0, &QPayees.ALLOWANCES1, &QPayees.ALLOWANCES2, &QPayees.WORKINGHOLIDAY,
                    &QPayees.SUPER})
        *f = "0";
    QPayees.INB.clear();
    QPayees.VA.clear();
    QPayees.LH.clear();
    QPayees.FROM.clear();
    QPayees.TOO.clear();
    QPayees.PAYMENTTYPE.clear();
}

bool selected(const std::string& selection, const FixedString<30>& status)
{
    const std::string wanted = upper(clip(selection));
    if (wanted == "ALL" || wanted == "CUSTOM") return true;
    if (selection.compare(0, 3, "Non") == 0) {
        if (wanted == "NON-TERMINATED") return !(status == "Terminated");
        if (wanted == "NON-CONTRACTOR") return !(status == "Contractor");
        return true;
    }
    return status == selection;
}

void amendedFlags(std::int32_t payee, std::int32_t lastDay)
{
    QPayees.INB.clear();
    AmendPaySum.clear();
    APS.ID_EMP = payee;
    APS.YEAR = dates::ymdFromDay(lastDay).year;
    if (AmendPaySum.get(AmendPaySum.EMPDATE_K) != kNoError) return;
    auto flag = [](const FixedString<3>& f) { return f.bytes[0] == 'Y' ? "Y" : ""; };
    QPayees.INB = flag(APS.INBFLAG);
    QPayees.VA = flag(APS.VAFLAG);
    QPayees.LH = flag(APS.LHFLAG);
}

// "DD MMM YYYY"; the start and termination dates show a blank before a one-digit day, the
// period's own days a "0".
std::string longDate(std::int32_t day, bool blankPadded)
{
    return formatPicture(blankPadded ? "@d8" : "@d08", Decimal(day));
}

void periodTexts(const Period& period, std::int32_t payee)
{
    std::string from = longDate(period.first, false);
    std::string too = longDate(period.last, false);
    QEmployees.EMP_NO = std::to_string(payee);
    if (QEmployees.find(asNumber(QEmployees.EMP_NO))) {
        const std::int32_t started = dateOf(QEmployees.EMP_STARTED);
        const std::int32_t terminated = dateOf(QEmployees.EMP_TERMDATE);
        if (started > period.first) from = longDate(started, true);
        if (terminated > 0 && terminated < period.last) too = longDate(terminated, true);
    }
    QPayees.FROM = from;
    QPayees.TOO = too;
    // A payee missing from QEmployees takes the labour-hire mark of the row read last.
    QPayees.PAYMENTTYPE = QEmployees.LH == 1 ? "001 - Labour Hire        " : "003 - Voluntary Agreement";
    QPayees.NAME_NORMALFG = 0;
    QPayees.NAME_NORMALBG = 16777215;
    QPayees.NAME_SELECTEDFG = 0;
    QPayees.NAME_SELECTEDBG = 16776960;
}

void superAndResc(const Settings& s, std::int32_t payee)
{
    // The monthly sums cover one year at a time; a period of several financial years takes each
    // of them, so that super and RESC cover the same years as gross and tax. A payee whose
    // employee cannot be read gets no super rather than the previous payee's.
    Decimal guaranteeSum, rescSum;
    for (std::int32_t first = s.period.first; first <= s.period.last;) {
        const std::int32_t last = std::min(dates::financialYearEnd(first), s.period.last);
        SuperGuaranteeTotal = 0;
        RescTotal = 0;
        SumSuperByMonth(payee, first, last);
        guaranteeSum += SuperGuaranteeTotal;
        rescSum += RescTotal;
        first = last + 1;
    }
    const Decimal super = guaranteeSum.truncated(2);
    Decimal resc;
    if (s.stp)
        resc = QPayees.WORKINGHOLIDAYTYPE == "H" ? Decimal(0) : rescSum;
    else
        resc = rescSum.truncated(0);
    QPayees.SUPER = super.toString();
    QPayees.RESC = resc.toString();
    addSuperAmounts(payee, super, resc);
}

// Eight positions with thousands separators, as the forms print lump sums; a sum too wide for
// eight is widened rather than turned into the picture's overflow marks, which would read
// back as 0.
std::string lumpSumText(const Decimal& whole)
{
    std::string text = leftTrim(formatPicture("@n-14", whole));
    return text.size() < 8 ? std::string(8 - text.size(), ' ') + text : text;
}

void writeAmounts(const Settings& s, const Figures& f)
{
    auto whole = [&](const Decimal& v) { return s.stp ? v.toString() : v.truncated(0).toString(); };
    QPayees.GROSS = whole(f.gross);
    QPayees.TAX = whole(f.tax);
    QPayees.CDEP = whole(f.cdep);
    QPayees.OTHER = whole(f.other);
    QPayees.FBT = "0";
    QPayees.ALLOWANCES = whole(f.allowances);
    QPayees.DEDUCTIONS = whole(f.deductions);
    QPayees.WORKPLACE = whole(f.workplace);
    QPayees.WORKINGHOLIDAY = f.workingHoliday.toString();
    QPayees.ALLOWANCES0 = f.byPlacement[0].toString();
    QPayees.ALLOWANCES1 = f.byPlacement[1].toString();
    QPayees.ALLOWANCES2 = f.byPlacement[2].toString();
    auto lump = [&](const Decimal& v) { return s.stp ? v.toString() : lumpSumText(v.truncated(0)); };
    QPayees.LUMPSUMA = lump(f.lumpA);
    QPayees.LUMPSUMB = lump(f.lumpB);
    QPayees.LUMPSUMD = lump(f.lumpD);
    QPayees.LUMPSUME = lump(f.lumpE);
    if (f.lumpA.isZero()) QPayees.TERMINATIONTYPE.clear();
}

// The payee's QD row carries the non-exempt benefits; exempt ones go on it when they are the
// only kind, else on a second row of their own.
void splitFbt(std::int32_t payee, const FbtSplit& fbt)
{
    QD.FBT = "0";
    const bool bothKinds = fbt.count[0] > 0 && fbt.count[1] > 0;
    for (std::size_t flag = 0; flag < 2; ++flag) {
        if (fbt.count[flag] == 0) continue;
        QD.FBTEXEMPTNO = flag == 1 ? "" : "X";
        QD.FBTEXEMPTYES = flag == 1 ? "X" : "";
        if (bothKinds && flag == 1) {
            QD.FBT = fbt.value[flag].toString();
            QD.FBTFLAG = 1;
            QD.FBTNO = std::to_string(payee) + "ExFbt";
            QD.NAMES = QD.NAMES.clip() + " (Ex.FBT)";
            QD.WORKINGHOLIDAYTYPE.clear();
            for (auto* zero : {&QD.RESC, &QD.CDEP, &QD.GROSS, &QD.OTHER, &QD.WORKPLACE, &QD.ALLOWANCES,
                               &QD.DEDUCTIONS, &QD.TAX, &QD.LUMPSUMA, &QD.LUMPSUMB, &QD.LUMPSUMD, &QD.LUMPSUME})
                *zero = "0";
            QD.add();
        } else {
            QD.FBT = (amountOf(QD.FBT) + fbt.value[flag]).toString();
            QD.FBTNO.clear();
            QD.FBTFLAG = 0;
            QD.put();
        }
    }
}

// A payee paid wages without tax withheld still needs a payment summary: any amount the form
// shows counts, not only tax, allowances and CDEP.
bool anythingOnTheForm(const Figures& f)
{
    for (const Decimal* v : {&f.gross, &f.tax, &f.other, &f.cdep, &f.allowances, &f.workplace, &f.lumpA, &f.lumpB,
                             &f.lumpD, &f.lumpE, &f.fbt.value[0], &f.fbt.value[1]})
        if (!v->isZero()) return true;
    return false;
}

void summarisePayee(const Settings& s, const PayeeRows& rows, std::size_t position)
{
    QPayees.get(position);
    const std::int32_t payee = QPayees.NO;
    clearBuiltFields();
    QPayees.put();
    if (!selected(s.selection, QPayees.STATUS)) return;

    amendedFlags(payee, s.period.last);
    Figures f;
    sumGrossAndTax(s, rows, payee, f);
    if (s.etp) sumEtp(rows, payee);
    sumOtherAndCdep(s, rows, payee, f);
    sumFbt(s, rows, f);
    sumLumpSums(s, rows, payee, f);
    sumAllowances(s, rows, payee, f);
    sumDeductions(s, rows, payee, f);
    sumWorkplaceGiving(s, rows, payee, f);
    separateWorkingHolidayGross(s, f);
    periodTexts(s.period, payee);

    if (!s.keepEmpty && !anythingOnTheForm(f)) return;
    if (s.stp) addLumpSumPayments(payee, f.lumpA, f.lumpB, f.lumpD, f.lumpE);
    superAndResc(s, payee);
    writeAmounts(s, f);

    copyPayeeToDisplay();
    QD.add();
    QPayees.put();
    splitFbt(payee, f.fbt);
}

} // namespace

void BuildPayeeSummaries(std::string_view mode, std::string_view selection, std::int32_t firstDay,
                         std::int32_t lastDay, int etpFlag)
{
    Settings s;
    s.stp = rtrimBlanks(mode) == "STP";
    s.etp = s.stp || etpFlag == 1;
    s.selection = std::string(selection);
    s.period = {firstDay, lastDay};
    const std::string_view report = GLO.REPORTNAME.clipped();
    s.fbtReport = report.find("INB") != std::string_view::npos || report.find("STP") != std::string_view::npos;
    s.keepEmpty = s.stp || GLO.REPORTNAME == "Payment Summary -Labour Hire-VA";

    if (rtrimBlanks(mode) != "INB") {
        GLO.ENDDATE = std::to_string(lastDay);
        GLO.STARTDATE = std::to_string(firstDay);
        EmployeeSelection = selection;
    }
    resetRunTotals();

    const std::size_t count = QPayees.records();
    if (count == 0) return;
    const std::uint64_t unsorted = QLumpSum.changes();
    QLumpSum.sort(QLumpSum.NO);
    // The collection's rows are what they were, in another order.
    KeptCollection::instance().reordered(&QLumpSum, unsorted);
    {
        PayeeRows rows;
        rows.build();
        // Held for the whole pass rather than opened per payee.
        const FileUse amendments(AmendPaySum), employees(Employee), pays(Pays), superLines(PaySuper);
        for (std::size_t p = 1; p <= count; ++p) summarisePayee(s, rows, p);
    }
    // The payees' row lists are given back first: at a bureau's size they take tens of
    // megabytes, and the display rows' rewrite below takes as much again.
    if (!s.stp) FormatDisplayAmounts();
}

Decimal AmountTextValue(std::string_view text) { return amountOf(text).truncated(0); }

// A negative amount keeps its sign: a payment summary must never show a refund as a payment.
std::string FormatAmount14(std::string_view text) { return formatPicture("@n-14", Decimal::fromText(text)); }

void FormatDisplayAmounts()
{
    auto whole = [](auto& field) { field = FormatAmount14(AmountTextValue(field.view()).toString()); };
    for (std::size_t p = 1; p <= QD.records(); ++p) {
        QD.get(p);
        for (auto* f : {&QD.TAX, &QD.GROSS, &QD.CDEP, &QD.OTHER, &QD.FBT, &QD.ALLOWANCES, &QD.DEDUCTIONS,
                        &QD.WORKPLACE, &QD.RESC, &QD.LUMPSUMA, &QD.LUMPSUMB, &QD.LUMPSUMD, &QD.LUMPSUME,
                        &QD.ETPTAX, &QD.UNTAXEDCOMP, &QD.TAXEDCOMP, &QD.WORKINGHOLIDAY, &QD.EXEMPTFOREIGN,
                        &QD.SUPER, &QD.PAYG, &QD.WORKINGHOLIDAYPAYG, &QD.FBTINC, &QD.FBTEX, &QD.ETPBOTH,
                        &QD.ETPTAXABLE})
            whole(*f);
        QD.put();
    }
}

} // namespace kvt
