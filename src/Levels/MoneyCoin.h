#pragma once
// One coin of a money pile on the desk: it waits, drops 25 units onto the desk while it fades in,
// lies there (jumping now and then), and once its pile is clicked flies along its curve to the
// money icon at (25, 4) beside the counter. The coin that carries the pile's amount pays it when
// it arrives ("AddISpyMoney" to the level screen) and shows "+money" as it leaves; coins with a
// trail draw a flame ribbon behind them.
//
// The flight tracks are keyed by time and read with t running from 1 at the start to 0 at the
// counter. Found coins (the arc path) bend their curve away from the straight line.
#include "Shell/Drawing/SplineTrail.h"
#include "math/IPoint.h"
#include "math/TimedSpline.h"

#include <memory>

class LetterText;
class ParticleEffect;

namespace Render {
class Animation;
class Texture;
}

class MoneyCoin
{
public:
    enum State
    {
        Waiting = 0,
        Dropping = 1,
        Lying = 2,
        Flying = 3,
        Arrived = 4,
    };
    static constexpr float kDropHeight = 25.0f;
    static constexpr float kFlightSpeed = 2.0f;     // coinTime per second in flight
    static constexpr float kDropSpeed = 4.0f;
    static constexpr float kJumpSpeed = 3.0f;       // a jump lasts a third of a second
    static constexpr float kSpinReturn = 100.0f;    // degrees per second
    static constexpr int kTrailColumns = 45;
    static constexpr float kTrailWidth = 30.0f;

    MoneyCoin(int x, int y, float delay, float spin, bool withTrail, int amount, bool arcPath);
    ~MoneyCoin();
    MoneyCoin(const MoneyCoin&) = delete;
    MoneyCoin& operator=(const MoneyCoin&) = delete;

    // True once it has arrived and its text and trail effect are gone.
    bool Update(float dt);
    void Draw();
    // The coin's picture alone, in the current blending (the pile's hover glow).
    void DrawFrame();
    // Sends the amount to the level screen, once: the amount is 0 afterwards.
    void payOut();

    // The pile's click (or a found coin at once): fly after delay seconds of waiting.
    void startFlight(float countdown);
    // A jump on the desk of that height and swing (degrees).
    void startJump(float height, float swing);

    int getState() const { return coinState; }
    int getAmount() const { return amount; }
    float getCoinTime() const { return coinTime; }
    float getDrawX() const { return drawX; }
    float getDrawY() const { return drawY; }
    float getAlpha() const { return alpha; }
    float getScale() const { return scale; }
    float getSpin() const { return spin; }
    float getJump() const { return jump; }
    int getFrame() const { return frame; }
    bool hasTrail() const { return withTrail; }
    bool hasText() const { return text != nullptr; }
    const SplineTrail& getTrail() const { return trail; }
    const TimedSpline& getPathX() const { return pathX; }
    const TimedSpline& getPathY() const { return pathY; }

private:
    void buildTracks(int x, int y);
    void buildTrail(int x, int y);
    void updateDrop(float dt);
    void updateFlight(float dt);
    void beginFlight();
    void arrive();
    void drawPicture(float glowAlpha);

    float age = 0.0f;
    int coinState = Waiting;
    IPoint start;
    float drawX = 0.0f;
    float drawY = 0.0f;
    float coinTime = 0.0f;
    float alpha = 0.0f;
    float scale = 1.0f;
    float spin = 0.0f;
    float jump = 0.0f;
    float jumpHeight = 0.0f;
    float jumpSwing = 0.0f;
    std::shared_ptr<Render::Animation> animation;
    Render::Texture* flameTexture = nullptr;
    TimedSpline dropFrames;
    TimedSpline flightFrames;
    TimedSpline pathX;
    TimedSpline pathY;
    TimedSpline flightScale;
    int frame = 8;
    int amount = 0;
    bool arcPath = false;
    std::unique_ptr<ParticleEffect> trailEffect;
    std::unique_ptr<LetterText> text;
    SplineTrail trail;
    bool withTrail = false;
    // The text and the trail effect start on the first flying frame only, even when the effect
    // library has no "CoinsTrain".
    bool flightBegun = false;
    int w = 0;
    int h = 0;
};
