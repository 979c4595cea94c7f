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
#include "platform/engine/Database.h"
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

// The payees' rows are read again one at a time as their elements are made: a bureau's rows held
// whole would take some seventy megabytes beside the payload.
struct IncludedPayees {
    std::vector<std::int64_t> positions;  // of the rows with include flag 1, in table order
    std::int64_t count = 0;               // include flag not 0
};

IncludedPayees readIncludedPayees()
{
    IncludedPayees included;
    FileUse use(m_STPScreen);
    const FieldsOnly only(m_STPScreen, MSTPS.INCLUDEFLAG);
    if (m_STPScreen.setRecordOrder() != kNoError) return included;
    while (m_STPScreen.next() == kNoError) {
        if (MSTPS.INCLUDEFLAG != 0) ++included.count;
        if (MSTPS.INCLUDEFLAG == 1) included.positions.push_back(m_STPScreen.position());
    }
    return included;
}

// How many rows each payee has in a per-payee memory table, by payee id, from one walk over the
// ids: most payees have no rows there, and each look for a payee's rows reads one row past them.
class PayeeRowCounts {
public:
    template <typename Record, typename File>
    static PayeeRowCounts counted(File& file)
    {
        PayeeRowCounts counts;
        Record& buffer = file;
        const FieldsOnly only(file, buffer.PAYEEID);
        if (file.setStart(file.EMPNO_K) != kNoError) return counts;
        int read;
        while ((read = file.next()) == kNoError) {
            if (counts.rows_.empty() || counts.rows_.back().first != buffer.PAYEEID)
                counts.rows_.emplace_back(buffer.PAYEEID, 0);
            ++counts.rows_.back().second;
        }
        // A walk that stopped short of the end counts nothing: every payee's rows are looked for.
        counts.whole_ = read == kRecordNotAvailable;
        return counts;
    }

    // The payee's rows; nothing when the walk did not reach the end of the table.
    std::optional<std::size_t> of(std::int32_t payee) const
    {
        if (!whole_) return std::nullopt;
        const auto at = std::lower_bound(rows_.begin(), rows_.end(), std::pair<std::int32_t, std::size_t>(payee, 0));
        return at != rows_.end() && at->first == payee ? at->second : 0;
    }

private:
    std::vector<std::pair<std::int32_t, std::size_t>> rows_;  // in payee id order
    bool whole_ = false;
};

// The payee's rows of a per-payee memory table, in the order they were added.
template <typename Record, typename File>
std::vector<Record> payeeRows(File& file, std::int32_t payee, const PayeeRowCounts& counts)
{
    std::vector<Record> rows;
    const std::optional<std::size_t> count = counts.of(payee);
    if (count == std::size_t(0)) return rows;
    Record& buffer = file;
    file.clear();
    buffer.PAYEEID = payee;
    if (file.setWithin(file.EMPNO_K, 1) != kNoError) return rows;
    while ((!count || rows.size() < *count) && file.next() == kNoError && buffer.PAYEEID == payee)
        rows.push_back(buffer);
    return rows;
}

struct PayeeTablesRowCounts {
    PayeeRowCounts allowances, deductions, etpPayments;
};

// The payee's QPayees row; a payee without one gets a blank row, never another payee's.
QPayeesRow payeeQueueRow(std::int32_t payee)
{
    QPayees.NO = payee;
    if (!QPayees.find(QPayees.NO)) QPayees.clear();
    return QPayees.buffer();
}

// The day both pay-period dates of every payee report, when they do not report their own: the
// payload's pay date, for a finalisation (the year-end date, or today while that lies ahead)
// whatever Update Event and Full File Replacement say, and for an update event.
std::optional<std::int32_t> periodOverride(const StpExportArguments& a, std::int32_t payDay)
{
    if (a.yearEnd == 1 || a.updateEvent != 0) return payDay;
    return std::nullopt;
}

JsonNode payeeElement(const m_STPScreenRecord& row, const StpExportArguments& a, std::int32_t payDay,
                      const PayeeTablesRowCounts& counts)
{
    const std::int32_t id = row.PAYEEID;
    // A payee without an employee record gets no detail rows: its parts stay blank rather
    // than repeat the payee before it.
    m_EmpSummary.clear();
    m_EmpDetail.clear();
    AddStpPayeeDetail(id, row);
    const m_EmpSummaryRecord summary = MEMPSUM;
    const m_EmpDetailRecord detail = MEMPDET;

    const QPayeesRow payee = payeeQueueRow(id);
    const auto allowances = payeeRows<m_AllowanceDataRecord>(m_AllowanceData, id, counts.allowances);
    const auto deductions = payeeRows<m_DeductionDataRecord>(m_DeductionData, id, counts.deductions);
    const auto etpPayments = payeeRows<m_ETPPaymentsRecord>(m_ETPPayments, id, counts.etpPayments);
    const StpPayeeSources sources{
        row, payee, summary, detail, allowances, deductions, etpPayments,
        a.yearEnd == 1 ? row.ALLOWANCES.value() : PayeeAllowanceTotal(id, "json"),
        SumFeesDeductions(deductions),
        SumOtherAmount(id),
    };
    return buildStpPayeeElement(sources, StpPayeeOptions{a.updateEvent != 0, periodOverride(a, payDay)});
}

// Every payload opens with the same bytes up to its generated time; a file at a payload's name
// that opens otherwise is not one this program wrote.
std::string_view payloadOpening(std::string_view text) { return text.substr(0, text.find("\"GeneratedTime\"")); }

} // namespace

namespace {

// The payload as it is made: the document without its payees, then the payees' elements one at
// a time, each from the tables that stay open while this lives.
class PayloadBuild {
public:
    explicit PayloadBuild(const StpExportArguments& a)
        : a_(a), allowanceData_(m_AllowanceData), deductionData_(m_DeductionData), etpPayments_(m_ETPPayments),
          empSummary_(m_EmpSummary), empDetail_(m_EmpDetail), screen_(m_STPScreen), def_(readPreferences()), included_(readIncludedPayees()),
          counts_{PayeeRowCounts::counted<m_AllowanceDataRecord>(m_AllowanceData),
                  PayeeRowCounts::counted<m_DeductionDataRecord>(m_DeductionData),
                  PayeeRowCounts::counted<m_ETPPaymentsRecord>(m_ETPPayments)},
          payDay_(a.yearEnd == 1 ? std::min(a.yearEndDate, dates::today()) : a.payRunDate)
    {
        StpPayrollDetail detail;
        detail.fullFileReplacement = a.fullFileReplacement == 1;
        detail.updateEvent = a.updateEvent != 0;
        detail.totalGross = a.totalGross.isZero() ? numberOfText(RunGrossTotal(a.runNo)) : a.totalGross;
        detail.totalPayg = a.totalPaygw;
        detail.payDate = stpIsoDate(payDay_);
        detail.payeeRecordCount = included_.count;

        root_.addString("Version", "v5");
        root_.addString("GeneratedTime", a.generatedTime);
        root_.add("ProductKey", stpText(a.productKey, 99));
        root_.add("PayrollEvent", FillPayerHeader(def_, detail));
        // The last member of the root: the reference stays good.
        employees_ = &root_.addArray("EmployeeData");
    }

    JsonNode& root() { return root_; }
    JsonNode& employees() { return *employees_; }
    std::size_t payeeCount() const { return included_.positions.size(); }

    // The next included payee's element; false after the last.
    bool next(JsonNode& element)
    {
        if (nextPayee_ == included_.positions.size()) return false;
        // Read whole, and kept aside: the element's own reads use the table's buffer.
        if (m_STPScreen.getPosition(included_.positions[nextPayee_++]) != kNoError) m_STPScreen.clear();
        const m_STPScreenRecord row = MSTPS;
        try {
            element = payeeElement(row, a_, payDay_, counts_);
        } catch (StpAmountTooLarge& tooLarge) {
            tooLarge.payeeId = row.PAYEEID;
            tooLarge.payeeName = row.NAME.clip();
            throw;
        }
        return true;
    }

private:
    struct ExportTables {
        ExportTables()
        {
            composeFileNames(CompanyFilePath.clipped(), DataFolder.clipped());
            openExportTables();
        }
    };
    const StpExportArguments& a_;
    ExportTables tables_;  // before the uses below
    FileUse allowanceData_, deductionData_, etpPayments_, empSummary_, empDetail_, screen_;
    PreferencesRecord def_;
    IncludedPayees included_;
    PayeeTablesRowCounts counts_;
    std::int32_t payDay_;
    JsonNode root_ = JsonNode::object();
    JsonNode* employees_ = nullptr;
    std::size_t nextPayee_ = 0;
};

} // namespace

ChangeMark CompanyChangeMark()
{
    const FileUse pays(Pays);
    if (!Pays.isOpen()) return {};
    Database& company = *Pays.database();
    company.readingStarts();
    return company.changeMark();
}

JsonNode BuildStpPayload(const StpExportArguments& a)
{
    PayloadBuild build(a);
    JsonNode element = JsonNode::object();
    while (build.next(element)) build.employees().append(std::move(element));
    return std::move(build.root());
}

StpExportResult ExportStpJsonV5(const StpExportArguments& a)
{
    const std::string name = stpExportFileName(a.folder, a.runNo, a.yearEnd == 1, Clock::instance().localNow());
    StpExportResult result;
    result.fileName = mapPath(name).string();
    // The payload goes to its file as it is made; it is put in place only once whole and only
    // when nothing below stops it.
    FileAppend file(result.fileName);
    bool begun = false;
    try {
        // The payees' elements are written as they are made: a payload of many thousand payees
        // never stands in memory, as a tree or as text. The company file is read in one read
        // transaction.
        const ReadSnapshot snapshot;
        // The payload is read in the same read transaction as this mark: from the company file
        // the figures were built from, or not at all.
        if (a.builtOn && !CompanyChangeMark().unchangedSince(*a.builtOn)) {
            result.companyChanged = true;
            result.dataFault = firstDataFault() != nullptr;
            return result;
        }
        PayloadBuild build(a);
        formatJson(build.root(),
                   JsonStreamedArray{&build.employees(), [&](JsonNode& e) { return build.next(e); }, build.payeeCount()},
                   [&](std::string_view piece) {
                       // A file that cannot be written to still has the whole payload made, so
                       // that a fault in the figures is reported before it.
                       if (!begun) file.begin(payloadOpening(piece));
                       begun = true;
                       file.add(piece);
                   });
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
    const FileAppendResult appended = file.finish();
    result.written = appended.ok;
    result.error = appended.error;
    result.fileBusy = appended.busy;
    return result;
}

} // namespace kvt
