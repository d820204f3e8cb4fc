#pragma once
// A still picture of the credits screen: its texture drawn at image size with the lower-left corner
// at the "Pos" of its "AddParameters", whatever the object's own place. It has no clock of its own.
#include "Estate/GardenStaticTexture.h"
#include "math/IPoint.h"

class CreditsPredmet : public GardenStaticTexture
{
public:
    CreditsPredmet(const rapidxml::xml_node<char>& node, std::string name, float timeScale);

    void Draw() override;
    void Update(float) override {}

    IPoint pos;
    float timeScale = 0.0f;
};
