#pragma once
// The glow over a lamp (type "Lamp", its lamp as "parentID"): drawn additively, it fades in and
// out and turns with its swinging parent. "method" "onClick" (the default): a click on the parent
// switches it (0.5 s to full, 1 s to dark; the click goes on to the other objects); "onMove": it
// shines the brighter the nearer the mouse is to the parent's centre, within 100 units. Any other
// method leaves it as it is. It never flies: its update is the plain scene object's.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"

class ISpyLamp : public ISpyPurchase
{
public:
    ISpyLamp(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    bool OnClick(const IPoint& p) override;

    const motion::LampGlow& getGlow() const { return glow; }
    const FPoint& getPivot() const { return pivot; }
    float getTurn() const { return turnAngle; }

private:
    motion::LampGlow glow;
    FPoint pivot;
    float turnAngle = 0.0f;
    std::string method;
};
