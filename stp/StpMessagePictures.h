#pragma once
// The pictures of the STP message windows, drawn by the program itself: the icons their drawn
// headers name, the two stock button pictures and the background of the date-paid window.
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <string_view>

namespace kvt {

// The header icon of that name: "~Calendar 2 Blank_n.ico" (a blank calendar page), "~67.ico" (a
// warning sign) or "properties" (a property sheet); any other name gives an empty picture.
QPixmap headerIcon(std::string_view name, int size);

// The runtime's stock pictures on the date-paid window's buttons: 32531 a red cross, 32532 a
// network connection.
QIcon redCrossPicture();
QIcon connectionPicture();

// "back.jpg": the date-paid window's background.
QPixmap datePaidBackground(QSize size);

} // namespace kvt
