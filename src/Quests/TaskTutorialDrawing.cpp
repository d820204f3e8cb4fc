// How the tutorial paints its current step: the avatar in its round frame, the speech window with
// its shadow, the text, the step's buttons, the click hint, the arrows and the skip panel. The state
// machine sets the values read here; drawing changes no state.
#include "Quests/TaskTutorial.h"

#include "Characters/TrainPortrait.h"
#include "Core/App/InputState.h"
#include "Platform/KeyCodes.h"
#include "Quests/TutorialNineSlice.h"
#include "Quests/TutorialSettings.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTutorialPi = 3.14159265f;
// Offsets from the window position: the avatar's centre, the window (after lowering it by 10), the
// window's scale pivot and its shadow.
const math::Vector3 kTutorialAvatarCentre(-88.0f, 88.0f, 0.0f);
// These four offsets are applied inside the mirrored matrix, except this lowering, which
// drawWindow takes off p.y before it mirrors.
constexpr float kWindowLowering = 10.0f;
const math::Vector3 kTutorialWindowOffset(-46.0f, 34.0f, 0.0f);
const math::Vector3 kTutorialScalePivot(11.0f, 47.0f, 0.0f);
constexpr float kShadowDrop = -9.0f;
// Text margins inside the window; a row of buttons adds its height at the bottom.
constexpr int kTextMarginLeft = 46;
constexpr int kTextMarginRight = 33;
constexpr int kTextMarginTop = 33;
constexpr int kButtonRow = 40;
constexpr int kHintInsetTutorial = 10;
// The skip panel hangs from the top of the screen, centred on the skip button; it slides in from
// this far above.
constexpr int kScreenTop = 600;
constexpr float kSkipSlide = 100.0f;

// Acts on the current matrix, so it shifts whatever is drawn after it until the matching
// PopMatrix.
void moveBy(float x, float y)
{
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

} // namespace

// Needs a current step, which Draw has tested. While moveProgress is below 1 the window glides
// from moveFrom to the step's pos: with x going from 100 to 300, an eased t of 0.5 gives 200. From
// 1 on it is exactly the target, with no rounding left over from the blend.
FPoint TaskTutorial::windowPosition() const
{
    const FPoint target(currentStep->pos);
    if (moveProgress >= 1.0f)
        return target;
    const float t = ease(moveProgress, 0.4f, 0.4f);
    return FPoint(lerp(moveFrom.x, target.x, t), lerp(moveFrom.y, target.y, t));
}

// Flips x about the origin of the current matrix, so its place among the translations matters.
// Calling it a second time undoes the flip, which is how drawWindow keeps its text readable.
void TaskTutorial::mirror() const
{
    if (!currentStep->orientRight)
        Render::device->Scale(-1.0f, 1.0f, 1.0f);
}

// Paints back to front: developer aid, round frame, head, window, arrows, skip panel. Without a
// current step nothing is drawn, the skip panel included.
void TaskTutorial::Draw()
{
    if (!currentStep || !Render::device)
        return;
    TutorialStep& step = *currentStep;
    const FPoint p = windowPosition();
    // Mirroring turns the window's triangles round: culling would drop them.
    if (!step.orientRight)
        Render::device->SetCulling(false);
    drawDeveloperAid(step);
    // This scope stays open over the avatar, the window and the arrows. Both scopes end before
    // drawSkipPanel, so the panel does not fade with the step.
    Render::BeginAlpha(avatarAlpha);
    drawAvatarFrame(step, p);
    drawAvatar(step, p);
    drawWindow(step, p);
    Render::BeginAlpha(textAlpha);
    for (const TutorialArrow& arrow : step.arrows)
        arrow.Draw(stepTime);
    Render::EndAlpha();
    Render::EndAlpha();
    drawSkipPanel();
}

void TaskTutorial::drawDeveloperAid(const TutorialStep& step) const
{
    if (!gameInfo.getBool("DevMode") || !Core::InputState::isKeyDown(Platform::VirtualKey::Shift))
        return;
    // A step read without a "Field" has its rectangle at x -100, which fails the -50 test below,
    // so nothing is outlined for it.
    if (step.hasAura()) {
        step.auraTexture->DrawAtPoint(IPoint(0, 0));
    } else if (step.field.x > -50) {
        // The outline must come out in plain red; texturing goes back on because the pictures
        // drawn next need it.
        Render::device->EnableTexturing(false);
        Render::BeginColor(Color(255, 0, 0, 255));
        Render::DrawFrame(step.field);
        Render::EndColor();
        Render::device->EnableTexturing(true);
    }
}

void TaskTutorial::drawAvatarFrame(const TutorialStep& step, const FPoint& p) const
{
    Render::Texture* frame = TutorialSettings::get().circleFrame;
    Render::device->PushMatrix();
    moveBy(p.x, p.y);
    mirror();
    if (step.avatar && frame) {
        // With orientRight the centre lies 88 left of p.x; in a mirrored step the same offset puts
        // it 88 to the right.
        Render::device->Translate(kTutorialAvatarCentre);
        Render::device->ScaleUniform(avatarScale);
        const IRect size = frame->getTextureRect();
        // Moving back by half the size keeps the picture centred while it scales: a 100 by 100
        // frame at scale 0.5 covers 50 by 50 around the avatar's centre.
        moveBy(-static_cast<float>(size.width) / 2.0f, -static_cast<float>(size.height) / 2.0f);
        Render::BeginColor(Color(30, 30, 30, 77)); // its shadow
        frame->DrawAtPoint(IPoint(0, 0));
        Render::EndColor();
        frame->DrawAtPoint(IPoint(0, 0));
    }
    Render::device->PopMatrix();
}

// Repeats the transforms of drawAvatarFrame up to the scale, so a change to one must be made in
// the other or the head leaves its frame.
void TaskTutorial::drawAvatar(const TutorialStep& step, const FPoint& p) const
{
    Render::device->PushMatrix();
    moveBy(p.x, p.y);
    mirror();
    if (step.avatar) {
        Render::device->Translate(kTutorialAvatarCentre);
        Render::device->ScaleUniform(avatarScale);
        step.avatar->Draw();
    }
    Render::device->PopMatrix();
}

void TaskTutorial::drawWindow(TutorialStep& step, const FPoint& p)
{
    const TutorialSettings& settings = TutorialSettings::get();
    const IRect window(0, 0, windowWidth, windowHeight);
    const int buttonRow = step.hasButtons() ? kButtonRow : 0;
    Render::device->PushMatrix();
    // dialogScale comes straight from the animation and may pass 1; the window then grows beyond
    // its size, but its alpha stops at 1.
    Render::BeginAlpha(std::min(dialogScale, 1.0f));
    moveBy(p.x, p.y - kWindowLowering);
    mirror();
    Render::device->Translate(kTutorialWindowOffset);
    // Scaling happens about the pivot, not the window's corner: at scale 0.5 the point (11, 47)
    // stays put and the corner (0, 0) moves to (5.5, 23.5).
    Render::device->Translate(kTutorialScalePivot);
    Render::device->ScaleUniform(dialogScale);
    Render::device->Translate(math::Vector3(-kTutorialScalePivot.x, -kTutorialScalePivot.y, 0.0f));

    Render::device->PushMatrix();
    moveBy(0.0f, kShadowDrop);
    if (settings.hintWindowShade) {
        // DrawNineSlice paints whatever is bound at stage 0, so each Bind must directly precede
        // its call.
        settings.hintWindowShade->Bind(0, 0);
        DrawNineSlice(window);
    }
    Render::device->PopMatrix();

    Render::device->PushMatrix();
    if (settings.hintWindow) {
        settings.hintWindow->Bind(0, 0);
        DrawNineSlice(window);
    }
    Render::device->PopMatrix();

    // The middle between the side margins: a window 400 wide has text room from 46 to 367, so tx
    // is 206.
    const int tx = (windowWidth - kTextMarginRight + kTextMarginLeft) / 2;
    Render::device->PushMatrix();
    Render::BeginAlpha(textAlpha);
    // The top edge of a text centred above the button row. For a window 200 high and a text 80
    // high this is 140, or 160 with buttons.
    const int ty = static_cast<int>(static_cast<float>(windowHeight + textRect.height + buttonRow) * 0.5f);
    moveBy(static_cast<float>(tx), static_cast<float>(ty));
    mirror(); // the text reads left to right in a mirrored window too
    if (step.text)
        step.text->Draw(0.0f, 0.0f);
    Render::EndAlpha();
    Render::device->PopMatrix();

    Render::device->PushMatrix();
    const int by = buttonRow / 2 + kTextMarginTop;
    moveBy(static_cast<float>(tx), static_cast<float>(by));
    // The buttons also get their place in screen coordinates, worked out apart from the matrix.
    // With p at (300, 200), a window 400 wide and a button row, the origin is (460, 272); in a
    // mirrored step its x is 140.
    IPoint o(tx - kTextMarginLeft, by + 34);
    if (!step.orientRight) {
        mirror();
        o.x = -o.x;
    }
    const IPoint origin(static_cast<int>(std::lround(p.x)) + o.x, static_cast<int>(std::lround(p.y)) + o.y - 15);
    step.buttons.Draw(origin, 1.0f);
    Render::device->PopMatrix();

    // clickHintTime starts at -20, so the hint stays away until the count has passed 0.
    if (clickHintTime > 0.0f && step.continueWithoutButton)
        drawClickHint();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void TaskTutorial::drawClickHint() const
{
    const TutorialSettings& settings = TutorialSettings::get();
    if (!settings.nextClick)
        return;
    const float a = std::min(clickHintTime, 1.0f);
    const IRect size = settings.nextClick->getTextureRect();
    const float halfWidth = static_cast<float>(size.width) / 2.0f;
    const float halfHeight = static_cast<float>(size.height) / 2.0f;
    Render::device->PushMatrix();
    // Leaves the hint's right edge 23 inside the window's right edge and its bottom 23 above the
    // window's bottom.
    moveBy(static_cast<float>(windowWidth - size.width - kTextMarginRight + kHintInsetTutorial),
           static_cast<float>(kTextMarginTop - kHintInsetTutorial));
    moveBy(halfWidth, halfHeight);
    // The hint swells once while it fades in: 1.05 times its size at half a second, back to 1
    // after a full second.
    const float swell = 1.0f + 0.05f * std::sin(kTutorialPi * a);
    Render::device->Scale(swell, swell, 1.0f);
    // Done at the hint's centre, so the picture turns round on the spot instead of jumping to the
    // other side.
    mirror();
    moveBy(-halfWidth, -halfHeight);
    Render::BeginAlpha(a);
    settings.nextClick->DrawAtPoint(IPoint(0, 0));
    const float b = std::min(2.0f * clickHintTime, 1.0f);
    // The glow keeps pulsing between 0.1 and 0.7; b brings it in over the first half second.
    Render::BeginAlpha((0.4f + 0.3f * std::sin(4.0f * clickHintTime)) * b);
    if (settings.nextClickButton)
        settings.nextClickButton->DrawAtPoint(IPoint(0, 0));
    Render::EndAlpha();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void TaskTutorial::drawSkipPanel()
{
    if (skipProgress <= 0.0f)
        return;
    Render::Texture* panel = TutorialSettings::get().cancelPanel;
    Render::device->PushMatrix();
    // At progress 0.25 the panel still sits 75 above its place; at 1 it has arrived with its top
    // edge at 600.
    moveBy(0.0f, kSkipSlide * (1.0f - skipProgress));
    if (panel) {
        const IRect size = panel->getBitmapRect();
        panel->DrawAtPoint(IPoint(skipButtonPos.x - size.width / 2, kScreenTop - size.height));
    }
    moveBy(static_cast<float>(skipButtonPos.x), static_cast<float>(skipButtonPos.y));
    // The button is null when the settings file could not be read.
    if (skipButton)
        skipButton->Draw(skipButtonPos, 1.0f);
    Render::device->PopMatrix();
}
