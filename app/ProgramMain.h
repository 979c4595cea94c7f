#pragma once
#include <string_view>

namespace kvt {

// Start-up, the one job of this start, and shut-down. The exit status: 1 when a repair of this
// start left a file that lacks rows or holds rows in doubt, else 0.
int ProgramMain(std::string_view commandLineText);

} // namespace kvt
