#pragma once
// A picture of a bonus screen ("textureId"), drawn at image size with its lower-left corner at (x, y).
#include "Bonus/ExtrasItem.h"

namespace Render {
class Texture;
}

class ExtrasTexture : public ExtrasItem
{
public:
    ExtrasTexture(GUI::Widget* owner, const rapidxml::xml_node<char>* element);

    void Draw() override;
    std::string TypeName() const override { return "BonusTexture"; }
    IRect Bounds() const override;

    Render::Texture* texture = nullptr;
};
