/*
 * Sways a picture about a pivot by a running phase, with a short shake laid over it after a click.
 * Update advances the phase and the shake's time; Draw turns them into offsets and an angle
 * through computeSway, and GetSwayPivot reads the offsets left by the last such call.
 * DrawHighlighted asks the next Update to wind the phase back instead of forward. Without
 * "AddParameters" the object is inert: it shows a still picture and ignores time, pointer and
 * shakes.
 */
#include "Estate/GardenLeaves.h"

#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Estate/AnimatedKindSupport.h"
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

const math::Vector3 kLeavesTurnAxis(0.0f, 0.0f, 1.0f);

} // namespace

GardenLeaves::GardenLeaves(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(std::move(objectName))
{
    activeObject = true;
    texID = Xml::getStringAttribute(&node, "texID", name);
    ReadAuraAndPause(*this, node);
    // A random start keeps several plants from swaying in step.
    phase = RandomStartPhase();
    if (const rapidxml::xml_node<char>* parameters = node.first_node("AddParameters")) {
        readParameters(*parameters);
    } else {
        inert = true;
        logOnce("Leaves \"" + name + "\" have no \"AddParameters\": they stand still and take no clicks");
    }
    // Loaded only now, because "texID2" in the parameters may have replaced the id.
    texture = getSceneTexture("#" + texID);
}

GardenLeaves::~GardenLeaves() = default;

void GardenLeaves::readParameters(const rapidxml::xml_node<char>& parameters)
{
    if (Xml::hasAttribute(&parameters, "texID2"))
        texID = Xml::getStringAttribute(&parameters, "texID2");
    posCenter = IPoint(parameters.first_node("PosCenter"));
    scale = Xml::getFloatAttribute(&parameters, "scale", 1.0f);
    if (Xml::hasAttribute(&parameters, "texBack")) {
        // The id is kept beside the texture because WriteXml saves the id. It is used as written,
        // without the "#" put before texID.
        backTexId = Xml::getStringAttribute(&parameters, "texBack");
        backTexture = getSceneTexture(backTexId);
        posBack = IPoint(parameters.first_node("PosBack"));
    }
    amp = Xml::getFloatAttribute(&parameters, "amp");
    timeScale = Xml::getFloatAttribute(&parameters, "timeScale");
    dx = Xml::getFloatAttribute(&parameters, "Dx");
    dy = Xml::getFloatAttribute(&parameters, "Dy");
}

// --- Motion ----------------------------------------------------------------------------------------

void GardenLeaves::computeSway(bool withShake)
{
    swayAngle = PlantBend(amp, phase);
    // The two offsets run at different rates, 3 and 2.4 times the phase, so the pivot does not
    // simply move back and forth along one line. At phase 0 they are 0 and dy.
    swayX = dx * std::sin(3.0f * phase);
    swayY = dy * std::cos(2.4f * phase);
    // The shake is added to the plain sway, so leaving it out still gives valid values.
    if (!withShake || !shaking)
        return;
    // Out to the target in the first quarter second, eased; back linearly over the rest.
    const float k = 4.0f * shakeTime;
    if (k < 1.0f) {
        const float e = ease(k, 0.0f, 1.0f);
        swayX += math::lerp(0.0f, shakeX, e);
        swayY += math::lerp(0.0f, shakeY, e);
        swayAngle += math::lerp(0.0f, shakeAngle, e);
    } else {
        // k is 1 at 0.25 s and 4 at 1 s, so m runs from 0 to 1 over that time. At 0.625 s, k = 2.5
        // and m = 0.5: half the shake is left.
        const float m = (k - 1.0f) / 3.0f;
        swayX += math::lerp(shakeX, 0.0f, m);
        swayY += math::lerp(shakeY, 0.0f, m);
        swayAngle += math::lerp(shakeAngle, 0.0f, m);
    }
}

void GardenLeaves::Update(float dt)
{
    if (inert)
        return;
    if (shaking) {
        shakeTime += dt;
        // Once over, the time goes back to 0 and computeSway stops adding the shake.
        if (shakeTime > kShakeLength) {
            shaking = false;
            shakeTime = 0.0f;
        }
    }
    // The request lasts for one update. Winding back goes on only while DrawHighlighted keeps
    // repeating it between updates.
    if (windBack) {
        windBack = false;
        WindPhaseBack(phase, dt * timeScale);
    } else {
        phase += dt * timeScale;
    }
    if (appearing)
        UpdateAppearing(dt);
}

void GardenLeaves::UpdateAppearing(float dt) { StepAppearance(dt, 1.0f); }

void GardenLeaves::Shake(const FPoint& at, float strength)
{
    const int width = PictureWidth(texture);
    // A missing or empty picture would make the division by the width below meaningless, so such
    // leaves do not shake.
    if (inert || width <= 0)
        return;
    const float s = strength * 0.5f;
    // The signed distance from the touch to the pivot, as a share of the width. With the pivot at
    // 150, a touch at 110 and a width of 100 it is 0.4, and the leaves are pushed away from the
    // touch.
    const float c = (static_cast<float>(posCenter.x) + x - at.x) / static_cast<float>(width);
    // Strength acts squared. For c = 0.4 and strength 1, s * s is 0.25, which gives 1 unit in x,
    // -0.75 in y and 2 degrees before the limit.
    shakeX = 10.0f * c * s * s;
    shakeY = -3.0f * s * s;
    shakeAngle = math::clamp(-kShakeAngleLimit, kShakeAngleLimit, 20.0f * c * s * s);
    // A new shake replaces one still running and starts its time again.
    shaking = true;
    shakeTime = 0.0f;
}

FPoint GardenLeaves::GetSwayPivot()
{
    // Uses the sway of the last drawn frame, shake included, but not the placement's scale.
    return FPoint(static_cast<float>(truncatedCoordinate(x) + posCenter.x) + swayX,
                  static_cast<float>(truncatedCoordinate(y) + posCenter.y) + swayY);
}

// --- Pointer ---------------------------------------------------------------------------------------

bool GardenLeaves::MouseDown(const IPoint& pos)
{
    // The test uses the unscaled picture at its place, so neither the scale nor the sway moves the
    // click area.
    if (inert || !StrictlyInsidePicture(texture, IPoint(truncatedCoordinate(x), truncatedCoordinate(y)), pos))
        return false;
    Shake(FPoint(static_cast<float>(pos.x), static_cast<float>(pos.y)), 1.0f);
    return true;
}

void GardenLeaves::MouseMove(const IPoint& pos)
{
    if (inert)
        return;
    underMouse = StrictlyInsidePicture(texture, IPoint(truncatedCoordinate(x), truncatedCoordinate(y)), pos);
    activeUnderMouse = underMouse;
}

IRect GardenLeaves::GetRect()
{
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), PictureWidth(texture), PictureHeight(texture));
}

// --- Drawing ---------------------------------------------------------------------------------------

void GardenLeaves::applyPlacement()
{
    // Scaling is done about the picture's horizontal middle, with y kept at its base. A negative
    // scale mirrors left and right only, because y takes the absolute value: at -1 and a width of
    // 100, a point at 10 lands at 90.
    const float hw = static_cast<float>(PictureWidth(texture) / 2);
    TranslateBy(x + hw, y);
    Render::device->Scale(scale, std::fabs(scale), 1.0f);
    TranslateBy(-hw, 0.0f);
}

void GardenLeaves::drawLeavesPicture()
{
    // Shifting by minus the pivot puts that point of the picture at the origin, so the caller's
    // turn goes around it.
    DrawPictureAt(texture, static_cast<float>(-posCenter.x), static_cast<float>(-posCenter.y));
}

void GardenLeaves::Draw()
{
    // Inert leaves never advance an appearance: they keep showing their picture.
    if (appearing && !inert) {
        DrawAppearing();
        return;
    }
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    if (inert) {
        Render::device->PushMatrix();
        applyPlacement();
        DrawPictureAt(texture, 0.0f, 0.0f);
        Render::device->PopMatrix();
        return;
    }
    // Has to come before the offsets are used below.
    computeSway(true);
    Render::device->PushMatrix();
    applyPlacement();
    Render::device->PushMatrix();
    // Drawn before the sway is applied, so the back picture stands still behind the leaves.
    DrawPictureAt(backTexture, static_cast<float>(posBack.x), static_cast<float>(posBack.y));
    TranslateBy(static_cast<float>(posCenter.x) + swayX, static_cast<float>(posCenter.y) + swayY);
    Render::device->Rotate(kLeavesTurnAxis, swayAngle);
    drawLeavesPicture();
    Render::device->PopMatrix();
    Render::device->PopMatrix();
}

void GardenLeaves::DrawAppearing()
{
    const float p = appearProgress;
    // The plain sway runs during the growth, but a shake is left out.
    computeSway(false);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    applyPlacement();
    if (backTexture) {
        // The back picture is fully opaque after a third of the appearance, well before the leaves
        // are full size.
        Render::BeginAlpha(std::min(1.0f, 3.0f * p));
        DrawPictureAt(backTexture, static_cast<float>(posBack.x), static_cast<float>(posBack.y));
        Render::EndAlpha();
    }
    Render::device->PushMatrix();
    TranslateBy(static_cast<float>(posCenter.x) + swayX, static_cast<float>(posCenter.y) + swayY);
    // The leaves grow from their pivot, fast at first: half the progress gives about 0.71. The end
    // value is 1, so Draw takes over without a jump in size.
    Render::device->ScaleUniform(std::sin(p * math::PI * 0.5f));
    Render::device->Rotate(kLeavesTurnAxis, swayAngle);
    drawLeavesPicture();
    Render::device->PopMatrix();
    Render::device->PopMatrix();
}

void GardenLeaves::DrawHighlighted(float time)
{
    // Set before the aura is tested, so the phase winds back even when there is no glow to draw.
    windBack = true;
    if (!auraTexture)
        return;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    applyPlacement();
    TranslateBy(static_cast<float>(posAura.x), static_cast<float>(posAura.y));
    Render::device->SetBlendMode(Render::BLEND_ADD);
    // The glow starts at 0, is full when 7 * time reaches pi, after about 0.45 s, and repeats
    // about every 0.9 s.
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, 0.5f - 0.5f * std::cos(7.0f * time)));
    DrawPictureAt(auraTexture, 0.0f, 0.0f);
    Render::EndAlpha();
    // Put back to normal blending for whatever is drawn next.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
}

void GardenLeaves::DrawBlinking()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    applyPlacement();
    // The phase serves as the blinking clock. Both pictures are drawn at rest, without sway or
    // turn.
    BeginBlinkingColour(phase);
    DrawPictureAt(backTexture, static_cast<float>(posBack.x), static_cast<float>(posBack.y));
    DrawPictureAt(texture, 0.0f, 0.0f);
    Render::EndColor();
    Render::device->PopMatrix();
}

void GardenLeaves::WriteXml(TiXmlElement* element)
{
    WriteDecorationXml(*this, element, "Leaves");
    TiXmlElement parameters("AddParameters");
    // Left out at 1 because readParameters assumes 1 when the attribute is missing.
    if (scale != 1.0f)
        parameters.SetAttribute("scale", FloatToString(scale));
    parameters.SetAttribute("amp", FloatToString(amp));
    parameters.SetAttribute("timeScale", FloatToString(timeScale));
    parameters.SetAttribute("Dx", FloatToString(dx));
    parameters.SetAttribute("Dy", FloatToString(dy));
    WriteOffsetXml(parameters, "PosCenter", posCenter);
    // By its id: a back picture that could not be loaded is still written back.
    if (!backTexId.empty()) {
        parameters.SetAttribute("texBack", backTexId);
        WriteOffsetXml(parameters, "PosBack", posBack);
    }
    // TinyXML stores a copy of the node, so the local element may go out of scope. It has to be
    // complete by this point, since later changes would not reach the copy.
    element->InsertEndChild(parameters);
}
