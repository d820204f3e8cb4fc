/*
 * Moves one pooled ripple through its life, a progress from 0 to 1 that drives its fade, bob and
 * sway. Update ages it and marks it finished at 1; after that it stands still until Respawn gives
 * it a place and a direction or Park lets it age unseen again. Draw needs it neither finished nor
 * hidden.
 */
#include "Estate/PondRipple.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>

#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

constexpr float kRipplePi = 3.1415927f;
// The side a ripple drifts to, from the pointer's motion.
constexpr float kRippleSideAngle = 80.0f;

float rippleRadians(float degrees) { return degrees * kRipplePi / 180.0f; }

} // namespace

PondRipple::PondRipple(const rapidxml::xml_node<char>& settings, int index)
{
    texture = getSceneTexture(Xml::getStringAttribute(&settings, "tex"));
    minSize = Xml::getFloatAttribute(&settings, "minSize");
    maxSize = Xml::getFloatAttribute(&settings, "maxSize");
    minTimeScale = Xml::getFloatAttribute(&settings, "minTimeScale");
    maxTimeScale = Xml::getFloatAttribute(&settings, "maxTimeScale");
    maxAlpha = Xml::getFloatAttribute(&settings, "alpha");
    minSpeed = Xml::getFloatAttribute(&settings, "minSpeed");
    maxSpeed = Xml::getFloatAttribute(&settings, "maxSpeed");
    ampAngle = Xml::getFloatAttribute(&settings, "ampAngle");
    ampY = Xml::getFloatAttribute(&settings, "ampY");
    startPos = Xml::getFloatAttribute(&settings, "startPos");
    leftSide = index % 2 == 0;
    size = math::RandomFloatRange(minSize, maxSize);
    life = math::RandomFloat(1.0f);
    lifeSpeed = math::RandomFloatRange(minTimeScale, maxTimeScale);
    speed = math::RandomFloatRange(minSpeed, maxSpeed);
    // Made hidden: a new ripple has no place yet and would show at the scene's origin until its
    // first life ran out; it ages unseen instead, as a parked one does.
    hidden = true;
}

void PondRipple::Update(float dt)
{
    if (finished)
        return;
    life += lifeSpeed * dt;
    if (life > 1.0f) {
        life = 1.0f;
        finished = true;
    }
    // A hidden ripple still ages and finishes, but its place and alpha stay as they were.
    if (hidden)
        return;
    // Fades in over the first tenth (life 0.05 gives 0.5), holds, then follows the sine from 1 at
    // life 0.5 down to 0 at life 1.
    if (life < 0.1f)
        alpha = lerp(0.0f, 1.0f, life / 0.1f);
    else if (life < 0.5f)
        alpha = 1.0f;
    else
        alpha = std::sin(life * kRipplePi);
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
    // not allow.
    alpha = std::clamp(alpha, 0.0f, std::max(maxAlpha, 0.0f));
    const float d = rippleRadians(direction);
    pos += FPoint(std::cos(d) * speed * dt, std::sin(d) * speed * dt);
}

void PondRipple::Draw()
{
    if (finished || hidden || !texture)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(pos.x, pos.y, 0.0f));
    Render::device->Translate(math::Vector3(0.0f, ampY * std::sin(10.0f * life), 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), ampAngle * std::sin(13.0f * life + 2.0f) + direction);
    Render::device->ScaleUniform(size);
    // Applied to the picture first, this puts its centre on the origin, so the scale and rotation
    // above work about its middle.
    Render::device->Translate(math::Vector3(static_cast<float>(-(texture->width / 2)), static_cast<float>(-(texture->height / 2)), 0.0f));
    Render::BeginColor(Color(220, 220, 255, static_cast<unsigned char>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)));
    texture->DrawAtPoint(IPoint(0, 0));
    Render::EndColor();
    Render::device->PopMatrix();
}

void PondRipple::Respawn(const FPoint& point, float angle, float k)
{
    size = math::RandomFloatRange(minSize, maxSize);
    life = 0.0f;
    k = std::clamp(k, 0.7f, 5.0f);
    lifeSpeed = math::RandomFloatRange(minTimeScale, maxTimeScale) * k;
    alpha = 0.0f;
    finished = false;
    // For a motion at 0 degrees the left side drifts at 80 and the other at -80.
    direction = leftSide ? angle + kRippleSideAngle : angle - kRippleSideAngle;
    // The exact comparison holds because clamp returns its own bound: a k of 0.5 becomes 0.7 and
    // the ripple stays in place, while 2 doubles the speed.
    speed = k == 0.7f ? 0.0f : math::RandomFloatRange(minSpeed, maxSpeed) * k;
    const float d = rippleRadians(direction);
    pos = point + FPoint(std::cos(d), std::sin(d)) * startPos;
    hidden = false;
}

void PondRipple::Park()
{
    if (!finished)
        return;
    finished = false;
    hidden = true;
    life = math::RandomFloat(1.0f);
}
