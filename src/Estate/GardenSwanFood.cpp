/*
 * Moves one thrown crumb through waiting, flying, floating and sinking. A single clock, `time`,
 * drives it all: negative values are the wait, and in each state it then runs from 0 to 1 at that
 * state's `speed`. Update advances the clock and switches states, CurrentPosition turns state and
 * clock into a place, and Draw adds the bobbing and the tint. The flight path is built once in the
 * constructor, before the first position is asked for.
 */
#include "Estate/GardenSwanFood.h"

#include <algorithm>
#include <cmath>

#include "Core/App/Message.h"
#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "math/Color.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

// The thrower's arm: how long the food waits at time scale 1 before it flies.
constexpr float kSwanFoodThrowDelay = 0.545f;
constexpr float kSwanFoodOffScreen = -100.0f;
constexpr float kSwanFoodPi = 3.1415927f;

float swanFoodRandom() { return math::RandomFloat(1.0f); }

} // namespace

GardenSwanFood::GardenSwanFood(int fromX, int fromY, int arrow, float timeScale, float lifeTime)
    : GardenObject("SwanFood")
{
    yBound = 500.0f;
    activeObject = false;
    alpha = 0.0f;
    foodTexture = getSceneTexture("#SwanFood");
    // The flight covers a clock span of 1, so at time scale 1 it lasts a quarter of a second, and
    // at 2 an eighth.
    speed = 4.0f * timeScale;
    // The wait is counted up from below zero, in plain seconds that `speed` doesn't affect.
    time = -lifeTime;
    buildArc(fromX, fromY, arrow);
    const FPoint start = CurrentPosition();
    x = start.x;
    y = start.y;
}

GardenSwanFood::~GardenSwanFood() = default;

std::unique_ptr<GardenObject> GardenSwanFood::FromMessage(const Message& message)
{
    const float timeScale = MessageFloat(message, "timeScale");
    const IPoint pos = MessagePoint(message, "pos");
    const int arrow = MessageInt(message, "arrow");
    // Not above 0 (or NaN): the food would wait for ever and one more would stay per message.
    if (!(timeScale > 0.0f)) {
        logOnce("AddSwanFood: a \"timeScale\" of 0 or less is refused (the food would never land)");
        return nullptr;
    }
    // The wait shrinks as the animation speeds up: a time scale of 2 gives 0.2725 seconds. The
    // check above also keeps this division from meeting a zero.
    return std::make_unique<GardenSwanFood>(pos.x, pos.y, arrow, timeScale, kSwanFoodThrowDelay / timeScale);
}

void GardenSwanFood::buildArc(int fromX, int fromY, int arrow)
{
    FPoint start;
    FPoint end;
    if (arrow == 7) {
        start = FPoint(static_cast<float>(fromX) + 5.0f, static_cast<float>(fromY) + 58.0f);
        // For a thrower at (100, 200) the crumb leaves from (105, 258) and lands at x 165 to 185
        // and y 128 to 178, so that throws differ.
        end = FPoint(start.x + 60.0f + swanFoodRandom() * 20.0f, start.y - 80.0f - swanFoodRandom() * 50.0f);
    } else if (arrow == 1) {
        start = FPoint(static_cast<float>(fromX) - 8.0f, static_cast<float>(fromY) + 58.0f);
        end = FPoint(start.x - 60.0f - swanFoodRandom() * 30.0f, start.y - 110.0f - swanFoodRandom() * 40.0f);
    } else {
        // Two equal keys make a path that stays on one point, so CurrentPosition needs no special
        // case for these arrows.
        for (int i = 0; i < 2; ++i) {
            pathX.addKey(kSwanFoodOffScreen);
            pathY.addKey(kSwanFoodOffScreen);
        }
        pathX.CalculateGradient(false);
        pathY.CalculateGradient(false);
        return;
    }
    // Leaves the hand horizontally and drops into the water.
    for (int i = 0; i < kPathKeys; ++i) {
        // The angle runs over a quarter circle. At the middle key, i = 10, the crumb has covered
        // about 71% of the way across but only 29% of the drop, which gives the flat start and
        // steep end.
        const float a = static_cast<float>(i) / static_cast<float>(kPathKeys - 1) * 3.14159f * 0.5f;
        pathX.addKey(lerp(start.x, end.x, std::sin(a)));
        pathY.addKey(lerp(end.y, start.y, std::cos(a)));
    }
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
}

FPoint GardenSwanFood::CurrentPosition() const
{
    switch (state) {
    case kFlying:
        return FPoint(pathX.getGlobalFrame(time), pathY.getGlobalFrame(time));
    case kFloating:
        return FPoint(pathX.getGlobalFrame(1.0f), pathY.getGlobalFrame(1.0f));
    default:
        // Both offsets are 0 at time 0, so sinking starts exactly at the landing point. By time 1
        // the crumb is 20 units lower, having swayed up to 5 units to either side.
        return FPoint(pathX.getGlobalFrame(1.0f) + 5.0f * std::sin(10.0f * time),
                      pathY.getGlobalFrame(1.0f) - 20.0f * (1.0f - std::cos(time * kSwanFoodPi * 0.5f)));
    }
}

void GardenSwanFood::Update(float dt)
{
    if (time < 0.0f) {
        time += dt;
        return;
    }
    time += speed * dt;
    // Fades in over the first 0.04 of the flight, so a clock of 0.01 gives an alpha of 0.25. In
    // the later states alpha stays 1, and the fading of a sinking crumb comes from its colour.
    alpha = state == kFlying && time < 0.04f ? lerp(0.0f, 1.0f, time / 0.04f) : 1.0f;
    if (time >= 1.0f) {
        if (state == kFlying) {
            time = 0.0f;
            // The state has to change before CurrentPosition is called below, so that the splash
            // is placed at the end of the path.
            state = kFloating;
            // A speed of 0.3 to 0.4 makes the floating last about 2.5 to 3.3 seconds; the sinking
            // draws its own speed from the same range.
            speed = 0.3f + swanFoodRandom() * 0.1f;
            const FPoint landing = CurrentPosition();
            splash = StartDecorationEffect(effects, unknownEffects, "FoodWater", FPoint(landing.x, landing.y - 2.0f));
        } else if (state == kFloating) {
            time = 0.0f;
            speed = math::RandomFloatRange(0.3f, 0.4f);
            state = kSinking;
        } else {
            // The clock is held at 1 in the last state, which keeps IsFinished true until the
            // scene gets to ask.
            time = 1.0f;
        }
    }
    const FPoint now = CurrentPosition();
    x = now.x;
    y = now.y;
}

// The state test matters because the clock also passes 1 at the end of the other states.
bool GardenSwanFood::IsFinished() { return time >= 1.0f && state == kSinking; }

IRect GardenSwanFood::GetRect() { return IRect(truncatedCoordinate(x), truncatedCoordinate(y), 16, 16); }

void GardenSwanFood::Draw()
{
    if (time < 0.0f)
        return;
    const FPoint now = CurrentPosition();
    x = now.x;
    y = now.y;
    float drawnY = y;
    bool coloured = false;
    Color colour;
    if (state == kSinking) {
        colour = math::lerpColor(Color(255, 255, 255, 255), Color(0, 0, 255, 0), time);
        coloured = true;
    } else if (state == kFloating) {
        // Only the drawn height bobs; `y`, and with it GetRect, stays at the landing point.
        drawnY -= 1.5f * std::sin(10.0f * time);
        // Shifts the sine from -1..1 to 0..1, as the blend needs; a sine of 0 gives the colour
        // halfway between.
        colour = math::lerpColor(Color(255, 255, 255, 255), Color(210, 210, 255, 255),
                                 (std::sin(10.0f * time) + 1.0f) * 0.5f);
        coloured = true;
    }
    Render::device->EnableTexturing(false);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, drawnY, 0.0f));
    // Scaling after the move halves the picture but not its position. The offsets of half the
    // width and height below then centre it on that point.
    Render::device->ScaleUniform(0.5f);
    Render::BeginAlpha(std::clamp(alpha, 0.0f, 1.0f));
    if (coloured)
        Render::BeginColor(colour);
    if (foodTexture)
        foodTexture->Draw(-foodTexture->width / 2, -foodTexture->height / 2);
    if (coloured)
        Render::EndColor();
    Render::EndAlpha();
    Render::device->PopMatrix();
    Render::device->EnableTexturing(true);
    // Drawn after the matrix is popped, because the splash was placed in scene coordinates.
    effects.Draw();
}
