#pragma once
// The butler of the statistics screen. A stand-in until he arrives: appearing, he is gone at once,
// so the level screen finishes the level instead of waiting for him.
#include "math/IPoint.h"

class StatPanel;

class StatButler
{
public:
    static constexpr int kGone = 5;

    void setPanel(StatPanel* statPanel) {}
    void reset() { state = 0; }
    void appear() { state = kGone; }
    void update(float dt) {}
    void draw() {}
    void click() {}
    void skip() {}
    void pointerMoved(const IPoint& point) {}
    int getState() const { return state; }

private:
    int state = 0;
};
