#pragma once
// The SuperLink look-up window: an empty window titled "Caption" that offers nothing but
// closing. It reads and writes no data.
#include "platform/ui/DialogFont.h"
#include "platform/ui/WindowBase.h"

namespace kvt {

class SuperLinkLookupWindow : public WindowBase {
public:
    SuperLinkLookupWindow();

private:
    DialogFont font_;
};

// Opens the window and returns when it has closed.
void SuperLinkLookup();

} // namespace kvt
