/*
 * Draws a framed text beside an anchor point and leaves the timing of showing and hiding to fade.
 * Show and Hide only change the fade's state, Update advances it, and Draw uses the opacity it
 * reached. The width and height come from the text at each visible draw, so the choice of side
 * always fits the current content.
 */
#include "Shop/MyToolTip.h"

#include "Core/App/InputState.h"
#include "Platform/KeyCodes.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Vector3.h"

namespace {

constexpr int kMyFlipTop = 560;
constexpr int kMyFlipRight = 796;

} // namespace

MyToolTip::MyToolTip(const std::string& textId, const IPoint& anchorPoint, const IPoint& offsetToWindow,
                     int windowWidth, const std::string& frameId, bool isAutomatic)
    : anchor(anchorPoint), offset(offsetToWindow), width(windowWidth), style(myToolTipStyle(frameId)),
      automatic(isAutomatic)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    frame = resources.getTexture(frameId, true);
    fade.showDelay = automatic && !style.noShowDelay ? 0.5f : 0.0f;
    // Without an id the text stays null, and the width given by the caller stands until SetText or
    // a visible Draw measures again.
    if (!textId.empty()) {
        text = resources.getText(textId);
        Layout();
    }
}

void MyToolTip::Layout()
{
    width = toolTipTextWidth(text, style);
}

void MyToolTip::SetText(TText* newText)
{
    if (newText == text && text)
        return;
    text = newText;
    Layout();
}

void MyToolTip::Show(bool keepWait)
{
    // Without keepWait a wait in progress is called off, so that a tip not yet shown starts afresh
    // below.
    if (!keepWait && fade.fading && fade.waiting) {
        fade.fading = false;
        fade.waiting = false;
    }
    // Cleared even when the tip is already on, as Hide does nothing until this flag is set again.
    fade.updated = false;
    if (fade.shown || fade.fading)
        return;
    fade.startShowing();
}

void MyToolTip::Hide(float extra)
{
    if (!(fade.shown && fade.updated))
        return;
    fade.startHiding(extra, false);
}

void MyToolTip::Update(float dt)
{
    fade.Update(dt);
}

void MyToolTip::Draw()
{
    if (fade.drawnAlpha <= 0.0f)
        return;
    // The text may have changed its content since the last draw.
    Layout();
    const IPoint p(anchor.x + offset.x, anchor.y + offset.y);
    const int height = toolTipHeight(text, style);
    IPoint shift;
    // Anchor y 500, offset 10 and height 100 would end at 610, so the shift is -20 - 100 - 15 =
    // -135: the window spans 375 to 475, ending 25 above the anchor.
    if (p.y + height > kMyFlipTop)
        shift.y = -2 * offset.y - height - 15;
    // Mirrors the window, whose right edge then lies offset.x to the left of the anchor.
    if (p.x + width > kMyFlipRight)
        shift.x = -(width + 2 * offset.x);
    const IRect window(p.x, p.y, width, height);
    // Keeps the place on screen, while the drawing below uses the unshifted window under the
    // translation.
    drawnRect = IRect(window.x + shift.x, window.y + shift.y, window.width, window.height);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(shift.x), float(shift.y), 0.0f));
    Render::BeginAlpha(fade.drawnAlpha);
    Render::DrawNineSlice(frame, window, style.borders);
    drawToolTipText(text, p, width, height, 0, style);
    // Written once per tip: logCounter starts at -1 and becomes 0 here.
    if (Core::InputState::isKeyDown(Platform::VirtualKey::Shift) && gameInfo.getBool("DevMode") && logCounter < 0) {
        Core::Log::instance().write("MyToolTip", "red", "width=" + std::to_string(width));
        logCounter = 0;
    }
    Render::EndAlpha();
    Render::device->PopMatrix();
}
