#pragma once
// The statistics panel after a won level. A stand-in until the panel arrives: it never runs.
#include "Shell/HandButtons/HandButtonList.h"

namespace GUI {
class Widget;
}
class LevelMoney;
class LevelTimer;

class StatPanel
{
public:
    explicit StatPanel(GUI::Widget* owner) {}

    void setLevelMoney(LevelMoney* money) {}
    void setLevelTimer(LevelTimer* timer) {}
    void reset() {}
    void update(float dt) {}
    void draw() {}
    void drawChips() {}
    bool isRunning() const { return false; }
    float getButtonAlpha() const { return -1.0f; }
    HandButtonList& getButtons() { return buttons; }

private:
    HandButtonList buttons;
};
