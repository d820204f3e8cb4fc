#pragma once
// What the shop's and the more-games screen's tool tips share: the show/hide transition (an
// optional wait, then a fade of 0.1 s per full step of opacity), the frame sizes of each frame
// picture, and the frame drawing with the text centred above the extra strip.
#include "Render/NineSlice.h"
#include "math/SplinePath.h"
#include "math/IPoint.h"

#include <string>

class TText;
namespace Render {
class Texture;
}

struct ToolTipFade {
    float alpha = 0.0f;
    float drawnAlpha = 0.0f;
    bool shown = false;
    bool fading = false;
    bool waiting = false;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    float fadeClock = 0.0f;
    float fadeTime = 0.1f;
    float waitClock = 0.0f;
    float waitLen = 0.0f;
    float showDelay = 0.0f;
    float hideDelay = 0.0f;
    bool updated = true;
    // Over a show or hide the window's scale and opacity follow these curves of alpha (0..1).
    SplinePath<float> scaleCurve;
    SplinePath<float> opacityCurve;

    ToolTipFade() { SetStyle(2); }
    // Style 2, the only one the game uses (and the one for any other number): scale constant 1,
    // opacity equal to alpha.
    void SetStyle(int style);

    // Starts a fade toward full opacity from where the tip is, after showDelay when it is invisible.
    void startShowing();
    // Starts a fade out from where the tip is; at full opacity it first waits hideDelay + extra.
    // Below full opacity the running wait is restarted; waitBelowFull keeps it as a wait phase.
    void startHiding(float extra, bool waitBelowFull);
    void Update(float dt);
};

// Frame borders and text margins of a frame picture, for the shop's tips or the more-games tips.
struct ToolTipStyle {
    Render::NineSliceBorders borders;
    Render::NineSliceBorders margins;
    bool noShowDelay = false;
};
ToolTipStyle shopToolTipStyle(const std::string& frameId);
ToolTipStyle myToolTipStyle(const std::string& frameId);

// width from the text's size and the style: the text and its margins, but more than both borders.
int toolTipTextWidth(TText* text, const ToolTipStyle& style);
// The window's height without the extra strip: the text and its margins, at least both borders.
int toolTipHeight(TText* text, const ToolTipStyle& style);
// The text centred in the window at p (the extra strip below it), when the text has lines.
void drawToolTipText(TText* text, const IPoint& p, int width, int height, int extraHeight, const ToolTipStyle& style);
