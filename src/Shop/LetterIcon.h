#pragma once
// The small letter: flies from its appear point to its place beside the menu, turning twice and
// growing, then stands there and shakes to ask for a click.
#include "math/FPoint.h"
#include "math/IRect.h"

namespace Render {
class Texture;
}

class LetterIcon
{
public:
    static constexpr float kFlyTime = 1.0f;
    static constexpr float kShakeStart = 4.0f;
    static constexpr float kShakeEnd = 5.0f;
    // The standing letter's top edge.
    static constexpr float kStandTop = 534.0f;

    // Takes "SmallLetter" and places the standing point by its size.
    void Init();
    // t: 0 at the appear point, 1 at the standing point.
    void Fly(float t);
    void Stand();
    // u: 0..1 through one shake.
    void Shake(float u);
    // Where the standing letter takes the mouse.
    IRect HitRect() const;
    void Draw() const;

    Render::Texture* texture = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    FPoint appearPoint;
    FPoint standPoint;
    FPoint position;
    float scale = 1.0f;
    float angle = 0.0f;
    float alpha = 1.0f;
};
