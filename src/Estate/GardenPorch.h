#pragma once
// A porch ("Porch"): a pergola whose rising effect is named by "effName" and starts on the first step
// after the pause, at the middle of its picture.
#include "Estate/GardenPergola.h"

class GardenPorch : public GardenPergola
{
public:
    GardenPorch(const rapidxml::xml_node<char>& node, std::string name);

    void UpdateAppearing(float dt) override;
    void WriteXml(TiXmlElement* element) override;

    std::string effName;
};
