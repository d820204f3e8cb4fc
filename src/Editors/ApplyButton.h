#pragma once
// The attribute panel's Apply button: two pictures, pressed or not, at a point of the panel.
#include "math/IPoint.h"
#include "math/IRect.h"

namespace Render {
class Texture;
}

class ApplyButton
{
public:
    ApplyButton();

    // The button's area, the size of the normal picture at its position.
    IRect rect() const;
    void Draw() const;

    Render::Texture* pressedTexture = nullptr;
    Render::Texture* normalTexture = nullptr;
    bool pressed = false;
    IPoint position;
};
