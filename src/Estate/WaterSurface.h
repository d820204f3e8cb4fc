#pragma once
// The pond's moving water: one picture drawn additively three times over the same quad, each layer
// scrolled through the texture matrix of stage 0 at its own speed (the picture wraps), so that the
// water shimmers without a mesh. Its settings are the "Water" element of "water.xml".
#include <string>

#include "math/Color.h"
#include "math/FPoint.h"
#include "math/IPoint.h"

class TiXmlElement;
namespace Render {
class Texture;
}

class WaterSurface
{
public:
    // Reads "water.xml"; false (logged once) when the file, its "Water" element or any value is
    // missing, and then nothing is taken from it.
    bool Load();
    // The same from a root element holding "Water"; why it failed goes to `problem`.
    bool LoadFrom(const TiXmlElement* root, std::string& problem);
    void Update(float dt) { time += speed * dt; }
    void SetSpeed(float factor) { speed = factor; }
    // The three layers at the scene position.
    void Draw(const FPoint& position);

    static constexpr const char* kSettingsFile = "water.xml";

    Render::Texture* texture = nullptr;   // the resource manager's
    Color color {40, 40, 60, 190};
    float sX1 = 0.0f;
    float sY1 = 0.0f;
    float sX2 = 0.0f;
    float sY2 = 0.0f;
    float sX3 = 0.0f;
    float sY3 = 0.0f;
    float scale = 0.0f;
    float time = 0.0f;
    float speed = 1.0f;
    IPoint point1;
    IPoint point2;
    IPoint point3;
    IPoint point4;
};
