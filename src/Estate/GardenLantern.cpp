/*
 * Draws a fixed post and a body that swings from its hook, with the swing, stroke handling and
 * light state inherited from HangingLamp. UpdateAppearing grows the lantern and pushes the
 * pendulum when done; MouseMove passes pointer strokes on to it and sets the hover flags. The
 * drawing methods turn the body by the pendulum's angle around the hook. The light is drawn inside
 * that turn, while the rays are only moved along with it and stay upright.
 */
#include "Estate/GardenLantern.h"

#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Estate/DecorationXml.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shell/Widgets/WidgetXml.h"
#include "math/MathUtils.h"
#include "math/CheckedMath.h"

namespace {

const math::Vector3 kLanternTurnAxis(0.0f, 0.0f, 1.0f);
// The hook on the post, and the body's corner below it.
constexpr float kLanternHookX = 9.0f;
constexpr float kLanternHookY = 83.0f;
// At this speed the appearance takes about 1.33 s: some 0.89 s for the post and 0.44 s for the
// body.
constexpr float kLanternGrowthSpeed = 0.75f;

} // namespace

GardenLantern::GardenLantern(const rapidxml::xml_node<char>& node, std::string objectName)
    : HangingLamp(std::move(objectName))
{
    activeObject = true;
    postTexture = getSceneTexture("#Lantern1Down");
    bodyTexture = getSceneTexture("#Lantern1Up");
    ReadAuraAndPause(*this, node);
    // Tested after ReadAuraAndPause. Without an aura id lampTexture stays null.
    if (texAuraID.empty())
        logOnce("Lantern \"" + name + "\" has no \"texAuraID\": it has no glow and no hover");
    else
        lampTexture = getSceneTexture("#" + texAuraID + "Lamp");
    lights.Start(FPoint(0.0f, -20.0f));
}

GardenLantern::~GardenLantern() = default;

IPoint GardenLantern::Hook() const
{
    // The sum stops at the int limits, because overflowing a signed int is undefined.
    return IPoint(math::saturatingAdd(truncatedCoordinate(x), static_cast<int>(kLanternHookX)),
                  math::saturatingAdd(truncatedCoordinate(y), static_cast<int>(kLanternHookY)));
}

// --- Motion ----------------------------------------------------------------------------------------

void GardenLantern::UpdateAppearing(float dt)
{
    StepAppearance(dt, kLanternGrowthSpeed);
    // The push is given when the step has ended the appearance, so the lantern does not swing
    // while it is still being revealed.
    if (!appearing)
        pendulum.velocity = kSwingAfterAppearing;
}

// --- Pointer ---------------------------------------------------------------------------------------

void GardenLantern::MouseMove(const IPoint& pos)
{
    // A refused stroke leaves the hover flags and the last pointer position untouched.
    if (!strokeLamp(pos, Hook(), kStrokeSoftness))
        return;
    if (auraTexture) {
        // This is the hook plus the glow's drawing offset, 9 - 11 = -2 and 83 - 32 = 51. The
        // target is the lamp at rest, whatever the current swing.
        const IPoint lampAt(truncatedCoordinate(x - 2.0f), truncatedCoordinate(y + 51.0f));
        underMouse = auraUnder(pos) || OpaqueInsidePicture(lampTexture, lampAt, pos);
    }
    // The active flag follows underMouse, so here the aura and the lamp glow decide both, unlike
    // the click, which uses GetRect.
    if (activeObject)
        activeUnderMouse = underMouse;
    pendulum.lastMouse = pos;
}

bool GardenLantern::IsActiveUnderMouse()
{
    // The cursor is changed as a side effect; the answer does not depend on the hover.
    if (activeUnderMouse)
        ShellWidgets::cursorActive();
    return false;
}

IRect GardenLantern::GetRect()
{
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), PictureWidth(postTexture),
                 PictureHeight(postTexture));
}

// --- Drawing ---------------------------------------------------------------------------------------

void GardenLantern::placeRays()
{
    // Angle 0 becomes -90 degrees and puts the rays at (0, -20), straight below the hook and equal
    // to the offset given to lights.Start. An angle of 90 puts them at (20, 0).
    const float a = (pendulum.angle - 90.0f) * math::PI / 180.0f;
    lights.MoveRays(FPoint(20.0f * std::cos(a), 20.0f * std::sin(a)));
}

void GardenLantern::Draw()
{
    if (appearing) {
        DrawAppearing();
        return;
    }
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    DrawPictureAt(postTexture, 0.0f, 0.0f);
    // This move stays on the outer matrix, because the rays further down are also placed from the
    // hook.
    TranslateBy(kLanternHookX, kLanternHookY);
    Render::device->PushMatrix();
    Render::device->Rotate(kLanternTurnAxis, pendulum.angle);
    DrawPictureAt(bodyTexture, -9.0f, -29.0f);
    lights.DrawLight();
    // The turn ends before the rays, which placeRays has to move first: the position depends on
    // the current angle.
    Render::device->PopMatrix();
    if (lights.lit) {
        placeRays();
        lights.DrawRays();
    }
    Render::device->PopMatrix();
}

void GardenLantern::DrawAppearing()
{
    // Nothing is shown during the pause, not even the foot of the post.
    if (appearDelay > 0.0f)
        return;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    // e runs from 0 to 1.5. Up to a progress of 2/3 it is the revealed share of the post; after
    // that (e - 1) * 2 is the share of the body, so a progress of 5/6 gives e = 1.25 and half the
    // body.
    const float e = 1.5f * appearProgress;
    if (e < 1.0f) {
        if (postTexture)
            Render::DrawTextureRevealBottomToTop(postTexture, FPoint(0.0f, 0.0f), e, 20.0f);
    } else {
        DrawPictureAt(postTexture, 0.0f, 0.0f);
        Render::device->PushMatrix();
        // The body hangs 29 below the hook, 83 - 29 = 54, and its 9 to the left cancels the hook's
        // 9. It therefore does not jump when Draw takes over at angle 0.
        TranslateBy(0.0f, 54.0f);
        if (bodyTexture)
            Render::DrawTextureRevealTopToBottom(bodyTexture, FPoint(0.0f, 0.0f), (e - 1.0f) * 2.0f, 10.0f);
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
}

void GardenLantern::DrawHighlighted(float sceneTime)
{
    const auto [a1, a2] = highlightGlows(sceneTime);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    Render::device->SetBlendMode(Render::BLEND_ADD);
    DrawGlowAt(postTexture, 0.0f, 0.0f, a1, 1);
    DrawGlowAt(auraTexture, static_cast<float>(posAura.x), static_cast<float>(posAura.y), a2, 2);
    TranslateBy(kLanternHookX, kLanternHookY);
    Render::device->PushMatrix();
    Render::device->Rotate(kLanternTurnAxis, pendulum.angle);
    // The swinging body is drawn normally first, then its glows are added on top at the same
    // angle.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    DrawPictureAt(bodyTexture, -9.0f, -29.0f);
    Render::device->SetBlendMode(Render::BLEND_ADD);
    DrawGlowAt(bodyTexture, -9.0f, -29.0f, a1, 1);
    DrawGlowAt(lampTexture, -11.0f, -32.0f, a2, 2);
    lights.DrawLight();
    Render::device->PopMatrix();
    if (lights.lit) {
        placeRays();
        lights.DrawRays();
    }
    // Later drawing expects normal blending, so it is restored before leaving.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
}

void GardenLantern::DrawBlinking()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    // The blinking colour covers body and post until EndColor; the light and rays are not drawn.
    // Here the post comes last and lies over the body.
    BeginBlinkingColour(time);
    Render::device->PushMatrix();
    TranslateBy(kLanternHookX, kLanternHookY);
    Render::device->Rotate(kLanternTurnAxis, pendulum.angle);
    DrawPictureAt(bodyTexture, -9.0f, -29.0f);
    Render::device->PopMatrix();
    DrawPictureAt(postTexture, 0.0f, 0.0f);
    Render::EndColor();
    Render::device->PopMatrix();
}

void GardenLantern::WriteXml(TiXmlElement* element)
{
    // The lantern's pictures are fixed: its picture id is written empty.
    WriteDecorationXml(*this, element, "lantern");
}
