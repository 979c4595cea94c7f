/*
 * Flips the tag on one `QD` row and rewrites its four name colours to match, writing the row back.
 */
#include "reports/QdTag.h"

#include <cstdint>

#include "data/Queues.h"

namespace kvt {

namespace {

constexpr std::int32_t kBlack = 0, kWhite = 0xFFFFFF, kGreen = 0x008000, kLime = 0x00FF00;

} // namespace

bool ToggleQdTag(std::size_t position, std::int32_t untaggedSelected)
{
    if (!QD.get(position)) return false;
    const bool tag = QD.TAG == 0;
    QD.TAG = tag ? 1 : 0;
    QD.NAME_NORMALFG = tag ? kGreen : kBlack;
    QD.NAME_NORMALBG = tag ? kLime : kWhite;
    QD.NAME_SELECTEDFG = tag ? kGreen : kBlack;
    // Only an untagged row's selected background takes the caller's colour, so each list keeps its
    // own highlight.
    QD.NAME_SELECTEDBG = tag ? kLime : untaggedSelected;
    QD.put();
    return true;
}

} // namespace kvt
