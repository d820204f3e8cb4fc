/*
 * Runs a particle effect inside a movie object's transform. Advance updates the particles and then
 * moves the emitter to its track point, converted from scene to object coordinates.
 */
#include "Anim/MoviePlayerEffect.h"

#include "Anim/MoviePlayerResourceManager.h"
#include "Effects/ParticleEffect.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

#include <cmath>

MoviePlayerEffect::MoviePlayerEffect(const TiXmlElement* element, int frameCount, MoviePlayer::ResourceManager& resources)
    : MoviePlayerDynamicObject(element), effect(resources.GetEffect(Xml::getStringAttribute(element, "resId")))
{
    interpolator = std::make_unique<EffectInterpolator>(element, this, frameCount);
    // A step of zero time places the emitter before the effect is reset.
    Advance(0.0f);
    effect->Reset();
}

MoviePlayerEffect::~MoviePlayerEffect() = default;

void MoviePlayerEffect::Reset()
{
    MoviePlayerDynamicObject::Reset();
    effect->Reset();
}

void MoviePlayerEffect::Draw() { effect->Draw(); }

void MoviePlayerEffect::Advance(float dt)
{
    effect->Update(dt);
    const EffectInterpolator& t = tracks();
    const FPoint emitter = t.EmitterPosition();
    const FPoint position = t.Position();
    const FPoint zoom = t.Zoom();
    const FPoint pivot = t.Pivot();
    const float angle = t.Angle() / 180.0f * math::PI;
    const float dx = emitter.x - position.x;
    const float dy = emitter.y - position.y;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Undoes the object's translation, turn, zoom and pivot in that order. With position (100,
    // 50), emitter (100, 70), angle 90, zoom 2 and pivot (5, 5), dx is 0 and dy is 20, giving (15,
    // 5). Zoom() is at least 0.001, so the division holds.
    effect->SetPosition(FPoint((dy * s + dx * c) / zoom.x + pivot.x, (dy * c - dx * s) / zoom.y + pivot.y));
}

void MoviePlayerEffect::Start() { effect->Reset(); }
void MoviePlayerEffect::Stop() { effect->Finish(); }
