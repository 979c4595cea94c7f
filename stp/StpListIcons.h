#pragma once
// The two marks of the payee list's "Valid" column, drawn by the program itself: a green tick
// for an included payee and a red cross for an excluded one.
#include <QIcon>

namespace kvt {

// Icon 1 of the list ("~CheckGreen.ico").
QIcon checkGreenIcon();
// Icon 2 of the list ("~CheckRED.ico").
QIcon checkRedIcon();

} // namespace kvt
