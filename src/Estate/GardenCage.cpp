/*
 * Simulates and draws a cage that swings about a hanging point. Birds and pointer strokes only add
 * to swingVelocity; Update turns that into swingAngle, which the drawing code reads to turn the
 * body and, more weakly, its shade. The anchors come from the object's XML: posCage places the
 * body relative to the object, and posCenter is the hanging point within the body. While the cage
 * appears, Draw hands over to DrawAppearing, and the end of the appearance starts a swing of its
 * own.
 */
#include "Estate/GardenCage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
#include "math/CheckedMath.h"
#include "math/MathUtils.h"

namespace {

const math::Vector3 kCageTurnAxis(0.0f, 0.0f, 1.0f);

// The pointer's reach around the hanging point: 30 units to each side, 55 below it.
constexpr int kStrokeHalfWidthSquared = 900;
constexpr int kStrokeDepth = 55;
// A stroke pushes only while the cage swings gently.
constexpr float kStrokeVelocityLimit = 2.0f;
constexpr float kStrokeAngleLimit = 20.0f;

void translateCage(const IPoint& by)
{
    Render::device->Translate(math::Vector3(static_cast<float>(by.x), static_cast<float>(by.y), 0.0f));
}

// Strictly inside the picture placed at `origin`, and opaque there.
bool opaqueInsideCagePicture(Render::Texture* picture, const IPoint& origin, const IPoint& pos)
{
    if (!picture)
        return false;
    // Widening before subtracting avoids int overflow, and the bounds are tested before the
    // narrowing casts for hitTest.
    const long long dx = static_cast<long long>(pos.x) - origin.x;
    const long long dy = static_cast<long long>(pos.y) - origin.y;
    return dx > 0 && dy > 0 && dx < picture->width && dy < picture->height &&
           picture->hitTest(static_cast<int>(dx), static_cast<int>(dy));
}

} // namespace

GardenCage::GardenCage(const rapidxml::xml_node<char>& node, std::string objectName, PictureOnly)
    : GardenStaticTexture(node, std::move(objectName))
{
    // topPos must be copied here: readAnchors runs later and may replace posAura with the cage's
    // own value.
    activeObject = true;
    topPos = posAura;
}

GardenCage::GardenCage(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenCage(node, std::move(objectName), PictureOnly {})
{
    up = getSceneTexture("#" + name + "Up");
    shade = getSceneTexture("#" + name + "Shade");
    if (!texAuraID.empty())
        top = getSceneTexture("#" + texAuraID + "Top");
    readAnchors(node);
}

void GardenCage::readAnchors(const rapidxml::xml_node<char>& node)
{
    // Without this element posAura keeps what the base class gave it, as it also does when only
    // "PosAura" is absent.
    const rapidxml::xml_node<char>* anchors = node.first_node("AddParameters");
    if (!anchors) {
        logOnce("Cage \"" + name + "\" has no \"AddParameters\": its anchor points are (0, 0)");
        return;
    }
    posCenter = IPoint(anchors->first_node("PosCenter"));
    posCenterShade = IPoint(anchors->first_node("PosCenterShade"));
    posCage = IPoint(anchors->first_node("PosCage"));
    posShade = IPoint(anchors->first_node("PosShade"));
    if (const rapidxml::xml_node<char>* aura = anchors->first_node("PosAura"))
        posAura = IPoint(aura);
}

IPoint GardenCage::GetPivot() const
{
    return IPoint(truncatedCoordinate(x + static_cast<float>(posCage.x)),
                  truncatedCoordinate(y + static_cast<float>(posCage.y)));
}

int GardenCage::bodyWidth() const { return texture ? texture->width : 0; }

// --- The spring ----------------------------------------------------------------------------------------

void GardenCage::Update(float dt)
{
    // The step is capped because a long frame would throw this explicit spring integration far
    // past its rest position. The appearance uses the capped step too, so it slows down on long
    // frames.
    const float h = std::min(dt, kLongestStep);
    // The spring pulls twice per step, before and after the angle moves. With h 0.01, angle 10 and
    // velocity 0: velocity becomes -0.2, angle 9.98, friction brings velocity to -0.185, and the
    // second pull takes it to about -0.385.
    swingVelocity -= 2.0f * h * swingAngle;
    swingAngle += 10.0f * h * swingVelocity;
    // Friction takes a fixed 1.5 h off the speed, whatever the speed is, and is left out within h
    // of zero, where it would only flip the sign back and forth.
    if (swingVelocity > h)
        swingVelocity -= 1.5f * h;
    else if (swingVelocity < -h)
        swingVelocity += 1.5f * h;
    swingVelocity -= 2.0f * h * swingAngle;
    // Both must be small: at the turning point the velocity is near zero but the angle is large,
    // and in mid-swing it is the other way round.
    if (std::fabs(swingAngle) < h && std::fabs(swingVelocity) < h) {
        swingAngle = 0.0f;
        swingVelocity = 0.0f;
    }
    if (appearing)
        UpdateAppearing(h);
}

void GardenCage::UpdateAppearing(float dt)
{
    // Comparing the flag around the step catches the one call in which the appearance ends, so the
    // closing swing is given once.
    const bool wasAppearing = appearing;
    StepAppearance(dt, kGrowthSpeed);
    if (wasAppearing && !appearing)
        swingVelocity = kSwingAfterAppearing;
}

// Pushes in proportion to the horizontal distance from the hanging point and against the body's
// width. With the hanging point at 400, a touch at 380 and a width of 100, the velocity grows by
// 2; a touch to the right of the hanging point lowers it.
void GardenCage::Swing(const IPoint& point)
{
    // A cage without a body picture has no width to weigh the push by.
    const int width = bodyWidth();
    if (width <= 0)
        return;
    const float hanging = x + static_cast<float>(math::saturatingAdd(posCage.x, posCenter.x));
    swingVelocity += 10.0f * (hanging - static_cast<float>(point.x)) / static_cast<float>(width);
}

void GardenCage::PushByBird(const FPoint& at, float)
{
    Swing(IPoint(truncatedCoordinate(at.x), truncatedCoordinate(at.y)));
}

FPoint GardenCage::GetSwayPivot()
{
    const IPoint hanging = math::saturatingAdd(GetPivot(), posCenter);
    return FPoint(static_cast<float>(hanging.x), static_cast<float>(hanging.y));
}

// --- The pointer ---------------------------------------------------------------------------------------

bool GardenCage::MouseDown(const IPoint&) { return false; }

void GardenCage::MouseMove(const IPoint& pos)
{
    // A position off the 800 by 600 screen changes nothing: the hover flags and lastMouse keep
    // their previous values.
    if (pos.x < 0 || pos.x > 800 || pos.y < 0 || pos.y > 600)
        return;
    // Must run before lastMouse is overwritten, since the stroke's speed and direction come from
    // the difference.
    strokeByPointer(pos);
    underMouse = !texAuraID.empty() && hoverAt(pos);
    activeUnderMouse = underMouse;
    lastMouse = pos;
}

void GardenCage::strokeByPointer(const IPoint& pos)
{
    // The cage's anchors come from its file: sums saturate and the square is taken wide.
    const IPoint hanging = math::saturatingAdd(GetPivot(), posCenter);
    const std::int64_t dx = static_cast<std::int64_t>(hanging.x) - pos.x;
    // The limits are exclusive: a distance of 30 is already out, and with the hanging point at y
    // 200 only 146 to 199 count.
    if (math::saturatingMul(dx, dx) >= kStrokeHalfWidthSquared
        || !(static_cast<std::int64_t>(hanging.y) - kStrokeDepth < pos.y && pos.y < hanging.y))
        return;
    if (std::fabs(swingVelocity) >= kStrokeVelocityLimit || std::fabs(swingAngle) >= kStrokeAngleLimit)
        return;
    // Nearness falls from 1 at the centre to just above a quarter at the edge of reach. A pointer
    // 20 units away that moved 5 gives 0.5 * 0.5 = 0.25, and moves beyond 10 count as 10. The sign
    // below follows the pointer's movement.
    const float nearness = (40.0f - static_cast<float>(std::abs(dx))) / 40.0f;
    const float speed = static_cast<float>(std::min(std::abs(lastMouse.x - pos.x), 10)) / 10.0f;
    const float push = nearness * speed;
    swingVelocity += pos.x < lastMouse.x ? -push : push;
}

bool GardenCage::hoverAt(const IPoint& pos) const
{
    // The top is placed from the object's position, the aura from the body's. Both are tested
    // unturned, whatever the swing angle, and a hit on either is enough.
    const IPoint topAt(truncatedCoordinate(x + static_cast<float>(topPos.x)),
                       truncatedCoordinate(y + static_cast<float>(topPos.y)));
    if (opaqueInsideCagePicture(top, topAt, pos))
        return true;
    const IPoint auraAt(truncatedCoordinate(x + static_cast<float>(posCage.x + posAura.x)),
                        truncatedCoordinate(y + static_cast<float>(posCage.y + posAura.y)));
    return opaqueInsideCagePicture(auraTexture, auraAt, pos);
}

// The rectangle ignores posCage and the swing, and has no size without a body picture.
IRect GardenCage::GetRect()
{
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), texture ? texture->width : 0,
                 texture ? texture->height : 0);
}

// --- Drawing -------------------------------------------------------------------------------------------

void GardenCage::drawBodyTurned(Render::Texture* picture)
{
    // Moves the origin to the hanging point, turns, then draws the picture back by posCenter so
    // that this point stays fixed. With posCage (10, 20) and posCenter (30, 60) the turn is about
    // (40, 80), and at angle 0 the picture's corner is at (10, 20) again.
    Render::device->PushMatrix();
    translateCage(math::saturatingAdd(posCage, posCenter));
    Render::device->Rotate(kCageTurnAxis, swingAngle);
    if (picture)
        drawPicture(picture, math::saturatingSub(IPoint(0, 0), posCenter));
    Render::device->PopMatrix();
}

void GardenCage::Draw()
{
    if (appearing) {
        DrawAppearing();
        return;
    }
    // The upper picture and the shade are drawn first so that the body covers them.
    pushPlace();
    if (up)
        drawPicture(up, IPoint());
    Render::device->PushMatrix();
    translateCage(posShade + posCenterShade);
    // The shade follows weakly: at angle 36 it is scaled by 1.11 and turned by 9, at -36 scaled by
    // 0.89 and turned by -9.
    Render::device->ScaleUniform(1.0f + swingAngle * 1.1f / 360.0f);
    Render::device->Rotate(kCageTurnAxis, swingAngle * 0.25f);
    if (shade)
        drawPicture(shade, math::saturatingSub(IPoint(0, 0), posCenterShade));
    Render::device->PopMatrix();
    drawBodyTurned(texture);
    popPlace();
}

void GardenCage::DrawAppearing()
{
    pushPlace();
    // The allocated sizes are divisors below, so a texture with a zero size is skipped.
    if (up && up->allocWidth > 0 && up->allocHeight > 0) {
        const float p = appearProgress;
        const int w = up->width;
        const int h = up->height;
        // Width and height are uncovered together from the corner at x 0, y h. For a 100 by 200
        // picture at progress 0.25, a is 25 and b is 150, which shows a 25 by 50 piece.
        const int a = static_cast<int>(p * static_cast<float>(w));
        const int b = static_cast<int>((1.0f - p) * static_cast<float>(h));
        up->Bind();
        // Texture coordinates are fractions of the allocated size, which can differ from the
        // picture's size.
        Render::DrawRectUV(IRect(0, b, a, h - b), 0.0f, static_cast<float>(a) / static_cast<float>(up->allocWidth),
                           static_cast<float>(b) / static_cast<float>(up->allocHeight),
                           static_cast<float>(h) / static_cast<float>(up->allocHeight));
    }
    popPlace();
}

void GardenCage::DrawHighlighted(float sceneTime)
{
    if (sceneTime > 0.0f)
        return;
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, 0.5f + 0.5f * std::cos(-7.0f * sceneTime)));
    pushPlace();
    if (top)
        drawPicture(top, topPos);
    Render::device->PushMatrix();
    translateCage(posCenter + posCage + posAura);
    Render::device->Rotate(kCageTurnAxis, swingAngle);
    if (auraTexture)
        drawPicture(auraTexture, posAura);
    Render::device->PopMatrix();
    popPlace();
    Render::EndAlpha();
    // The blend mode outlives this call, so alpha blending is set again for what is drawn next.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

void GardenCage::DrawBlinking()
{
    // The sine is shifted into 0 to 1, so the blink starts at half opacity when blinkTime is 0.
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, 0.5f + 0.5f * std::sin(5.0f * blinkTime)));
    pushPlace();
    if (up)
        drawPicture(up, IPoint());
    drawBodyTurned(texture);
    popPlace();
    Render::EndAlpha();
}

void GardenCage::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    // The child names must match those readAnchors looks up, or the anchors are lost on the next
    // load.
    TiXmlElement anchors("AddParameters");
    WriteOffsetXml(anchors, "PosCenter", posCenter);
    WriteOffsetXml(anchors, "PosCenterShade", posCenterShade);
    WriteOffsetXml(anchors, "PosCage", posCage);
    WriteOffsetXml(anchors, "PosShade", posShade);
    WriteOffsetXml(anchors, "PosAura", posAura);
    element->InsertEndChild(anchors);
}
