#pragma once
// The temporary pay-date swap around the payment-summary window for a company that is not in
// date-paid mode: while the window is open `PAY:DATE` holds each pay's date paid, so the pays
// count in the years they were paid. Only the pays change; their lines keep their dates.
//
// `PAY:SWITCH` "D" marks a swapped pay. SwitchToDatePaid swaps and marks every pay not marked;
// SwitchBackFromDatePaid swaps back and clears every pay that carries any mark, so pays left
// marked by a run that ended without swapping back are restored by the next one; it leaves them
// all when the stored preferences have put the company in date-paid mode meanwhile.
//
// Each direction visits every pay once and writes in one transaction: when a pay cannot be
// written, nothing is changed and the answer says why.
#include <chrono>
#include <memory>
#include <string>

#include "platform/fs/RunLock.h"

namespace kvt {

struct PayDateSwap {
    bool completed = false;
    std::string failure;  // why nothing was changed; empty when completed
    int paysRewritten = 0;
};

PayDateSwap SwitchToDatePaid();
PayDateSwap SwitchBackFromDatePaid();

// Swaps the pays for as long as it lives: the swap back runs however the scope is left (a
// return, an error, an exception). Does nothing when the swap in failed.
//
// Runs on one company share the swap through the lock file beside the company file: the first
// scope to come swaps the pays in and the last to go swaps them back, so one run ending never
// takes the dates from under another's open window. Marks found by the first are a run's that
// ended without swapping back; they stay, and the last scope restores them with the rest.
class DatePaidScope {
public:
    // `wait` bounds the wait for another run that is deciding or swapping.
    explicit DatePaidScope(std::chrono::milliseconds wait = std::chrono::seconds(5));
    ~DatePaidScope();
    DatePaidScope(const DatePaidScope&) = delete;
    DatePaidScope& operator=(const DatePaidScope&) = delete;

    // Not empty when the scope could not join the other runs: the pays were not looked at.
    const std::string& lockFailure() const { return lockFailure_; }
    // The failure was another run holding the lock past the wait, which a later try may not meet;
    // otherwise the lock file itself could not be made or locked (the reason says why).
    bool lockBusy() const { return lockBusy_; }
    const PayDateSwap& swapped() const { return in_; }
    // The swap back, run now rather than at the end of the scope. Another run still using the
    // swap keeps it: then nothing is rewritten.
    PayDateSwap restore();

private:
    std::chrono::milliseconds wait_;
    std::unique_ptr<RunLock> lock_;
    std::string lockFailure_;
    bool lockBusy_ = false;
    PayDateSwap in_;
    bool restored_ = false;
};

} // namespace kvt
