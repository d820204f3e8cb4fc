#pragma once
// The description tips of the more-games buttons: the shop's tool-tip model, always placed
// automatically beside its anchor (below it near the top of the screen, to its left near the
// right edge), laid out again from its text when drawn. A Hide before the first update after a
// Show is ignored, so a tip asked to show and hide in one frame stays on.
#include "Shop/ToolTipFade.h"
#include "math/IPoint.h"
#include "math/IRect.h"

#include <string>

class TText;
namespace Render {
class Texture;
}

class MyToolTip
{
public:
    MyToolTip(const std::string& textId, const IPoint& anchor, const IPoint& offset, int width,
              const std::string& frameId, bool automatic);

    void SetText(TText* newText);
    void SetPosition(const IPoint& point) { anchor = point; }
    void Show(bool keepWait);
    void Hide(float extra);
    void SetWaitTime(float seconds) { fade.waitLen = seconds; }
    void SetShowDelay(float seconds) { fade.showDelay = seconds; }
    float GetAlpha() const { return fade.drawnAlpha; }
    int GetWidth() const { return width; }
    bool IsShown() const { return fade.shown; }
    const IRect& GetDrawnRect() const { return drawnRect; }

    // The show/hide curves; see ToolTipFade::SetStyle.
    void SetStyle(int style) { fade.SetStyle(style); }

    void Update(float dt);
    void Draw();

private:
    void Layout();

    TText* text = nullptr;
    IPoint anchor;
    IPoint offset;
    int width = 0;
    Render::Texture* frame = nullptr;
    ToolTipStyle style;
    bool automatic = true;
    ToolTipFade fade;
    int logCounter = -1;
    IRect drawnRect;
};
