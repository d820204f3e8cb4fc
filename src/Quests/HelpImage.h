#pragma once
// A picture beside a help step's text: "up" and "down" pictures make room above and below the
// text, "right" ones to its right; "left" ones and any other state take no room.
#include "math/IPoint.h"

#include <rapidxml.hpp>

#include <string>

namespace Render {
class Texture;
}

class HelpImage
{
public:
    HelpImage() = default;
    // An "image" element: "textureId" (bilinear filtering forced), "x", "y" (missing 0), "state".
    explicit HelpImage(const rapidxml::xml_node<char>* element);

    // Where the picture's lower-left corner goes in the step's frame: the position moved by its state.
    IPoint drawnAt() const;
    // At image size at drawnAt(); nothing without a picture.
    void Draw() const;
    int pictureWidth() const;
    int pictureHeight() const;

    Render::Texture* texture = nullptr;
    IPoint position;
    std::string state;
};
