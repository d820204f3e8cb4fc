#pragma once
// Stops finding objects by clicking everywhere: the field reports every missed click in the scene;
// a miss beyond "MaxClicks" recorded within "ControlPeriod" seconds blocks the mouse for "Penalty"
// seconds. A block starts with the sample "BlockMouse" and ends with "UnBlockMouse".
#include <deque>

namespace rapidxml {
template <class Ch> class xml_node;
}

class ClickModerator
{
public:
    // Reads the element "ClickModerator" under the settings root; whatever is missing reads 0.
    explicit ClickModerator(rapidxml::xml_node<char>* settingsRoot);

    void Update(float dt);
    // True when this miss started a block.
    bool OnMiss();
    // Ends a block at once and forgets every recorded miss.
    void Reset();

    bool isBlocked() const { return blocked; }
    int getMaxClicks() const { return maxClicks; }
    float getPenalty() const { return penalty; }
    float getControlPeriod() const { return controlPeriod; }
    std::size_t recordedMisses() const { return missTimes.size(); }

private:
    bool blocked = false;
    float clock = 0.0f;
    std::deque<float> missTimes; // oldest first
    float controlPeriod = 0.0f;
    int maxClicks = 0;
    float penalty = 0.0f;
};
