/*
 * Animates a picture hanging on a cord. MouseMove records the hover and the last two mouse points,
 * Update feeds them to the hang and swing laws, and the place and drawing methods read the
 * results. In the flight after a find Update raises cordFraction instead, and through keptShare
 * this draws the roll, hang and cord back in. Hit tests and positions use the hang cut to whole
 * units, drawing the exact value.
 */
#include "SceneObjects/ISpyBubble.h"

#include "Levels/ISpyField.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace {

const Color kCordColour(104, 81, 47, 255);

} // namespace

ISpyBubble::ISpyBubble(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyRoll(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    rotateTimeScale = sceneattr::number(attributes, "rotate_time_scale", rotateTimeScale);
    rotateAngle = sceneattr::number(attributes, "rotate_angle", rotateAngle);
    const std::string cordId = sceneattr::text(attributes, "cord_tex");
    if (field && !cordId.empty())
        cordTexture = field->getTexture(cordId);
    cordPoint = math::Vector3(sceneattr::number(attributes, "cord_x"), sceneattr::number(attributes, "cord_y"), 0.0f);
    // The level gives the cord's fixed end in its own coordinates, but cordBase is relative to the
    // object: base_x 300 with position.x 120 is stored as 180.
    if (sceneattr::has(attributes, "base_x"))
        cordBase.x = sceneattr::number(attributes, "base_x") - static_cast<float>(position.x);
    if (sceneattr::has(attributes, "base_y"))
        cordBase.y = sceneattr::number(attributes, "base_y") - static_cast<float>(position.y);
    swingCenter = math::Vector3(sceneattr::number(attributes, "center_x"), sceneattr::number(attributes, "center_y"),
                                0.0f);
    // The drop counts units of 20: a dy of 200 becomes 10, which is multiplied back to 200
    // wherever the offset is used.
    if (sceneattr::has(attributes, "dy"))
        maxDrop = sceneattr::number(attributes, "dy") / 20.0f;
    hang.drop = maxDrop;
}

// --- Motion -------------------------------------------------------------------------------------

void ISpyBubble::MouseMove(const IPoint& p)
{
    if (IsFound())
        return;
    ISpyRoll::MouseMove(p);
    cordHover = HitTest(p);
    cordMousePrev = cordMouseNow;
    cordMouseNow = FPoint(p);
}

void ISpyBubble::Update(float dt)
{
    ISpyRoll::Update(dt);
    const float b = std::clamp(dt, 0.0f, motion::kRollStepLimit);
    track.law.driftToMiddle(dt);
    // The fade stays at 1 for the first half of the pick-up, then falls evenly: progress 0.75
    // gives 0.5.
    if (findState == PickedUp)
        cordFade = std::clamp((1.0f - progress) * 2.0f, 0.0f, 1.0f);
    if (findState == Flying || findState == FadingInPlace)
    {
        // A fraction of 1 makes keptShare 0, so fading in place drops the roll and hang offsets at
        // once, not along with progress.
        cordFraction = findState == FadingInPlace ? 1.0f : progress;
        hang.drop = progress >= 1.0f ? 0.0f : hang.drop * (1.0f - progress);
        cordHover = false;
        hang.dropSpeed = 0.0f;
        return;
    }
    hang.step(cordHover, cordMouseNow - cordMousePrev, maxDrop, dt);
    // Strictly between 0 and 1 means a fade is running, which is why "ShadowDisapp" sets 0.99: a
    // value of exactly 1 would stay as it is.
    if (cordFade > 0.0f && cordFade < 1.0f)
        cordFade = std::max(cordFade - b, 0.0f);
    swing.step(cordHover, rotateTimeScale, rotateAngle, dt);
}

void ISpyBubble::AcceptMessage(const Message& message)
{
    if (message.is("ShadowDisapp") && message.getData() == objectId)
        cordFade = 0.99f;
    ISpyPurchase::AcceptMessage(message);
}

// --- Place --------------------------------------------------------------------------------------

IPoint ISpyBubble::wholeHanging() const
{
    return IPoint(0, -motion::truncated(20.0f * hang.drop));
}

bool ISpyBubble::HitTest(const IPoint& p)
{
    // Taking the offset off the point lets the base test it as if nothing hung: with an offset of
    // -40, a mouse at y 60 is tested at y 100.
    return findState != Flying && ISpyRoll::HitTest(p - wholeHanging());
}

IPoint ISpyBubble::GetStartPosition() const
{
    // The base's GetPosition is named explicitly, since a virtual call would reach the override
    // below and recurse without end until the object is found.
    return (FPoint(ISpyRoll::GetPosition() + wholeHanging()) * bubbleScale).Rounded();
}

IPoint ISpyBubble::GetPosition() const
{
    return IsFound() ? position : GetStartPosition();
}

math::Vector3 ISpyBubble::TransformChildPoint(FPoint point, bool withRotation)
{
    const math::Vector3 rolled = ISpyRoll::TransformChildPoint(point, withRotation);
    const FPoint h = hanging();
    return math::Vector3((rolled.x + h.x) * bubbleScale, (rolled.y + h.y) * bubbleScale, 0.0f);
}

// --- Drawing ------------------------------------------------------------------------------------

std::vector<FPoint> ISpyBubble::cordPoints() const
{
    const float kept = keptShare();
    const FPoint o = track.rollOffset() * kept;
    FPoint end = FPoint(cordPoint.x + o.x, cordPoint.y + o.y - 20.0f * hang.drop) * kept;
    const FPoint arm(cordPoint.x - swingCenter.x, cordPoint.y - swingCenter.y);
    // Replacing the arm from the swing centre by its turned copy turns the end about that centre,
    // to match the turn DrawPicture gives the picture.
    end = end - arm + arm.Rotated(swing.angle * math::PI / 180.0f);
    std::vector<FPoint> points;
    points.reserve(kCordSegments + 1);
    for (int k = 0; k <= kCordSegments; ++k)
    {
        const float share = static_cast<float>(k) / static_cast<float>(kCordSegments);
        // The sine is 0 at both ends and 1 in the middle, so the ends stay put; a drop of 3 sags
        // 30 units at point 10 of 20.
        const float sag = std::sin(math::PI * share) * hang.drop * 10.0f * (1.0f - cordFraction);
        points.push_back(math::lerp(cordBase, end, share) - FPoint(0.0f, sag));
    }
    return points;
}

void ISpyBubble::drawCord() const
{
    // Three passes half a unit apart give a soft line: the middle one at half the fade, the outer
    // ones at a quarter. The passes are offset in the points, not by the transform, and share one
    // untextured stretch, so the device draws all sixty segments as one GL draw.
    struct Pass
    {
        float dy, alpha;
    };
    const Pass passes[] = {{-0.5f, 0.25f}, {0.0f, 0.5f}, {0.5f, 0.25f}};
    Render::RenderDeviceInterface& device = *Render::device;
    const std::vector<FPoint> points = cordPoints();
    device.EnableTexturing(false);
    for (const Pass& pass : passes)
    {
        Render::BeginAlpha(cordFade * pass.alpha);
        Render::BeginColor(kCordColour);
        const FPoint offset(0.0f, pass.dy);
        for (std::size_t i = 1; i < points.size(); ++i)
            Render::DrawLine(points[i - 1] + offset, points[i] + offset);
        Render::EndColor();
        Render::EndAlpha();
    }
    device.EnableTexturing(true);
}

void ISpyBubble::drawCordPicture() const
{
    if (!cordTexture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const IRect size = cordTexture->getTextureRect();
    device.PushMatrix();
    device.Translate(cordPoint);
    // DrawPicture has already turned the matrix by swing.angle; subtracting it here leaves the
    // cord picture its own sine swing.
    const float turn = std::sin(swing.swingClock + rotateTimeScale - 0.785f) * (rotateAngle * 0.5f) * swing.swingAmplitude
                       - swing.angle;
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), turn);
    cordTexture->DrawAtF(FPoint(-static_cast<float>(size.width) * 0.5f, -static_cast<float>(size.height)));
    device.PopMatrix();
}

void ISpyBubble::DrawPicture()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // The cord is drawn before the matrix is moved because cordPoints already contains the roll,
    // hang and swing.
    drawCord();
    const FPoint h = hanging() * (bubbleScale * keptShare());
    device.Translate(math::Vector3(h.x, h.y, 0.0f));
    const FPoint r = track.rollOffset() * (bubbleScale * keptShare());
    device.Translate(math::Vector3(r.x, r.y, 0.0f));
    motion::pushTurnAbout(FPoint(swingCenter.x, swingCenter.y), swing.angle);
    drawCordPicture();
    ISpyItem::DrawPicture();
    // The first pop undoes the matrix pushed by pushTurnAbout, the second the one pushed above.
    device.PopMatrix();
    device.PopMatrix();
}

void ISpyBubble::DrawFlyingPicture()
{
    drawFlying([this] { DrawPicture(); });
}
