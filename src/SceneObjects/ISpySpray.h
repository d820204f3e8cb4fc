#pragma once
// A spray (type "Spray"): an "Effect" object with a hand ("SprayHand") that presses the nozzle at
// each start, tilting from upright to 40 degrees and back over "delay" seconds about the fixed
// point (22, 93) of the object's frame.
#include "SceneObjects/ISpyClickEffect.h"

class ISpySpray : public ISpyClickEffect
{
public:
    ISpySpray(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;

    // The hand's tilt (degrees) that long after a start with that delay.
    static float handAngle(float sinceStart, float delay);
    bool hasHand() const { return hand != nullptr; }

private:
    Render::Texture* hand = nullptr;
};
