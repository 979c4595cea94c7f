#pragma once
// The date-paid conversion of the company data file.
//
// A company in date-paid mode keeps the date each pay was paid in PAY:DATE; otherwise PAY:DATE
// holds the pay-period date and PAY:DATEPAID the date paid. PAY:SWITCH "D" marks a pay whose
// two dates have been exchanged. The Preferences flag DEF:DISABLEWIZZARDS names the mode the
// company is in (1: date paid).
//
// Both functions write everything in one transaction: when any record cannot be written, nothing
// is changed and the result says which record failed and why. They use the Preferences record,
// Pays and the six pay-line files, opening them through their access objects for the time they
// run (files the caller has open stay open).
#include <string>

namespace kvt {

struct DatePaidChange {
    bool completed = false;
    std::string failure;  // why nothing was changed; empty when completed
    int paysRewritten = 0;
    int linesRewritten = 0;
};

// Brings every pay into the mode that the stored flag names (when the Preferences file holds no
// record, the flag in its record buffer), then gives every line of every pay its pay's new
// PAY:DATE. Lines whose transaction number has no pay are left alone. Running it again with the
// same flag changes nothing.
DatePaidChange ChangeToDatePaid();

// Puts the company into date-paid mode: stores DEF:DISABLEWIZZARDS = 1 and runs ChangeToDatePaid,
// as one step. When it fails, the flag in the record buffer is put back as it was.
DatePaidChange ChangeCompanyToDatePaid();

} // namespace kvt
