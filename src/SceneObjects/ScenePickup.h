#pragma once
// What the hint pickups and the coin share: the level start switches them on or off (an inactive
// one is gone at once, without a shadow message), the editor turns them in steps of a tenth of a
// degree, "attributes"/"angle" sets their turn, and a click takes only an active one lying in the
// scene and hit on an opaque pixel.
#include "SceneObjects/ISpyPurchase.h"

#include <initializer_list>

class ScenePickup : public ISpyPurchase
{
public:
    ScenePickup(rapidxml::xml_node<char>* node, ISpyField* field);

    void SetActive(bool on) override;
    float AdjustAngle(bool clockwise) override;
    bool isActive() const { return active; }

protected:
    // The guard of every pickup's click.
    bool canTake(const IPoint& point) { return active && findState == InScene && HitTest(point); }
    // The glitter of a pickup no customer asks for: "RunGlitter" with the data "no_control".
    bool glitterNoControl(const std::string& effectName);
    // "RunEffect" for this object at a field point, straight to the field.
    void runFieldEffect(const char* effectName, const IPoint& at);
    // New scale keys for the flight (an open path).
    void setScaleKeys(std::initializer_list<float> keys);

    bool active = true;
};
