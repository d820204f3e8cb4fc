#pragma once
// A stay or action animation of a test character: a fixed cycle time that loops (or plays once), with
// the flags a test looks at.
#include <functional>
#include <vector>

#include "Characters/CharacterAnimation.h"

class FakeAnimation : public CharacterAnimation
{
public:
    explicit FakeAnimation(float cycleTime, bool loops = true) : cycleTime(cycleTime), loops(loops) {}

    void Restart(bool mirror, bool reverse) override
    {
        elapsed = 0.0f;
        ended = false;
        mirrored = mirror;
        reversed = reverse;
        ++restarts;
    }

    bool Advance(float dt) override
    {
        wrapped = false;
        if (ended)
            return true;
        elapsed += dt;
        if (elapsed < cycleTime)
            return false;
        if (loops) {
            elapsed -= cycleTime;
            wrapped = true;
        } else {
            ended = true;
        }
        return true;
    }

    void ToFirstFrame() override
    {
        elapsed = 0.0f;
        ++firstFrames;
    }

    void Draw(const IPoint& position) override
    {
        drawnAt.push_back(position);
        if (onDraw)
            onDraw();
    }
    void SetMirrored(bool mirror) override { mirrored = mirror; }

    float cycleTime;
    bool loops;
    float elapsed = 0.0f;
    bool wrapped = false;
    bool ended = false;
    bool mirrored = false;
    bool reversed = false;
    int restarts = 0;
    int firstFrames = 0;
    std::vector<IPoint> drawnAt;
    // Runs at every draw (a test records the colour stack there).
    std::function<void()> onDraw;
};
