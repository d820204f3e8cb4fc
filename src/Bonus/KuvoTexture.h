#pragma once
// A picture of the more-games panel ("textureId"), lower-left corner at (x, y).
#include "Bonus/KuvoBaseItem.h"

namespace Render {
class Texture;
}

class KuvoTexture : public KuvoBaseItem
{
public:
    KuvoTexture(GUI::Widget* owner, const rapidxml::xml_node<char>* element);
    void Draw() override;

    Render::Texture* texture = nullptr;
};
