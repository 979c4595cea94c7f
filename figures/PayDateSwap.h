#pragma once
// The temporary pay-date swap around the payment-summary window for a company that is not in
// date-paid mode: while the window is open `PAY:DATE` holds each pay's date paid, so the pays
// count in the years they were paid. Only the pays change; their lines keep their dates.
//
// `PAY:SWITCH` "D" marks a swapped pay. SwitchToDatePaid swaps and marks every pay not marked;
// SwitchBackFromDatePaid swaps back and clears every pay that carries any mark, so pays left
// marked by a run that ended without swapping back are restored by the next one.
//
// Each direction visits every pay once and writes in one transaction: when a pay cannot be
// written, nothing is changed and the answer says why.
#include <string>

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
class DatePaidScope {
public:
    DatePaidScope();
    ~DatePaidScope();
    DatePaidScope(const DatePaidScope&) = delete;
    DatePaidScope& operator=(const DatePaidScope&) = delete;

    const PayDateSwap& swapped() const { return in_; }
    // The swap back, run now rather than at the end of the scope.
    PayDateSwap restore();

private:
    PayDateSwap in_;
    bool restored_ = false;
};

} // namespace kvt
