#pragma once
// A washing machine (type "WashingMachine"): the mouse on it starts it up over "timeBegin"
// seconds, it runs while the mouse stays and stops over "timeEnd" seconds when it leaves
// (motion::WashCycle); the picture shakes about ("TranslationPointX", "TranslationPointY") by up
// to "ampMax" degrees at up to "freqMax" radians a second. With "clock" a started start-up always
// completes; without it a start-up cut short stops from the level it reached.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"

class ISpyWashingMachine : public ISpyPurchase
{
public:
    ISpyWashingMachine(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override { mouse = p; }

    const motion::WashCycle& getCycle() const { return cycle; }

private:
    motion::WashCycle cycle;
    motion::WashCycle::Settings settings;
    FPoint pivot;
    IPoint mouse {0, 0};
};
