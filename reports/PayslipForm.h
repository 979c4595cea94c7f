#pragma once
// The payslip of one pay, written as a PDF file: R1 prints the m_PaySlip lines of the pay in
// the m_Pays buffer for the employee in the m_Employee buffer into `Glo:PdfFileName`, without
// a preview. A pay without lines writes no file; the answer says whether the file was written.
//
// A pay whose two dates were exchanged for date-paid reporting (`SWITCH` "D") still prints its
// date paid as "Date Paid" and its period end as "Pay Period End".
#include <string>

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRun.h"

namespace kvt {

report::RunResult R1();

struct PayslipFormTexts {
    std::string names;
    std::string datePaid;
    std::string periodStart;
    std::string periodEnd;
    std::string leave[4];  // annual, long service, personal, special
    std::string today;
    std::string now;
};

report::Layout payslipLayout(const PayslipFormTexts& texts);

} // namespace kvt
