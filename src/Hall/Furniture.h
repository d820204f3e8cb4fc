#pragma once
// A bought piece of furniture: one picture that arrives through its staged appearance after the
// purchase's pause. Hidden while its story trigger is pending.
#include "GUI/EffectsContainer.h"
#include "Hall/TarnelAppearObject.h"

class Furniture : public TarnelAppearObject
{
public:
    Furniture(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    // Nothing while the purchase's pause runs.
    void DrawAppearing() override;
    // The aura's pulse without alphaAura.
    void DrawHighlighted(float sceneTime) override;
    void Update(float dt) override;
    // The shared appear clock.
    void UpdateAppearing(float dt) override;
    void WriteXml(TiXmlElement* element) override;

    EffectsContainer ownEffects;
};
