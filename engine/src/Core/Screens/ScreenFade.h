#pragma once
// One animated change of the screen's layer stack: layers that come (replacing the stack or on top
// of it) or go, how far the animation has got, how it is drawn and timed, and a Lua chunk to run
// when it is over. The drawing helpers below turn the flags and the drawn position into the
// layers' scale, turn and shift.
#include "math/FPoint.h"

#include <string>
#include <vector>

class Layer;

namespace Core {

struct ScreenFade
{
    enum Kind
    {
        Replace = 0, // the layers become the whole stack
        Append = 1,  // the layers go on top of the stack
        Remove = 2,  // the layers have left the stack and fade out
    };

    // Bits of flags. With none set the transition finishes at the next update.
    static constexpr int kSpin = 0x4;      // with kZoom: one full turn
    static constexpr int kSlide = 0x20;    // shifted in from the side given by flags & 7
    static constexpr int kZoom = 0x40;     // scaled about the centre by the curve of flags & 3
    static constexpr int kAlpha = 0x80;    // drawn with alpha p
    static constexpr int kSeconds = 0x100; // progress grows by dt: lasts one second
    static constexpr int kEased = 0x200;   // the motion follows the easing curve

    float progress = 0.0f;
    int flags = 0;
    std::string chunk;
    int kind = Replace;
    std::vector<Layer*> layers;

    bool isFinished() const { return progress >= 1.0f; }
    // Adds one update's worth of progress; transitionTime is the length of a timed transition.
    void advance(float dt, float transitionTime);
    // The drawn position: progress, run backwards for leaving layers.
    float drawnPosition() const { return kind == Remove ? 1.0f - progress : progress; }
};

// The scale of a zooming transition at drawn position p.
float fadeZoomFactor(int flags, float p);
// The shift of a sliding transition at drawn position p on a width × height screen.
FPoint fadeSlideOffset(int flags, float p, float width, float height);

} // namespace Core
