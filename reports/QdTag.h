#pragma once
// Custom tagging in the payment-summary lists (payment summaries and ETP summaries alike): a row
// of `QD` tagged with the right mouse button shows its name green on lime.
#include <cstddef>
#include <cstdint>

namespace kvt {

// The background of an untagged name while it is selected, as a Windows colour (blue in the high
// byte): aqua in the payment-summary list, blue in the ETP list.
constexpr std::int32_t kQdUntaggedSelectedAqua = 0xFFFF00;
constexpr std::int32_t kQdUntaggedSelectedBlue = 0xFF8000;

// Tags the `QD` row at the 1-based position, or untags it when it is tagged, with the name
// colours to match; false when there is no such row.
bool ToggleQdTag(std::size_t position, std::int32_t untaggedSelected = kQdUntaggedSelectedAqua);

} // namespace kvt
