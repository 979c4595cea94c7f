#pragma once
// The forms the e-mail window makes its PDFs with. They live with the other reports, which this
// folder does not reach; the program hands them over once at start. Each writes the one payee
// (or pay) the report globals name into `Glo:PdfFileName` and answers what it did; a form that
// was not handed over makes nothing.
#include <functional>

#include "platform/report/ReportRun.h"

namespace kvt {

struct EmailForms {
    std::function<report::RunResult()> payslip{};      // R1
    std::function<report::RunResult()> labourHire{};   // R_LH_VA
    std::function<report::RunResult()> inbSecurity{};  // RS_2009
    std::function<report::RunResult()> inbWindow{};    // RW_2009
    std::function<report::RunResult()> etp{};          // R_ETP_2012
};

void setEmailForms(EmailForms forms);
const EmailForms& emailForms();

} // namespace kvt
