#pragma once
// The references a job follows from a pay run or a pay, checked where the job is about to follow
// them: a pay-run row names its pay by the pay's transaction number, and so does every pay line
// (allowance, deduction, pay rate, sundry, commission, super, leave). One that names no pay would
// read as a pay or line that is not there, and the job's figures would leave it out without a
// word. A reference that leads nowhere is noted as a data fault (EngineErrors.h), which the job
// shows as its one "Company Data Error" before it writes anything. Each check is one statement
// per table, reading its index and the pays' side by side.
#include <cstdint>

namespace kvt {

// Every row of pay run `runNo` names a pay. False when one does not, or when a fault in the data
// was met before.
bool PayRunRowsLeadToPays(std::int32_t runNo);

// Every row of every pay run dated (StpPayRunParent DATERUN) from `from` to `to` names a pay.
bool PayRunsDatedLeadToPays(std::int32_t from, std::int32_t to);

// Every pay line dated from `from` to `to` that has a transaction number names a pay. A range
// checked already is not read again while the company file stands as it was then.
bool PayLinesLeadToPays(std::int32_t from, std::int32_t to);

} // namespace kvt
