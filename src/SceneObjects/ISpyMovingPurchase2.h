#pragma once
// A findable object that swings on a pendulum about its pivot (type "Moving2"): each horizontal
// mouse step over it pushes it once. Its swing angle is the base object's swingAngle, where
// children ("CarChild") read it. Without a push rectangle its whole picture rectangle is hit,
// transparent pixels included.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/PendulumSwing.h"

class ISpyMovingPurchase2 : public ISpyPurchase
{
public:
    ISpyMovingPurchase2(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    bool HitTest(const IPoint& p) override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    math::Vector3 TransformChildPoint(FPoint point, bool withRotation) override;

    // The pivot in field coordinates (the field editor marks it).
    FPoint getCurrentPosition() const;
    const PendulumSwing& getSwing() const { return swing; }

private:
    PendulumSwing swing;
};
