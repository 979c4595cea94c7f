/*
 * Maps a Qt key event to the runtime's code. baseCode gives the virtual-key number, then 256, 512
 * and 1024 are added for Shift, Ctrl and Alt.
 */
#include "platform/ui/KeyCodes.h"

#include <QKeyEvent>

namespace kvt {
namespace {

int baseCode(int key)
{
    // Qt::Key_A is 0x41, the same number as the virtual key for A.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;  // Qt and the runtime agree on letters ...
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;  // ... and digits
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return KeyCode::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Space: return KeyCode::Space;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and becomes 9, and Shift then adds 256 for 265.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return -1;
    }
}

} // namespace

int runtimeKeyCode(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    int code = 0;
    if (event.key() == Qt::Key_Alt) {
        // Platforms differ on whether the Alt key's own press carries the Alt modifier.
        code = KeyCode::Alt;
    } else {
        const int base = baseCode(event.key());
        // Keys with no code, such as Shift or Ctrl pressed alone, give 0 whatever modifiers are
        // held.
        if (base < 0)
            return 0;
        code = base;
        if (mods & Qt::AltModifier)
            code += KeyCode::Alt;
    }
    if (mods & Qt::ShiftModifier)
        code += KeyCode::Shift;
    if (mods & Qt::ControlModifier)
        code += KeyCode::Ctrl;
    // Ctrl+Shift+F10 gives 121 + 256 + 512 = 889.
    return code;
}

} // namespace kvt
