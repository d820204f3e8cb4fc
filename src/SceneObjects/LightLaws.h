#pragma once
// The laws of light in a painted scene, apart from the drawing so that each can be checked on its
// own: where the rays of a fan start, how each sways, shimmers and tints, and where the motes of
// dust in the light are placed and how they twinkle. t is the object's running time, s an
// element's index as a float; angles are degrees, points field coordinates (y up).
#include "math/Color.h"

#include <functional>
#include <vector>

namespace scenelight {

// a when x <= 0, b when x >= 1, else a + trunc(x × (b − a)): a colour channel between two values.
int ramp(float x, int a, int b);

struct Ray
{
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
};

struct FanSettings
{
    int count = 40;
    float upY = 450.0f;
    float downX = 0.0f;
    float downY = 260.0f;
    float addAngle = -18.0f;
};

// The rays of a fan: from downY up to upY over 40 steps (whatever the count, so rays past the 40th
// all sit at upY), shifted right high up and left low down.
std::vector<Ray> layFan(const FanSettings& settings);

// Where a ray is drawn at time t: an offset from its start, a turn (its angle plus a slow sway of
// about a degree), and its length and width factors. A mirrored fan turns the other way and flips
// the length.
struct RayPose
{
    float dx = 0.0f;
    float dy = 0.0f;
    float turn = 0.0f;
    float length = 1.0f;
    float width = 1.0f;
};
RayPose rayPose(const Ray& ray, float t, float s, float rayScale, bool mirrored);

// The alpha range of a fan: the whole numbers of alphaMin and alphaMax, both 4 lower (not below 0)
// for a mirrored fan.
struct AlphaRange
{
    int low = 0;
    int high = 0;
};
AlphaRange fanAlphaRange(float alphaMin, float alphaMax, bool mirrored);
// A ray's warm shimmer.
Color rayColour(float t, float s, const AlphaRange& alpha);

struct Mote
{
    float x = 0.0f;
    float y = 0.0f;
    float scale = 0.0f;
    float phase = 0.0f;
    float speed = 0.0f;
    int peakAlpha = 0;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
};

// True where the mask lets a mote be (x, y: a mask pixel, y up).
using MaskTest = std::function<bool(int x, int y)>;
// Random places tried for one mote before it gives up.
constexpr int kMoteTries = 4096;
// Places the mote on a lit pixel of the 820 x 800 area with a new life (phase 0). False, the mote
// unchanged, when no try found one.
bool placeMote(Mote& mote, const MaskTest& lit, float scaleMin, float scaleMax);
// A mote's offset from its place at time t, and its turn over its life.
float moteDx(const Mote& mote, float t, float s);
float moteDy(const Mote& mote, float t, float s);
float moteTurn(const Mote& mote);
// Its tint: it fades in and out over its life and flickers slightly.
Color moteColour(const Mote& mote, float t, float s);

} // namespace scenelight
