#pragma once
// Drawing beside the logical screen. In full screen on a display wider than the logical screen,
// the game may draw into the side areas too: x from −side to logical width + side becomes visible,
// and the side bars fill them. In a window, or on a display of the logical aspect, all of this does
// nothing.
#include "math/FRect.h"
#include "math/IRect.h"

// The display is wider than the logical screen (full screen; aspects apart by more than 0.005).
bool IsWideScreen();

// The logical screen on the display in logical units, each field truncated: x is the width of one
// side area, y the height of a bar above (0 here), width and height the logical screen's.
IRect wideScreenRect(const FRect& logicalScreenOnDisplay);

// A projection over the whole display with logical coordinates kept in place, and back.
void BeginWideScreenDraw();
void EndWideScreenDraw();

// The side bars: "RightBar" on the right and, mirrored, on the left ("LeftBarISpy" there for the
// hidden-object screens and the hall).
void DrawWideScreenBars();
void DrawWideScreenBarsISpy();
