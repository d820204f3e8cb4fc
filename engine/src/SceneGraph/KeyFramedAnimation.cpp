/*
 * Runs the clock of a keyed animation and applies its channels. update moves the time by the
 * scaled step, hands a passed end to passEnd, which wraps, stops, pauses or turns round by loop
 * mode, and then applies the channels. The channels read the time back through getClampedTime, so
 * a position beyond an end still samples within range.
 */
#include "SceneGraph/KeyFramedAnimation.h"

#include <algorithm>
#include <cmath>

namespace SceneGraph {

// With 0 ticks per second the duration stands in, so 40 ticks play at 40 a second and the length
// is one second.
KeyFramedAnimation::KeyFramedAnimation(const std::string& name, double duration, double ticksPerSecond)
    : Animation(name), duration(duration), ticksPerSecond(ticksPerSecond == 0.0 ? duration : ticksPerSecond)
{
}

std::shared_ptr<Animation> KeyFramedAnimation::clone() const
{
    auto copy = std::make_shared<KeyFramedAnimation>(name, duration, ticksPerSecond);
    copySettingsInto(*copy);
    copy->time = time;
    for (const auto& [target, channel] : channels)
    {
        std::shared_ptr<AnimationChannel> channelCopy = channel->clone();
        // Without this the copied channel would go on sampling at the source animation's time and
        // weight.
        channelCopy->setAnimation(copy);
        copy->channels.emplace(target, channelCopy);
    }
    return copy;
}

void KeyFramedAnimation::setReverse(bool value)
{
    reverse = value;
    if (value && time < 0.05)
        time = getLength();
}

void KeyFramedAnimation::stop()
{
    Animation::stop();
    time = 0.0;
}

void KeyFramedAnimation::setFrame(int frame)
{
    const double rounded = std::round(duration);
    // A frame equal to the duration stays at the end. With duration 29.6, rounded to 30, frame 65
    // becomes 5. The test for at least 1 keeps fmod from dividing by zero.
    if (frame > duration && rounded >= 1.0)
        frame = int(std::fmod(double(frame), rounded));
    time = frame / ticksPerSecond;
}

float KeyFramedAnimation::getProgress() const
{
    const double length = getLength();
    // Negated so that a NaN length, from duration and ticks per second both 0, also returns here.
    if (!(length > 0.0))
        return 0.0f;
    return float(std::clamp(time / length, 0.0, 1.0));
}

double KeyFramedAnimation::getClampedTime() const
{
    const double length = getLength();
    if (!(length > 0.0))
        return 0.0;
    return std::clamp(time, 0.0, length);
}

void KeyFramedAnimation::passEnd(int reachedEnd)
{
    const double length = getLength();
    AnimationFinishedEventArgs args{reachedEnd, loopMode};
    switch (loopMode)
    {
    case LOOP_REPEAT:
        // Whole lengths come off (or on) until the time is back in range; fmod does that in one
        // step however long the frame was. An animation without length cannot wrap.
        if (length > 0.0)
        {
            // With length 2, forward time 5 becomes 1 and backward time -0.5 becomes 1.5. An exact
            // multiple stays at the end just reached: forward 4 gives 2, backward -2 gives 0.
            const double rest = std::fmod(time, length);
            if (reachedEnd)
                time = rest == 0.0 ? length : rest;
            else
                time = rest == 0.0 ? 0.0 : length + rest;
        }
        break;
    case LOOP_STOP: stop(); break;
    case LOOP_PAUSE: pause(); break;
    case LOOP_PING_PONG: reverse = !reverse; break;
    default: break;
    }
    // Raised last, so handlers see the time and direction already settled and may change them.
    finished.raise(this, args);
}

void KeyFramedAnimation::update(float dt)
{
    if (state == PLAYING)
    {
        const float step = dt * speed;
        advanceTime.raise(this, AnimationAdvanceTimeEventArgs{step});
        time = reverse ? time - step : time + step;
        if (!reverse && time > getLength())
            passEnd(1);
        else if (reverse && time < 0.0)
            passEnd(0);
    }
    // Applied whatever the state, so a paused or stopped animation still contributes its pose
    // while it has weight.
    if (weight != 0.0f)
        applyChannels(0.0f);
}

} // namespace SceneGraph
