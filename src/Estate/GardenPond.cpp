/*
 * Draws a pond from three still pictures and a moving water surface, and turns pointer input into
 * splashes and a ripple trail. The constructor looks up the pictures and sets ready only when
 * everything loaded; drawing and clicks check that flag first. MouseMove records the pointer
 * state, which MouseDown uses to accept a click and Update uses to place ripples. Pictures are
 * drawn relative to the pond's position, while water, ripples and effects use scene coordinates.
 */
#include "Estate/GardenPond.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/App/InputState.h"
#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Estate/GardenControls.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneSounds.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

constexpr const char* kPondRippleFile = "SwanAnimConst.xml";
// The slow pond: its water scrolls at this factor and it leaves no trail.
constexpr const char* kSlowPondId = "PondD";
constexpr float kSlowPondSpeed = 0.02f;
// Valid drag moves before the trail starts.
constexpr int kPondTrailMoves = 10;
// How far from the pointer the aura must still be water.
constexpr int kPondProbe = 20;
// How often the pointer's previous position is sampled for the trail's direction.
constexpr float kPondSampleSeconds = 0.1f;
// Ripples respawned by the trail live and travel this much faster.
constexpr float kPondTrailFactor = 2.5f;

// Leaves a matrix pushed on the world stack, so each caller must pop it once its pictures are
// drawn.
void pushPondPlace(float x, float y)
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

} // namespace

GardenPond::GardenPond(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(std::move(objectName))
{
    // The header comes first because readControls finds its entry by texID.
    ReadWaterDecorationHeader(*this, node, true);
    readControls();
    readRipples();
}

GardenPond::~GardenPond() = default;

// Each early return leaves ready false, which is what keeps the drawing methods away from null
// pictures. The flag must therefore stay the last thing set.
void GardenPond::readControls()
{
    Xml::ReadOnlyDocument controls;
    if (!controls.load(kGardenControlsFile)) {
        logOnce("Pond \"" + name + "\": \"" + kGardenControlsFile + "\" could not be read; it shows nothing");
        return;
    }
    const rapidxml::xml_node<char>* entry = FindGardenControl(controls, "Ponds", texID);
    if (!entry) {
        logOnce("Pond \"" + name + "\": no \"Ponds\" entry with texID \"" + texID + "\"; it shows nothing");
        return;
    }
    texBackId = Xml::getStringAttribute(entry, "texBack");
    texWaterId = Xml::getStringAttribute(entry, "texWater");
    texBottomId = Xml::getStringAttribute(entry, "texBottom");
    texBack = ControlTexture(*entry, "texBack");
    texWater = ControlTexture(*entry, "texWater");
    texBottom = ControlTexture(*entry, "texBottom");
    h = Xml::getFloatAttribute(entry, "h", 0.0f);
    posWater = IPoint(entry->first_node("posWater"));
    posBottom = IPoint(entry->first_node("posBottom"));
    const char* speedNames[4] = {"waterV1", "waterV2", "waterV3", "waterV4"};
    for (int i = 0; i < 4; ++i)
        waterV[i] = IPoint(entry->first_node(speedNames[i]));
    if (!texBack || !texWater || !texBottom) {
        logOnce("Pond \"" + name + "\": its \"Ponds\" entry \"" + texID +
                "\" lacks a picture (texBack, texWater, texBottom); it shows nothing");
        return;
    }
    if (!water.Load())
        return;
    if (texID == kSlowPondId)
        water.SetSpeed(kSlowPondSpeed);
    ready = true;
}

// A failure here does not touch ready: the pool stays empty, the loops over it do nothing, and the
// pond still draws and takes clicks.
void GardenPond::readRipples()
{
    Xml::ReadOnlyDocument settings;
    if (!settings.load(kPondRippleFile) || !settings.root())
        return;
    const rapidxml::xml_node<char>* trail = settings.root()->first_node("MouseShleif");
    if (!trail) {
        logOnce(std::string("Pond: \"") + kPondRippleFile + "\" has no \"MouseShleif\"; the ponds leave no trail");
        return;
    }
    ripples.reserve(kRippleCount);
    for (int i = 0; i < kRippleCount; ++i)
        ripples.emplace_back(*trail, i);
}

// --- Time ----------------------------------------------------------------------------------------------

void GardenPond::Update(float dt)
{
    // Runs below zero until the next MouseMove notices it, takes a new sample and restarts it.
    sampleTimer -= dt;
    // While the trail is active, a ripple that has finished is reused at the pointer, heading the
    // way the pointer moves. Once the trail ends, the remaining ripples are still updated but not
    // respawned.
    for (PondRipple& ripple : ripples) {
        ripple.Update(dt);
        if (trailActive && ripple.finished)
            ripple.Respawn(FPoint(static_cast<float>(mousePos.x), static_cast<float>(mousePos.y)),
                           DirectionAngle(prevMousePos, mousePos), kPondTrailFactor);
    }
    time += dt;
    if (appearing)
        UpdateAppearing(dt);
    water.Update(dt);
}

void GardenPond::UpdateAppearing(float dt) { StepAppearance(dt, 0.5f); }

void GardenPond::Reset(bool appear, float pause) { ResetTakingPause(appear, pause); }

// The arctangent covers only -90 to 90 degrees, so leftward directions get 180 added. From (0, 0)
// to (-10, 10) the ratio is -1, which gives -45 and then 135. Equal points count as straight down,
// -90, and the early return also avoids dividing by zero.
float GardenPond::DirectionAngle(const IPoint& from, const IPoint& to)
{
    const float dx = static_cast<float>(to.x - from.x);
    const float dy = static_cast<float>(to.y - from.y);
    if (dx == 0.0f)
        return dy > 0.0f ? 90.0f : -90.0f;
    const float angle = std::atan(dy / dx) * 180.0f / 3.1415927f;
    return dx < 0.0f ? angle + 180.0f : angle;
}

// --- Drawing -------------------------------------------------------------------------------------------

void GardenPond::drawPictures()
{
    // Uses the three pictures without null checks, so callers must have tested ready and pushed
    // the pond's place.
    texBack->DrawAtPoint(IPoint(0, 0));
    texWater->DrawAtPoint(posWater);
    texBottom->DrawAtPoint(posBottom);
}

void GardenPond::Draw()
{
    if (!ready)
        return;
    if (appearing) {
        DrawAppearing();
        return;
    }
    pushPondPlace(x, y);
    drawPictures();
    // The matrix is popped before the water because kWaterX and kWaterY are already scene
    // coordinates; inside it the pond's position would be added twice.
    Render::device->PopMatrix();
    water.Draw(FPoint(kWaterX, kWaterY));
    for (PondRipple& ripple : ripples)
        ripple.Draw();
    effects.Draw();
}

void GardenPond::DrawAppearing()
{
    if (!ready)
        return;
    pushPondPlace(x, y);
    texBack->DrawAtPoint(IPoint(0, 0));
    texBottom->DrawAtPoint(posBottom);
    Render::device->PopMatrix();
    // Splits the progress into thirds and uses the last for the water's alpha: progress 0.8 gives
    // k = 2.4 and alpha 0.4, and up to two thirds no water is drawn.
    const float k = 3.0f * appearProgress;
    if (k > 2.0f) {
        Render::BeginAlpha(k - 2.0f);
        water.Draw(FPoint(kWaterX, kWaterY));
        Render::EndAlpha();
    }
}

void GardenPond::DrawHighlighted(float sceneTime)
{
    if (!ready)
        return;
    // Pictures and aura pulse in opposite phase: at c = 1 the pictures have alpha 0.1 and the aura
    // 0, at c = -1 the pictures have 0 and the aura 0.8. The aura is drawn twice because additive
    // blending then doubles its glow.
    const float c = std::cos(7.0f * sceneTime);
    pushPondPlace(x, y);
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::BeginAlpha(std::clamp(0.05f * c + 0.05f, 0.0f, 1.0f));
    drawPictures();
    Render::EndAlpha();
    if (!texAuraID.empty() && auraTexture) {
        Render::BeginAlpha(std::clamp(0.4f - 0.4f * c, 0.0f, 1.0f));
        auraTexture->DrawAtPoint(posAura);
        auraTexture->DrawAtPoint(posAura);
        Render::EndAlpha();
    }
    // Later drawing expects ordinary alpha blending, so the additive mode must not outlast this
    // method.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
}

void GardenPond::DrawBlinking()
{
    if (!ready)
        return;
    pushPondPlace(x, y);
    Render::BeginColor(blinkingColour(time));
    drawPictures();
    Render::EndColor();
    Render::device->PopMatrix();
    water.Draw(FPoint(kWaterX, kWaterY));
}

// --- The pointer ---------------------------------------------------------------------------------------

bool GardenPond::auraAround(const IPoint& pos)
{
    return auraTexture && OpaqueAround(*auraTexture, PictureLocal(*this, posAura, pos), kPondProbe);
}

void GardenPond::MouseMove(const IPoint& pos)
{
    trailCandidate = false;
    const bool byAura = !texAuraID.empty();
    // An aura id makes the aura the hit shape; otherwise the water picture serves. If the id is
    // set but its texture is null, nothing counts as under the pointer.
    Render::Texture* reference = byAura ? auraTexture : texWater;
    const IPoint local = PictureLocal(*this, byAura ? posAura : posWater, pos);
    underMouse = ready && reference && local.x > 0 && local.x < reference->width && local.y > 0 &&
                 local.y < reference->height && reference->hitTest(local);
    // Leaves before the trail code, but underMouse is already set, so this pond still takes
    // clicks.
    if (texID == kSlowPondId) {
        activeUnderMouse = false;
        return;
    }
    if (underMouse && Core::InputState::isLeftButtonDown() && auraTexture)
        trailCandidate = auraAround(pos);
    if (trailCandidate) {
        ++trailMoves;
        // The eleventh valid move starts the trail. All ripples are parked first, so that none
        // from an earlier trail carries on into the new one.
        if (trailMoves > kPondTrailMoves && !trailActive) {
            for (PondRipple& ripple : ripples)
                ripple.Park();
            trailActive = true;
        }
    } else if (trailActive) {
        trailMoves = 0;
        trailActive = false;
    }
    activeUnderMouse = underMouse;
    // Must run before mousePos is overwritten, so that prevMousePos holds an earlier position.
    // Sampling at intervals instead of on each move gives the direction a longer, steadier
    // baseline.
    if (sampleTimer < 0.0f) {
        sampleTimer = kPondSampleSeconds;
        prevMousePos = mousePos;
    }
    mousePos = pos;
}

void GardenPond::splash(const IPoint& pos)
{
    sceneSounds().PlaySample("ClickOnWater", false);
    StartDecorationEffect(effects, unknownEffects, "ClickOnWater",
                          FPoint(static_cast<float>(pos.x), static_cast<float>(pos.y)));
}

// Relies on underMouse from the latest MouseMove, so a move must reach the pond before the click
// does. With an aura, the surroundings of the click itself must be opaque as well.
bool GardenPond::MouseDown(const IPoint& pos)
{
    if (!ready || !underMouse)
        return false;
    if (!texAuraID.empty() && !auraAround(pos))
        return false;
    splash(pos);
    return true;
}

IRect GardenPond::GetRect()
{
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), texBack ? texBack->width : 0,
                 texBack ? texBack->height : 0);
}

void GardenPond::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "Pond");
    element->SetAttribute("texID", texID);
    WriteAuraXml(*this, element);
}
