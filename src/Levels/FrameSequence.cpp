/*
 * Walks a row of pictures frame by frame toward a target, fading one out while the next fades in.
 * goTo and visit only choose the target and set up the step; Update moves the time, the frames and
 * both alphas, and Draw shows the result. The sequence is idle when current equals target, and
 * setFrame has to give it a valid frame before goTo or visit has any effect.
 */
#include "Levels/FrameSequence.h"

#include "Render/ColorStack.h"
#include "Render/Texture.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kShortestStep = 0.0001f;
constexpr float kQuarterTurn = 1.57079632679f;
} // namespace

void FrameSequence::addFrame(Render::Texture* texture, float duration, const IPoint& offset)
{
    frames.push_back(texture);
    offsets.push_back(offset);
    durations.push_back(duration < kShortestStep ? -1.0f : duration);
}

void FrameSequence::setFrame(int k)
{
    current = target = valid(k) ? k : -1;
    next = current;
    returnTo = -1;
    alphaCurrent = 255;
    alphaNext = 0;
    stepTime = 0.0f;
}

float FrameSequence::stepDurationFrom(int from, bool up) const
{
    // A step is stored at its lower frame, so 2 to 3 and 3 to 2 both use durations[2].
    const int step = up ? from : from - 1;
    return step >= 0 && step < frameCount() ? durations[static_cast<std::size_t>(step)] : -1.0f;
}

void FrameSequence::goTo(int k)
{
    if (k == target || !valid(k) || !valid(current))
        return;
    if (isIdle())
    {
        target = k;
        stepTime = 0.0f;
        const bool up = current < k;
        next = up ? current + 1 : current - 1;
        stepDuration = stepDurationFrom(current, up);
        alphaCurrent = 255;
        alphaNext = 0;
        return;
    }
    // Halfway from 2 to 3 with target 5, goTo(4) only moves the target, while goTo(1) or goTo(2)
    // turns back.
    const bool sameSide = (target > current) == (k > current) && k != current;
    target = k;
    if (sameSide)
        return;
    // Turning back: the frame being faded in becomes the one faded out, where the fade stands.
    std::swap(current, next);
    // With 0.3 of a 1 s step gone, the reversed step starts at 0.7, where the swapped alphas fit
    // the curve.
    stepTime = stepDuration - stepTime;
    std::swap(alphaCurrent, alphaNext);
}

void FrameSequence::visit(int k)
{
    if (!isIdle() || !valid(k) || !valid(current))
        return;
    // goTo leaves returnTo alone, so a new target given during a visit still ends with the walk
    // back.
    returnTo = current;
    goTo(k);
}

void FrameSequence::Update(float dt)
{
    if (isIdle())
    {
        if (returnTo != -1)
        {
            const int back = returnTo;
            // Cleared before the walk back, or the sequence would see a return due again on
            // arrival.
            returnTo = -1;
            goTo(back);
        }
        return;
    }
    stepTime += dt;
    // A step without a duration is over at once.
    float f = stepDuration > 0.0f ? stepTime / stepDuration : 2.0f;
    if (f > 1.0f)
    {
        // Time left over is dropped, so an update finishes at most one step however long dt is.
        stepTime = 0.0f;
        current = next;
        if (current != target)
        {
            const bool up = current < target;
            next = up ? current + 1 : current - 1;
            stepDuration = stepDurationFrom(current, up);
        }
        f = 0.0f;
    }
    // Sine and cosine keep the squares of both alphas at a constant sum; halfway each is 180, not
    // 127.
    alphaCurrent = static_cast<int>(255.0f * std::cos(f * kQuarterTurn));
    alphaNext = static_cast<int>(255.0f * std::sin(f * kQuarterTurn));
}

void FrameSequence::drawFrame(int k, int alpha, const IPoint& origin) const
{
    if (!valid(k))
        return;
    Render::Texture* texture = frames[static_cast<std::size_t>(k)];
    if (!texture)
        return;
    const IPoint& offset = offsets[static_cast<std::size_t>(k)];
    Render::BeginAlpha(std::clamp(static_cast<float>(alpha) / 255.0f, 0.0f, 1.0f));
    texture->Draw(origin.x + offset.x, origin.y + offset.y);
    Render::EndAlpha();
}

void FrameSequence::Draw(const IPoint& origin) const
{
    if (isIdle())
    {
        drawFrame(current, 255, origin);
        return;
    }
    drawFrame(current, alphaCurrent, origin);
    drawFrame(next, alphaNext, origin);
}

float FrameSequence::sumDurations(int a, int b) const
{
    float sum = 0.0f;
    // Frame b is left out: from 1 to 3 adds durations[1] and durations[2].
    for (int i = std::max(a, 0); i < b && i < frameCount(); ++i)
        sum += durations[static_cast<std::size_t>(i)];
    return sum;
}
