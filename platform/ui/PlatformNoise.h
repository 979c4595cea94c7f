#pragma once
// Scripted runs keep their standard error to what the program and its script have to say. Two
// warnings that Qt writes on every such run say nothing about it: the offscreen platform's
// "This plugin does not support propagateSizeHints()" whenever a window's size limits change,
// and QStandardPaths' "XDG_RUNTIME_DIR not set" when the run has no session folder. Every other
// message goes on to the handler that was there before.
#include <QString>

namespace kvt {

bool isPlatformNoise(const QString& message);

// Installs the filter; call it before the QApplication is made, which already warns.
void quietPlatformNoise();

} // namespace kvt
