#pragma once
// A findable hanging lamp (type "MovingWithLight"): it swings on a pendulum like "Moving2", but its
// last mouse step keeps pushing while the mouse rests on it (so a resting mouse holds it deflected),
// and its light ("light") and flame ("tongue" at "tongue_x", "tongue_y") flicker with it
// ("time_scale": the flicker's speed). Its own swing angle stays out of the base's swingAngle.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/PendulumSwing.h"

class ISpyMovingWithLight : public ISpyPurchase
{
public:
    ISpyMovingWithLight(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    bool HitTest(const IPoint& p) override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    math::Vector3 TransformChildPoint(FPoint point, bool withRotation) override;

    // The flicker at light time t and swing angle: at most 1.
    static float flicker(float t, float angle);

    const PendulumSwing& getSwing() const { return swing; }
    float getLightTime() const { return lightTime; }
    Render::Texture* getLight() const { return light; }
    Render::Texture* getFlame() const { return flame; }

private:
    PendulumSwing swing;
    Render::Texture* light = nullptr;
    Render::Texture* flame = nullptr;
    float lightTime = 0.0f;
    float timeScale = 1.0f;
    FPoint flameOffset;
};
