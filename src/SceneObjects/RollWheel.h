#pragma once
// One wheel of a rolling object (a "koleso" child of its "attributes": "x", "y", "texture",
// "radius"): a picture at its place on the object that turns by the distance the object rolled.
#include "math/Vector3.h"

#include <rapidxml.hpp>

class ISpyField;

namespace Render {
class Texture;
}

class RollWheel
{
public:
    RollWheel(const rapidxml::xml_node<char>* koleso, ISpyField* field);

    // Draws the wheel turned for a roll of that distance, in the object's frame.
    void Draw(float rolled) const;
    // Its turn in degrees for that distance (negative: rolling right turns it clockwise).
    float turnFor(float rolled) const;

    Render::Texture* getTexture() const { return texture; }
    const math::Vector3& getPosition() const { return position; }
    float getRadius() const { return radius; }

private:
    Render::Texture* texture = nullptr;
    math::Vector3 position;
    float radius = 0.0f;
    ISpyField* field = nullptr;
};
