#pragma once
// Keeping a window on the screen: every window of the program, and the print preview, lies on
// the available area of its screen (the screen less its panels and docks), frame included.
#include <QSize>

class QWidget;

namespace kvt {

// Moves the window so that its frame lies on the available area of its screen; a window larger
// than the area is first made to fit it, as far as its minimum size allows, and what still does
// not fit is put at the area's top left corner. A maximised window is left as it is.
void moveOntoScreen(QWidget& window);

// Gives the window the size it opens at: `wanted`, made to fit the available area of its screen
// in the same way. Nothing sizes it again after that: once open, it keeps the size and place the
// user gives it.
void resizeWithinScreen(QWidget& window, QSize wanted);

} // namespace kvt
