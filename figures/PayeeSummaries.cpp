#include "figures/PayeeSummaries.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/Files.h"
#include "data/Globals.h"
#include "figures/FileUse.h"
#include "figures/KeptCollection.h"
#include "figures/PayeeSummaryParts.h"
#include "figures/StpPayeeTables.h"
#include "figures/SuperByMonth.h"
#include "platform/dates/Dates.h"
#include "platform/engine/Database.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

using namespace summary;

// The line sums of the last "STP" build, by payee, kept while the collection it summed stands in
// the queues as it was made, for a later build that makes no display or totals rows (the
// year-end's): their name runs are not kept. A bureau's year keeps tens of thousands of payees
// here until the finalisation's build takes them, so only the amounts that are not zero are
// held, as 32-bit units and a scale; a payee with a sum beyond them is summed again.
class KeptLineSums {
public:
    // An "STP" build of `period` begins: what was kept goes, and its payees' sums are noted.
    void begin(const Period& period, std::size_t payees)
    {
        *this = {};
        noting_ = true;
        period_ = period;
        byPayee_.reserve(payees);
        entries_.reserve(payees);
    }
    void note(std::int32_t payee, const LineSums& sums)
    {
        if (!noting_) return;
        Entry e{std::uint32_t(units_.size()), 0};
        const Amounts<const LineSums> values = amounts(sums);
        for (std::size_t i = 0; i < kSums; ++i) {
            const Decimal& d = *values[i];
            if (d.isZero() && d.scale() == 0) continue;
            if (d.units() < std::numeric_limits<std::int32_t>::min() ||
                d.units() > std::numeric_limits<std::int32_t>::max()) {
                // Not kept: the payee is summed again from its rows.
                units_.resize(e.first);
                scales_.resize(e.first);
                return;
            }
            e.held |= std::uint16_t(1u << i);
            units_.push_back(std::int32_t(d.units()));
            scales_.push_back(std::int8_t(d.scale()));
        }
        byPayee_.emplace_back(payee, std::uint32_t(entries_.size()));
        entries_.push_back(e);
    }
    // The build is over; the sums are kept only while the queues still hold, unchanged, the
    // collection `generation` of this period (KeptCollection).
    void finish(bool collectionStands, std::uint64_t generation, std::string report)
    {
        noting_ = false;
        if (!collectionStands) {
            *this = {};
            return;
        }
        std::stable_sort(byPayee_.begin(), byPayee_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        byPayee_.erase(std::unique(byPayee_.begin(), byPayee_.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       byPayee_.end());
        // Held until the year-end's build takes them: without the room they grew into.
        byPayee_.shrink_to_fit();
        entries_.shrink_to_fit();
        units_.shrink_to_fit();
        scales_.shrink_to_fit();
        kept_ = true;
        generation_ = generation;
        report_ = std::move(report);
    }
    // Offered to the next build when the collection still stands as the sums saw it and the
    // collection about to be made (`from` to `to`, fringe benefits of `fbtFrom` to `fbtTo`)
    // takes its rows as they stand.
    void offer(std::int32_t from, std::int32_t to, std::int32_t fbtFrom, std::int32_t fbtTo, const ChangeMark& company)
    {
        const KeptCollection& collection = KeptCollection::instance();
        offered_ = kept_ && collection.generation() == generation_ &&
                   collection.holdsPeriod(from, to, fbtFrom, fbtTo, report_, company);
        if (!offered_) *this = {};
    }
    // Whether a build of `period` takes the sums: once offered, no other collection begun since,
    // the same period. Taken once.
    bool serves(const Period& period)
    {
        const bool serves = offered_ && KeptCollection::instance().generation() == generation_ &&
                            period.first == period_.first && period.last == period_.last;
        offered_ = false;
        return serves;
    }
    // The payee's sums, without name runs.
    bool find(std::int32_t payee, LineSums& sums) const
    {
        const auto at = std::lower_bound(byPayee_.begin(), byPayee_.end(), payee,
                                         [](const auto& entry, std::int32_t no) { return entry.first < no; });
        if (at == byPayee_.end() || at->first != payee) return false;
        const Entry& e = entries_[at->second];
        const Amounts<LineSums> values = amounts(sums);
        std::size_t next = e.first;
        for (std::size_t i = 0; i < kSums; ++i) {
            if (e.held & (1u << i)) {
                *values[i] = Decimal::fromUnits(units_[next], scales_[next]);
                ++next;
            } else {
                *values[i] = Decimal();
            }
        }
        return true;
    }
    bool holdsAll(const std::vector<std::int32_t>& payees) const
    {
        return std::all_of(payees.begin(), payees.end(), [this](std::int32_t no) {
            return std::binary_search(byPayee_.begin(), byPayee_.end(), std::make_pair(no, std::uint32_t(0)),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
        });
    }
    void forget() { *this = {}; }

private:
    static constexpr std::size_t kSums = 15;
    struct Entry {
        std::uint32_t first;  // of its amounts in units_ and scales_
        std::uint16_t held;   // which of the sums are there; the others are 0
    };
    template <typename Sums>
    using Amounts = std::array<std::conditional_t<std::is_const_v<Sums>, const Decimal*, Decimal*>, kSums>;
    template <typename Sums>
    static Amounts<Sums> amounts(Sums& s)
    {
        return Amounts<Sums>{&s.taxGross,       &s.tax,            &s.other,          &s.cdep,
                             &s.lumpA,          &s.lumpB,          &s.lumpD,          &s.lumpE,
                             &s.byPlacement[0], &s.byPlacement[1], &s.byPlacement[2], &s.allowanceGross,
                             &s.allowances,     &s.deductions,     &s.workplace};
    }

    bool noting_ = false, kept_ = false, offered_ = false;
    Period period_;
    std::uint64_t generation_ = 0;
    std::string report_;
    std::vector<std::pair<std::int32_t, std::uint32_t>> byPayee_;  // payee -> entry, by payee
    std::vector<Entry> entries_;
    std::vector<std::int32_t> units_;
    std::vector<std::int8_t> scales_;
};

KeptLineSums keptLineSums;

// Where the company file stands, told by the pays' connection.
ChangeMark companyMark() { return Pays.isOpen() ? Pays.database()->changeMark() : ChangeMark{}; }

void resetRunTotals()
{
    QD.free();
    QAllowanceTotals.free();
    QDeductionTotals.free();
    QWorkplaceTotals.free();
    // A queue that has not changed since its last reset holds nothing but "0" there: the year-end
    // builds twice over the same rows.
    static std::array<std::pair<const void*, std::uint64_t>, 3> resetAt{};
    auto reset = [](auto& queue, std::pair<const void*, std::uint64_t>& last) {
        using Row = typename std::decay_t<decltype(queue)>::RowType;
        if (last.first == &queue && last.second == queue.changes()) return;
        for (std::size_t p = 1; p <= queue.records(); ++p) {
            // Most rows hold nothing to reset; they are not read whole.
            if (queue.field(p, &Row::TOT_ITEM).clipped() == "0" && queue.field(p, &Row::TOT_PERSON).clipped() == "0") continue;
            queue.get(p);
            queue.TOT_ITEM = "0";
            queue.TOT_PERSON = "0";
            queue.put();
        }
        last = {&queue, queue.changes()};
    };
    reset(QAllowances, resetAt[0]);
    reset(QDeductions, resetAt[1]);
    reset(QWorkplace, resetAt[2]);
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

void summarisePayee(const Settings& s, const PayeeRows& rows, std::size_t position, const KeptLineSums* served)
{
    QPayees.get(position);
    const std::int32_t payee = QPayees.NO;
    clearBuiltFields();
    QPayees.put();
    if (!selected(s.selection, QPayees.STATUS)) return;

    amendedFlags(payee, s.period.last);
    LineSums sums;
    if (!(served && served->find(payee, sums))) {
        sumLines(s, rows, payee, sums);
        keptLineSums.note(payee, sums);
    }
    Figures f;
    figuresFromLines(s, rows, payee, sums, f);
    if (s.etp) sumEtp(rows, payee);
    sumFbt(s, rows, f);
    separateWorkingHolidayGross(s, f);
    periodTexts(s.period, payee);

    if (!s.keepEmpty && !anythingOnTheForm(f)) return;
    if (s.stp) addLumpSumPayments(payee, f.lumpA, f.lumpB, f.lumpD, f.lumpE);
    superAndResc(s, payee);
    writeAmounts(s, f);

    if (s.display) {
        copyPayeeToDisplay();
        QD.add();
    }
    QPayees.put();
    if (s.display) splitFbt(payee, f.fbt);
}

// The payees the build takes, by the selection alone.
std::vector<std::int32_t> selectedPayees(const Settings& s)
{
    std::vector<std::int32_t> payees;
    for (std::size_t p = 1; p <= QPayees.records(); ++p) {
        const QPayeesRow& row = QPayees.row(p);
        if (selected(s.selection, row.STATUS)) payees.push_back(row.NO);
    }
    return payees;
}

} // namespace

void BuildPayeeSummaries(std::string_view mode, std::string_view selection, std::int32_t firstDay,
                         std::int32_t lastDay, int etpFlag, bool displayRows)
{
    Settings s;
    s.display = displayRows;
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

    const std::string reportName(report);
    // An "STP" build fills the memory tables from the rows themselves, and a build with display
    // rows needs the name runs: neither is served.
    const bool served = keptLineSums.serves(s.period) && !s.stp && !s.display;
    if (s.stp)
        keptLineSums.begin(s.period, QPayees.records());
    else if (!served)
        keptLineSums.forget();
    const std::size_t count = QPayees.records();
    if (count == 0) {
        keptLineSums.forget();
        return;
    }
    const std::uint64_t unsorted = QLumpSum.changes();
    QLumpSum.sort(QLumpSum.NO);
    // The collection's rows are what they were, in another order.
    KeptCollection::instance().reordered(&QLumpSum, unsorted);
    {
        PayeeRows rows;
        // Payees whose line sums are kept need no index of their line rows.
        rows.build(!served || !keptLineSums.holdsAll(selectedPayees(s)));
        // Held for the whole pass rather than opened per payee.
        const FileUse amendments(AmendPaySum), employees(Employee), pays(Pays), superLines(PaySuper);
        for (std::size_t p = 1; p <= count; ++p) summarisePayee(s, rows, p, served ? &keptLineSums : nullptr);
    }
    // Once the row lists are given back, so that the sums settle into room they left.
    if (served || !s.stp) {
        keptLineSums.forget();
    } else {
        const FileUse pays(Pays);
        const KeptCollection& collection = KeptCollection::instance();
        keptLineSums.finish(collection.holdsPeriod(s.period.first, s.period.last, s.period.first, s.period.last,
                                                   reportName, companyMark()),
                            collection.generation(), reportName);
    }
    // The payees' row lists are given back first: at a bureau's size they take tens of
    // megabytes, and the display rows' rewrite below takes as much again.
    if (!s.stp && s.display) FormatDisplayAmounts();
}

void OfferLineSumsToNextBuild(std::int32_t from, std::int32_t to)
{
    const FileUse pays(Pays);
    keptLineSums.offer(from, to, std::int32_t(numberOfText(GLO.STARTDATE.view()).toLong()),
                       std::int32_t(numberOfText(GLO.ENDDATE.view()).toLong()), companyMark());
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
