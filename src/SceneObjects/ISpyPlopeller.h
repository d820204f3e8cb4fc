#pragma once
// A propeller (type "Plopeller"): its blades ("tex_lopasti", centred at "x", "y" of the picture)
// turn at "speed_0" turns a second, and spin up to "speed_1" within a second while the mouse is
// over them (back to idle within 4 s). The blades' rectangle counts for hovering and finding. A
// propeller without its blades or speeds is logged and shows its picture only.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"

class ISpyPlopeller : public ISpyPurchase
{
public:
    ISpyPlopeller(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    bool HitTest(const IPoint& p) override;

    // Degrees a second.
    float getSpeed() const { return spin.speed(speed0, speed1); }
    const motion::PropellerSpin& getSpin() const { return spin; }
    bool hasBlades() const { return blades != nullptr; }

private:
    Render::Texture* blades = nullptr;
    FPoint bladeCentre;
    bool over = false;
    float speed0 = 0.0f;
    float speed1 = 0.0f;
    motion::PropellerSpin spin;
};
