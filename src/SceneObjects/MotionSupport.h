#pragma once
// What the swinging, turning and mechanical scene objects share: reading their required settings
// (an object that lacks one is logged once and drawn still), their push rectangles, the mouse steps
// they follow and the turn of a picture about a pivot.
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/IRect.h"

#include <rapidxml.hpp>

#include <initializer_list>

class ISpyField;
#include <string>

namespace Render {
class DistortionGrid;
class Texture;
} // namespace Render

namespace motion {

using Node = rapidxml::xml_node<char>;

// The whole number of a setting or a motion value, truncated towards 0; values beyond any scene
// (and not-a-number) are held within ±1000000 (0), so the conversion is always defined.
int truncated(float value);
// Logs once that the object stays still, and why.
void reportStill(const std::string& objectId, const std::string& type, const std::string& why);
// True when every named attribute is present; else logs the first missing one (reportStill).
bool requireAttributes(const Node* attributes, std::initializer_list<const char*> names,
                       const std::string& objectId, const std::string& type);
// True when the texture exists; else logs it (reportStill) under the attribute's name.
bool requireTexture(const Render::Texture* texture, const char* what, const std::string& objectId,
                    const std::string& type);
// The texture "<textureId>_part" of the object's node (a handset, a piston); null when it is
// missing (the field logs the lookup).
Render::Texture* partTexture(ISpyField* field, const Node* node);
// ("rect_x", "rect_y", "rect_w", "rect_h") when all four are present, else the fallback.
IRect pushRect(const Node* attributes, const IRect& fallback);
// (nameX, nameY) when both are present, else (0, 0).
FPoint pointPair(const Node* attributes, const char* nameX, const char* nameY);

// The last two mouse points an object saw.
struct MouseSteps
{
    IPoint previous {0, 0};
    IPoint current {0, 0};

    // The point p arrives. On contact, while there is no usable point yet (a coordinate of axis
    // 0 = x, 1 = y at 0 or below), both points start at p, so the first contact gives no step.
    void follow(const IPoint& p, bool contact, int axis);
    int stepX() const { return current.x - previous.x; }
    int stepY() const { return current.y - previous.y; }
};

// Pushes the matrix and turns about the pivot: translate (pivot), rotate about z, translate
// (−pivot). The caller pops.
void pushTurnAbout(const FPoint& pivot, float degrees);
// Lays the grid over the texture's picture rectangle with the texture coordinates of its used part;
// nothing without a texture.
void layGridOver(Render::DistortionGrid& grid, Render::Texture* texture);
// The texture at (x, y) of the current frame; nothing without one.
void drawAt(Render::Texture* texture, float x, float y);

} // namespace motion
