#pragma once
// The show pickup (type "ShowHint"): clicked, it shrinks to a 20-unit icon on its way to the hint
// button in the bottom-right corner, adds a hint there ("ShowHint" queued for the layer
// "ISpyField": "HintsCount" + 1) and fades in place for a second. During the tutorial step
// "TrainISpyHint1" it waits in the air just after take-off.
#include "SceneObjects/HintPickup.h"

class ISpyItemShowHint : public HintPickup
{
public:
    ISpyItemShowHint(rapidxml::xml_node<char>* node, ISpyField* field);

    bool RunGlitter(const std::string& effectName) override;
    // The icon's scale: 20 units on the picture's longer side (not capped at 1).
    static float iconScale(int w, int h);

protected:
    void tellTutorial() override;
    std::vector<math::Vector3> flightKeys(const math::Vector3& p0) override;
    bool switchesTrailOff() const override { return false; }
    bool advances() const override;
    void arrive() override;
    void updateFading(float dt) override;
};
