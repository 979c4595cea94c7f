#pragma once
// The one message a job gives when it meets a fault in the company's data (EngineErrors.h): the
// file and table, the error and what was not done. Reads go on after a fault as if a table had
// ended, so a job shows this and stops before it shows or writes figures.
#include <string_view>

namespace kvt {

// Shows the first fault this thread met since clearDataFault(), once: false when there is none.
// `outcome` completes "..., so <outcome>." ("nothing has been exported").
bool ShowDataFault(std::string_view outcome);

} // namespace kvt
