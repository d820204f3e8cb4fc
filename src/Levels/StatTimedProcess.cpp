/*
 * Moves a piece's clock on by one step, with at most one change of state in each call.
 */
#include "Levels/StatTimedProcess.h"

namespace Stat {

bool StatTimedProcess::advance(float dt)
{
    switch (state)
    {
    case Waiting:
        progress += dt;
        if (progress > 0.0f)
        {
            // The overshoot past zero is dropped, so appearing starts at exactly 0 however long
            // the frame was.
            progress = 0.0f;
            state = Appearing;
            return true;
        }
        break;
    case Appearing:
        progress += dt * speed;
        if (progress > 1.0f)
        {
            state = Shown;
            // ShowAtOnce leaves progress at 1 in this same state, so a shown piece must not take
            // its alpha from it.
            progress = 0.0f;
        }
        break;
    case Fading:
        progress -= 3.0f * dt;
        if (progress < 0.0f)
        {
            progress = 0.0f;
            state = Finished;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace Stat
