#pragma once
// A picture of the customers' desk ("Item" of type "Sprite"): a texture at a point.
#include "math/IPoint.h"

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {
class Texture;
}

class DeskItem
{
public:
    // "texID", "x", "y"; a texture that cannot be had leaves the item drawing nothing.
    explicit DeskItem(rapidxml::xml_node<char>* element);
    virtual ~DeskItem() = default;

    virtual void Update(float dt) {}
    virtual void Draw();

    Render::Texture* getTexture() const { return texture; }
    const IPoint& getPosition() const { return position; }

private:
    Render::Texture* texture = nullptr;
    IPoint position;
};
