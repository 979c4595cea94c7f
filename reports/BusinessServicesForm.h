#pragma once
// The payment summary for business and personal services income (labour hire and voluntary
// agreements): R_LH_VA walks `Employee` by surname and prints one page for each employee that
// has a row in `QD`.
//
// oneEmployee 1: only the employee whose number is `Glo:EmpNoForReport`, written to the PDF file
// `Glo:PdfFileName` without a preview; 0: every listed employee, shown in the print preview. The
// second flag of the callers is not read. The answer says whether anything was produced.
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRun.h"

#include <string>

namespace kvt {

report::RunResult R_LH_VA(int oneEmployee, int unused = 0);

// What the form prints besides the record buffers.
struct BusinessFormTexts {
    std::string fullName;
    std::string headingDate;
    std::string fromDate;
    std::string toDate;
    std::string today;
};

report::Layout businessServicesLayout(const BusinessFormTexts& texts);

} // namespace kvt
