#pragma once
// One of a customer's three hearts: it breaks while the customer waits too long and rejoices when
// the customer is served. A stand-in until the customer display arrives: it keeps the heart's
// timing (a break lasts breakDuration, Update reports the frame it ends) and draws nothing.
#include "math/IPoint.h"

class CustomerHeart
{
public:
    static constexpr float breakDuration = 1.5f;

    explicit CustomerHeart(const IPoint& offset = IPoint()) : offset(offset) {}

    void reset()
    {
        visible = true;
        heartState = 0;
        breakTimer = -1.0f;
    }
    // -1: the whole break duration.
    void startBreak(float time = -1.0f)
    {
        heartState = 4;
        breakTimer = time < 0.0f ? breakDuration : time;
    }
    bool isBreaking() const { return heartState == 4; }
    // A saved heart: it stays as it was.
    void clearBreak() { heartState = 0; }
    void startJoy(float delay) { heartState = 1; }
    void Draw(const IPoint& bubblePoint) {}
    // True in the frame a break ends.
    bool Update(float dt)
    {
        if (heartState != 4)
            return false;
        breakTimer -= dt;
        if (breakTimer > 0.0f)
            return false;
        heartState = 0;
        visible = false;
        return true;
    }

    bool isVisible() const { return visible; }
    int getState() const { return heartState; }

private:
    IPoint offset;
    bool visible = true;
    float breakTimer = -1.0f;
    int heartState = 0;
};
