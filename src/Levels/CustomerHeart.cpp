/*
 * Runs a heart through rest, a trembling break and a joy, with a particle effect for the end of
 * the break and for the joy. startBreak and startJoy set the state and timers, Update counts them
 * down, and endBreak or beginJoy starts the effect. Draw has a part in this too: it stores
 * drawPos, from which startEffect places the effect, so the heart has to be drawn first for the
 * effect to land on it.
 */
#include "Levels/CustomerHeart.h"

#include "Effects/ParticleEffect.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelSounds.h"
#include "Levels/OwnedEffect.h"
#include "math/MathUtils.h"

#include <cmath>

CustomerHeart::CustomerHeart(const IPoint& offset)
    : texture(leveldraw::picture("#ISpyHeart")), offset(offset)
{
    if (texture)
        halfSize = IPoint(texture->width / 2, texture->height / 2);
}

// Defaulted here because unique_ptr needs the complete ParticleEffect to delete it, and the header
// only declares that class.
CustomerHeart::~CustomerHeart() = default;

void CustomerHeart::reset()
{
    effect.reset();
    visible = true;
    heartState = Normal;
    pending = 0;
}

void CustomerHeart::startBreak(float time)
{
    heartState = Breaking;
    // -1 is compared exactly, which holds because the default argument is the same literal. A time
    // of 0.75 starts the trembling halfway through.
    breakTimer = time == -1.0f ? breakDuration : time;
}

void CustomerHeart::startJoy(float delay)
{
    hideInJoy = false;
    pending = kJoyPending;
    // With a delay of 0.5 the countdown starts at 1.2, and Update begins the joy once it drops
    // below 0.7, after the 0.5 s wait.
    joyDelay = delay + joyLead;
    if (delay <= 0.0f)
        beginJoy();
}

void CustomerHeart::beginJoy()
{
    visible = !hideInJoy;
    pending &= ~kJoyPending;
    heartState = Joy;
    startEffect("Hearts's Joy");
}

void CustomerHeart::endBreak()
{
    heartState = Normal;
    visible = false;
    startEffect("Heart's Explosion");
    levelSounds().PlaySample("heart_explosion", false);
}

// Centred on the heart, 4 units above its middle.
void CustomerHeart::startEffect(const char* name)
{
    const IPoint at = drawPos + halfSize + IPoint(0, 4);
    effect = startOwnedEffect(name, FPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
}

bool CustomerHeart::Update(float dt)
{
    if (heartState == Joy)
        joyDelay -= dt;
    else if (heartState == Breaking)
        breakTimer -= dt;
    if (visible && heartState == Breaking && breakTimer / breakDuration <= 0.0f)
    {
        // Returns before advanceOwnedEffect, so the new explosion gets its first time step in the
        // next update.
        endBreak();
        return true;
    }
    if (pending & kJoyPending)
    {
        joyDelay -= dt;
        if (joyDelay < joyLead)
            beginJoy();
    }
    advanceOwnedEffect(effect, dt);
    return false;
}

void CustomerHeart::Draw(const IPoint& bubblePoint)
{
    if (visible)
    {
        // Updated only while visible, so the explosion of a hidden heart stays where the heart was
        // last drawn.
        drawPos = bubblePoint + offset;
        if (heartState == Normal || (heartState == Joy && !hideInJoy))
            leveldraw::drawAt(texture, drawPos);
        else if (heartState == Breaking)
            drawTrembling();
    }
    if (!effect)
        return;
    if (heartState == Joy)
        leveldraw::drawAt(texture, drawPos);
    effect->Draw();
}

// Shaken sideways by at most one unit, and hardly at all up and down, until the break ends.
void CustomerHeart::drawTrembling()
{
    const float f = breakTimer / breakDuration;
    if (f <= 0.0f)
    {
        endBreak();
        return;
    }
    const auto wave = [f](float a, float b, float c) {
        return (std::sin(a * math::PI * f) + std::sin(b * math::PI * f) + std::sin(c * math::PI * f)) / 3.0f;
    };
    // The mean of three sines stays within -1 and 1, and the cast cuts toward zero: a wave of 0.8
    // gives 1.4 and so dx 1, while half of it gives dy 0.
    const auto dx = static_cast<int>(1.75f * wave(37.0f, 79.0f, 117.0f));
    const auto dy = static_cast<int>(0.5f * wave(31.0f, 67.0f, 147.0f));
    leveldraw::drawAt(texture, drawPos + IPoint(dx, dy));
}
