#pragma once
// The butler of the statistics screen. A stand-in until he arrives: appearing, he starts the
// statistics panel (which runs the money tally) and is gone at once, so the level screen finishes
// the level instead of waiting for him.
#include "Levels/StatPanel.h"
#include "math/IPoint.h"

class StatButler
{
public:
    static constexpr int kGone = 5;

    void setPanel(StatPanel* statPanel) { panel = statPanel; }
    void reset() { state = 0; }
    void appear()
    {
        if (panel)
            panel->start();
        state = kGone;
    }
    void update(float dt) {}
    void draw() {}
    void click() {}
    void skip() {}
    void pointerMoved(const IPoint& point) {}
    int getState() const { return state; }

private:
    int state = 0;
    StatPanel* panel = nullptr;
};
