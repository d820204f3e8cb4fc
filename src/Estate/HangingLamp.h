#pragma once
// What the garden gnome and the lanterns share: a lamp that swings on its hook like a small damped
// pendulum (stroked by the pointer brushing past the hook, swung out when the object has appeared),
// its light switched by a click in the object's rectangle, and the pulse of its highlight. Header
// only: the two kinds differ in their pictures and in how they appear.
#include <cmath>
#include <string>
#include <utility>

#include "Estate/AnimatedKindSupport.h"
#include "Estate/GardenObject.h"
#include "Estate/LanternLights.h"
#include "Estate/SceneCoordinates.h"
#include "math/IRect.h"

class HangingLamp : public GardenObject
{
public:
    explicit HangingLamp(std::string name) : GardenObject(std::move(name)) {}

    // The pendulum (at most 0.3 s a step) and the appearance by the step taken.
    void Update(float dt) override
    {
        time += dt;
        const float step = pendulum.Step(dt);
        if (appearing)
            UpdateAppearing(step);
    }
    // A click in GetRect() switches the light; never handled (false).
    bool MouseDown(const IPoint& pos) override
    {
        lights.ClickAt(GetRect(), pos);
        return false;
    }

    LampPendulum pendulum;
    float time = 0.0f;
    LanternLights lights;

protected:
    // The start of a move over the scene: false (nothing to do) off the scene's screen; else the
    // pendulum is stroked at `pos` near `hook` with `softness`.
    bool strokeLamp(const IPoint& pos, const IPoint& hook, float softness)
    {
        if (!OnSceneScreen(pos))
            return false;
        pendulum.Stroke(pos, hook, softness);
        return true;
    }
    // The aura's opaque pixels under `pos` (false without an aura).
    bool auraUnder(const IPoint& pos) const
    {
        if (!auraTexture)
            return false;
        const IPoint auraAt(truncatedCoordinate(static_cast<float>(posAura.x) + x),
                            truncatedCoordinate(static_cast<float>(posAura.y) + y));
        return OpaqueInsidePicture(auraTexture, auraAt, pos);
    }
    // The highlight's pulse at the scene's time: the alpha of the pictures' own glow, then the aura's.
    static std::pair<float, float> highlightGlows(float sceneTime)
    {
        const float c = std::cos(7.0f * sceneTime);
        return {0.05f + 0.05f * c, 0.4f - 0.4f * c};
    }
};
