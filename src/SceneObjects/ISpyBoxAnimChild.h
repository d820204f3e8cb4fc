#pragma once
// A findable object mounted on the lid of an opening box (type "BoxAnimChild", its box as
// "parentID"): it slides by its own offset and, unless "invisible" says otherwise, fades with the
// lid as the box opens. It can be found only while the lid is (nearly) closed. Without a parent box
// it is reported, never drawn, never clickable and never ordered.
#include "SceneObjects/ISpyPurchase.h"

class ISpyBoxAnimChild : public ISpyPurchase
{
public:
    // Visibility above which the object takes clicks.
    static constexpr float kClickableVisibility = 0.8f;

    ISpyBoxAnimChild(rapidxml::xml_node<char>* node, ISpyField* field);
    ~ISpyBoxAnimChild() override;

    void DrawPicture() override;
    bool HitTest(const IPoint& point) override;
    bool CanBeOrdered() const override { return !parentId.empty(); }

    float getVisibility() const { return visibility; }
    bool fadesWithLid() const { return fadeWithLid; }

private:
    math::Vector3 slideOffset;
    bool fadeWithLid = true;
};
