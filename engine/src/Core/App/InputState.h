#pragma once
// The engine's one mouse and keyboard state. The main window feeds it; it turns window pixels into
// logical units (origin bottom-left, y up), keeps the buttons, the key table and the wheel remainder,
// and hands each input event on to the screen. While the application is paused, mouse and key events
// are dropped (the wheel is not).
#include "math/IPoint.h"

namespace Core {

class InputState
{
public:
    static IPoint getMousePos();
    static void getMousePos(int& x, int& y);
    static bool isLeftButtonDown();
    static bool isRightButtonDown();
    // Virtual-key codes 0..254; other codes are never down and are not stored.
    static bool isKeyDown(int code);
    static void setKeyDown(int code, bool down);
    // Asked of the keyboard itself, not of the key table.
    static bool isShiftDown();
    static bool isControlDown();

    // Window pixels (origin top-left) to logical units, stored, then a mouse move on the screen.
    static void setMousePixel(int px, int py);
    static void leftPressed();
    static void leftReleased();
    static void rightPressed();
    static void rightReleased();
    static void doubleClicked();
    // 120 per wheel notch; each whole 120 is one step on the screen, the rest waits for more.
    static void wheel(int delta);
    // Negative: a key went down (minus its virtual-key code); positive: a typed character.
    static void keyPressed(int code);

    // Buttons up, keys up, remainder 0, position (0, 0) (tests).
    static void reset();
};

} // namespace Core
