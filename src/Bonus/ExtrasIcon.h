#pragma once
// A clickable icon of the extras screen: a picture in a frame that grows by 5 % and glows while the
// mouse is over it (0.15 s either way), and posts (name, "press") to the top layer when clicked.
#include "math/IPoint.h"

#include <rapidxml.hpp>
#include <string>

namespace Render {
class Texture;
}

class ExtrasIcon
{
public:
    static constexpr float kMaxHover = 0.15f;

    // From an "Item" element of type "ExtrasIcon": "name", "tex", "texRamka", "x", "y".
    explicit ExtrasIcon(const rapidxml::xml_node<char>* element);

    // Under the point: the frame, or else the picture, is opaque there.
    bool HoverTest(const IPoint& point) const;
    void MouseMove(const IPoint& point);
    // True when the press is taken.
    bool MouseDown();
    void MouseUp();
    void StepHover(float dt);
    void Draw();

    // The drawn size (1 to 1.05) and glow alpha (0 to 0.5) for the current hover amount.
    float Scale() const;
    float GlowAlpha() const;

    std::string name;
    Render::Texture* picture = nullptr;
    Render::Texture* frame = nullptr;
    float hover = 0.0f;
    IPoint position;
    bool pressed = false;
    bool hovered = false;

private:
    float easedHover() const;
};
