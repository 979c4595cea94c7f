#pragma once
// The termination summary of one employee: the text lines kept in `Retp` for the employee of the
// `QD` buffer and the termination date in `QD:TERMINATIONDATE`, always written to the PDF file
// `Glo:PdfFileName`. `QD:TERMINATIONDATE` is left holding that date's day number as digits.
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRun.h"

namespace kvt {

report::RunResult R_Etp_Summary();

report::Layout etpSummaryLayout();

} // namespace kvt
