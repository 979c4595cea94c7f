#pragma once
// Custom tagging in the payment-summary lists (payment summaries and ETP summaries alike): a row
// of `QD` tagged with the right mouse button shows its name green on lime.
#include <cstddef>

namespace kvt {

// Tags the `QD` row at the 1-based position, or untags it when it is tagged, with the name
// colours to match; false when there is no such row.
bool ToggleQdTag(std::size_t position);

} // namespace kvt
