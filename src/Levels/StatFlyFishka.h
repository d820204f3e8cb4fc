#pragma once
// A chip of the statistics sheet ("Fishka" of "Statistics.xml"): the level clock, the level's
// money or the hint picture flies along a spline onto the sheet with a flame behind it, lands
// with a wave and stays.
//
// Chips are moved, never copied: a copy would share the running flame and its effect container.
#include "GUI/EffectsContainer.h"
#include "Levels/StatAttributes.h"
#include "math/FPoint.h"
#include "math/SplinePath.h"

#include <memory>
#include <string>

class LevelMoney;
class LevelTimer;
class ParticleEffect;
namespace Render {
class Texture;
}

namespace Stat {

class StatFlyFishka
{
public:
    static constexpr const char* kFlame = "FlyFishkaFlame";

    enum State
    {
        Waiting = 0,
        Flying = 1,
        Shown = 2,
        Landing = 3,
        Fading = 4,
        Finished = 5,
        Hidden = 6,
    };
    enum Kind
    {
        Clock = 0,
        Money = 1,
        Hint = 2,
    };

    StatFlyFishka(StatAttributes::Node* element, StatAttributes& attributes, LevelTimer* timer, LevelMoney* money);
    StatFlyFishka(StatFlyFishka&& other) noexcept;
    StatFlyFishka& operator=(StatFlyFishka&& other) noexcept;
    StatFlyFishka(const StatFlyFishka&) = delete;
    StatFlyFishka& operator=(const StatFlyFishka&) = delete;
    ~StatFlyFishka();

    void Draw();
    void Update(float dt);
    bool IsFinished() const { return state == Finished || state == Hidden; }

    // Waiting again from its pause.
    void rewind();
    // Landed at once.
    void showAtOnce();
    void setTimer(LevelTimer* clock) { timer = clock; }
    void setMoney(LevelMoney* levelMoney) { money = levelMoney; }

    int getState() const { return state; }
    void setState(int newState) { state = newState; }
    int getKind() const { return kind; }
    float getProgress() const { return progress; }
    float getPause() const { return pause; }
    bool hasFlame() const { return flame != nullptr; }
    // Where the chip is at flight parameter t (0..1).
    FPoint pointAt(float t) const { return trajectory.getGlobalFrame(t); }
    // The alpha the chip is drawn with while flying at that progress (the track clamped to 0..1).
    float flightAlpha(float at) const;

private:
    // The flame moves away, stops emitting and is forgotten.
    void dropFlame();
    void startFlight();
    void drawFlight(const FPoint& at);
    void drawTextureCentred(float alpha);

    std::string textureId;
    Render::Texture* texture = nullptr;
    SplinePath<float> sizeTrack;
    SplinePath<float> alphaTrack;
    SplinePath<FPoint> trajectory;
    LevelTimer* timer = nullptr;
    LevelMoney* money = nullptr;
    float progress = 0.0f;
    float pause = 0.0f;
    float speed = 1.0f;
    int state = Waiting;
    int kind = Hint;
    std::unique_ptr<EffectsContainer> effects;
    ParticleEffect* flame = nullptr;
};

} // namespace Stat
