/*
 * Turns elapsed time into whole frame steps. Advance gathers time times rate in phase and spends
 * it one frame at a time through step, which moves current between first and last and clears
 * playing at the end of a run without loop. SetMode leaves phase and playing alone, so a stopped
 * animation also needs Restart or setPlaying.
 */
#include "Anim/MoviePlayerVariableSpeedAnimation.h"

#include "Anim/MoviePlayerAnimationResource.h"

#include <cmath>

MoviePlayerVariableSpeedAnimation::MoviePlayerVariableSpeedAnimation(
    std::shared_ptr<MoviePlayerAnimationResource> resource, float startFps)
    : last(resource ? resource->size() - 1 : -1), previousFps(startFps), frames(std::move(resource))
{
}

void MoviePlayerVariableSpeedAnimation::SetMode(int mode)
{
    pingPong = (mode & PingPong) != 0;
    loop = (mode & Loop) != 0;
    forward = true;
    current = first;
}

void MoviePlayerVariableSpeedAnimation::Restart()
{
    phase = 0.0f;
    current = first;
    playing = true;
    forward = true;
}

void MoviePlayerVariableSpeedAnimation::Advance(float dt, float fps)
{
    // One frame or none: nothing to play (also a resource without frames, where last < first).
    if (!playing || last <= first)
        return;
    // The mean of both rates: going from 10 to 20 fps over 0.1 s adds 1.5 frames.
    phase += (previousFps + fps) * dt * 0.5f;
    previousFps = fps;
    if (!std::isfinite(phase)) {
        phase = 0.0f;
        return;
    }
    // A huge step (a long pause, a wild rate) only needs its remainder of whole cycles.
    const float cycle = static_cast<float>(pingPong ? 2 * (last - first) : last - first + 1);
    // One whole cycle stays on top of the remainder: with 4 frames looping, 13.5 becomes 5.5.
    if (loop && phase >= 2.0f * cycle)
        phase = std::fmod(phase, cycle) + cycle;
    while (phase >= 1.0f && playing) {
        phase -= 1.0f;
        step();
    }
}

void MoviePlayerVariableSpeedAnimation::step()
{
    if (pingPong) {
        if (forward) {
            if (++current >= last) {
                current = last;
                forward = false;
            }
        } else if (--current <= first) {
            current = first;
            forward = true;
            if (!loop)
                playing = false;
        }
        return;
    }
    if (current >= last) {
        current = first;
    } else if (++current == last && !loop) {
        playing = false;
    }
}
