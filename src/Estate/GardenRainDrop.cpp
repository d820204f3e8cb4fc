/*
 * Cycles one drop through falling, splashing and waiting. Launch picks a point and a speed, Update
 * advances fallProgress and starts the splash, and Draw turns the progress into a position and a
 * slanted streak. When the drop has landed and its effects are gone, Update calls Launch again.
 */
#include "Estate/GardenRainDrop.h"

#include <algorithm>
#include <cmath>

#include "Estate/DecorationEffects.h"
#include "Estate/GardenRainLink.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

// The streak starts this far above and to the right of its point.
const FPoint kDropFall(50.0f, 500.0f);
// The splash starts a little before the streak reaches the ground.
constexpr float kSplashProgress = 0.9f;
constexpr float kDropPi = 3.14159f;
// The garden purchases whose ground changes the splash of the last points.
constexpr int kWaterGroundPurchase = 2;
constexpr int kStoneGroundPurchase = 14;

float dropIntensity() { return gardenRainLink().GetRainIntensity(); }

} // namespace

GardenRainDrop::GardenRainDrop(std::string objectName, const std::vector<IPoint>& points)
    : GardenObject(std::move(objectName)), rainPoints(points)
{
    activeObject = false;
    texture = getSceneTexture("#RainDrop");
    Launch();
}

int GardenRainDrop::SplashKindOf(int index, int count)
{
    // Tested from the end of the list backwards, so the order matters. With 100 points, indices 89
    // to 99 are kind 4, 61 to 88 kind 3, 53 to 60 kind 2 and the rest kind 1. A list of eleven or
    // fewer is all kind 4.
    if (index > count - 12)
        return 4;
    if (index > count - 40)
        return 3;
    if (index > count - 48)
        return 2;
    return 1;
}

const char* GardenRainDrop::SplashEffectOf(int kind)
{
    const GardenRainLink& garden = gardenRainLink();
    // Kind 2 is always water, kind 3 becomes water with its purchase, and kind 4 is water until
    // its purchase is made.
    const bool water = kind == 2 || (kind == 3 && garden.GetPurchaseState(kWaterGroundPurchase) > 0) ||
                       (kind == 4 && garden.GetPurchaseState(kStoneGroundPurchase) == 0);
    return water ? "DropWater" : "DropPart";
}

void GardenRainDrop::Launch()
{
    fallProgress = 0.0f;
    const float intensity = dropIntensity();
    // Measured in falls per second: 1.5 to 2.0 at intensity 0, and 1.0 to 1.5 at intensity 1.
    fallSpeed = math::RandomFloatRange(1.5f - 0.5f * intensity, 2.0f - 0.5f * intensity);
    const int count = static_cast<int>(rainPoints.size());
    int index = static_cast<int>(math::RandomFloat(1.0f) * static_cast<float>(count));
    // The garden makes drops only over points; a list emptied since then leaves the drop where it is.
    if (count == 0)
        index = -1;
    if (index >= 0) {
        splashKind = SplashKindOf(index, count);
        const IPoint& point = rainPoints[static_cast<std::size_t>(index)];
        target = FPoint(static_cast<float>(point.x), static_cast<float>(point.y));
    }
    start = target + kDropFall;
    landed = false;
    splashed = false;
    streakThickness = 0.1f + math::RandomFloat(1.0f) * 0.1f;
}

void GardenRainDrop::Update(float dt)
{
    if (!landed) {
        fallProgress += fallSpeed * dt;
        // The splashed flag limits each fall to one splash. Starting it before landing keeps the
        // container occupied when landed is set; if no effect starts, the drop relaunches at once.
        if (fallProgress >= kSplashProgress && !splashed) {
            splash = StartDecorationEffect(effects, unknownEffects, SplashEffectOf(splashKind), target);
            splashed = true;
        }
        if (fallProgress >= 1.0f)
            landed = true;
    }
    // The drop waits for its splash, however long it lasts.
    if (landed && effects.size() == 0)
        Launch();
}

void GardenRainDrop::Draw()
{
    // The position is refreshed here rather than in Update, so x and y are those of the last draw.
    const FPoint at = math::lerp(start, target, fallProgress);
    x = at.x;
    y = at.y;
    if (!landed && texture) {
        const float intensity = dropIntensity();
        const FPoint fall = target - start;
        const float length = std::max((intensity * 800.0f + 250.0f) / 100.0f, 2.5f);
        const float alpha = intensity <= 0.0f ? 0.5f : intensity >= 1.0f ? 1.0f : 0.5f + 0.5f * intensity;
        Render::RenderDeviceInterface& device = *Render::device;
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(math::Vector3(x, y, 0.0f));
        // Turns the picture's long axis onto the line of fall: for (-50, -500) the angle is about
        // 84 degrees, slightly off vertical.
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -90.0f - std::atan2(fall.x, fall.y) * 180.0f / kDropPi);
        device.Scale(0.2f * length, streakThickness, 1.0f);
        Render::BeginAlpha(alpha);
        texture->DrawRectUV(IRect(-96, -32, 256, 64), 0.0f, 1.0f, 0.0f, 1.0f);
        Render::EndAlpha();
        device.PopMatrix();
    }
    effects.Draw();
}
