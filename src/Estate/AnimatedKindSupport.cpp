/*
 * Gives animated garden objects their common arithmetic and drawing: attribute reading, phase
 * handling, picture hit tests, translucent drawing and a pendulum. Only LampPendulum keeps state
 * between calls, moved on by Step and pushed by Stroke. Its caller has to store the pointer
 * position in lastMouse after Stroke, which measures the next stroke from it. BeginBlinkingColour
 * leaves its colour pushed, so it needs a matching Render::EndColor.
 */
#include "Estate/AnimatedKindSupport.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>

#include <rapidxml.hpp>

#include "Estate/GardenObject.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/FPoint.h"
#include "math/MathUtils.h"
#include "math/Random.h"
#include "math/Vector3.h"

namespace {

// The pendulum's pull back, friction and the stroke's reach around the hook (20 units to each
// side, 30 above it); strokes stop while it already swings fast.
constexpr float kLampPull = 1.3f;
constexpr float kLampFriction = 3.5f;
constexpr int kLampStrokeHalfWidthSquared = 400;
constexpr int kLampStrokeDepth = 30;
constexpr float kLampStrokeVelocityLimit = 5.0f;

} // namespace

void ReadAuraAndPause(GardenObject& object, const rapidxml::xml_node<char>& node)
{
    if (Xml::hasAttribute(&node, "texAuraID")) {
        object.texAuraID = Xml::getStringAttribute(&node, "texAuraID");
        object.auraTexture = getSceneTexture("#" + object.texAuraID);
        object.posAura = IPoint(node.first_node("posAura"));
    }
    object.buyPause = Xml::getFloatAttribute(&node, "buyPause");
    object.appearDelay = object.buyPause;
}

int ReadScannedInt(const rapidxml::xml_node<char>& node, const char* name)
{
    const std::string text = Xml::getStringAttribute(&node, name);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // No digits were consumed: "px" gives 0, while "12px" gives 12. The clamp below matters where
    // long is wider than int.
    if (end == text.c_str())
        return 0;
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float RandomStartPhase() { return static_cast<float>(math::rand()) * (1.0f / 32768.0f) * 3.0f; }

float PlantBend(float amp, float phase) { return amp * std::sin(phase) * std::sin(2.2f * phase + 4.0f); }

void WindPhaseBack(float& phase, float step)
{
    constexpr float kTurn = 6.2831855f;
    // A phase of inf or NaN from broken data would never come down by whole turns.
    if (!std::isfinite(phase)) {
        phase = 0.0f;
        return;
    }
    // Most whole turns go in one subtraction, so a large phase costs no long loop. A phase of 20
    // loses 2 turns here (7.43) and one more in the loop (1.15), and a step of 0.1 then leaves
    // 1.05.
    phase -= std::floor(std::max(0.0f, phase - kTurn) / kTurn) * kTurn;
    while (phase > kTurn)
        phase -= kTurn;
    if (phase > 0.0f)
        phase -= step;
}

int PictureWidth(const Render::Texture* picture) { return picture ? picture->width : 0; }
int PictureHeight(const Render::Texture* picture) { return picture ? picture->height : 0; }

bool StrictlyInsidePicture(Render::Texture* picture, const IPoint& origin, const IPoint& pos)
{
    if (!picture)
        return false;
    // Wide sums: an object placed far out must not overflow.
    const long long dx = static_cast<long long>(pos.x) - origin.x;
    const long long dy = static_cast<long long>(pos.y) - origin.y;
    // Both edges are excluded: a picture 10 wide at x = 100 accepts 101 to 109.
    return dx > 0 && dy > 0 && dx < picture->width && dy < picture->height;
}

bool OpaqueInsidePicture(Render::Texture* picture, const IPoint& origin, const IPoint& pos)
{
    // The rectangle test has to come first: it rejects a null picture and keeps the int
    // subtractions from overflowing.
    return StrictlyInsidePicture(picture, origin, pos) && picture->hitTest(pos.x - origin.x, pos.y - origin.y);
}

bool OnSceneScreen(const IPoint& pos) { return pos.x >= 0 && pos.x <= 800 && pos.y >= 0 && pos.y <= 600; }

void BeginBlinkingColour(float time) { Render::BeginColor(blinkingColour(time)); }

float LampPendulum::Step(float dt)
{
    const float h = std::min(dt, kLongestStep);
    // The angle moves by the old velocity first. Angle 0, velocity 2 and a step of 0.1 give angle
    // 2; friction then leaves velocity 1.65 and the pull 1.39.
    angle += h * velocity * 10.0f;
    if (velocity > h)
        velocity -= kLampFriction * h;
    else if (velocity < -h)
        velocity += kLampFriction * h;
    velocity -= h * angle * kLampPull;
    // Swings smaller than the step are set to rest, so the lamp ends exactly at 0.
    if (std::fabs(angle) < h && std::fabs(velocity) < h) {
        angle = 0.0f;
        velocity = 0.0f;
    }
    return h;
}

void LampPendulum::Stroke(const IPoint& pos, const IPoint& hook, float softness)
{
    const long long dx = static_cast<long long>(pos.x) - hook.x;
    if (dx * dx >= kLampStrokeHalfWidthSquared || !(hook.y - kLampStrokeDepth < pos.y && pos.y < hook.y))
        return;
    if (std::fabs(velocity) >= kLampStrokeVelocityLimit)
        return;
    // Pointer travel counts up to 10 units. With the hook at (100, 100), a move from x = 84 to
    // (90, 85) and softness 3 gives 30/40 * 6 / 3 = 1.5, added because the pointer moved right.
    const float speed = static_cast<float>(std::min(std::abs(lastMouse.x - pos.x), 10));
    const float push = (40.0f - static_cast<float>(std::llabs(dx))) / 40.0f * speed / softness;
    velocity += pos.x < lastMouse.x ? -push : push;
}

void TranslateBy(float byX, float byY) { Render::device->Translate(math::Vector3(byX, byY, 0.0f)); }

void DrawPictureAt(Render::Texture* picture, float atX, float atY)
{
    if (picture)
        picture->DrawAtF(FPoint(atX, atY));
}

void DrawGlowAt(Render::Texture* picture, float atX, float atY, float alpha, int times)
{
    if (!picture)
        return;
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, alpha));
    for (int i = 0; i < times; ++i)
        picture->DrawAtF(FPoint(atX, atY));
    Render::EndAlpha();
}
