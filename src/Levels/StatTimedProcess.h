#pragma once
// The clock the statistics sheet's pieces share: waiting out its delay (progress from −time to
// 0), appearing (0 to 1 at its speed), shown, fading (progress the alpha left, 3 per second) and
// finished.
#include "Levels/ISpyProcess.h"

namespace Stat {

class StatTimedProcess : public ISpyProcess
{
public:
    enum State
    {
        Waiting = 0,
        Appearing = 1,
        Shown = 2,
        Fading = 3,
        Finished = 4,
    };

    StatTimedProcess(float time, float timeScale) : progress(-time), speed(timeScale) {}

    bool IsFinished() override { return state == Finished; }
    void Update(float dt) override { advance(dt); }
    void ShowAtOnce() override
    {
        state = Shown;
        progress = 1.0f;
    }

    int getState() const { return state; }
    float getProgress() const { return progress; }
    float getSpeed() const { return speed; }
    // Starts fading out from full.
    void fadeOut()
    {
        state = Fading;
        progress = 1.0f;
    }

protected:
    // One step of the shared machine; true in the step that left the waiting state.
    bool advance(float dt);

    float progress;
    float speed;
    int state = Waiting;
};

} // namespace Stat
