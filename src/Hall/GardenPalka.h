#pragma once
// The dog's stick ("Palka", the picture "#DogPalka"): thrown by the butler from his point to a
// target. After a second of waiting it flies 80 % of the way in an arc that starts 40 units above
// the thrower's point, spinning one and a half turns towards the throw with its shadow on the
// ground line below; it lands, hops once and rolls a full turn to the target at 1.5 times the speed,
// and lies there until the hall deletes it. It moves at 250 units per second; its position is
// always where it is drawn, and its depth is the given one until it lands, then 5. Never saved.
#include "Estate/GardenObject.h"
#include "math/SplinePath.h"

class GardenPalka : public GardenObject
{
public:
    // A throw from start to target at the given depth. A throw over no distance lies at its target
    // at once.
    GardenPalka(const IPoint& start, const IPoint& target, int yBound);

    void Draw() override;
    void Update(float dt) override;
    // The stick is never saved.
    void WriteXml(TiXmlElement* element) override;

    enum Phase { kFlying = 0, kRolling = 1, kLying = 2 };

    static constexpr float kUnitsPerSecond = 250.0f;
    static constexpr float kLandedDepth = 5.0f;

    int phase = kFlying;
    Render::Texture* picture = nullptr;   // the resource manager's
    IPoint start;
    IPoint target;
    IPoint landing;
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    SplinePath<float> spin;
    float fade = 0.0f;
    // -1 at first (a second of waiting), then 0..1 within each phase.
    float progress = -1.0f;
    float speed = 0.0f;
    int direction = 1;
    // Where the stick's shadow lies and how far it is turned, as placed by the last step.
    FPoint shadow;
    float angle = 0.0f;

private:
    // Position, shadow and angle for the phase and progress.
    void place();
    void drawCentred(float atX, float atY);
};
