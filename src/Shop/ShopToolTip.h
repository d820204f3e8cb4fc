#pragma once
// The shop's tool tips: the hint beside the menu buttons, one tip per purchase slot and the tips of
// the variant buttons. A framed window of rich text that belongs to an anchor point: it fades in
// when asked to show (after showDelay when it was invisible) and out when asked to hide (after a
// wait when it was fully visible). It is placed either automatically beside its anchor (flipped
// below or to the left at the screen's edges) or with a pointer on one side aimed at the anchor.
// Not a widget: the owner updates and draws it every frame. Logical units, y up.
#include "Shop/ToolTipFade.h"
#include "math/IPoint.h"

#include <string>

class TText;
namespace Render {
class Texture;
}

class ShopToolTip
{
public:
    // textId may be empty (no text yet); an unknown id gives an empty text (logged).
    ShopToolTip(const std::string& textId, const IPoint& anchor, const IPoint& offset, int width,
                const std::string& frameId, bool automatic);

    // A different text is laid out again, at least minWidth wide when minWidth > 0.
    void SetText(TText* newText, int minWidth);
    void SetPosition(const IPoint& point) { anchor = point; }
    // "Top" (window above the anchor), "Bottom", "Right" (window left of it), anything else:
    // window to the right; position 0..1 along the edge.
    void SetPointer(const std::string& sideWord, float position);
    // keepWait false cancels a wait to hide (or to show).
    void Show(bool keepWait);
    void ShowAt(const IPoint& point);
    // Fades out; a fully visible tip first stays extra seconds (after its hide delay).
    void Hide(float extra);
    // Fully visible at once for seconds, then fades out.
    void ShowBriefly(float seconds);
    void HideNow();
    void SetWaitTime(float seconds) { fade.waitLen = seconds; }
    void SetShowDelay(float seconds) { fade.showDelay = seconds; }
    void SetExtraHeight(int height) { extraHeight = height; }
    float GetAlpha() const { return fade.drawnAlpha; }
    // 40 units below the middle of the window's bottom edge, placed by its pointer side.
    IPoint GetBottomCentre() const;

    // The show/hide curves; see ToolTipFade::SetStyle.
    void SetStyle(int style) { fade.SetStyle(style); }

    void Update(float dt);
    void Draw();

    int GetWidth() const { return width; }
    bool IsShown() const { return fade.shown; }
    // The window's rectangle as the last draw placed it (logical units).
    const IRect& GetDrawnRect() const { return drawnRect; }

private:
    void Layout(int minWidth);
    // The translation that places the window, for drawing or (flips off) for GetBottomCentre.
    IPoint placement(const IPoint& p, int height, bool withFlips) const;
    void drawFrameWithPointer(const IRect& window);

    TText* text = nullptr;
    IPoint anchor;
    IPoint offset;
    int width = 0;
    int givenWidth = 0;
    Render::Texture* frame = nullptr;
    Render::Texture* pointer = nullptr;
    ToolTipStyle style;
    int extraHeight = 0;
    bool automatic = true;
    int side = 0;
    float pointerPos = 0.5f;
    ToolTipFade fade;
    IRect drawnRect;
};
