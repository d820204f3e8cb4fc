#pragma once
// What the animated kinds built on the name-only GardenObject share (leaves, trees, the swing, the
// lanterns and the gnome): their few base attributes, the random start of a phase, the swaying
// bend of plants, the winding back of a phase while highlighted, the hit test of a picture, and the
// damped pendulum of the hanging lamps.
#include <string>

#include "math/IPoint.h"

class GardenObject;
namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}

// "texAuraID" (the aura "#" + id, with its child "posAura") and "buyPause" (delay and buyPause).
void ReadAuraAndPause(GardenObject& object, const rapidxml::xml_node<char>& node);

// An integer attribute read as "%d" reads it: leading digits count, anything else is 0.
int ReadScannedInt(const rapidxml::xml_node<char>& node, const char* name);

// A start phase in [0, 3) from the engine's generator.
float RandomStartPhase();

// The plants' bend in degrees: amp · sin(t) · sin(2.2·t + 4).
float PlantBend(float amp, float phase);

// One highlighted step: whole turns of 2π taken off, then back by `step` while still above 0, so
// the phase stops at its first value at or below 0.
void WindPhaseBack(float& phase, float step);

// Strictly inside the picture drawn at `origin` and opaque there (false without a picture).
bool OpaqueInsidePicture(Render::Texture* picture, const IPoint& origin, const IPoint& pos);

// Strictly inside a picture's rectangle at `origin`, whatever its pixels.
bool StrictlyInsidePicture(Render::Texture* picture, const IPoint& origin, const IPoint& pos);

// The drawn size of a picture, 0 without one.
int PictureWidth(const Render::Texture* picture);
int PictureHeight(const Render::Texture* picture);

// Inside the 800 × 600 screen, edges included: the pendulums ignore pointer moves outside it.
bool OnSceneScreen(const IPoint& pos);

// The current transform moved by (byX, byY).
void TranslateBy(float byX, float byY);
// The picture with its corner at (atX, atY); nothing without a picture.
void DrawPictureAt(Render::Texture* picture, float atX, float atY);
// The picture drawn `times` times over itself at the alpha (clamped to 0..1): a brighter glow.
void DrawGlowAt(Render::Texture* picture, float atX, float atY, float alpha, int times);
// The white of the design preview's blinking at that time, pushed as the current colour.
void BeginBlinkingColour(float time);

// The lanterns' and the gnome's hanging lamp: a damped pendulum that a sideways stroke just below
// its hook pushes, harder the nearer the hook and the faster the stroke.
struct LampPendulum
{
    float angle = 0.0f;      // degrees
    float velocity = 0.0f;
    IPoint lastMouse {-1, -1};

    // One step of at most 0.3 s (the step taken is returned).
    float Step(float dt);
    // A stroke at `pos` near the hook; `softness` divides the push (3 lantern, 7 gnome). lastMouse
    // is left to the caller.
    void Stroke(const IPoint& pos, const IPoint& hook, float softness);

    static constexpr float kLongestStep = 0.3f;
};
