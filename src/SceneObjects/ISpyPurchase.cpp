/*
 * Carries an object from being found to reaching its customer. OnFindMessage fixes the target,
 * builds the path and starts the trail; from then on Update advances the bounce and then the
 * flight, and Draw picks the drawing that fits findState. Both phases share progress, which runs
 * from 0 to 1 and is reset between them, and one scale curve, whose first half serves the bounce
 * and second half the flight. Updates write the scale, angle, position and shadow values that the
 * drawing methods read.
 */
#include "SceneObjects/ISpyPurchase.h"

#include "Effects/ParticleEffect.h"
#include "Levels/ISpyField.h"
#include "Levels/LevelScreenLink.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"
#include "math/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Progress per second, so the bounce lasts about 0.83 s.
constexpr float kPickUpSpeed = 1.2f;
constexpr float kShadowDrop = 20.0f;
// Alpha per second: a full fade takes a quarter of a second.
constexpr float kTrailFadeSpeed = 4.0f;

float length(const math::Vector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

ISpyPurchase::ISpyPurchase(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyItem(node, owner)
{
    pictureWidth = ISpyItem::pictureWidth();
    pictureHeight = ISpyItem::pictureHeight();
    rapidxml::xml_node<char>* attributes = node ? node->first_node("attributes") : nullptr;
    noFlyingShadow = attributes && Xml::hasAttribute(attributes, "no_flying_shadow");
    // Chosen once per object: -10 to 10 degrees, or 80 to 100 for a tall picture, which lays it on
    // its side.
    flightTilt = math::RandomFloatRange(-10.0f, 10.0f);
    if (isTall(pictureWidth, pictureHeight))
        flightTilt += 90.0f;
    flightScale = flightScaleFor(pictureWidth, pictureHeight);
    flyPosition = math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), -100.0f);
    const float f = flightScale;
    // The curve bounces around full size, then falls to the icon scale. For f = 0.4 the last six
    // keys are 0.88, 0.85, 0.85, 0.8, 0.7 and 0.4.
    for (float key : {1.0f, 1.2f, 0.9f, 1.1f, (f + 4.0f) / 5.0f, (f + 3.0f) / 4.0f, (f + 3.0f) / 4.0f,
                      (f + 2.0f) / 3.0f, (f + 1.0f) / 2.0f, f})
        scaleKeys.addKey(key);
    scaleKeys.CalculateGradient(false);
}

ISpyPurchase::~ISpyPurchase() = default;

// Fits the picture into 60 x 30 without enlarging it. A 120 x 60 picture gives 0.5; a 50 x 100 one
// counts as tall and gives 0.6.
float ISpyPurchase::flightScaleFor(int w, int h)
{
    if (w <= 0 || h <= 0)
        return 1.0f; // no picture: nothing to shrink
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // A tall picture flies on its side: its height becomes the icon's width.
    const float scale = isTall(w, h) ? std::min(30.0f / fw, 60.0f / fh) : std::min(30.0f / fh, 60.0f / fw);
    return std::min(scale, 1.0f);
}

// Limits long flights to about 1000 units a second: length 2000 gives 0.5, a flight of 2 s, while
// length 500 gives the cap of 1.2. The negated test also catches NaN.
float ISpyPurchase::speedFor(float pathLength)
{
    if (!(pathLength > 0.0f))
        return 1.2f;
    return std::min(1000.0f / pathLength, 1.2f);
}

// --- States -------------------------------------------------------------------------------------

void ISpyPurchase::SetActive(bool on)
{
    if (on)
        findState = InScene;
    else
    {
        findState = Gone;
        sendHideShadow();
    }
    noFlyingShadow = !on;
}

void ISpyPurchase::Hide()
{
    findState = Gone;
    noFlyingShadow = true;
    sendHideShadow();
}

void ISpyPurchase::sendHideShadow()
{
    sendToLevelScreen(Message("HideShadow", objectId));
}

bool ISpyPurchase::RunGlitter(const std::string& effectName)
{
    return IsFound() ? false : ISpyItem::RunGlitter(effectName);
}

void ISpyPurchase::AcceptMessage(const Message& message)
{
    ISpyItem::AcceptMessage(message);
    // The qualified name bypasses virtual dispatch, so a subclass's OnFindMessage does not run
    // from here.
    ISpyPurchase::OnFindMessage(message);
}

void ISpyPurchase::OnFindMessage(const Message& message)
{
    if (!message.is("FindPurchase"))
        return;
    Message copy = message; // reading a variable may create it
    const IPoint p = copy.getVariables().getPoint("pos");
    findState = PickedUp;
    // Removes the screen offset to get field coordinates, then half the picture, because the path
    // moves the picture's corner while its centre must land on the customer. For x = 500, offset
    // 100 and width 80 the target is 360.
    target = math::Vector3(static_cast<float>(p.x - ISpyField::getScreenOffsetX()) - pictureWidth * 0.5f,
                           static_cast<float>(p.y) - pictureHeight * 0.5f, 0.0f);
    // Needs target, so it comes after the assignment above.
    BuildFlightPath();
    trail = trailEffects.AddEffect(kTrailEffect);
    const math::Vector3 o = TransformChildPoint(FPoint(0.0f, 0.0f), false);
    if (trail)
    {
        trail->SetPosition(FPoint(position.x + o.x, position.y + o.y));
        trail->Reset();
    }
    KillGlitter();
}

// Builds a curve of four keys: the start, two points at one and two thirds of the way pushed
// sideways, and the target.
void ISpyPurchase::BuildFlightPath()
{
    path.Clear();
    const math::Vector3 p0(static_cast<float>(position.x), static_cast<float>(position.y), -200.0f);
    path.addKey(p0);
    const float e = (target.x - position.x) / 3.0f;
    const float f = (target.y - position.y) / 3.0f;
    const float l = std::sqrt(e * e + f * f);
    // Share of a third of the way used as sideways push, about 75 units but at most 0.8 of that
    // third, varied by 10 %. For a way of 900 by 1200, l is 500 and the share 0.15, which gives
    // 75.
    const float m = (l > 0.0f ? std::min(75.0f / l, 0.8f) : 0.8f) * math::RandomFloatRange(0.9f, 1.1f);
    // Returns a vector perpendicular to the way. Its x part is not negative for either sign of f,
    // so the path bows towards larger x.
    auto aside = [e, f](float share) {
        return f > 0.0f ? math::Vector3(f * share, -e * share, 0.0f) : math::Vector3(-f * share, e * share, 0.0f);
    };
    path.addKey(p0 + math::Vector3(e, f, 0.0f) + aside(m));
    path.addKey(p0 + math::Vector3(2.0f * e, 2.0f * f, 0.0f) + aside(m * 1.1f));
    path.addKey(target);
    path.CalculateGradient(false);
    // Comes last because pathLength samples the finished path. The change in z from -200 to 0
    // counts towards the length.
    speed = speedFor(pathLength());
}

float ISpyPurchase::pathLength()
{
    float total = 0.0f;
    math::Vector3 previous = path.getGlobalFrame(0.0f);
    for (int i = 1; i <= 16; ++i)
    {
        const math::Vector3 next = path.getGlobalFrame(static_cast<float>(i) / 16.0f);
        total += length(next - previous);
        previous = next;
    }
    return total;
}

// --- Update -------------------------------------------------------------------------------------

bool ISpyPurchase::HitTest(const IPoint& p)
{
    if (parentId.empty() || !parent)
        return ISpyItem::HitTest(p);
    const math::Vector3 t = parent->TransformChildPoint(FPoint(0.0f, 0.0f), rotateWithParent);
    const FPoint o(t.x, t.y);
    // Turns the point back about the parent's offset by the parent's angle, given in degrees in
    // t.z, so the base can test against the unturned picture.
    const FPoint turned = o + (FPoint(p) - o).Rotated(-t.z * math::PI / 180.0f);
    // Written as negated comparisons so that NaN is rejected along with huge values before
    // rounding.
    if (!(std::fabs(turned.x) < 1.0e7f) || !(std::fabs(turned.y) < 1.0e7f))
        return false;
    return ISpyItem::HitTest(turned.Rounded());
}

void ISpyPurchase::Update(float dt)
{
    ISpyItem::Update(dt);
    UpdateFlight(dt);
}

void ISpyPurchase::UpdateFlight(float dt)
{
    // The update that ends the bounce does not yet move the object; flying starts with the next
    // one. The update that ends the flight returns early and skips the trail step.
    if (findState == PickedUp)
        updatePickUp(dt);
    else if (findState == Flying && updateFlying(dt))
        return;
    updateTrail(dt);
}

void ISpyPurchase::updatePickUp(float dt)
{
    progress += kPickUpSpeed * dt;
    if (progress < 1.0f)
    {
        flyScale = scaleKeys.getGlobalFrame(progress * 0.5f);
        flyAngle = 0.0f;
        shadowLift = lerp(0.0f, kShadowDrop, progress);
        return;
    }
    shadowLift = kShadowDrop;
    flyScale = scaleKeys.getGlobalFrame(0.5f);
    trailVisible = true;
    findState = Flying;
    // The flight counts from 0 again; what the bounce overshot is dropped.
    progress = 0.0f;
}

bool ISpyPurchase::updateFlying(float dt)
{
    progress += speed * dt;
    if (progress < 1.0f)
    {
        placeInFlight();
        flyAngle = turnInFlight();
        if (trailEnding())
            trailVisible = false;
        return false;
    }
    // Sets the exact end values, since the last step usually overshoots 1.
    flyScale = scaleKeys.getGlobalFrame(1.0f);
    flyPosition = path.getGlobalFrame(1.0f);
    progress = 0.0f;
    flyAngle = flightTilt;
    // Set before the field is told, so IsFound and getFindState already show the final state when
    // it handles the message.
    findState = Gone;
    if (field)
        field->AcceptMessage(Message("OnEndFlyItem", objectId));
    return true;
}

void ISpyPurchase::placeInFlight()
{
    // Scale and position ease differently over the same progress; the scale uses the curve from
    // 0.5 on, where the bounce stopped.
    flyScale = scaleKeys.getGlobalFrame(0.5f + 0.5f * ease(progress, 0.8f, 0.2f));
    flyPosition = path.getGlobalFrame(ease(progress, 0.2f, 0.3f));
    // The shadow finishes in the first 30 % of the flight: progress 0.15 gives 0.5.
    shadowProgress = progress < 0.3f ? progress / 0.3f : 1.0f;
}

// Ends at the tilt plus 360 degrees, which looks the same as the plain tilt set at the end of the
// flight.
float ISpyPurchase::turnInFlight() const
{
    return ease(progress, 0.3f, 0.2f) * (flightTilt + 360.0f);
}

void ISpyPurchase::updateTrail(float dt)
{
    const float step = kTrailFadeSpeed * dt * (trailVisible ? 1.0f : -1.0f);
    trailAlpha = std::clamp(trailAlpha + step, 0.0f, 1.0f);
    // The path starts at z = -200, and this keeps the flight flat whatever the spline returned.
    flyPosition.z = 0.0f;
    progress = std::min(progress, 1.0f);
    if (!trail)
        return;
    // The container owns the effect and may have removed it, so this check must come before trail
    // is used.
    if (!trailEffects.IsAlive(trail))
    {
        trail = nullptr; // the effect library advances and removes it
        return;
    }
    trail->SetPosition(FPoint(flyPosition.x + pictureWidth * 0.5f, flyPosition.y + pictureHeight * 0.5f));
}

// --- Drawing ------------------------------------------------------------------------------------

void ISpyPurchase::Draw()
{
    switch (findState)
    {
    case InScene:
        ISpyItem::Draw();
        break;
    case PickedUp:
    case Flying:
        DrawInFlight();
        break;
    case FadingInPlace:
        DrawFlyingPicture();
        break;
    default:
        break;
    }
}

void ISpyPurchase::DrawFlyingPicture()
{
    drawFlying([this] { ISpyItem::DrawPicture(); });
}

void ISpyPurchase::drawFlying(const std::function<void()>& drawBody)
{
    Render::RenderDeviceInterface& device = *Render::device;
    // The trail is drawn before the flight transform because it is placed in field coordinates,
    // and so it lies beneath the picture.
    Render::BeginAlpha(trailAlpha);
    trailEffects.Draw();
    Render::EndAlpha();
    const float halfW = pictureWidth * 0.5f;
    const float halfH = pictureHeight * 0.5f;
    device.SetMatrixMode(1);
    device.PushMatrix();
    // The transforms act on the picture in reverse order: its centre goes to the origin, is
    // rotated and scaled there, then moves to the flying centre.
    device.Translate(math::Vector3(flyPosition.x + halfW, flyPosition.y + halfH, 0.0f));
    device.ScaleUniform(flyScale);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), flyAngle);
    device.Translate(math::Vector3(-position.x - halfW, -position.y - halfH, 0.0f));
    Render::BeginAlpha(flyAlpha * fade);
    // One of the three pops below belongs to the PushMatrix above, so this call has to leave
    // exactly two matrices.
    pushPictureTransform();
    drawBody();
    Render::EndAlpha();
    device.PopMatrix();
    device.PopMatrix();
    device.PopMatrix();
}

void ISpyPurchase::DrawFlyingShadow()
{
    if (noFlyingShadow)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const float halfW = pictureWidth * 0.5f;
    const float halfH = pictureHeight * 0.5f;
    device.SetMatrixMode(1);
    device.PushMatrix();
    // Fades the shadow out completely by the time shadowProgress reaches 1.
    Render::BeginAlpha(1.0f - shadowProgress);
    device.Translate(math::Vector3(halfW, halfH, 0.0f));
    device.Translate(flyPosition);
    Render::BeginColor(Color(0, 0, 0, 77));
    // The shadow drifts away from the point (230, 480). For flyPosition (630, 80) the full drift
    // is (100, -200); the cosine makes it start slowly, with about 29 % at half progress.
    math::Vector3 away = flyPosition - math::Vector3(230.0f, 480.0f, 0.0f);
    away.x *= 0.25f;
    away.y *= 0.5f;
    device.Translate(away * (1.0f - std::cos(math::PI / 2.0f * shadowProgress)));
    device.Translate(math::Vector3(shadowLift * 0.5f, -shadowLift, 0.0f));
    device.ScaleUniform((1.0f - 0.5f * shadowProgress) * flyScale);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), flyAngle);
    device.Translate(math::Vector3(-(halfW + position.x), -(halfH + position.y), 0.0f));
    // Calls the base drawing, since this class's own Draw would draw the flying picture instead.
    ISpyItem::Draw();
    Render::EndColor();
    Render::EndAlpha();
    device.PopMatrix();
}
