#pragma once
#include <string_view>

namespace kvt {

// Start-up, the one job of this start, and shut-down.
void ProgramMain(std::string_view commandLineText);

} // namespace kvt
