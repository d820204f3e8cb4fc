#pragma once
// Drawing beyond the logical screen on a display wider than it (full screen, another aspect): the
// side areas then show what the game draws at negative x or beyond the logical width. Outside such
// a display every function here does nothing.
namespace WideScreen {

// The logical screen is narrower than the display.
bool IsWideScreen();
// A projection and viewport over the whole display in which logical coordinates keep their
// meaning; EndWideScreenDraw puts the logical screen's back.
void BeginWideScreenDraw();
void EndWideScreenDraw();

} // namespace WideScreen
