#pragma once
// The light of a lantern or the gnome's lamp: the glow "LanternLight" and the rays "LanternRays",
// started once when the lamp is made and drawn only while it is lit (they keep their place while
// off, so switching on shows them at once). A click inside the lamp's rectangle switches it and
// shows the pressed cursor. The light is not saved.
#include <set>
#include <string>

#include "GUI/EffectsContainer.h"
#include "math/FPoint.h"

struct IPoint;
struct IRect;
class ParticleEffect;

struct LanternLights
{
    // Both effects started at `at` (in the coordinates they are drawn in).
    void Start(const FPoint& at);
    // Inside `rect` (far edges included): the light switches and the cursor looks pressed.
    void ClickAt(const IRect& rect, const IPoint& pos);
    // The rays moved to `at`, when they live.
    void MoveRays(const FPoint& at);
    // Each drawn only while lit, in the current transform.
    void DrawLight();
    void DrawRays();

    EffectsContainer lightEffects;
    EffectsContainer raysEffects;
    ParticleEffect* light = nullptr;   // held by lightEffects
    ParticleEffect* rays = nullptr;    // held by raysEffects
    bool lit = false;
    std::set<std::string> unknownEffects;
};
