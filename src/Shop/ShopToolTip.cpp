/*
 * Fades, places and draws a framed text window tied to an anchor point. The show and hide calls
 * set up the state of fade, Update advances it, and Draw paints nothing while drawnAlpha is zero.
 * Layout settles the width whenever the text changes, but the height is worked out afresh at each
 * draw. The shift from placement is measured from anchor plus offset; Draw applies it through the
 * device matrix, and GetBottomCentre adds it to its point.
 */
#include "Shop/ShopToolTip.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "math/Vector3.h"

#include <algorithm>

namespace {

constexpr int kShopFlipTop = 595;
constexpr int kShopFlipRight = 795;

} // namespace

ShopToolTip::ShopToolTip(const std::string& textId, const IPoint& anchorPoint, const IPoint& offsetToWindow,
                         int windowWidth, const std::string& frameId, bool isAutomatic)
    : anchor(anchorPoint), offset(offsetToWindow), width(windowWidth), givenWidth(windowWidth),
      style(shopToolTipStyle(frameId)), automatic(isAutomatic)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    frame = resources.getTexture(frameId, true);
    pointer = resources.getTexture("#HintMarketTriangle", true);
    fade.showDelay = automatic && !style.noShowDelay ? 0.5f : 0.0f;
    if (!textId.empty()) {
        text = resources.getText(textId);
        Layout(0);
    }
}

// Takes the width from the text; the width given to the constructor only decides about the
// padding. With 300 given, a text 200 wide yields 210, while one 290 wide stays 290 because just
// 10 are left. minWidth is applied first, so the extra 10 may come on top of it.
void ShopToolTip::Layout(int minWidth)
{
    width = toolTipTextWidth(text, style);
    if (minWidth > 0 && width < minWidth)
        width = minWidth;
    if (givenWidth - width > 15)
        width += 10;
}

void ShopToolTip::SetText(TText* newText, int minWidth)
{
    // Compared by pointer: the same text object is not laid out again, even with another minWidth.
    if (newText == text)
        return;
    text = newText;
    Layout(minWidth);
}

void ShopToolTip::SetPointer(const std::string& sideWord, float position)
{
    pointerPos = position;
    // The number is also the index into edges in drawFrameWithPointer and the case in placement,
    // so all of these must change together.
    side = sideWord == "Top" ? 0 : sideWord == "Bottom" ? 1 : sideWord == "Right" ? 3 : 2;
}

void ShopToolTip::Show(bool keepWait)
{
    if (!keepWait && fade.fading && fade.waiting) {
        fade.fading = false;
        fade.waiting = false;
    }
    // A wait already running on an automatic tip goes on, so repeated calls do not start its delay
    // over; a tip with a pointer starts anew.
    if (fade.shown || (fade.waiting && automatic))
        return;
    fade.startShowing();
}

void ShopToolTip::ShowAt(const IPoint& point)
{
    Show(true);
    SetPosition(point);
}

void ShopToolTip::Hide(float extra)
{
    if (!(fade.shown && fade.updated)) {
        // A tip that was never shown only has its wait put back, unless it already was.
        if (fade.waitLen != fade.showDelay) {
            fade.waitLen = fade.showDelay;
            return;
        }
    }
    const bool fadingOut = fade.fading && fade.fadeTo == 0.0f && fade.fadeClock >= 0.0f
                           && fade.fadeClock < fade.fadeTime;
    if (fadingOut || (fade.fadeTo == 0.0f && fade.fadeFrom == 0.0f))
        return;
    fade.startHiding(extra, true);
}

// Sets up a fade from 1 to 0 that is held back by its wait: with a hideDelay of 0.5 and seconds of
// 2, waitLen is 2.5. shown is false, so a later Show is not turned away by that flag.
void ShopToolTip::ShowBriefly(float seconds)
{
    fade.alpha = 1.0f;
    fade.shown = false;
    fade.fading = true;
    fade.waiting = true;
    fade.fadeFrom = 1.0f;
    fade.fadeTo = 0.0f;
    fade.fadeClock = 0.0f;
    fade.waitClock = 0.0f;
    fade.waitLen = fade.hideDelay + seconds;
}

void ShopToolTip::HideNow()
{
    fade.alpha = 0.0f;
    fade.shown = false;
    fade.fading = false;
    fade.waiting = false;
}

void ShopToolTip::Update(float dt)
{
    fade.Update(dt);
}

IPoint ShopToolTip::placement(const IPoint& p, int height, bool withFlips) const
{
    const int full = height + extraHeight;
    if (automatic) {
        IPoint shift;
        if (!withFlips)
            return shift;
        // Mirrors the window to the other side of the anchor. With anchor y 560, offset 20, height
        // 50 and no extra height, the top would be at 630, so the shift is -90 and the window
        // spans 490 to 540, again 20 from the anchor.
        if (p.y + height > kShopFlipTop)
            shift.y = -2 * offset.y - height - extraHeight;
        if (p.x + width > kShopFlipRight)
            shift.x = -2 * offset.x - width;
        return shift;
    }
    switch (side) {
    case 0:
        return IPoint(-(width / 2), 0);
    case 1:
        return IPoint(-(width / 2), -full);
    case 2:
        return IPoint(0, static_cast<int>(-static_cast<float>(full) * pointerPos));
    default:
        return IPoint(-width, static_cast<int>(-static_cast<float>(full) * pointerPos));
    }
}

IPoint ShopToolTip::GetBottomCentre() const
{
    const IPoint p(anchor.x + offset.x, anchor.y + offset.y);
    const IPoint shift = placement(p, toolTipHeight(text, style), false);
    return IPoint(p.x + shift.x + width / 2, p.y + shift.y - 40);
}

void ShopToolTip::drawFrameWithPointer(const IRect& window)
{
    const IRect pointerSize = pointer ? pointer->getBitmapRect() : IRect();
    const int pointerWidth = pointerSize.width;
    const Render::NineSliceBorders& b = style.borders;
    Render::NineSliceGap gap;
    const bool horizontal = side == 0 || side == 1;
    const int span = horizontal ? window.width - b.left - b.right : window.height - b.bottom - b.top;
    const int wanted = static_cast<int>(pointerPos * static_cast<float>(span) - static_cast<float>(pointerWidth) / 2.0f);
    // Keeps the gap between the corners. A span of 180 and a pointer 20 wide give 80 at position
    // 0.5, but 170 at position 1, which is cut to 160. If the span is narrower than the pointer,
    // the outer max yields 0.
    const int d = std::max(0, std::min(wanted, span - pointerWidth));
    static const Render::NineSliceEdge edges[] = {Render::NineSliceEdge::Bottom, Render::NineSliceEdge::Top,
                                                  Render::NineSliceEdge::Left, Render::NineSliceEdge::Right};
    gap.edge = edges[side];
    gap.start = d;
    gap.length = pointerWidth;
    Render::DrawNineSlice(frame, window, b, gap);
    if (pointerWidth <= 0)
        return;
    // The pointer replaces the edge in the gap and reaches out of the window toward the anchor.
    const int h = pointerSize.height;
    Render::device->PushMatrix();
    switch (side) {
    case 0:
        Render::device->Translate(math::Vector3(float(window.x + b.left + d), float(window.y + b.bottom - h), 0.0f));
        break;
    case 1:
        Render::device->Translate(
            math::Vector3(float(window.x + b.left + d), float(window.y + window.height - b.top + h), 0.0f));
        Render::device->Scale(1.0f, -1.0f, 1.0f);
        break;
    case 2:
        Render::device->Translate(math::Vector3(float(window.x + b.left - h), float(window.y + b.bottom + d), 0.0f));
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -90.0f);
        // After the turn the image would lie below the gap; moving it back by its own width along
        // its turned axis brings it into the gap.
        Render::device->Translate(math::Vector3(-float(pointerWidth), 0.0f, 0.0f));
        break;
    default:
        Render::device->Translate(
            math::Vector3(float(window.x + window.width - b.right + h), float(window.y + b.bottom + d), 0.0f));
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 90.0f);
        break;
    }
    pointer->Draw(0, 0);
    Render::device->PopMatrix();
}

void ShopToolTip::Draw()
{
    if (fade.drawnAlpha <= 0.0f)
        return;
    const IPoint p(anchor.x + offset.x, anchor.y + offset.y);
    const int height = toolTipHeight(text, style);
    const IPoint shift = placement(p, height, true);
    const IRect window(p.x, p.y, width, height + extraHeight);
    drawnRect = IRect(window.x + shift.x, window.y + shift.y, window.width, window.height);
    Render::device->PushMatrix();
    // window and p stay unshifted below, since the matrix moves frame, pointer and text together;
    // drawnRect needs the shift added by hand.
    Render::device->Translate(math::Vector3(float(shift.x), float(shift.y), 0.0f));
    Render::BeginAlpha(fade.drawnAlpha);
    if (automatic)
        Render::DrawNineSlice(frame, window, style.borders);
    else
        drawFrameWithPointer(window);
    drawToolTipText(text, p, width, height, extraHeight, style);
    Render::EndAlpha();
    Render::device->PopMatrix();
}
