#pragma once
// A findable hanging sign (type "Moving"): the swing of Moving on top of the findable object. The
// field holds it as its ISpyPurchase; the swing is a member, so that pointer is the whole object.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/Moving.h"

class ISpyMovingPurchase : public ISpyPurchase
{
public:
    ISpyMovingPurchase(rapidxml::xml_node<char>* node, ISpyField* field);
    ~ISpyMovingPurchase() override;

    void DrawPicture() override { swing.Draw(); }
    void Update(float dt) override;
    void MouseMove(const IPoint& point) override;
    // Field coordinates in; the swing's offset plus this object's own parent transform out.
    math::Vector3 TransformChildPoint(FPoint point, bool withRotation) override;

    Moving& getSwing() { return swing; }

private:
    Moving swing;
};
