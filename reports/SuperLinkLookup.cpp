/*
 * Builds an empty SuperLink look-up window, fixed to a size taken from its dialog font, and runs
 * it modally until it closes.
 */
#include "reports/SuperLinkLookup.h"

namespace kvt {

SuperLinkLookupWindow::SuperLinkLookupWindow() : WindowBase("SuperLinkLookup"), font_("MS Sans Serif", 8)
{
    setFont(font_.font());
    setWindowTitle(QStringLiteral("Caption"));
    // 260 by 100 dialog units.
    setFixedSize(font_.size(260, 100));
}

void SuperLinkLookup()
{
    SuperLinkLookupWindow window;
    window.runModal();
}

} // namespace kvt
