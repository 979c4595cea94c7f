// The pay-run build of the STP window: the payee table m_STPScreen filled for the current run
// from what the pay-figure functions collect and sum.
#include "stp/StpProcedure.h"

#include <optional>
#include <string>

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Queues.h"
#include "data/QueuesStore.h"
#include "figures/CompanyChecks.h"
#include "figures/CollectPayFigures.h"
#include "figures/PayeeLookups.h"
#include "figures/PayeeSummaries.h"
#include "figures/RunTotals.h"
#include "figures/StpMemoryTables.h"
#include "figures/StpValues.h"
#include "platform/engine/Database.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"

namespace kvt {
namespace {

constexpr const char* kCrLf = "\r\n";

// yyyy-mm-dd of a day number; a date of 0 is no date at all.
std::string isoDate(std::int32_t day)
{
    return day == 0 ? std::string() : formatPicture("@d10-", Decimal(day));
}

std::uint8_t errorBits(std::int32_t payeeId)
{
    std::uint8_t bits = 0;
    const std::string_view tfn = MSTPS.TFN.clipped();
    if (tfn.empty() || tfn.size() > 9)
        bits |= kEmployeeTfnMissing;
    if (!EmployeeFieldIsSet(payeeId, "FamilyName"))
        bits |= kEmployeeFamilyNameMissing;
    if (!EmployeeFieldIsSet(payeeId, "Employee AddressLine1"))
        bits |= kEmployeeAddressMissing;
    if (!EmployeeFieldIsSet(payeeId, "Suburb"))
        bits |= kEmployeeSuburbMissing;
    return bits;
}

// The payee's start date: the one collected, unless it lies before the run's financial year,
// when the employee record's own start date is taken. The collection copied that very field of
// the record, read in the same read transaction, so only a payee it did not collect needs the
// record read again.
std::int32_t startDate(std::int32_t payeeId, std::int32_t yearStart)
{
    QEmployees.EMP_NO = std::to_string(payeeId);
    if (!QEmployees.find(asNumber(QEmployees.EMP_NO))) return 0 < yearStart ? EmployeeStartDate(payeeId) : 0;
    return std::int32_t(numberOfText(QEmployees.EMP_STARTED.view()).toLong());
}

} // namespace

// What a build left, kept: its rows in the order it made them.
struct StpProcedure::KeptBuild {
    LastBuild build;
    Queue<m_STPScreenRecord> screen;
    std::vector<Decimal> grossAllowances;  // of each screen row's payee, for the YTD listing
    Queue<m_AllowanceDataRecord> allowances;
    Queue<m_DeductionDataRecord> deductions;
    Queue<m_ETPPaymentsRecord> etpPayments;
    Queue<m_LumpSumPaymentsRecord> lumpSums;
    Queue<m_SuperAmountsRecord> superAmounts;
    Decimal totalGross, totalPaygw;
};

namespace {

template <typename Record>
void keepRows(DataFile& table, const Record& buffer, Queue<Record>& rows)
{
    if (table.setRecordOrder() != kNoError) return;
    while (table.next() == kNoError) {
        rows.buffer() = buffer;
        rows.add();
    }
}

template <typename Record>
void addRows(DataFile& table, Record& buffer, Queue<Record>& rows)
{
    for (std::size_t i = 1; rows.get(i); ++i) {
        buffer = rows.buffer();
        table.add();
    }
}

} // namespace

void StpProcedure::BuildPayRunData(bool showList)
{
    ResetStpScreen();
    // Nothing below waits for the user: the company file is read in one read transaction.
    const ReadSnapshot snapshot;
    LOC.RUNDATE = currentRun.DATERUN;
    LOC.RUNYEARSTART = FinancialYearDate("S", LOC.RUNDATE);
    LOC.RUNYEAREND = FinancialYearDate("E", LOC.RUNDATE);
    LastBuild build{currentRun.RUNNO, LOC.RUNYEARSTART, LOC.RUNYEAREND, LOC.COMPANYCHECK,
                    KeptRunCollection(currentRun.RUNNO)};
    // The kept build summed these very pays over this very year: only the dates differ.
    const LastBuild* kept = keptBuild_ ? &keptBuild_->build : nullptr;
    const bool fromKept = kept && build.collection != 0 && kept->collection == build.collection &&
                          kept->runNo == build.runNo && kept->yearStart == build.yearStart &&
                          kept->yearEnd == build.yearEnd && kept->companyCheck == build.companyCheck;
    CollectPayFigures("STP", currentRun.RUNNO, LOC.RUNDATE);
    showBuiltList_ = showList;
    if (fromKept) {
        buildFromKept();
    } else {
        BuildPayeeSummaries("STP", "ALL", LOC.RUNYEARSTART, LOC.RUNYEAREND, 0);
        CalcPayeeTotals();
    }
    showBuiltList_ = true;
    // The collection this build summed, as it now stands in the queues.
    build.collection = KeptRunCollection(currentRun.RUNNO);
    lastBuild_ = build;
}

void StpProcedure::KeepLastBuild()
{
    keptBuild_.reset();
    if (lastBuild_.collection == 0 || lastBuild_.collection != KeptRunCollection(lastBuild_.runNo)) return;
    auto kept = std::make_shared<KeptBuild>();
    kept->build = lastBuild_;
    keepRows(m_STPScreen, MSTPS, kept->screen);
    for (std::size_t i = 1; i <= kept->screen.records(); ++i)
        kept->grossAllowances.push_back(PayeeAllowanceTotal(kept->screen.field(i, &m_STPScreenRecord::PAYEEID), "1"));
    keepRows(m_AllowanceData, MAD, kept->allowances);
    keepRows(m_DeductionData, MDD, kept->deductions);
    keepRows(m_ETPPayments, METP, kept->etpPayments);
    keepRows(m_LumpSumPayments, MLSP, kept->lumpSums);
    keepRows(m_SuperAmounts, MSUP, kept->superAmounts);
    kept->totalGross = LOC.TOTALGROSS;
    kept->totalPaygw = LOC.TOTALPAYGW;
    keptBuild_ = std::move(kept);
}

void StpProcedure::ForgetLastBuild()
{
    keptBuild_.reset();
    // The finalisation makes the payee table and the memory tables its own from here on.
    lastBuild_ = {};
}

void StpProcedure::buildFromKept()
{
    const std::shared_ptr<KeptBuild> kept = std::move(keptBuild_);
    // The memory tables as the payee summaries of these pays leave them.
    addRows(m_ETPPayments, METP, kept->etpPayments);
    addRows(m_AllowanceData, MAD, kept->allowances);
    addRows(m_DeductionData, MDD, kept->deductions);
    addRows(m_LumpSumPayments, MLSP, kept->lumpSums);
    addRows(m_SuperAmounts, MSUP, kept->superAmounts);

    LOC.TOTALGROSS = kept->totalGross;
    LOC.TOTALPAYGW = kept->totalPaygw;
    LOC.DEBUGSTRING = "Pay run gross=" + LOC.TOTALGROSS.value().toString() + "  Payg=" + LOC.TOTALPAYGW.value().toString();
    // The rows as the build makes them: its own dates, and no toggle of the user's.
    std::optional<std::int32_t> runPayDate;
    for (std::size_t i = 1; kept->screen.get(i); ++i) {
        if (!runPayDate) runPayDate = LOC.YEAREND ? LOC.YEARENDDATE : PayRunPayDate(currentRun.RUNNO);
        MSTPS = kept->screen.buffer();
        MSTPS.PAYDATE = LOC.RUNDATE;
        MSTPS.DATEPAYRUN = *runPayDate;
        MSTPS.FINALEVENT = "No";
        MSTPS.INCLUDEFLAG = LOC.COMPANYCHECK == 0 && MSTPS.ERRORCODE == 0 ? 1 : 0;
        Access.m_STPScreen->InsertQuietly();
        appendYtdBlock(MSTPS.PAYEEID, kept->grossAllowances[i - 1]);
    }
    finishPayeeTable();
}

void StpProcedure::ResetStpScreen()
{
    lastBuild_ = {};
    ResetStpMemoryTables();
    thisPayListing_.clear();
    allowancesListing_.clear();
    QD.free();
    QPayees.free();

    m_STPScreen.clearHigh();
    if (m_STPScreen.set(m_STPScreen.PRIMARY_K) == kNoError) {
        while (m_STPScreen.previous() == kNoError && m_STPScreen.remove() == kNoError) {
        }
    }
    const std::int64_t left = m_STPScreen.records();
    if (left > 0) {
        tellFailure("The system has encountered a problem building your data for export, please quote error \"D-StpS-" +
                        std::to_string(left) + "\"|The STP export will exit here, please retry your export.",
                    "Error building STP data", Icon::Connection);
        postCloseButton();
    }
}

void StpProcedure::CalcPayeeTotals()
{
    const std::int32_t run = currentRun.RUNNO;
    const RunTotalTexts totals = ShownRunTotals(run);
    LOC.TOTALGROSS = numberOfText(totals.gross);
    LOC.TOTALPAYGW = numberOfText(totals.payg);
    LOC.DEBUGSTRING = "Pay run gross=" + LOC.TOTALGROSS.value().toString() + "  Payg=" +
                      LOC.TOTALPAYGW.value().toString();

    // The run's pay date is the same for every payee: read once, not once per payee.
    std::optional<std::int32_t> runPayDate;
    for (std::size_t position = 1; QD.get(position); ++position) {
        if (QD.NAMES.view().find("(Ex.FBT)") != std::string_view::npos)
            continue;
        if (!runPayDate) runPayDate = LOC.YEAREND ? LOC.YEARENDDATE : PayRunPayDate(run);
        m_STPScreen.clear();
        const std::int32_t payee = QD.NO;
        MSTPS.PAYEEID = payee;
        MSTPS.NAME = QD.NAMES;
        MSTPS.TFN = sub(QD.TFN.view(), 1, 15);
        MSTPS.CDEP = numberOfText(QD.CDEP.view());
        MSTPS.PAYDATE = LOC.RUNDATE;
        MSTPS.PAYDATEPAID = 0;
        MSTPS.DATEPAYRUN = *runPayDate;
        MSTPS.FBTEXEMPT = numberOfText(QD.FBTEX.view());
        MSTPS.ETPBOTH = numberOfText(QD.ETPBOTH.view());
        MSTPS.ETPTAXABLE = numberOfText(QD.ETPTAXABLE.view());
        MSTPS.ETPCODE = QD.CODE_ETP;
        MSTPS.INBGROSS = PayeeGross(payee);
        MSTPS.WORKINGHOLIDAYGROSS = PayeeWorkingHolidayGross(payee);
        MSTPS.EXEMPTFOREIGN = SumOtherAmount(payee);
        MSTPS.PAYG = PayeeTaxAmount(payee);
        const PayeeSuperAmounts super = SumSuperAmounts(payee);
        MSTPS.SUPER = super.guarantee;
        MSTPS.ALLOWANCES = PayeeAllowanceTotal(payee, "0");
        MSTPS.WORKPLACE = SumWorkplaceGiving(payee);
        MSTPS.DEDUCTIONS = SumFeesDeductions(payee);
        MSTPS.RESC = super.resc;
        MSTPS.FBT = PayeeFbtIncluded(payee);
        const PayeeLumpSums lumpSums = SumLumpSums(payee);
        MSTPS.LUMPSUMA = lumpSums.a;
        MSTPS.LUMPSUMB = lumpSums.b;
        MSTPS.LUMPSUMD = lumpSums.d;
        MSTPS.LUMPSUME = lumpSums.e;
        MSTPS.FINALEVENT = "No";
        MSTPS.XYZ = "";
        MSTPS.INCLUDEFLAG = LOC.COMPANYCHECK == 0 ? 1 : 0;
        MSTPS.CONTRACTORABN = QD.ABN;

        MSTPS.PAYEESTARTDATE = isoDate(startDate(payee, LOC.RUNYEARSTART));
        const Decimal termination = numberOfText(QD.TERMINATIONDATE.view());
        MSTPS.PAYEESTOPDATE = termination > Decimal(70000) ? formatPicture("@d10-", termination) : std::string();

        MSTPS.ERRORCODE = errorBits(payee);
        if (MSTPS.ERRORCODE != 0)
            MSTPS.INCLUDEFLAG = 0;
        Access.m_STPScreen->InsertQuietly();
        appendYtdBlock(payee, PayeeAllowanceTotal(payee, "1"));
    }

    LOC.TOTALPAYGW = LOC.TOTALPAYGW.value() + numberOfText(totals.etpTax);
    finishPayeeTable();
}

void StpProcedure::finishPayeeTable()
{
    if (showBuiltList_) refreshPayeeList();
    // The employee file stays open for reading and writing after the build; the access object
    // keeps its count, so fetches through it in a later build do not meet a closed file.
    Access.Employee->Close();
    Access.Employee->Open();
    if (!Employee.isOpen())
        Employee.openCreating(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyNone});
}

void StpProcedure::appendYtdBlock(std::int32_t payeeId, const Decimal& grossAllowances)
{
    auto line = [this](const std::string& label, const Decimal& value) {
        ytdListing_ += label + clip(leftTrim(formatPicture("@n$14.2", value))) + kCrLf;
    };
    ytdListing_ += std::string(30, '_') + kCrLf + "Employee " + std::to_string(payeeId) + kCrLf;
    line("INB Gross ", MSTPS.INBGROSS);
    line("WorkingHolidayGross ", MSTPS.WORKINGHOLIDAYGROSS);
    line("CDEP ", MSTPS.CDEP);
    line("Gross Allowances ", grossAllowances);
    line("EtpTaxable ", MSTPS.ETPTAXABLE);
    line("LumpSum A B E  ", MSTPS.LUMPSUMA.value() + MSTPS.LUMPSUMB.value() + MSTPS.LUMPSUME.value());
}

} // namespace kvt
