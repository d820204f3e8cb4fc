/*
 * Moves and draws a swing as a damped pendulum kept in two values, angle and velocity. Pointer
 * strokes and messages change only these two; Update integrates them and turns the angle into
 * seatOffsetX and seatOffsetY, which the drawing methods add to the object's position for the
 * seat. The ropes take the angle itself and turn about pivots computed from the configured points.
 * A swing without curve keys is inert: Update leaves before the motion, so angle and offsets stay
 * zero and Draw shows the pictures at rest.
 */
#include "Estate/GardenSwing.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Estate/AnimatedKindSupport.h"
#include "Estate/DecorationXml.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"
#include "math/CheckedMath.h"
#include "math/MathUtils.h"

namespace {

// Turning about z keeps the rope pictures flat in the scene's plane.
const math::Vector3 kSwingTurnAxis(0.0f, 0.0f, 1.0f);

// The pointer's reach around the pivot: 30 units to each side, 55 below it; a stroke pushes only
// while the swing moves gently.
constexpr int kSwingStrokeHalfWidthSquared = 900;
constexpr int kSwingStrokeDepth = 55;
constexpr float kSwingStrokeVelocityLimit = 2.0f;
constexpr float kSwingStrokeAngleLimit = 20.0f;
// Velocity lost per second of motion, whatever the speed; kSwingPull is multiplied by the angle
// instead, so it grows with the deflection.
constexpr float kSwingFriction = 3.0f;
constexpr float kSwingPull = 2.0f;
constexpr float kSwingRevealEdge = 10.0f;

void translateSwing(const IPoint& by)
{
    Render::device->Translate(math::Vector3(static_cast<float>(by.x), static_cast<float>(by.y), 0.0f));
}

} // namespace

GardenSwing::GardenSwing(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(std::move(objectName))
{
    activeObject = true;
    texID = Xml::getStringAttribute(&node, "texID", name);
    upTexture = getSceneTexture("#" + texID + "Up");
    backUpTexture = getSceneTexture("#" + texID + "BackUp");
    texture = getSceneTexture("#" + texID);
    ReadAuraAndPause(*this, node);
    if (const rapidxml::xml_node<char>* parameters = node.first_node("AddParameters"))
        readParameters(*parameters);
    // Only readParameters adds keys, so this one test covers both a missing "AddParameters" and
    // one without a "SplineKey".
    if (angleCurve.getKeys().empty()) {
        inert = true;
        logOnce("Swing \"" + name + "\" has no \"AddParameters\" with a \"SplineKey\": it hangs still");
    }
}

GardenSwing::~GardenSwing() = default;

void GardenSwing::readParameters(const rapidxml::xml_node<char>& parameters)
{
    // The keys' gradients stay their own values: the curve is read as it was written.
    for (const rapidxml::xml_node<char>* key = parameters.first_node("SplineKey"); key;
         key = key->next_sibling("SplineKey"))
        angleCurve.addKey(Xml::getFloatAttribute(key, "Key"));
    radius = Xml::getFloatAttribute(&parameters, "Radius");
    if (radius < 0.0f) {
        logOnce("Swing \"" + name + "\" has a negative \"Radius\": its size is used");
        radius = -radius;
    }
    posCenter = IPoint(parameters.first_node("PosCenter"));
    posCenterBack = IPoint(parameters.first_node("PosCenterBack"));
    posUp = IPoint(parameters.first_node("PosUp"));
    posBackUp = IPoint(parameters.first_node("PosBackUp"));
}

IPoint GardenSwing::Pivot() const { return math::saturatingSub(posUp, posCenter); }

// --- Motion ----------------------------------------------------------------------------------------

void GardenSwing::Update(float dt)
{
    // Runs on before the inert test and with the full dt, because DrawBlinking takes its pulse
    // from it even when the swing hangs still.
    time += dt;
    if (inert)
        return;
    // A long frame would make the steps below overshoot, so the motion sees at most kLongestStep
    // and simply falls behind the clock.
    const float h = std::min(dt, kLongestStep);
    // The angle is in degrees and one unit of velocity is ten degrees per second: velocity 3 over
    // 0.1 s turns the swing by 3 degrees.
    angle += h * velocity * 10.0f;
    // Friction works against the direction of motion by a fixed amount: at h = 0.1 a velocity of 3
    // drops to 2.7. The small band around zero keeps it off a swing that hardly moves.
    if (velocity > 0.01f)
        velocity -= kSwingFriction * h;
    if (velocity < -0.01f)
        velocity += kSwingFriction * h;
    // Uses the angle already advanced above, and pulls against its sign, back towards hanging
    // straight down.
    velocity -= kSwingPull * h * angle;
    // Near rest, the fixed friction steps would keep the swing trembling, so it is stopped once
    // both values are smaller than the step. A step of zero never passes this test and leaves the
    // motion as it was.
    if (std::fabs(angle) < h && std::fabs(velocity) < h) {
        angle = 0.0f;
        velocity = 0.0f;
    }
    // Angle 0 becomes minus a quarter turn, the lowest point of the arc, where both offsets are
    // zero, so x and y are the seat's place at rest. With radius 100 and angle 30 the offsets are
    // about 50 sideways and 13.4 up.
    const float a = (angle / 180.0f - 0.5f) * math::PI;
    seatOffsetX = radius * std::cos(a);
    seatOffsetY = radius * (std::sin(a) + 1.0f);
    if (appearing)
        UpdateAppearing(h);
}

void GardenSwing::UpdateAppearing(float dt)
{
    // appearing is cleared when the appearance ends, and Update calls this method only while it is
    // set, so the starting push is given once and not on every frame.
    StepAppearance(dt, 1.0f);
    if (!appearing)
        velocity = kVelocityAfterAppearing;
}

void GardenSwing::Reset(bool appear, float pause) { ResetTakingPause(appear, pause); }

void GardenSwing::AcceptMessage(const Message& message)
{
    if (inert)
        return;
    if (message.is("SetAngle")) {
        // The curve turns "time" into an angle. driven only shuts out the pointer: Update still
        // applies velocity and pull, so the angle set here holds just until the next step moves it
        // on.
        angle = angleCurve.getGlobalFrame(MessageFloat(message, "time"));
        driven = true;
    } else if (message.is("Swing")) {
        // The swing leaves from the angle it has now; only the velocity is replaced, and the
        // pointer may push again.
        velocity = kReleaseVelocity;
        driven = false;
    }
}

// --- Pointer ---------------------------------------------------------------------------------------

bool GardenSwing::MouseDown(const IPoint&) { return false; }

void GardenSwing::MouseMove(const IPoint& pos)
{
    if (inert || driven || !OnSceneScreen(pos))
        return;
    // Has to run before lastMouse is overwritten below, since the stroke's length and direction
    // are measured from the previous position.
    strokeByPointer(pos);
    if (auraTexture) {
        underMouse = OpaqueInsidePicture(auraTexture,
                                         IPoint(truncatedCoordinate(static_cast<float>(posAura.x) + x),
                                                truncatedCoordinate(static_cast<float>(posAura.y) + y)),
                                         pos);
        activeUnderMouse = underMouse;
    }
    // Not reached while driven or off the scene's screen, so the next stroke is measured from the
    // last position accepted here. The cap in strokeByPointer keeps such a jump from giving a huge
    // push.
    lastMouse = pos;
}

void GardenSwing::strokeByPointer(const IPoint& pos)
{
    const IPoint pivot = Pivot();
    // Widened to 64 bits so that neither the difference nor its square can overflow. The limits
    // are exclusive: 29 units to the side still counts, 30 does not.
    const long long dx = static_cast<long long>(pos.x) - pivot.x;
    if (dx * dx >= kSwingStrokeHalfWidthSquared || !(static_cast<long long>(pivot.y) - kSwingStrokeDepth < pos.y && pos.y < pivot.y))
        return;
    // Both must be small, so repeated strokes cannot build the swing up without bound.
    if (std::fabs(velocity) >= kSwingStrokeVelocityLimit || std::fabs(angle) >= kSwingStrokeAngleLimit)
        return;
    // Movement beyond 10 units counts as 10, which bounds the push however fast the pointer goes.
    const float speed = static_cast<float>(std::min(std::abs(lastMouse.x - pos.x), 10));
    // The push fades with the distance from the pivot: a full stroke of 10 gives about 0.67 at dx
    // = 0 and 0.33 at dx = 20. As dx stays below 30 here, the factor cannot turn negative.
    const float push = (40.0f - static_cast<float>(std::llabs(dx))) / 40.0f * speed / 15.0f;
    velocity += pos.x < lastMouse.x ? -push : push;
}

IRect GardenSwing::GetRect()
{
    // The seat's rectangle at rest; the offsets of the motion are left out.
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), PictureWidth(texture), PictureHeight(texture));
}

// --- Drawing ---------------------------------------------------------------------------------------

void GardenSwing::drawRopes(Render::Texture* ropes, const IPoint& pos, const IPoint& center, float turn)
{
    Render::device->PushMatrix();
    // The origin moves to the pivot, pos minus center, and the picture is drawn at center from
    // there. Without a turn the two cancel: pos (100, 20) and center (-30, -5) put the pivot at
    // (130, 25) and the picture at (100, 20).
    translateSwing(math::saturatingSub(pos, center));
    Render::device->Rotate(kSwingTurnAxis, turn);
    DrawPictureAt(ropes, static_cast<float>(center.x), static_cast<float>(center.y));
    Render::device->PopMatrix();
}

void GardenSwing::Draw()
{
    // Update never advances an inert swing's appearance, so it would stay half revealed for good;
    // it is drawn whole instead.
    if (appearing && !inert) {
        DrawAppearing();
        return;
    }
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    // Back ropes, seat, front ropes: this order is what puts the seat between the two rope
    // pictures.
    drawRopes(backUpTexture, posBackUp, posCenterBack, angle);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x + seatOffsetX, y + seatOffsetY, 0.0f));
    DrawPictureAt(texture, 0.0f, 0.0f);
    Render::device->PopMatrix();
    drawRopes(upTexture, posUp, posCenter, angle);
}

void GardenSwing::DrawAppearing()
{
    // Splits the progress into two halves: 0.25 gives k = 0.5, ropes half down; 0.75 gives k =
    // 1.5, ropes complete and the seat half revealed.
    const float k = 2.0f * appearProgress;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    if (k < 1.0f) {
        for (const auto& [ropes, pos, center] : {std::tuple(backUpTexture, posBackUp, posCenterBack),
                                                 std::tuple(upTexture, posUp, posCenter)}) {
            if (!ropes)
                continue;
            Render::device->PushMatrix();
            translateSwing(math::saturatingSub(pos, center));
            Render::DrawTextureRevealTopToBottom(ropes, FPoint(0.0f, 0.0f), k, kSwingRevealEdge);
            Render::device->PopMatrix();
        }
        return;
    }
    const IPoint backAt = math::saturatingSub(posBackUp, posCenterBack);
    const IPoint frontAt = math::saturatingSub(posUp, posCenter);
    DrawPictureAt(backUpTexture, static_cast<float>(backAt.x), static_cast<float>(backAt.y));
    if (texture)
        Render::DrawTextureRevealLeftToRight(texture, FPoint(x + seatOffsetX, y + seatOffsetY), k - 1.0f,
                                             kSwingRevealEdge);
    DrawPictureAt(upTexture, static_cast<float>(frontAt.x), static_cast<float>(frontAt.y));
}

void GardenSwing::DrawHighlighted(float sceneTime)
{
    if (!auraTexture)
        return;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    // The aura travels with the seat, so it takes the same offsets as in Draw.
    Render::device->Translate(math::Vector3(x + seatOffsetX, y + seatOffsetY, 0.0f));
    Render::device->SetBlendMode(Render::BLEND_ADD);
    // Starts at zero alpha at scene time 0 and peaks about 0.45 s later. Alpha and blend mode are
    // both put back below, so that what is drawn next is not affected.
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, 0.5f - 0.5f * std::cos(7.0f * sceneTime)));
    DrawPictureAt(auraTexture, static_cast<float>(posAura.x), static_cast<float>(posAura.y));
    Render::EndAlpha();
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
}

void GardenSwing::DrawBlinking()
{
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, 0.5f + 0.5f * std::sin(5.0f * time)));
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    DrawPictureAt(texture, static_cast<float>(-posCenter.x), static_cast<float>(-posCenter.y));
    Render::device->PopMatrix();
    Render::EndAlpha();
}

void GardenSwing::WriteXml(TiXmlElement* element)
{
    WriteDecorationXml(*this, element, "Swing");
    // Written even for a swing that had none; without a "SplineKey" inside, it reads back as inert
    // again.
    TiXmlElement parameters("AddParameters");
    parameters.SetAttribute("Radius", FloatToString(radius));
    WriteOffsetXml(parameters, "PosCenter", posCenter);
    WriteOffsetXml(parameters, "PosCenterBack", posCenterBack);
    WriteOffsetXml(parameters, "PosUp", posUp);
    WriteOffsetXml(parameters, "PosBackUp", posBackUp);
    // Keys go out in the curve's order, which readParameters relies on when it appends them one by
    // one.
    for (const auto& key : angleCurve.getKeys()) {
        TiXmlElement written("SplineKey");
        written.SetAttribute("Key", FloatToString(key.value));
        parameters.InsertEndChild(written);
    }
    element->InsertEndChild(parameters);
}
