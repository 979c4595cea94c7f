// The pay-run build of the STP window: the payee table m_STPScreen filled for the current run
// from what the pay-figure functions collect and sum.
#include "stp/StpProcedure.h"

#include <optional>
#include <string>

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Queues.h"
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

void StpProcedure::BuildPayRunData()
{
    ResetStpScreen();
    // Nothing below waits for the user: the company file is read in one read transaction.
    const ReadSnapshot snapshot;
    LOC.RUNDATE = currentRun.DATERUN;
    LOC.RUNYEARSTART = FinancialYearDate("S", LOC.RUNDATE);
    LOC.RUNYEAREND = FinancialYearDate("E", LOC.RUNDATE);
    CollectPayFigures("STP", currentRun.RUNNO, LOC.RUNDATE);
    BuildPayeeSummaries("STP", "ALL", LOC.RUNYEARSTART, LOC.RUNYEAREND, 0);
    CalcPayeeTotals();
}

void StpProcedure::ResetStpScreen()
{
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
    LOC.TOTALGROSS = numberOfText(RunGrossTotal(run, 0));
    LOC.TOTALPAYGW = numberOfText(RunPaygTotal(run, 0));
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
        appendYtdBlock(payee);
    }

    LOC.TOTALPAYGW = LOC.TOTALPAYGW.value() + numberOfText(SumEtpTaxForRun(run));
    refreshPayeeList();

    // The employee file stays open for reading and writing after the build; the access object
    // keeps its count, so fetches through it in a later build do not meet a closed file.
    Access.Employee->Close();
    Access.Employee->Open();
    if (!Employee.isOpen())
        Employee.open(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyNone});
}

void StpProcedure::appendYtdBlock(std::int32_t payeeId)
{
    auto line = [this](const std::string& label, const Decimal& value) {
        ytdListing_ += label + clip(leftTrim(formatPicture("@n$14.2", value))) + kCrLf;
    };
    ytdListing_ += std::string(30, '_') + kCrLf + "Employee " + std::to_string(payeeId) + kCrLf;
    line("INB Gross ", MSTPS.INBGROSS);
    line("WorkingHolidayGross ", MSTPS.WORKINGHOLIDAYGROSS);
    line("CDEP ", MSTPS.CDEP);
    line("Gross Allowances ", PayeeAllowanceTotal(payeeId, "1"));
    line("EtpTaxable ", MSTPS.ETPTAXABLE);
    line("LumpSum A B E  ", MSTPS.LUMPSUMA.value() + MSTPS.LUMPSUMB.value() + MSTPS.LUMPSUME.value());
}

} // namespace kvt
