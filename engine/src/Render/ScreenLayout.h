#pragma once
// Where the logical screen sits on the back buffer. In full screen, a display of another aspect
// than the logical screen gets bars: left and right when the display is wider, top and bottom when
// it is narrower. A windowed back buffer always shows the whole logical screen (the window has the
// logical aspect, or the player chose to stretch it). Pure arithmetic, no GL.
#include "math/FRect.h"
#include "math/IRect.h"

#include <vector>

namespace Render {

struct ScreenLayout
{
    int screenWidth = 0;    // logical units
    int screenHeight = 0;
    int deviceWidth = 0;    // back-buffer pixels
    int deviceHeight = 0;
    bool windowed = true;

    // The two aspects differ by 0.005 or more and the logical one is the larger (smaller).
    bool isScreenWider() const;
    bool isScreenNarrower() const;
    // The logical screen on the back buffer, in pixels.
    FRect logicalRectOnDevice() const;
    // The logical screen inside the whole display, in logical units.
    FRect deviceRectInLogical() const;
    // A rectangle of logical units as a viewport: x, y, width, height in pixels, y counted from the
    // top of the surface (the convention every caller of GetViewport expects).
    IRect viewportFor(int x, int y, int width, int height) const;

private:
    bool isBoxable() const;
};

// The full-screen mode for a logical width × height, as (0, 0, mode width, mode height). Unless
// ignoreDesktopAspect, a logical aspect that differs from the desktop's takes the desktop mode (the
// screen is then boxed); else the exact size, else the first mode of the same aspect wider than
// asked, else the largest. modes: one per size, sorted by width, then height.
IRect chooseDisplayMode(const std::vector<IRect>& modes, int desktopWidth, int desktopHeight,
                        bool ignoreDesktopAspect, int width, int height);

} // namespace Render
