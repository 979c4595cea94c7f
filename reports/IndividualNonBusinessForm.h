#pragma once
// The individual non-business payment summary in its two layouts: RW_2009 for window envelopes
// and RS_2009 for security paper. Both walk `m_Employee` by surname and print one form per
// record from the payee's `QD` row, the payer's `Preferences` and the item lines.
//
// oneEmployee 1: only the record whose `MEMP:FBTNO` is `Glo:EmpNoForReport`, written to the PDF
// file `Glo:PdfFileName` without a preview; 0: every record, shown in the print preview. The
// second flag of the callers is not read.
//
// A payee whose delivery choice excludes this run (`Email` when printing, `Print` when
// e-mailing) is passed over and the others print; a one-employee call for such a payee writes
// no file. The answer says whether anything was produced, so callers never attach or announce
// a file this run did not write.
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRun.h"

#include <string>

namespace kvt {

enum class InbLayout { Window, Security };

report::RunResult RW_2009(int oneEmployee, int unused = 0);
report::RunResult RS_2009(int oneEmployee, int unused = 0);

// What one form prints besides the record buffers: the texts the procedure composes.
struct InbFormTexts {
    std::string fullName;
    std::string headingDate;
    std::string fromDate;
    std::string toDate;
    std::string yearEnding;   // security form: beside the amended banner
    std::string noticeLines[6];
    std::string today;
    std::vector<std::string> items;  // the item lines of the page being printed, 2 x rows
};

// Item-line rows per page.
int inbRowsPerPage(InbLayout kind);

// The layout, its fields bound to the record buffers and to texts.
report::Layout inbLayout(InbLayout kind, const InbFormTexts& texts);

} // namespace kvt
