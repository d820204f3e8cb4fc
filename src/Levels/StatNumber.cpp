/*
 * Shows a figure digit by digit, each one playing its animation before the next begins. Update()
 * moves two clocks: progress, for the digit now appearing, and effectPhase, for the pulse, sound
 * and particles of the whole figure. Drawing reads both, and it is also drawing that sets off the
 * sound and the particles. Digits are stored units first, so index 0 stands at x and higher
 * indexes lie further left.
 */
#include "Levels/StatNumber.h"

#include "Effects/ParticleEffect.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelSounds.h"
#include "Render/Animations/Animation.h"
#include "Render/ColorStack.h"
#include "math/MathUtils.h"

#include <cmath>

namespace Stat {

namespace {

constexpr float kNumberPi = 3.14159265358979f;
// The pause between two digits, in appearing progress.
constexpr float kDigitPause = 0.6f;

} // namespace

// A negative pauseEff is a wait before the pulse and 0 starts it at once; a positive one marks
// sound and particles as already done. current reads digits, so digits has to be declared before
// it in the class.
StatNumber::StatNumber(bool fromLeftToRight, int x, int y, int shift, int value, float time, float speed,
                       const std::string& effectName, float pauseEff, const DigitSet* digitSet)
    : StatTimedProcess(time, speed), x(static_cast<float>(x)), y(static_cast<float>(y)), value(value),
      digits(digitsOf(value)), current(fromLeftToRight ? static_cast<int>(digits.size()) - 1 : 0), shift(shift),
      fromLeftToRight(fromLeftToRight), effectPhase(pauseEff), effectName(effectName), digitSet(digitSet),
      soundDone(pauseEff > 0.0f), effectsDone(pauseEff > 0.0f)
{
}

std::vector<int> StatNumber::digitsOf(int value)
{
    std::vector<int> result;
    // A negative figure (not made by the tally) shows its magnitude.
    long rest = value < 0 ? -static_cast<long>(value) : value;
    // Runs at least once, so 0 still gives one digit; 305 gives 5, 0, 3.
    do
    {
        result.push_back(static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest > 0);
    return result;
}

void StatNumber::Update(float dt)
{
    if (state == Waiting)
    {
        progress += dt;
        if (progress > 0.0f)
        {
            levelSounds().PlaySample("NumberAppear", false);
            state = Appearing;
            progress = 0.0f;
        }
        return;
    }
    // Not reached while waiting, so the pulse's own wait starts with the first digit. From 0 the
    // phase takes 0.4 time units to reach 1, and it goes on in the shown state too.
    effectPhase = effectPhase < 0.0f ? effectPhase + dt : std::min(effectPhase + 2.5f * dt, 1.0f);
    if (state == Appearing)
    {
        progress += dt * speed;
        if (progress > 1.0f)
            nextDigit();
    }
    else if (state == Fading)
    {
        progress -= 3.0f * dt;
        if (progress < 0.0f)
        {
            progress = 0.0f;
            state = Finished;
        }
    }
}

void StatNumber::nextDigit()
{
    // Starting below zero makes the pause: each later digit needs 1.6 of progress, the first one
    // only 1.
    progress = -kDigitPause;
    const int count = static_cast<int>(digits.size());
    if (fromLeftToRight)
    {
        if (--current < 0)
        {
            // One step past the last digit, so that digitDone() holds for every index;
            // ShowAtOnce() uses the same end values.
            current = -1;
            state = Shown;
        }
    }
    else if (++current >= count)
    {
        current = count;
        state = Shown;
    }
}

void StatNumber::ShowAtOnce()
{
    progress = 1.0f;
    current = fromLeftToRight ? -1 : static_cast<int>(digits.size());
    state = Shown;
}

bool StatNumber::digitDone(int index) const
{
    return fromLeftToRight ? index > current : index < current;
}

float StatNumber::pulseScale() const
{
    if (!(effectPhase > 0.0f && effectPhase < 1.0f))
        return 1.0f;
    const float b = ease(effectPhase, 1.0f, 0.0f);
    // One sine wave around the normal size, weaker as the phase grows: at phase 0.25 the swing is
    // at most 0.5 / 1.25 = 0.4, so the scale stays within 0.6 and 1.4.
    return std::sin(2.0f * kNumberPi * b) * 0.5f / (effectPhase + 1.0f) + 1.0f;
}

int StatNumber::frameCount(int digit) const
{
    // No digit set, an unknown digit and an empty slot all count as 0 frames, which drawDigit()
    // takes as nothing to draw.
    if (!digitSet || digit < 0 || digit >= static_cast<int>(digitSet->size()) || !(*digitSet)[digit])
        return 0;
    return (*digitSet)[digit]->getFrameCount();
}

void StatNumber::fireEffects()
{
    // Called for each digit drawn, so the flags keep sound and particles to one time per figure.
    if (effectPhase > 0.5f && !soundDone)
    {
        soundDone = true;
        levelSounds().PlaySample("TotalScoreAppear", false);
    }
    if (effectPhase > 0.7f && !effectsDone)
    {
        effectsDone = true;
        for (std::size_t i = 0; i < digits.size(); ++i)
            if (ParticleEffect* effect = effects.AddEffect(effectName))
            {
                // The same centre that drawDigit() scales around: with x 300 and shift 20, the
                // digit at index 2 gets its effect at x 270.
                effect->SetPosition(FPoint(x - static_cast<float>(i) * static_cast<float>(shift) + 10.0f, y + 14.0f));
                effect->Reset();
            }
    }
}

void StatNumber::drawDigit(int digit, int frame, float px, float py)
{
    // Comes before the picture test, so a figure without pictures still has its sound and
    // particles.
    fireEffects();
    if (frameCount(digit) == 0)
        return;
    Render::Animation& animation = *(*digitSet)[digit];
    leveldraw::MatrixScope matrix;
    // Scaling happens around the digit's centre; at scale 1 the two offsets cancel out and the
    // picture's corner is at (px, py).
    leveldraw::translate(px + 10.0f, py + 14.0f);
    leveldraw::scale(pulseScale());
    // Equal digits share one animation, so the frame is set anew before each drawing.
    animation.setFrame(animation.getFirstFrame() + frame);
    animation.DrawAt(IPoint(-10, -14));
}

void StatNumber::drawDigits()
{
    for (int i = 0; i < static_cast<int>(digits.size()); ++i)
    {
        const float px = x - static_cast<float>(i) * static_cast<float>(shift);
        const int frames = frameCount(digits[i]);
        if (digitDone(i))
        {
            drawDigit(digits[i], frames > 0 ? frames - 1 : 0, px, y);
            continue;
        }
        if (i != current || state != Appearing || !(progress > 0.0f && progress < 1.0f))
            continue;
        // Blends neighbouring frames: with 10 frames, progress 0.37 gives 3.7, so frame 2 is drawn
        // at alpha 0.3 and frame 3 at 0.7. Frame 0 has none before it and just fades in.
        const float e = progress * static_cast<float>(frames);
        const int g = static_cast<int>(std::floor(e));
        const float f = e - static_cast<float>(g);
        if (g > 0)
        {
            Render::BeginAlpha(1.0f - f);
            drawDigit(digits[i], g - 1, px, y);
            Render::EndAlpha();
        }
        Render::BeginAlpha(f);
        drawDigit(digits[i], g, px, y);
        Render::EndAlpha();
    }
}

void StatNumber::Draw()
{
    if (state != Appearing && state != Shown && state != Fading)
        return;
    if (state == Fading)
        Render::BeginAlpha(progress);
    // Particles lie under the digits; those started by drawDigits() are first drawn on the next
    // call.
    effects.Draw();
    drawDigits();
    if (state == Fading)
        Render::EndAlpha();
}

} // namespace Stat
