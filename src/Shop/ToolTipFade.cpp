/*
 * Runs the fade of a tool tip and works out the sizes and text position of its window.
 * startShowing and startHiding only set the goal, the starting opacity and an optional wait;
 * Update then spends the wait first and moves alpha afterwards. The style functions choose borders
 * and margins by frame picture, and the size and drawing functions take that style as input.
 */
#include "Shop/ToolTipFade.h"

#include "Render/Text/TText.h"

#include <cmath>
#include <algorithm>

void ToolTipFade::startShowing()
{
    shown = true;
    fading = true;
    fadeFrom = alpha;
    fadeTo = 1.0f;
    fadeClock = 0.0f;
    // Only an invisible tip gets the show delay. A half-faded one turns round from its present
    // alpha.
    if (alpha == 0.0f) {
        waiting = true;
        waitLen = showDelay;
        waitClock = 0.0f;
    }
}

void ToolTipFade::startHiding(float extra, bool waitBelowFull)
{
    shown = false;
    fadeFrom = alpha;
    fadeTo = 0.0f;
    fadeClock = 0.0f;
    fading = true;
    if (alpha == 1.0f) {
        waiting = true;
        waitLen = hideDelay + extra;
        waitClock = 0.0f;
        return;
    }
    if (waitClock > 0.0f)
        waitClock = 0.0f;
    // waitLen is not set on this path, so the wait uses the length left by an earlier start.
    if (waitBelowFull)
        waiting = true;
}

void ToolTipFade::Update(float dt)
{
    if (fading) {
        if (waiting) {
            waitClock += dt;
            // The update that ends the wait does not move alpha; the fade begins with the next
            // one.
            if (waitClock > waitLen) {
                waitClock = 0.0f;
                waiting = false;
            }
        } else {
            fadeClock += dt;
            // Dividing by the span keeps the fade rate constant. From 0.4 to 1 the span is 0.6, so
            // the fade lasts 0.06 s; at 0.03 s x is 0.5 and alpha 0.7. A span of 0 gets x = 2,
            // which avoids the division and ends the fade at once.
            const float span = std::fabs(fadeTo - fadeFrom);
            const float x = span > 0.0f ? fadeClock / span / fadeTime : 2.0f;
            if (fadeFrom == fadeTo || x > 1.0f) {
                fading = false;
                alpha = fadeTo;
            } else {
                alpha = fadeFrom + (fadeTo - fadeFrom) * x;
            }
        }
    }
    updated = true;
    drawnAlpha = std::clamp(opacityCurve.getGlobalFrame(std::clamp(alpha, 0.0f, 1.0f)), 0.0f, 1.0f);
}

void ToolTipFade::SetStyle(int)
{
    // Emptied first, since addKey would otherwise append to the keys of an earlier call.
    scaleCurve.Clear();
    scaleCurve.addKey(1.0f);
    scaleCurve.addKey(1.0f);
    scaleCurve.CalculateGradient(false);
    opacityCurve.Clear();
    opacityCurve.addKey(0.0f);
    opacityCurve.addKey(1.0f);
    opacityCurve.CalculateGradient(false);
}

namespace {

Render::NineSliceBorders sizes(int left, int right, int bottom, int top)
{
    Render::NineSliceBorders b;
    b.left = left;
    b.right = right;
    b.bottom = bottom;
    b.top = top;
    return b;
}

std::string withoutHash(const std::string& id) { return !id.empty() && id[0] == '#' ? id.substr(1) : id; }

} // namespace

ToolTipStyle shopToolTipStyle(const std::string& frameId)
{
    const std::string id = withoutHash(frameId);
    ToolTipStyle style;
    // These sizes hold for any id not matched below; a branch overrides only what differs.
    style.borders = sizes(30, 30, 30, 30);
    style.margins = sizes(15, 15, 12, 14);
    if (id == "HintMarket") {
        style.borders = sizes(40, 40, 40, 40);
        style.margins = sizes(40, 40, 40, 40);
    } else if (id == "tooltipTexture") {
        style.margins = sizes(30, 30, 24, 28);
    } else if (id == "QuestTooltipTexture" || id == "ShopTooltipTexture") {
        style.borders = sizes(15, 15, 15, 15);
        style.noShowDelay = id == "QuestTooltipTexture";
    }
    return style;
}

ToolTipStyle myToolTipStyle(const std::string& frameId)
{
    const std::string id = withoutHash(frameId);
    ToolTipStyle style;
    style.borders = sizes(28, 30, 29, 30);
    style.margins = sizes(15, 15, 12, 14);
    if (id == "HintMarket") {
        style.borders = sizes(20, 20, 70, 24);
        style.margins = sizes(15, 15, 65, 15);
    } else if (id == "tooltipTexture") {
        style.margins = sizes(30, 30, 24, 28);
    } else if (id == "QuestTooltipTexture" || id == "ShopTooltipTexture") {
        style.borders = sizes(14, 15, 14, 15);
        style.noShowDelay = id == "QuestTooltipTexture";
    }
    return style;
}

int toolTipTextWidth(TText* text, const ToolTipStyle& style)
{
    const int textW = text ? text->getSize().x : 0;
    int width = textW + style.margins.left + style.margins.right;
    // With borders of 30 + 30 and margins of 15 + 15, a text 20 wide gives 50, which is raised to
    // 61.
    if (width <= style.borders.left + style.borders.right)
        width = style.borders.left + style.borders.right + 1;
    return width;
}

int toolTipHeight(TText* text, const ToolTipStyle& style)
{
    const int textH = text ? text->getSize().y : 0;
    return std::max(textH + style.margins.bottom + style.margins.top, style.borders.bottom + style.borders.top);
}

void drawToolTipText(TText* text, const IPoint& p, int width, int height, int extraHeight, const ToolTipStyle& style)
{
    if (!text || text->getLines().empty())
        return;
    const int textH = text->getSize().y;
    // This is the middle between the side margins: width 100 with margins 40 and 20 gives 60,
    // halfway from 40 to 80.
    const int x = p.x + (width + style.margins.left - style.margins.right) / 2;
    // textH is added last because y is the text's upper edge. Height 60, margins 12 and 14 and a
    // text 20 high give 12 + 7 + 20 = 39. extraHeight is doubled before the halving, so a strip of
    // 10 lifts the text by the full 10.
    const int y = p.y + style.margins.bottom
                  + (height + 2 * extraHeight - style.margins.bottom - style.margins.top - textH) / 2 + textH;
    text->Draw(static_cast<float>(x), static_cast<float>(y));
}
