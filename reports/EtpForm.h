#pragma once
// The ETP payment summary: R_ETP_2012 walks `ETP_m` by surname and prints one page per record.
//
// oneEmployee 1: only the records of employee `Glo:EmpNoForReport`, written to the PDF file
// `Glo:PdfFileName` without a preview; 0: every record, shown in the print preview. The second
// flag of the callers is not read.
//
// Each page takes its amended wording from `AmendPaySum` for its own employee and payment date.
// In a run for one employee named on the command line (`ActionNumber` above 0) the heading year
// comes from the job's end date `ActionNumber2`, or from the page's payment date when there is
// none, and that date is left in `QD:TERMINATIONDATE` for the termination summary that follows.
#include <string>

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRun.h"

namespace kvt {

report::RunResult R_ETP_2012(int oneEmployee, int unused = 0);

// What the form prints besides the record buffers.
struct EtpFormTexts {
    std::string heading;
    std::string notice[4];
    std::string today;
};

report::Layout etpFormLayout(const EtpFormTexts& texts);

// "Payment summary for year ending 30 June 2013" for a date in the financial year to June 2013.
std::string etpHeading(std::int32_t day);

} // namespace kvt
