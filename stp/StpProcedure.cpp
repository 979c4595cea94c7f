#include "stp/StpProcedure.h"

#include <array>
#include <optional>
#include <string>

#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/Files.h"
#include "figures/CompanyChecks.h"
#include "figures/StpMemoryTables.h"
#include "figures/PayeeLookups.h"
#include "figures/RunTotals.h"
#include "figures/StpValues.h"
#include "platform/text/Text.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "stp/ExportPayEvent.h"
#include "stp/ExportStpJsonV5.h"
#include "stp/STP_EOY_Crossover.h"
#include "stp/STP_EOY_Question.h"
#include "stp/YearEndBuild.h"

namespace kvt {
namespace {

// The files the window opens through their relation objects and closes again.
std::array<FileRelations*, 12> windowFiles()
{
    return {Relate.A_StpPayRunParent, Relate.Employee, Relate.StpPayRun, Relate.StpPayRunParent_EFY,
            Relate.StpPayRun_EFY, Relate.m_AllowanceData, Relate.m_DeductionData, Relate.m_STPScreen,
            Relate.m_STPScreen_EFY, Relate.m_StpPayRun, Relate.m_StpPayRunParent, Relate.m_StpPayRun_EFY};
}

// The runtime's open status of a file: access mode plus sharing mode, 0 when closed.
int openStatus(const DataFile& file)
{
    constexpr int kReadWrite = 2, kDenyNone = 0x40;
    return file.isOpen() ? kReadWrite + kDenyNone : 0;
}

StpRunEntry entryFromBuffer()
{
    StpRunEntry e;
    e.DISPLAYSTRING = PRUNP.DISPLAYSTRING;
    e.RUNNO = PRUNP.RUNNO;
    e.DATERUN = PRUNP.DATERUN;
    return e;
}

bool anyPayeeIncluded()
{
    if (m_STPScreen.setRecordOrder() != kNoError)
        return false;
    while (m_STPScreen.next() == kNoError)
        if (MSTPS.INCLUDEFLAG != 0)
            return true;
    return false;
}

} // namespace

// --- opening and closing ----------------------------------------------------------------------

void StpProcedure::OpenFiles()
{
    for (FileRelations* r : windowFiles())
        r->Open();
    for (FileAccess* a : {Access.StpPayRunParent, Access.Pays})
        a->Open();
    for (FileRelations* r : {Relate.AllNames, Relate.AmendPaySum, Relate.m_Employee})
        r->Open();
    for (FileAccess* a : {Access.DedNames, Access.Employee, Access.EmpRates, Access.EmpDeduction, Access.EMPAllowance,
                          Access.EmpSuper, Access.FBT, Access.PaySuper, Access.PayAllowance, Access.PayDeduction,
                          Access.PaySundries, Access.PayRates})
        a->Open();
}

void StpProcedure::CloseFiles()
{
    for (FileRelations* r : windowFiles())
        r->Close();
}

void StpProcedure::DetermineDatePaidMode()
{
    LOC.DATEPAIDMODE = 9;
    Access.StpPayRunParent->OpenOnDemand(kUseOpen);
    Access.Pays->OpenOnDemand(kUseOpen);
    if (StpPayRunParent.setRecordOrder() != kNoError)
        return;
    while (StpPayRunParent.next() == kNoError) {
        StpPayRun.clear();
        PRUN.RUNNO = PRUNP.RUNNO;
        PRUN.PAYTRANSACTIONNO = 0;
        if (StpPayRun.set(StpPayRun.RUN_TRAN_K) != kNoError || StpPayRun.next() != kNoError)
            continue;
        if (PRUN.RUNNO != PRUNP.RUNNO)
            continue;
        Pays.clear();
        PAY.TRANSACTION = Decimal(PRUN.PAYTRANSACTIONNO);
        if (Pays.get(Pays.BY_TRANSACTION) != kNoError)
            continue;
        LOC.DATEPAIDMODE = PAY.SWITCH == "D" ? 1 : 0;
        return;
    }
}

std::vector<StpRunEntry> StpProcedure::PayRunEntries()
{
    std::vector<StpRunEntry> entries;
    Access.StpPayRunParent->OpenOnDemand(kUseOpen);
    if (StpPayRunParent.setStart(StpPayRunParent.DATE_K) != kNoError)
        return entries;
    while (StpPayRunParent.next() == kNoError)
        entries.push_back(entryFromBuffer());
    return entries;
}

void StpProcedure::CheckCompany()
{
    std::string faults;
    LOC.COMPANYCHECK = CheckCompanyStpFields(faults);
    if (LOC.COMPANYCHECK == 0 || LOC.COMPANYCHECK == kCompanyUnreadable)
        return;
    tellFailure(faults, "Cannot Export STP data", Icon::Application);
    disableExportStep();
    postCloseButton();
}

void StpProcedure::DescribeRunTable()
{
    LOC.DEBUGSTRING = std::to_string(StpPayRunParent.records()) + "  ~ " + std::to_string(openStatus(StpPayRunParent));
}

bool StpProcedure::SelectLatestRun()
{
    Access.StpPayRunParent->OpenOnDemand(kUseOpen);
    StpPayRunParent.clear();
    PRUNP.DATERUN = 99999;
    if (StpPayRunParent.set(StpPayRunParent.DATE_K) != kNoError || StpPayRunParent.next() != kNoError)
        return false;
    currentRun = entryFromBuffer();
    return true;
}

// --- events -------------------------------------------------------------------------------------

void StpProcedure::SetFullFileReplacement(bool ticked)
{
    LOC.FULLFILEREPLACEMENT = ticked ? 1 : 0;
    if (ticked)
        LOC.UPDATEEVENT = 0;
    redisplay();
}

void StpProcedure::SetUpdateEvent(bool ticked)
{
    LOC.UPDATEEVENT = ticked ? 1 : 0;
    if (ticked)
        LOC.FULLFILEREPLACEMENT = 0;
    redisplay();
}

void StpProcedure::ChooseRun(const StpRunEntry& entry)
{
    // A run chosen after a finalisation that could not be written is that run's own pay event.
    LOC.YEAREND = 0;
    currentRun = entry;
    PRUNP.DISPLAYSTRING = entry.DISPLAYSTRING;
    PRUNP.RUNNO = entry.RUNNO;
    PRUNP.DATERUN = entry.DATERUN;
    choices_.clear();
    BuildRunList();
    StopOnDataFault();
    redisplay();
}

void StpProcedure::BuildRunList()
{
    buildNoted([this] { BuildPayRunData(); });
}

void StpProcedure::buildNoted(const std::function<void()>& build)
{
    const ChangeMark before = CompanyChangeMark();
    build();
    ChangeMark mark = CompanyChangeMark();
    // The build's own writes (an allowance line's STP type brought in line) are part of what it
    // read; a change by another program shows in the data version, which only that moves.
    if (mark.connection != before.connection)
        mark.connection = 0;
    mark.dataVersion = before.dataVersion;
    builtOn_ = mark;
}

bool StpProcedure::companyChangedSinceBuild()
{
    return builtOn_ && !CompanyChangeMark().unchangedSince(*builtOn_);
}

void StpProcedure::rebuildAfterChange()
{
    exportNotDone_ = true;
    if (LOC.YEAREND == 1) {
        // The finalisation of the same year, with the user's ticks; the user exports it again.
        const FixedString<20> eoyText = LOC.EOYTEXT;
        const std::uint8_t fullFileReplacement = LOC.FULLFILEREPLACEMENT, updateEvent = LOC.UPDATEEVENT;
        LOC.EOYTEXT = yearEndText_;
        bool built = false;
        buildNoted([&] { built = BuildMemTable(*this, false); });
        LOC.EOYTEXT = eoyText;
        // No pays left in the year, or the user stopped at the employees not reported: the
        // window is closing, as it says.
        if (!built || StopOnDataFault())
            return;
        LOC.FULLFILEREPLACEMENT = fullFileReplacement;
        LOC.UPDATEEVENT = updateEvent;
    } else {
        BuildRunList();
        if (StopOnDataFault())
            return;
    }
    putBackChoices();
    refreshPayeeList();
    redisplay();
    ui().message("The company file has changed since this list was built.|The list has been built again from "
                 "the company file as it is now, with the employees you included or left out kept as you chose."
                 "|Nothing has been exported: check the list, then choose Export again.",
                 "Company data changed", Icon::Exclamation, Button::Ok);
}

void StpProcedure::putBackChoices()
{
    for (const auto& [payeeId, choice] : choices_) {
        m_STPScreen.clear();
        MSTPS.PAYEEID = payeeId;
        // A payee no longer in the list, or one that can no longer be included, stays as built.
        if (m_STPScreen.get(m_STPScreen.PRIMARY_K) != kNoError || MSTPS.ERRORCODE != 0 || LOC.COMPANYCHECK != 0)
            continue;
        if (choice.include)
            MSTPS.INCLUDEFLAG = *choice.include;
        if (choice.finalEvent)
            MSTPS.FINALEVENT = *choice.finalEvent;
        m_STPScreen.put();
    }
}

bool StpProcedure::StopOnDataFault()
{
    if (dataFaultShown_)
        return true;
    if (!ShowDataFault("nothing has been exported"))
        return false;
    dataFaultShown_ = true;
    disableExportStep();
    postCloseButton();
    return true;
}

void StpProcedure::ToggleRow(int column, std::int32_t payeeId)
{
    if (column != kValidColumn && column != kFinalEventColumn)
        return;
    if (LOC.COMPANYCHECK != 0) {
        ui().message("You cannot include this employee, STP requires the following company information to be "
                     "corrected.|" + clip(AppendCompanyFieldErrors(std::uint8_t(LOC.COMPANYCHECK))),
                     "Cannot set this employee to be included", Icon::Application, Button::Ok);
        return;
    }
    LOC.DEBUGSTRING = std::to_string(payeeId);
    m_STPScreen.clear();
    MSTPS.PAYEEID = payeeId;
    if (m_STPScreen.get(m_STPScreen.PRIMARY_K) != kNoError) {
        redisplay();
        return;
    }
    if (MSTPS.ERRORCODE == 0) {
        Choice& choice = choices_[payeeId];
        if (column == kFinalEventColumn) {
            MSTPS.FINALEVENT = MSTPS.FINALEVENT == "Yes" ? "No" : "Yes";
            choice.finalEvent = MSTPS.FINALEVENT.clip();
        } else {
            MSTPS.INCLUDEFLAG = MSTPS.INCLUDEFLAG == 1 ? 0 : 1;
            choice.include = MSTPS.INCLUDEFLAG;
        }
        m_STPScreen.put();
        refreshPayeeList();
    } else {
        const int code = MSTPS.ERRORCODE;
        ui().message("You cannot include this employee, STP requires the following employee information to be "
                     "corrected.|" + clip(AppendEmployeeFieldErrors(std::uint8_t(code))),
                     "Cannot set this employee to be included (" + std::to_string(code) + ")", Icon::Application,
                     Button::Ok);
    }
    redisplay();
}

void StpProcedure::CrossingYearCheck()
{
    // Exporting again after a finalisation that could not be written: the finalisation reports
    // the year, not the run built last, and went to the export step unchecked the first time.
    if (LOC.YEAREND == 1) {
        postExportStep();
        return;
    }
    if (CheckPayRunYearEnd(currentRun.RUNNO) == 2) {
        // CheckPayRunYearEnd leaves the run's first pay in the record buffer. A pay in date-paid
        // mode holds its date paid in PAY:DATE and the date it was scheduled for in PAY:DATEPAID.
        const bool datePaidMode = PAY.SWITCH == "D";
        LOC.EOYTEXT = STP_EOY_Crossover(datePaidMode ? PAY.DATEPAID : PAY.DATE, datePaidMode ? PAY.DATE : PAY.DATEPAID);
        // The run cannot be reported as it stands: nothing is exported.
        noteRunFailure();
        postCloseWindow();
        return;
    }
    postExportStep();
}

void StpProcedure::ExportStep()
{
    if (StopOnDataFault())
        return;
    const std::optional<std::string> folder = ui().selectFolder("Select location for export file", "..\\export");
    LOC.EXPORTFOLDER = folder.value_or(std::string());
    redisplay();
    LOC.EOYTEXT = "0";
    if (!folder) {
        // Without a folder there is nowhere to write: nothing is exported and the window closes.
        postCloseButton();
        postCloseWindow();
        return;
    }
    // The figures shown, and those the payload takes, are the build's: never beside names and
    // amounts read from a company file changed since (also while the folder was being chosen).
    if (companyChangedSinceBuild()) {
        rebuildAfterChange();
        return;
    }
    if (!anyPayeeIncluded()) {
        tellFailure("There are no valid employees to export.", "Export Error", Icon::Connection);
        postCloseButton();
        postCloseWindow();
        return;
    }
    const PayEventOutcome outcome = FinishYearEndExport(LOC, ExportPayEvent(LOC, currentRun, builtOn_));
    if (outcome == PayEventOutcome::CompanyChanged) {
        rebuildAfterChange();
        return;
    }
    // The user has been told that the file could not be written; the window stays, so that
    // another folder can be chosen and the export made again.
    exportNotDone_ = outcome == PayEventOutcome::NotWritten;
    if (outcome == PayEventOutcome::NotWritten)
        return;
    if (outcome == PayEventOutcome::MissingTfnDates)
        noteRunFailure();
    if (outcome == PayEventOutcome::MissingTfnDates)
        postCloseButton();
    postCloseWindow();
}

void StpProcedure::YearEndStart()
{
    LOC.EOYTEXT = "0";
    LOC.EOYTEXT = STP_EOY_Question();
    // A question closed without an answer names no year either: nothing can be finalised.
    const bool cancelled = LOC.EOYTEXT == "0" || LOC.EOYTEXT.blank();
    if (cancelled) {
        ui().message("Your data has not been changed.", "Process Cancelled", Icon::Exclamation, Button::Ok);
    } else {
        LOC.YEAREND = 1;
        yearEndText_ = LOC.EOYTEXT.clip();
        choices_.clear();
        // Posts the export step, which closes the window unless the file cannot be written, or
        // the close itself.
        buildNoted([this] { BuildMemTable(*this); });
    }
    LOC.EOYTEXT = "1";
    if (cancelled)
        postCloseWindow();
}

// --- developer listings -------------------------------------------------------------------------

void StpProcedure::ShowThisPay()
{
    const std::int32_t run = currentRun.RUNNO;
    thisPayListing_ = RunPaygTotal(run, 1) + EtpPaygBreakdownText(run) + RunGrossTotal(run, 1);
    copyToClipboard(thisPayListing_);
    ui().message(thisPayListing_, "This pay gross is $ " + RunGrossTotal(run, 0), Icon::Hand, Button::Ok);
}

void StpProcedure::ShowYtd()
{
    copyToClipboard(ytdListing_);
    ui().message(ytdListing_, "Total Gross is made from ", Icon::Question, Button::Ok);
}

void StpProcedure::ShowAllowances()
{
    allowancesListing_ = AllowanceTypesText();
    copyToClipboard(allowancesListing_);
    ui().message(allowancesListing_, "Allowances $ ", Icon::Hand, Button::Ok);
}

} // namespace kvt
