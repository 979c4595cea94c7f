#pragma once
// The SuperLink report: the super lines of the pays (`PaySuper`) in fund-name order, those dated
// in the job's range printed with the employee's name and number, the fund details, the amount
// and the contribution type, and their total. Always shown in the print preview.
//
// While it reads the lines it completes them in the company file: each line gets its type
// "Super" and its contribution code, loses a trailing " 0" from its fund name, and, when the
// employee has a super record for that fund, that record's product id and fund scheme; such a
// line is written back. Lines outside the date range are completed too. Every line is read once
// and every write is part of one transaction, saved only when all lines have been read: a
// cancelled report, or a write that fails (which is reported), leaves the company file as it was.
#include <string>
#include <string_view>

#include "platform/report/ReportRun.h"

namespace kvt {

report::RunResult r_SLK();

// The contribution code of a super line's description: its last three characters (trailing
// blanks aside), a closing bracket there becoming a blank; a shorter description gives itself.
std::string superContributionCode(std::string_view description);

// A fund name, trailing blanks aside, that ends in a blank and "0" loses those two characters.
std::string superLinkFundName(std::string_view fundName);

} // namespace kvt
