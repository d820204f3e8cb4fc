/*
 * Loads a pendulum's pivot, push rectangle and law settings from the attributes and turns its
 * current angle into the movement of attached children. The owner keeps the public mouse and over
 * members up to date, since Update passes both to the law.
 */
#include "SceneObjects/PendulumSwing.h"

#include "SceneObjects/SceneObjectAttributes.h"
#include "math/MathUtils.h"

PendulumSwing::PendulumSwing(const motion::Node* attributes, const IRect& fallbackRect, bool damped)
{
    pivot = motion::pointPair(attributes, "TranslationPointX", "TranslationPointY");
    settings.addV = sceneattr::number(attributes, "AddV", 1.0f);
    settings.ves = sceneattr::number(attributes, "ves", 1.0f);
    settings.trenie = sceneattr::number(attributes, "trenie", 1.0f);
    settings.reaction = sceneattr::number(attributes, "reaction", 1.0f);
    settings.angleMax = sceneattr::number(attributes, "angle_max", 0.0f);
    settings.damped = damped;
    rect = motion::pushRect(attributes, fallbackRect);
}

math::Vector3 PendulumSwing::childTransform(FPoint r, bool rotate) const
{
    if (rotate)
        return math::Vector3(pivot.x - r.x, pivot.y - r.y, law.angle);
    // The shift is the turned arm minus the unturned one: a child 50 below the pivot, at 180
    // degrees, goes from (0, -50) to (0, 50) and moves by (0, 100).
    const FPoint q(r.x - pivot.x, r.y - pivot.y);
    const FPoint turned = q.Rotated(law.angle * math::PI / 180.0f);
    return math::Vector3(turned.x - q.x, turned.y - q.y, law.angle);
}
