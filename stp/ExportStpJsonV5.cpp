#include "stp/ExportStpJsonV5.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "platform/ui/ErrorMessages.h"
#include "figures/PayeeLookups.h"
#include "figures/RunTotals.h"
#include "figures/StpPayeeDetail.h"
#include "platform/dates/Clock.h"
#include "platform/fs/Paths.h"
#include "platform/json/JsonText.h"
#include "platform/text/Text.h"
#include "stp/StpExportFile.h"
#include "stp/StpPayeeElement.h"
#include "stp/StpPayerGroup.h"
#include "stp/StpPayloadValues.h"

namespace kvt {

namespace {

// The tables the payload's figures come from stay open for the rest of the job.
void openExportTables()
{
    for (FileAccess* access : {Access.Pays, Access.PayDeduction, Access.PaySuper, Access.PayAllowance, Access.StpPayRun}) {
        access->Open();
        access->OpenOnDemand(kUseOpen);
    }
}

PreferencesRecord readPreferences()
{
    FileAccess& access = *Access.Preferences;
    access.Open();
    Preferences.clear();
    if (access.OpenOnDemand(kUseOpen) == int(Level::Benign) && Preferences.setRecordOrder() == kNoError &&
        Preferences.next() != kNoError)
        Preferences.clear();
    const PreferencesRecord def = DEF;
    access.Close();
    return def;
}

struct IncludedPayees {
    std::vector<m_STPScreenRecord> rows;  // include flag 1, in table order
    std::int64_t count = 0;               // include flag not 0
};

IncludedPayees readIncludedPayees()
{
    IncludedPayees included;
    FileUse use(m_STPScreen);
    if (m_STPScreen.setRecordOrder() != kNoError) return included;
    while (m_STPScreen.next() == kNoError) {
        if (MSTPS.INCLUDEFLAG != 0) ++included.count;
        if (MSTPS.INCLUDEFLAG == 1) included.rows.push_back(MSTPS);
    }
    return included;
}

// The payee's rows of a per-payee memory table, in the order they were added.
template <typename Record, typename File>
std::vector<Record> payeeRows(File& file, std::int32_t payee)
{
    std::vector<Record> rows;
    Record& buffer = file;
    file.clear();
    buffer.PAYEEID = payee;
    if (file.set(file.EMPNO_K) != kNoError) return rows;
    while (file.next() == kNoError && buffer.PAYEEID == payee) rows.push_back(buffer);
    return rows;
}

// The payee's QPayees row; a payee without one gets a blank row, never another payee's.
QPayeesRow payeeQueueRow(std::int32_t payee)
{
    QPayees.NO = payee;
    if (!QPayees.find(QPayees.NO)) QPayees.clear();
    return QPayees.buffer();
}

// The day both pay-period dates of every payee report, when they do not report their own: the
// pay date of an update event. A finalisation always is one: the year-end build ticks Update
// Event before it posts the export.
std::optional<std::int32_t> periodOverride(const StpExportArguments& a, std::int32_t payDay)
{
    if (a.updateEvent != 0) return payDay;
    return std::nullopt;
}

JsonNode payeeElement(const m_STPScreenRecord& row, const StpExportArguments& a, std::int32_t payDay)
{
    const std::int32_t id = row.PAYEEID;
    // A payee without an employee record gets no detail rows: its parts stay blank rather
    // than repeat the payee before it.
    m_EmpSummary.clear();
    m_EmpDetail.clear();
    AddStpPayeeDetail(id);
    const m_EmpSummaryRecord summary = MEMPSUM;
    const m_EmpDetailRecord detail = MEMPDET;

    const QPayeesRow payee = payeeQueueRow(id);
    const auto allowances = payeeRows<m_AllowanceDataRecord>(m_AllowanceData, id);
    const auto deductions = payeeRows<m_DeductionDataRecord>(m_DeductionData, id);
    const auto etpPayments = payeeRows<m_ETPPaymentsRecord>(m_ETPPayments, id);
    const StpPayeeSources sources{
        row, payee, summary, detail, allowances, deductions, etpPayments,
        a.yearEnd == 1 ? row.ALLOWANCES.value() : PayeeAllowanceTotal(id, "json"),
        SumFeesDeductions(id),
        SumOtherAmount(id),
    };
    return buildStpPayeeElement(sources, StpPayeeOptions{a.updateEvent != 0, periodOverride(a, payDay)});
}

// Every payload opens with the same bytes up to its generated time; a file at a payload's name
// that opens otherwise is not one this program wrote.
std::string_view payloadOpening(std::string_view text) { return text.substr(0, text.find("\"GeneratedTime\"")); }

} // namespace

JsonNode BuildStpPayload(const StpExportArguments& a)
{
    composeFileNames(CompanyFilePath.clipped(), DataFolder.clipped());
    openExportTables();
    FileUse allowanceData(m_AllowanceData), deductionData(m_DeductionData), etpPayments(m_ETPPayments);
    FileUse empSummary(m_EmpSummary), empDetail(m_EmpDetail);

    const PreferencesRecord def = readPreferences();
    const IncludedPayees included = readIncludedPayees();

    const std::int32_t payDay = a.yearEnd == 1 ? std::min(a.yearEndDate, dates::today()) : a.payRunDate;
    StpPayrollDetail detail;
    detail.fullFileReplacement = a.fullFileReplacement == 1;
    detail.updateEvent = a.updateEvent != 0;
    detail.totalGross = a.totalGross.isZero() ? numberOfText(RunGrossTotal(a.runNo)) : a.totalGross;
    detail.totalPayg = a.totalPaygw;
    detail.payDate = stpIsoDate(payDay);
    detail.payeeRecordCount = included.count;

    JsonNode root = JsonNode::object();
    root.addString("Version", "v5");
    root.addString("GeneratedTime", a.generatedTime);
    root.add("ProductKey", stpText(a.productKey, 99));
    root.add("PayrollEvent", FillPayerHeader(def, detail));
    JsonNode& employees = root.addArray("EmployeeData");
    for (const m_STPScreenRecord& row : included.rows) {
        try {
            employees.append(payeeElement(row, a, payDay));
        } catch (StpAmountTooLarge& tooLarge) {
            tooLarge.payeeId = row.PAYEEID;
            tooLarge.payeeName = row.NAME.clip();
            throw;
        }
    }
    return root;
}

StpExportResult ExportStpJsonV5(const StpExportArguments& a)
{
    const std::string name = stpExportFileName(a.folder, a.runNo, a.yearEnd == 1, Clock::instance().localNow());
    StpExportResult result;
    result.fileName = mapPath(name).string();
    std::string text;
    try {
        text = formatJson(BuildStpPayload(a));
    } catch (const StpAmountTooLarge& tooLarge) {
        result.tooLarge = tooLarge;
    }
    // Figures made from data that could not all be read are never written, whatever else is wrong.
    if (firstDataFault()) {
        result.tooLarge.reset();
        result.dataFault = true;
        return result;
    }
    if (result.tooLarge) return result;
    const FileAppendResult appended = appendToFile(result.fileName, text, payloadOpening(text));
    result.written = appended.ok;
    result.error = appended.error;
    return result;
}

} // namespace kvt
