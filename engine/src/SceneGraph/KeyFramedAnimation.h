#pragma once
// An animation sampled from time-stamped keys. The play position is in seconds; keys and the
// duration are in ticks, ticksPerSecond of them to the second.
#include "SceneGraph/Animation.h"

namespace SceneGraph {

class KeyFramedAnimation : public Animation
{
public:
    // Ticks per second 0 means "the whole duration in one second".
    KeyFramedAnimation(const std::string& name, double duration, double ticksPerSecond);

    // Same settings, state and time; every channel cloned (sharing its keys) and owned by the
    // copy; no subscribers. The channels still target the source's nodes until re-targeted.
    std::shared_ptr<Animation> clone() const override;
    // Turning reverse on near the start (under 0.05 s) jumps to the end, so a backward run plays.
    void setReverse(bool value) override;
    void stop() override;
    void update(float dt) override;
    // A frame in ticks; one past the duration wraps by the rounded duration.
    void setFrame(int frame) override;
    float getProgress() const override;

    double getDuration() const { return duration; }
    double getTicksPerSecond() const { return ticksPerSecond; }
    // Seconds.
    double getLength() const { return duration / ticksPerSecond; }
    double getTime() const { return time; }
    void setTime(double seconds) { time = seconds; }
    double getClampedTime() const;

private:
    // What happens when the play position passed an end (reachedEnd 1 forward, 0 backward).
    void passEnd(int reachedEnd);

    double duration;
    double ticksPerSecond;
    double time = 0.0;
};

} // namespace SceneGraph
