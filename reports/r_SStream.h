#pragma once
// The super export report: every row of the super export work file `SuperStream`, which another
// program leaves in "..\data\SuperStream.tps", listed in `SS:PRIMARY_K` order under the company
// name and the job's dates, with the total of its Amount column. Always shown in the print
// preview. A missing work file is reported by its name and is not created.
#include <string_view>

#include "platform/decimal/Decimal.h"
#include "platform/report/ReportRun.h"

namespace kvt {

report::RunResult r_SStream();

// What an Amount text of the work file adds to the total: its number, written with or without a
// dollar sign and thousands separators, to the cent; a text that is no number adds nothing.
Decimal superStreamAmount(std::string_view text);

} // namespace kvt
