/*
 * Plays one letter's text effect along a progress value that is negative while the letter waits
 * and runs from 0 to 1 while it appears. The particle effect has a countdown of its own, which
 * runs in update() beside that progress. Draw() samples the tracks and stacks the lower particles,
 * the text and the upper particles at one point.
 */
#include "Levels/StatLetter.h"

#include "Effects/ParticleEffect.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelSounds.h"
#include "Render/ColorStack.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "math/MathUtils.h"

#include <algorithm>

void StatLetter::loadTextEffect(const TextEffects& effects, int n)
{
    effect = effects.numbered(n);
    method = n;
}

void StatLetter::appearSound() const
{
    if (strID == "NameStatPanel")
        levelSounds().PlaySample("StatAppear", false);
    else if (strID == "Tip")
        levelSounds().PlaySample("TipAppear", false);
}

void StatLetter::startEffect()
{
    EffectsContainer& effects = effectBelow ? effectsBelow : effectsAbove;
    if (ParticleEffect* started = effects.AddEffect(effectName))
    {
        // Particles are drawn relative to the letter's point, so text that is not centred on it
        // needs half the font height: 40 gives 20.
        const float y = centerHeight ? 0.0f : static_cast<float>(Render::getFontHeight(font)) / 2.0f;
        started->SetPosition(FPoint(0.0f, y));
        started->Reset();
    }
}

void StatLetter::update(float dt)
{
    if (state == Idle)
        return;
    if (progress < 0.0f)
    {
        // The wait runs in plain time; timeScale counts only from 0 on. The sound belongs to the
        // crossing, so showAtOnce() is silent.
        progress += dt;
        if (progress >= 0.0f)
        {
            progress = 0.0f;
            appearSound();
        }
    }
    else if (state == Running)
    {
        progress += dt * timeScale;
        if (progress >= 1.0f)
        {
            progress = 1.0f;
            state = Shown;
        }
    }
    // Counts during the wait too, and fires once, since the value then stays at or below 0 until
    // it is set again.
    if (effectTime > 0.0f)
    {
        effectTime -= dt;
        if (effectTime <= 0.0f)
            startEffect();
    }
}

FPoint StatLetter::placeAt(float t) const
{
    return FPoint(static_cast<float>(pos.x + offset.x + offsetShift) + effect.dx.getGlobalFrame(t),
                  static_cast<float>(pos.y + offset.y) + effect.dy.getGlobalFrame(t));
}

void StatLetter::draw()
{
    if (state == Idle || progress <= 0.0f || progress > 1.0f)
        return;
    const float t = effectName == "TotalBaks" ? ease(progress, 1.0f, 0.0f) : progress;
    const float alpha = std::clamp(effect.alpha.getGlobalFrame(t), 0.0f, 1.0f);
    const FPoint at = placeAt(t);
    Render::BeginAlpha(alpha);
    {
        leveldraw::MatrixScope matrix;
        leveldraw::translate(at.x, at.y);
        effectsBelow.Draw();
    }
    {
        leveldraw::MatrixScope matrix;
        leveldraw::translate(at.x, at.y);
        // Half of the track's distance from 1 is used, widening x and flattening y by the same
        // factor: 1.4 gives k = 1.2, so width × 1.2 and height / 1.2.
        const float k = (effect.kx.getGlobalFrame(t) - 1.0f) * 0.5f + 1.0f;
        Render::device->Scale(effect.sizeX.getGlobalFrame(t) * k, effect.sizeY.getGlobalFrame(t) / k, 1.0f);
        leveldraw::rotate(effect.angle.getGlobalFrame(t));
        Render::BindFont(font);
        Render::PrintString(IPoint(0, 0), text, 1.0f, 2, centerHeight);
    }
    {
        leveldraw::MatrixScope matrix;
        leveldraw::translate(at.x, at.y);
        effectsAbove.Draw();
    }
    Render::EndAlpha();
}

void StatLetter::rewind()
{
    state = Idle;
    // An idle letter does not count its wait down; restart() sets the same value but lets it run.
    progress = -pause - delay;
}

void StatLetter::restart()
{
    state = Running;
    progress = -pause - delay;
}

void StatLetter::showAtOnce()
{
    progress = 1.0f;
    state = Shown;
}
