#pragma once
// The thermometer pickup (type "TermoHint"): clicked, it flies off the left edge of the screen
// and switches the customers' thermometers on ("TermoHint" queued for the layer "ISpyField").
#include "SceneObjects/HintPickup.h"

class ISpyItemTermoHint : public HintPickup
{
public:
    ISpyItemTermoHint(rapidxml::xml_node<char>* node, ISpyField* field);

protected:
    void tellTutorial() override;
    std::vector<math::Vector3> flightKeys(const math::Vector3& p0) override;
    void arrive() override;
};
