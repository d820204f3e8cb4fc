#pragma once
// The window event pump. SDL's events are turned into the engine's own window events, one at a time,
// on the main thread only. Positions are pixels of the window's back buffer (origin top-left), key
// codes are Windows virtual-key codes (KeyCodes.h), typed characters are bytes of the configured code
// page (one event per byte). Backspace, Enter and Escape also produce the typed characters 8, 13 and 27,
// repeats included. A second left or right press within the double-click time arrives as a double
// click only, with no press of its own.
#include <cstdint>

namespace Platform {

enum class WindowEventType
{
    None,
    MouseMove,
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    Wheel,        // wheelDelta: 120 per notch, positive away from the user
    KeyDown,      // key; repeat is set for the keyboard's auto-repeat
    KeyUp,        // key
    SystemKeyDown, // a key pressed with Alt held (also Alt and F10 themselves): key
    Character,    // character: one byte of the code page
    Activate,     // minimised tells whether the window is minimised at the time
    Deactivate,
    Maximise,
    Close,        // the window's close button, or a stop request (SIGINT, SIGTERM)
    Paint,        // the window needs drawing again
    WorkAreaChange,
    Quit,         // the event system is shutting down
};

struct WindowEvent
{
    WindowEventType type = WindowEventType::None;
    unsigned int windowId = 0;
    int x = 0, y = 0;     // mouse events: pixels in the client area
    int wheelDelta = 0;
    int key = 0;          // Windows virtual-key code
    bool repeat = false;
    unsigned char character = 0;
    bool minimised = false;
};

// Takes one event without waiting; false when none is waiting.
bool pollWindowEvent(WindowEvent& event);

// Waits until an event comes (also a stop request) and takes it. False only when events cannot be
// read at all.
bool waitWindowEvent(WindowEvent& event);

// The modifier keys as the keyboard has them now (not as the engine's key table remembers them).
bool isShiftHeld();
bool isControlHeld();
// Sets or clears the Ctrl or the Shift modifier as if the key were held (synthetic input in tests).
void setControlHeld(bool held);
void setShiftHeld(bool held);

// The code page of typed characters: a Windows code-page number, 0 for the system's ANSI page
// (Windows-1252 here), 65001 for UTF-8. Characters the page cannot hold are dropped.
void setTypedCharacterCodePage(int codePage);

// Synthetic input, pushed into SDL's own queue and taken by the pump like real input (tests, automated
// runs). Keys are named as SDL names them ("A", "Escape", "Return", "F4", "Left Alt").
void pushKeyEvent(const char* keyName, bool down, bool repeat = false, bool altHeld = false);
void pushTextEvent(const char* utf8);
void pushMouseButtonEvent(bool left, bool down, int clicks, int x, int y);
void pushMouseWheelEvent(float notches);
// The mouse moved to the window pixel (x, y).
void pushMouseMotionEvent(int x, int y);
void pushCloseEvent();

} // namespace Platform
