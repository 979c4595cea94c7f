/*
 * Converts every pay of the company between date-paid and pay-period dating, with the pay lines
 * following, inside one transaction over Preferences, Pays and the six line files.
 * ChangeToDatePaid opens the files, starts the transaction and reads the mode flag. It then swaps
 * the two dates of each pay that is not yet in that mode, which also yields a (transaction, new
 * date) list. That list is sorted and searched when each line is given its pay's date, so the pays
 * must be done before the lines. A failed write returns at once with the failure text, and the
 * commit happens only after both passes and only when no data fault was recorded.
 * ChangeCompanyToDatePaid stores the flag in its own transaction around that run.
 */
#include "figures/ChangeToDatePaid.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/Dictionary.h"
#include "platform/engine/Transaction.h"
#include "platform/fs/Paths.h"

namespace kvt {
namespace {

// (pay transaction number, the pay's new PAY:DATE), sorted by transaction number.
using PayDates = std::vector<std::pair<std::int64_t, std::int32_t>>;

// Lets one caller take a transaction number held either as an int or as a decimal field; the
// decimal is rounded to no places and taken as whole units.
std::int64_t transactionNumber(std::int32_t value) { return value; }
template <int Bytes, int Places>
std::int64_t transactionNumber(const DecimalField<Bytes, Places>& value)
{
    return static_cast<std::int64_t>(value.value().rounded(0).units());
}

// The engine's error text, followed by the file error in parentheses when there is one.
std::string engineFailure()
{
    std::string why = errorText();
    if (!fileError().empty()) why += " (" + fileError() + ")";
    return why;
}

// The records of `file` in key order, by position. Rewriting a record can move it within the
// key it was read by (PAY:DATE is part of PAY:BY_EMPLOYEE_NO); visiting by the positions taken
// beforehand reaches every record exactly once whatever the rewrites do to the order.
std::vector<std::int64_t> positionsInKeyOrder(DataFile& file, int key)
{
    std::vector<std::int64_t> positions;
    // A key that cannot be set gives an empty list, so the caller changes nothing in that file.
    if (file.setStart(key) != kNoError) return positions;
    while (file.next() == kNoError) positions.push_back(file.position());
    return positions;
}

// Keeps the files of the conversion open while it runs.
class OpenFiles {
public:
    // Stops at the first file that fails and keeps its text in failure_. That file was pushed
    // before the check, so the destructor closes it along with those opened before it.
    OpenFiles()
    {
        for (FileAccess* access : {Access.Preferences, Access.Pays, Access.PayAllowance, Access.PayDeduction,
                                   Access.PayCommission, Access.PayLeave, Access.PaySundries, Access.PaySuper}) {
            access->Open();
            opened_.push_back(access);
            if (access->OpenOnDemand(kUseWrite) != 0 || !access->file().isOpen()) {
                failure_ = "The file " + access->label() + " could not be opened: " + engineFailure();
                return;
            }
        }
    }
    ~OpenFiles()
    {
        // Closes in the reverse order of opening.
        for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->Close();
    }
    // Not copyable, so each file is closed only once.
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;
    const std::string& failure() const { return failure_; }

private:
    std::vector<FileAccess*> opened_;
    std::string failure_;
};

// The same eight files that OpenFiles opens, so every write of the conversion falls inside this
// one transaction.
Transaction startTransaction()
{
    return Transaction({&Preferences, &Pays, &PayAllowance, &PayDeduction, &PayCommission, &PayLeave, &PaySundries,
                        &PaySuper});
}

// 1 when the stored flag says date-paid mode. Without a stored record the buffer's flag counts.
bool readDatePaidFlag()
{
    if (Preferences.setRecordOrder() == kNoError) Preferences.next();
    return DEF.DISABLEWIZZARDS == 1;
}

bool convertPays(bool toDatePaid, PayDates& dates, DatePaidChange& change)
{
    // Every pay is listed in dates, even one already in the target mode. Its lines then still
    // receive the pay's current date.
    for (std::int64_t position : positionsInKeyOrder(Pays, Pays.BY_EMPLOYEE_NO)) {
        if (Pays.getPosition(position) != kNoError) continue;  // gone since it was listed
        const bool exchanged = PAY.SWITCH == "D";
        // Example with toDatePaid true: a pay with DATE 100, DATEPAID 105 and SWITCH "" is not
        // exchanged, so newDate is 105; after the swap DATE is 105 and DATEPAID is 100. Run back
        // with toDatePaid false, SWITCH "D" gives newDate 100 and the swap undoes it.
        const std::int32_t newDate = exchanged == toDatePaid ? PAY.DATE : PAY.DATEPAID;
        dates.emplace_back(transactionNumber(PAY.TRANSACTION), newDate);
        // Pays already in the mode are not written, which is why a second run changes nothing.
        if (exchanged == toDatePaid) continue;
        PAY.SWITCH = toDatePaid ? "D" : "";
        std::swap(PAY.DATE, PAY.DATEPAID);
        if (Pays.put() != kNoError) {
            change.failure = "The pay with transaction number " + std::to_string(transactionNumber(PAY.TRANSACTION)) +
                             " of employee " + std::to_string(PAY.EMPLOYEE_NO) +
                             " could not be rewritten: " + engineFailure();
            return false;
        }
        ++change.paysRewritten;
    }
    return true;
}

template <class LineFile, class LineRecord>
bool moveLineDates(LineFile& file, LineRecord& line, int key, const PayDates& dates, DatePaidChange& change)
{
    for (std::int64_t position : positionsInKeyOrder(file, key)) {
        if (file.getPosition(position) != kNoError) continue;
        const std::int64_t transaction = transactionNumber(line.TRANSACTION);
        auto found = std::lower_bound(dates.begin(), dates.end(), transaction,
                                      [](const auto& entry, std::int64_t t) { return entry.first < t; });
        // Skips lines whose transaction has no pay and lines already holding the date, so only
        // real changes are written and counted. With duplicate transaction numbers, lower_bound
        // finds the first entry the stable sort kept.
        if (found == dates.end() || found->first != transaction || line.DATE == found->second) continue;
        line.DATE = found->second;
        if (file.put() != kNoError) {
            change.failure = "A line of " + file.declaration().label + " for the pay with transaction number " +
                             std::to_string(transaction) + " could not be rewritten: " + engineFailure();
            return false;
        }
        ++change.linesRewritten;
    }
    return true;
}

bool moveAllLineDates(const PayDates& dates, DatePaidChange& change)
{
    // The && stops at the first file whose rewrite fails; the later files are not touched.
    return moveLineDates(PayAllowance, PAA, PayAllowance.BY_TRANSACTION, dates, change) &&
           moveLineDates(PayDeduction, PAD, PayDeduction.BY_TRANSACTION, dates, change) &&
           moveLineDates(PayCommission, PAC, PayCommission.BYTRANSACTION, dates, change) &&
           moveLineDates(PayLeave, PAL, PayLeave.BY_TRANSACTION, dates, change) &&
           moveLineDates(PaySundries, PAS, PaySundries.BY_TRANSACTION, dates, change) &&
           moveLineDates(PaySuper, PSU, PaySuper.BY_TRANSACTION, dates, change);
}

bool commit(Transaction& transaction, DatePaidChange& change)
{
    // A pay or line that could not be read was never listed: saving the rest would leave the
    // company half converted.
    if (const EngineError* fault = firstDataFault()) {
        change.failure = "The company data could not be read (" + shownFileName(fault->file) + ": " + describeEngineError(*fault) +
                         "). Nothing has been changed.";
        return false;
    }
    if (transaction.commit() == kNoError) return true;
    change.failure = "The changes could not be saved: " + engineFailure();
    return false;
}

} // namespace

DatePaidChange ChangeToDatePaid()
{
    DatePaidChange change;
    OpenFiles files;
    if (!files.failure().empty()) {
        change.failure = files.failure();
        return change;
    }
    Transaction transaction = startTransaction();
    if (transaction.errorCode() != kNoError) {
        change.failure = "The changes could not be started: " + engineFailure();
        return change;
    }
    const bool toDatePaid = readDatePaidFlag();
    PayDates dates;
    if (!convertPays(toDatePaid, dates, change)) return change;
    // The pays were read in employee order, and lower_bound in moveLineDates needs the list in
    // transaction-number order.
    std::stable_sort(dates.begin(), dates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!moveAllLineDates(dates, change) || !commit(transaction, change)) return change;
    change.completed = true;
    return change;
}

DatePaidChange ChangeCompanyToDatePaid()
{
    DatePaidChange change;
    // Saved before anything is opened, so a failure anywhere below can put the buffer back.
    const auto flagBefore = DEF.DISABLEWIZZARDS;
    OpenFiles files;
    if (!files.failure().empty()) {
        change.failure = files.failure();
        return change;
    }
    Transaction transaction = startTransaction();
    if (transaction.errorCode() != kNoError) {
        change.failure = "The changes could not be started: " + engineFailure();
        return change;
    }
    const bool hasPreferences = Preferences.setRecordOrder() == kNoError && Preferences.next() == kNoError;
    // Set in the buffer whether or not a record exists. Without a record, this buffer value is the
    // flag ChangeToDatePaid reads.
    DEF.DISABLEWIZZARDS = 1;
    // A company without a Preferences record has no flag to store; its pays are converted all the same.
    if (hasPreferences && Preferences.put() != kNoError) {
        change.failure = "The company's preferences could not be written: " + engineFailure();
    } else {
        change = ChangeToDatePaid();
        // The outer transaction is committed only after the inner run completed. A failed commit
        // there turns the result back to not completed, though the counts stay.
        if (change.completed && !commit(transaction, change)) change.completed = false;
    }
    if (!change.completed) DEF.DISABLEWIZZARDS = flagBefore;
    return change;
}

} // namespace kvt
