#include "figures/PayDateSwap.h"

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "data/Dictionary.h"
#include "platform/engine/Transaction.h"
#include "platform/fs/Paths.h"

namespace kvt {
namespace {

std::string engineFailure()
{
    std::string why = errorText();
    if (!fileError().empty()) why += " (" + fileError() + ")";
    return why;
}

// Whether the stored preferences put the company in date-paid mode, read in the caller's
// transaction. False when they cannot be read: the swap then goes on as the run started it.
bool storedInDatePaidMode()
{
    Access.Preferences->Open();
    struct Release {
        ~Release() { Access.Preferences->Close(); }
    } release;
    if (Access.Preferences->OpenOnDemand(kUseRead) != 0 || !Preferences.isOpen()) return false;
    return Preferences.setRecordOrder() == kNoError && Preferences.next() == kNoError && DEF.DISABLEWIZZARDS == 1;
}

PayDateSwap swapPays(bool toDatePaid)
{
    PayDateSwap swap;
    Access.Pays->Open();
    struct Release {
        ~Release() { Access.Pays->Close(); }
    } release;
    if (Access.Pays->OpenOnDemand(kUseWrite) != 0 || !Pays.isOpen()) {
        swap.failure = "The pays could not be opened: " + engineFailure();
        return swap;
    }
    Transaction transaction({&Pays});
    if (transaction.errorCode() != kNoError) {
        swap.failure = "The changes could not be started: " + engineFailure();
        return swap;
    }
    // A company changed to date-paid mode while the window was open keeps the dates paid for good:
    // the change took the marked pays as its own, and swapping them back would undo it.
    if (!toDatePaid && storedInDatePaidMode()) {
        swap.completed = true;
        return swap;
    }
    // Rewriting PAY:DATE moves a pay within the key it is read by; visiting the positions taken
    // beforehand reaches every pay exactly once.
    std::vector<std::int64_t> positions;
    if (Pays.setStart(Pays.BY_EMPLOYEE_NO) == kNoError)
        while (Pays.next() == kNoError) positions.push_back(Pays.position());
    for (std::int64_t position : positions) {
        if (Pays.getPosition(position) != kNoError) continue;
        const bool marked = toDatePaid ? PAY.SWITCH == "D" : !PAY.SWITCH.blank();
        if (toDatePaid == marked) continue;
        PAY.SWITCH = toDatePaid ? "D" : "";
        std::swap(PAY.DATE, PAY.DATEPAID);
        if (Pays.put() != kNoError) {
            swap.failure = "The pay with transaction number " + PAY.TRANSACTION.value().toString() + " of employee " +
                           std::to_string(PAY.EMPLOYEE_NO) + " could not be rewritten: " + engineFailure();
            return swap;
        }
        ++swap.paysRewritten;
    }
    if (const EngineError* fault = firstDataFault()) {
        swap.failure = "The pays could not be read (" + shownFileName(fault->file) + ": " + describeEngineError(*fault) + ").";
        return swap;
    }
    if (transaction.commit() != kNoError) {
        swap.failure = "The changes could not be saved: " + engineFailure();
        return swap;
    }
    swap.completed = true;
    return swap;
}

} // namespace

PayDateSwap SwitchToDatePaid() { return swapPays(true); }
PayDateSwap SwitchBackFromDatePaid() { return swapPays(false); }

namespace {

std::filesystem::path companyFileOfPays()
{
    return mapPath(splitTableAddress(Pays.declaration().storageName()).file);
}

// Another run's window holds the pays as they must be while this one is open: nothing to change.
PayDateSwap leftAsTheyAre()
{
    PayDateSwap swap;
    swap.completed = true;
    return swap;
}

constexpr const char* kBusy =
    "Another payment-summary run on this company is changing the pays' dates and has not finished.";

} // namespace

DatePaidScope::DatePaidScope(std::chrono::milliseconds wait) : wait_(wait)
{
    const std::filesystem::path company = companyFileOfPays();
    lock_ = std::make_unique<RunLock>(lockFileBeside(company), company);
    switch (lock_->enter(wait_)) {
    case RunLock::Entry::Busy:
        lockFailure_ = kBusy;
        lockBusy_ = true;
        return;
    case RunLock::Entry::Failed:
        lockFailure_ = lock_->failure();
        return;
    case RunLock::Entry::Entered:
        break;
    }
    // With another run's window open the pays are swapped already, by that run.
    in_ = lock_->alone() ? SwitchToDatePaid() : leftAsTheyAre();
    if (in_.completed && !lock_->share()) in_ = {.failure = lock_->failure()};
    if (in_.completed)
        lock_->leaveGate();
    else
        lock_->leave();
}

DatePaidScope::~DatePaidScope()
{
    if (!restored_) restore();
}

PayDateSwap DatePaidScope::restore()
{
    restored_ = true;
    if (!in_.completed) return {};
    struct Leave {
        RunLock& lock;
        ~Leave() { lock.leave(); }
    } leave{*lock_};
    switch (lock_->enter(wait_)) {
    case RunLock::Entry::Busy:
        return {.failure = kBusy};
    case RunLock::Entry::Failed:
        return {.failure = lock_->failure()};
    case RunLock::Entry::Entered:
        break;
    }
    if (!lock_->alone()) return leftAsTheyAre();
    return SwitchBackFromDatePaid();
}

} // namespace kvt
