#pragma once
// What every butterfly shares: a wing sprite drawn twice (the left wing mirrored) flapping in
// perspective about the body axis, and the state of a flight from one point to another. The garden's
// butterflies (Butterfly) and the credits screen's build on it.
#include "Estate/GardenObject.h"
#include "math/Vector3.h"

class BaseButterfly : public GardenObject
{
public:
    explicit BaseButterfly(std::string name);
    BaseButterfly(const BaseButterfly& other) = default;
    BaseButterfly& operator=(const BaseButterfly&) = delete;

    // Under the creatures' camera, with the depth test on while the wings are drawn.
    void Draw() override;

    // Placed off screen at (1000, 300) with level wings, scale 1 and up to 10 s to wait.
    virtual void Restart();
    // The butterfly leaves at its next update.
    virtual void LeaveNow();

    Render::Texture* wing = nullptr;   // the resource manager's
    float tilt = -45.0f;
    float wingAngle = 0.0f;
    float heading = 0.0f;
    float targetHeading = 0.0f;
    float startHeading = 0.0f;
    float flapPhase = 0.0f;
    float flapSpeed = 10.0f;
    float progress = 1.0f;
    float scale = 1.0f;
    math::Vector3 start;
    math::Vector3 destination;
    float timer = 0.0f;
    float rate = 1.0f;

private:
    void drawWing(float angle, bool mirrored);
};
