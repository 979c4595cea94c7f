#pragma once
// The runtime's key codes, which windows use to name their alert keys: the key's virtual-key
// number plus 256 for Shift, 512 for Ctrl and 1024 for Alt (F10 = 121, Ctrl+F12 = 635, the Alt
// key by itself = 1024, Alt+Space = 1056).
class QKeyEvent;

namespace kvt {

namespace KeyCode {
constexpr int Shift = 256;
constexpr int Ctrl = 512;
constexpr int Alt = 1024;
constexpr int Space = 32;
constexpr int F1 = 112;
constexpr int F10 = 121;
constexpr int F12 = 123;
} // namespace KeyCode

// 0 for keys that have no runtime code (Shift or Ctrl pressed alone, unknown keys).
int runtimeKeyCode(const QKeyEvent& event);

} // namespace kvt
