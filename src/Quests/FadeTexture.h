#pragma once
// A textured cut-out of the help overlay's darkening: its picture (usually dark at the rim and clear
// inside) drawn at image size with its lower-left corner at the position, under the same alpha as
// the dark rectangles; no dark rectangle covers its bounds.
#include "Quests/FadeRectBase.h"
#include "math/IPoint.h"

namespace Render {
class Texture;
}

class FadeTexture : public FadeRectBase
{
public:
    // The texture is the resource manager's (bilinear filtering forced by the caller); null draws nothing.
    FadeTexture(const IPoint& position, Render::Texture* texture);

    void Draw() override;
    // (x, y, picture width, picture height).
    IRect getBounds() const override;

private:
    IPoint position;
    Render::Texture* texture = nullptr;
};
