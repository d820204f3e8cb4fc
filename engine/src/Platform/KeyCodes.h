#pragma once
// Key codes inside the engine are Windows virtual-key codes: letters and digits are their upper-case
// ASCII codes, Backspace 8, Tab 9, Enter 13, Shift/Ctrl/Alt 0x10-0x12, Escape 27, arrows 0x25-0x28,
// F1 0x70 and so on. One table in KeyCodes.cpp maps SDL's keys to them. A "KeyPress" message carries
// a typed character as its positive code and a key that went down as minus its virtual-key code:
// handlers name the latter `-Platform::VirtualKey::F7`, never the bare number.
namespace Platform {

namespace VirtualKey {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr int Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20;
constexpr int Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr int Insert = 0x2D, Delete = 0x2E;
constexpr int Numpad4 = 0x64, Numpad5 = 0x65, Numpad6 = 0x66;
constexpr int F1 = 0x70, F2 = 0x71, F3 = 0x72, F4 = 0x73, F5 = 0x74, F6 = 0x75, F7 = 0x76, F8 = 0x77;
constexpr int F9 = 0x78, F10 = 0x79, F11 = 0x7A, F12 = 0x7B;
constexpr int Scroll = 0x91;
} // namespace VirtualKey

// The virtual-key code of an SDL key code (SDL_Keycode); 0 for keys without one.
int virtualKeyFromSdlKey(int sdlKey);

// The virtual-key code of a key by SDL's name for it ("A", "Escape", "Keypad 5"); 0 when unknown.
int virtualKeyFromKeyName(const char* keyName);

} // namespace Platform
