/*
 * Moves a two-winged figure between offsets read from the level. StartFlight picks a target and
 * buildCurves lays out the whole flight as curves over flightT, from 0 to 1; UpdateFlight then
 * only advances flightT and reads them. While it rests, scareRule or an "OpenBox" message may
 * start the next flight. flightT stays at its final value after landing, so the scale and
 * brightness getters go on giving the target's values.
 */
#include "SceneObjects/ISpyButterfly.h"

#include "Core/App/InputState.h"
#include "Core/Util/Log.h"
#include "Levels/ISpyField.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "math/MathUtils.h"
#include "math/Random.h"
#include "math/CheckedMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kClampAddressing = 1;
// Both rates are radians of wing phase per second: a flying beat takes 2π / 10, about 0.63 s, and
// one opening and closing at rest π / 0.5, about 6.3 s.
constexpr float kRestingFlap = 0.5f;
constexpr float kFlyingFlap = 10.0f;
// Flight duration per unit of distance: 50 units per second.
constexpr float kSecondsPerUnit = 6.0f / 300.0f;

void addKeys(SplinePath<float>& curve, std::initializer_list<float> keys, bool smooth = true)
{
    // Clearing first lets the same curve be rebuilt for every flight; the gradients come last
    // because they depend on the neighbouring keys.
    curve.Clear();
    for (float key : keys)
        curve.addKey(key);
    if (smooth)
        curve.CalculateGradient(false);
}

// The heading of a flight (degrees): 0 up, 90 right, -90 left.
float headingTowards(float dx, float dy)
{
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN distance also ends here, as does a flight of no length,
    // which would divide by zero below.
    if (!(distance > 0.0f))
        return 0.0f;
    // acos gives 0 to 180 without a side, so the sign comes from dx: (-3, 4) gives -36.9. The
    // clamp keeps rounding from pushing the ratio outside the range acos accepts.
    const float a = std::acos(std::clamp(dy / distance, -1.0f, 1.0f)) * 180.0f / math::PI;
    return dx < 0.0f ? -a : a;
}

} // namespace

ISpyButterfly::ISpyButterfly(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const rapidxml::xml_node<char>* attributes = sceneattr::attributesOf(node);
    if (texture)
    {
        FRect unused;
        texture->scaleUVRect(unused, uvRect);
        texture->setAddressMode(kClampAddressing);
    }
    parentBox = sceneattr::text(attributes, "parentBox");
    angleGlobal = sceneattr::number(attributes, "angleGlobal");
    const std::string shadowId = sceneattr::text(attributes, "shadow");
    if (field && !shadowId.empty())
        shadowTexture = field->getTexture(shadowId);
    if (shadowTexture)
        shadowTexture->setAddressMode(kClampAddressing);
    // The level's own place is saved before moveTo overwrites center and position; each later
    // offset is added to it, so errors do not build up from flight to flight.
    homeCenter = center;
    homePosition = position;
    readWaypoints(attributes);
    // Without waypoints it rests where the level puts it, at its own size.
    const Waypoint start = waypoints.empty() ? Waypoint() : waypoints.front();
    const float startBrightness = brightness.empty() ? 1.0f : brightness.front();
    // The move must precede buildCurves, which starts its position curves at current. Scale and
    // brightness run from the start value to itself, so the getters work before any flight.
    moveTo(start.x, start.y);
    buildCurves(start, startBrightness, start.s, startBrightness);
}

ISpyButterfly::~ISpyButterfly() = default;

void ISpyButterfly::readWaypoints(const rapidxml::xml_node<char>* attributes)
{
    for (int n = 1; n <= kMaxWaypoints; ++n)
    {
        const std::string digit = std::to_string(n);
        const std::string names[4] = {"x" + digit, "y" + digit, "s" + digit, "bright" + digit};
        // The first incomplete set ends the list: if only "bright3" is missing, two waypoints are
        // kept even when a fourth is complete.
        for (const std::string& name : names)
            if (!sceneattr::has(attributes, name.c_str()))
                return;
        Waypoint point;
        point.x = sceneattr::number(attributes, names[0].c_str());
        point.y = sceneattr::number(attributes, names[1].c_str());
        point.s = sceneattr::number(attributes, names[2].c_str());
        if (std::fabs(point.x) > kLargestOffset || std::fabs(point.y) > kLargestOffset)
        {
            logMessage("Butterfly '" + objectId + "': waypoint " + digit + " lies too far away; it and the rest are left out");
            return;
        }
        // Both lists grow together, as StartFlight uses one index for the two.
        waypoints.push_back(point);
        brightness.push_back(sceneattr::number(attributes, names[3].c_str()));
    }
}

void ISpyButterfly::moveTo(float x, float y)
{
    // current keeps the unrounded offset for the curves and distance checks, while center and
    // position move by whole units.
    current.x = x;
    current.y = y;
    // Waypoints come from the level file: the shift clamps and the sums saturate.
    const IPoint shift(math::toIntClamped(x), math::toIntClamped(y));
    center = math::saturatingAdd(homeCenter, shift);
    position = math::saturatingAdd(homePosition, shift);
}

void ISpyButterfly::buildCurves(const Waypoint& to, float toBrightness, float fromScale, float fromBrightness)
{
    const float a = headingTowards(to.x - current.x, to.y - current.y);
    const float c = to.s;
    const float d = fromScale;
    const float e = toBrightness;
    const float f = fromBrightness;
    addKeys(pitchCurve, {10.0f, 30.0f, 30.0f, 30.0f, 10.0f});
    // The heading swings out from 0 and back to 0 by the landing: for a = 90 the keys are 0, 60,
    // 90, 90, 60, 0.
    addKeys(headingCurve, {0.0f, a / 1.5f, a, a, a / 1.5f, 0.0f});
    addKeys(shadowXCurve, {5.0f, 20.0f, 20.0f, 20.0f, 5.0f});
    addKeys(shadowYCurve, {0.0f, -15.0f, -15.0f, -15.0f, 0.0f});
    // The keys climb in sixths between doubled end keys: from scale 1 to 4 they are 1, 1, 1.5, 2,
    // 2.5, 3, 3.5, 4, 4.
    addKeys(scaleCurve, {d, d, (c + 5 * d) / 6, (2 * c + 4 * d) / 6, (3 * c + 3 * d) / 6, (4 * c + 2 * d) / 6,
                         (5 * c + d) / 6, c, c});
    // The brightness keeps the gradients its keys were added with.
    addKeys(brightnessCurve, {f, f, (e + 5 * f) / 6, (2 * e + 4 * f) / 6, (3 * e + 3 * f) / 6, (4 * e + 2 * f) / 6,
                              (5 * e + f) / 6, e, e},
            false);
    addKeys(xCurve, {current.x, to.x});
    addKeys(yCurve, {current.y, to.y});
}

bool ISpyButterfly::StartFlight()
{
    const int count = static_cast<int>(waypoints.size());
    if (count < 2)
        return false;
    int chosen = -1;
    for (int draw = 0; draw < kMaxWaypointDraws && chosen < 0; ++draw)
    {
        const int i = math::RandomInt(count);
        const Waypoint& w = waypoints[static_cast<std::size_t>(i)];
        // A waypoint is too near only if both axes are under 20: from (0, 0), (25, 0) qualifies
        // and (19, 19) does not. This also rules out the one it sits on.
        if (!(std::fabs(w.x - current.x) < kNearWaypoint && std::fabs(w.y - current.y) < kNearWaypoint))
            chosen = i;
    }
    if (chosen < 0)
    {
        logMessage("Butterfly '" + objectId + "' has no waypoint far enough away: it stays");
        return false;
    }
    currentWaypoint = chosen;
    targetPoint = waypoints[static_cast<std::size_t>(chosen)];
    // The old curves are read at their end before buildCurves clears them, so the new flight takes
    // over the scale and brightness without a jump.
    buildCurves(targetPoint, brightness[static_cast<std::size_t>(chosen)], scaleCurve.getGlobalFrame(1.0f),
                brightnessCurve.getGlobalFrame(1.0f));
    flightT = 0.0f;
    arrived = false;
    passCount = 0;
    const float dx = targetPoint.x - current.x;
    const float dy = targetPoint.y - current.y;
    // 100 units take 2 seconds; the small extra keeps the division in UpdateFlight away from zero.
    flightDuration = std::sqrt(dx * dx + dy * dy) * kSecondsPerUnit + 0.0001f;
    return true;
}

// --- Update -------------------------------------------------------------------------------------

void ISpyButterfly::UpdateFlight(float dt)
{
    if (arrived)
    {
        phase += kRestingFlap * dt;
        rest(dt);
        return;
    }
    phase += kFlyingFlap * dt;
    flightT += dt / std::fabs(flightDuration);
    const float s = std::sin(phase);
    wingAngle = 70.0f * s;
    // The bob shares the wings' phase and goes into current as well, so the next flight starts
    // from where the body really stopped.
    moveTo(xCurve.getGlobalFrame(flightT), yCurve.getGlobalFrame(flightT) - 8.0f * s);
    pitch = pitchCurve.getGlobalFrame(flightT);
    heading = headingCurve.getGlobalFrame(flightT);
    if (flightT > 1.0f)
        arrived = true;
}

void ISpyButterfly::rest(float dt)
{
    if (parentBox.empty())
        scareRule(dt);
    wingAngle = 50.0f * std::fabs(std::sin(phase));
}

void ISpyButterfly::scareRule(float dt)
{
    const FPoint mouse(Core::InputState::getMousePos() - IPoint(ISpyField::getScreenOffsetX(), 0));
    // Each sweep onto or off the body within the pause counts; three make it fly.
    if (isNear(mouse) && (passCount % 2 == 0) == isOver(mouse))
    {
        ++passCount;
        passTimer = kSweepPause;
    }
    passTimer -= dt;
    if (passTimer < 0.0f)
        passCount = 0;
    if (passCount > 2 && waypoints.size() >= 2)
    {
        passCount = 0;
        StartFlight();
    }
}

bool ISpyButterfly::isOver(const FPoint& p) const
{
    const float s = getScale();
    // The width is not halved because the body is two wings wide: a 40 by 30 wing at scale 1
    // covers 40 to each side but only 15 up and down.
    return std::fabs(p.x - center.x) <= pictureWidth * s && std::fabs(p.y - center.y) <= pictureHeight * s * 0.5f;
}

bool ISpyButterfly::isNear(const FPoint& p) const
{
    const float reach = 3.0f * pictureHeight * getScale();
    return std::fabs(p.x - center.x) <= reach && std::fabs(p.y - center.y) <= reach;
}

void ISpyButterfly::AcceptMessage(const Message& message)
{
    if (!message.is("OpenBox") || parentBox.empty() || message.getData() != parentBox)
        return;
    if (!inBox || waypoints.size() < 2 || !arrived)
        return;
    StartFlight();
    // Cleared whether or not a flight began, so the butterfly shows from now on and later messages
    // are ignored.
    inBox = false;
}

// --- Drawing ------------------------------------------------------------------------------------

float ISpyButterfly::getGlobalTurn() const
{
    // The turn is full at both ends and gone halfway: an angleGlobal of 20 gives 20, 10, 0, 10, 20
    // at each quarter of the flight.
    return 2.0f * angleGlobal * std::fabs(0.5f - flightT);
}

void ISpyButterfly::DrawPicture()
{
    if (!parentBox.empty() && arrived && inBox)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(1);
    Render::BeginAlpha(0.3f);
    if (shadowTexture)
    {
        shadowTexture->Bind();
        drawBody(math::Vector3(shadowXCurve.getGlobalFrame(flightT), shadowYCurve.getGlobalFrame(flightT), -40.0f), true);
    }
    Render::EndAlpha();
    const float s = std::sin(phase);
    // The shade follows the wing beat, from 255 down to 205 at rest and between 255 and 155 in
    // flight. A brightness of 1 or more leaves it unchanged, so brightness can only darken.
    int grey = arrived ? static_cast<int>(255.0f - 50.0f * std::fabs(s)) : static_cast<int>(205.0f - 50.0f * s);
    const float b = getBrightness();
    if (b < 1.0f)
        grey = math::round(b * static_cast<float>(grey));
    const auto level = static_cast<unsigned char>(std::clamp(grey, 0, 255));
    Render::BeginColor(Color(level, level, level));
    device.PushMatrix();
    if (texture)
        texture->Bind();
    drawBody(math::Vector3(0.0f, 0.0f, 0.0f), false);
    device.PopMatrix();
    Render::EndColor();
}

void ISpyButterfly::drawBody(const math::Vector3& o, bool asShadow)
{
    Render::RenderDeviceInterface& device = *Render::device;
    const float scale = getScale();
    const float a = scale * static_cast<float>(pictureWidth / 2);
    const float b = scale * static_cast<float>(pictureHeight / 2) * 0.5f;
    const float wingWidth = scale * static_cast<float>(pictureWidth);
    const float wingHeight = scale * static_cast<float>(pictureHeight);
    const math::Vector3 axis(a, b, 0.0f);
    device.PushMatrix();
    device.Translate(axis);
    // Each turn is wrapped in a move to the body's axis and back, so the figure turns about its
    // middle and not its corner.
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), getGlobalTurn());
    device.Translate(-axis);
    device.PushMatrix();
    device.Translate(o);
    if (asShadow)
        device.ScaleUniform(scale);
    device.Rotate(math::Vector3(1.0f, 0.0f, 0.0f), asShadow ? std::min(pitch, 10.0f) : pitch);
    device.Translate(axis);
    // Headings grow to the right, while a positive GL turn about z runs counterclockwise, hence
    // the minus.
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -heading);
    device.Translate(-axis);
    for (const float side : {1.0f, -1.0f})
    {
        device.PushMatrix();
        device.Translate(axis);
        device.Rotate(math::Vector3(0.0f, 1.0f, 0.0f), side * wingAngle);
        // Flipping x together with the opposite wing angle makes an exact mirror image, so both
        // wings rise and fall together.
        if (side < 0.0f)
            device.Scale(-1.0f, 1.0f, 1.0f);
        Render::DrawRectFUV(0.0f, -b, wingWidth, wingHeight, uvRect);
        device.PopMatrix();
    }
    device.PopMatrix();
    device.PopMatrix();
}
