/*
 * Shows a body with a lamp that turns about a hook on it, using the pendulum and lights inherited
 * from HangingLamp. The appearance drops both as one still picture; the step that ends it gives
 * the pendulum its first push and starts the splash. From then on MouseMove feeds pointer strokes
 * to the pendulum, and the drawing methods read its angle. They share one scheme: move to the
 * gnome, move to the hook, turn, draw the lamp at a fixed offset, then draw the body over it.
 */
#include "Estate/GardenGnome.h"

#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

namespace {

const math::Vector3 kGnomeTurnAxis(0.0f, 0.0f, 1.0f);
// The lamp's hook on the body as the pointer sees it, and as it is drawn.
constexpr int kGnomeHookX = 47;
constexpr int kGnomeHookY = 55;
constexpr float kGnomeLampPivotY = 57.0f;
// The lamp's rectangle on the body.
constexpr float kGnomeLampX = 38.0f;
// This is the pivot plus the lamp's drawing offset, 47 - 9 = 38 and 57 - 29 = 28, so the falling
// lamp sits exactly where the hanging one does at angle 0. Change these numbers together.
constexpr float kGnomeLampY = 28.0f;

} // namespace

GardenGnome::GardenGnome(const rapidxml::xml_node<char>& node, std::string objectName)
    : HangingLamp(std::move(objectName))
{
    activeObject = true;
    // The object's name stands in for a missing "texID". The id has to be settled before the three
    // pictures below are looked up by it.
    texID = Xml::getStringAttribute(&node, "texID", name);
    texture = getSceneTexture("#" + texID);
    shadeTexture = getSceneTexture("#" + texID + "Shade");
    lampTexture = getSceneTexture("#" + texID + "Lamp");
    ReadAuraAndPause(*this, node);
    if (texAuraID.empty())
        logOnce("Gnome \"" + name + "\" has no \"texAuraID\": it has no glow");
    else
        auraLampTexture = getSceneTexture("#" + texAuraID + "Lamp");
    lights.Start(FPoint(0.0f, -20.0f));
}

GardenGnome::~GardenGnome() = default;

IPoint GardenGnome::Hook() const
{
    // The position is cut to whole units before the hook is added: x = 100.7 gives 147.
    return IPoint(truncatedCoordinate(x) + kGnomeHookX, truncatedCoordinate(y) + kGnomeHookY);
}

// --- Motion ----------------------------------------------------------------------------------------

void GardenGnome::UpdateAppearing(float dt)
{
    StepAppearance(dt, 1.0f);
    // The flag is read after the step because the step may clear it; the push and the splash
    // belong to the moment the fall ends.
    if (appearing)
        return;
    pendulum.velocity = kSwingAfterAppearing;
    // The splash starts at the picture's horizontal middle, with the width halved as an integer:
    // 75 gives 37.
    const FPoint landedAt(static_cast<float>(PictureWidth(texture) / 2) + x, y);
    std::set<std::string> unknown;
    landing = StartDecorationEffect(landingEffects, unknown, "Flamingo", landedAt);
}

// --- Pointer ---------------------------------------------------------------------------------------

void GardenGnome::MouseMove(const IPoint& pos)
{
    // When the stroke is refused, the hover flags and the last pointer position stay as they were.
    if (!strokeLamp(pos, Hook(), kStrokeSoftness))
        return;
    // The lamp's rectangle counts for both flags, while the aura counts only for underMouse, so
    // the gnome can be highlighted without its lamp being active.
    const bool onLamp = GetRect().Contains(pos);
    if (auraTexture)
        underMouse = auraUnder(pos) || onLamp;
    if (activeObject)
        activeUnderMouse = onLamp;
    pendulum.lastMouse = pos;
}

bool GardenGnome::IsActiveUnderMouse() { return false; }

IRect GardenGnome::GetRect()
{
    // The rectangle is that of the lamp at rest; it does not follow the swing.
    return IRect(truncatedCoordinate(x + kGnomeLampX), truncatedCoordinate(y + kGnomeLampY), PictureWidth(lampTexture),
                 PictureHeight(lampTexture));
}

// --- Drawing ---------------------------------------------------------------------------------------

void GardenGnome::Draw()
{
    if (appearing) {
        DrawAppearing();
    } else {
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        TranslateBy(x, y);
        // Order gives the depth: shadow, lamp with its light, then the body, which covers the lamp
        // where they overlap.
        DrawPictureAt(shadeTexture, -20.0f, 5.0f);
        Render::device->PushMatrix();
        // The hook becomes the origin before the turn, so the lamp swings about it and not about
        // its own corner.
        TranslateBy(static_cast<float>(kGnomeHookX), kGnomeLampPivotY);
        Render::device->Rotate(kGnomeTurnAxis, pendulum.angle);
        DrawPictureAt(lampTexture, -9.0f, -29.0f);
        lights.DrawLight();
        lights.DrawRays();
        Render::device->PopMatrix();
        DrawPictureAt(texture, 0.0f, 0.0f);
        Render::device->PopMatrix();
    }
    // The splash was started in scene units, so it is drawn after the gnome's matrices are popped.
    landingEffects.Draw();
}

void GardenGnome::DrawAppearing()
{
    const float e = ease(appearProgress, 1.0f, 0.0f);
    // Both ends are pinned, so the gnome starts at exactly 600 and lands at exactly 0; in between,
    // e = 0.75 leaves 150 units.
    const float drop = e <= 0.0f ? kDropHeight : e >= 1.0f ? 0.0f : kDropHeight * (1.0f - e);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y + drop);
    DrawPictureAt(texture, 0.0f, 0.0f);
    DrawPictureAt(lampTexture, kGnomeLampX, kGnomeLampY);
    Render::device->PopMatrix();
}

void GardenGnome::DrawHighlighted(float sceneTime)
{
    const auto [a1, a2] = highlightGlows(sceneTime);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::device->PushMatrix();
    TranslateBy(static_cast<float>(kGnomeHookX), kGnomeLampPivotY);
    Render::device->Rotate(kGnomeTurnAxis, pendulum.angle);
    DrawGlowAt(lampTexture, -9.0f, -29.0f, a1, 1);
    DrawGlowAt(auraLampTexture, -9.0f, -32.0f, a2, 2);
    Render::device->PopMatrix();
    // The body is drawn normally so that it covers the lamp's glow, and only then gets its own
    // glow added.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    DrawPictureAt(texture, 0.0f, 0.0f);
    Render::device->SetBlendMode(Render::BLEND_ADD);
    DrawGlowAt(texture, 0.0f, 0.0f, a1, 1);
    DrawGlowAt(auraTexture, static_cast<float>(posAura.x), static_cast<float>(posAura.y), a2, 2);
    // Normal blending is put back, or whatever is drawn next would be added too.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
}

void GardenGnome::DrawBlinking()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    // The colour holds for both pictures until EndColor. The shadow and the lights are left out.
    BeginBlinkingColour(time);
    Render::device->PushMatrix();
    TranslateBy(static_cast<float>(kGnomeHookX), kGnomeLampPivotY);
    Render::device->Rotate(kGnomeTurnAxis, pendulum.angle);
    DrawPictureAt(lampTexture, -9.0f, -29.0f);
    Render::device->PopMatrix();
    DrawPictureAt(texture, 0.0f, 0.0f);
    Render::EndColor();
    Render::device->PopMatrix();
}

void GardenGnome::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Gnome"); }
