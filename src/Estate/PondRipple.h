#pragma once
// One ripple of the trail that a dragged pointer leaves on the pond: it spawns a little to one side
// of the pointer's path, drifts outwards at ±80° from the motion, sways, bobs and fades over its
// life. The pond keeps a fixed pool of them and reuses the finished ones.
#include "math/FPoint.h"

namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}

class PondRipple
{
public:
    // From the "MouseShleif" settings; even indices drift to the left side of the motion. A new ripple
    // ages hidden from a random life until the trail first uses it.
    PondRipple(const rapidxml::xml_node<char>& settings, int index);

    void Update(float dt);
    // In scene coordinates.
    void Draw();
    // A new life at the point, drifting away from `angle` (degrees); k scales life and travel speed.
    void Respawn(const FPoint& point, float angle, float k);
    // A finished ripple ages hidden from a random life, so that the trail's start is staggered.
    void Park();

    Render::Texture* texture = nullptr;   // the resource manager's
    float minSize = 0.0f;
    float maxSize = 0.0f;
    float size = 0.0f;
    float minTimeScale = 0.0f;
    float maxTimeScale = 0.0f;
    float lifeSpeed = 0.0f;
    float life = 0.0f;
    float maxAlpha = 0.0f;
    float alpha = 0.0f;
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    float speed = 0.0f;
    float ampAngle = 0.0f;
    float ampY = 0.0f;
    float startPos = 0.0f;
    float direction = 0.0f;
    FPoint pos;
    bool leftSide = false;
    bool finished = false;
    bool hidden = false;
};
