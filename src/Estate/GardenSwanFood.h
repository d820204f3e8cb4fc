#pragma once
// A crumb of swan food that a character throws into the pond ("AddSwanFood"): it waits for the
// throwing arm, flies in an arc to the water, floats and bobs there with a splash ("FoodWater"),
// then sinks and fades; the scene deletes it once IsFinished answers true. It is never saved.
#include <memory>
#include <set>
#include <string>

#include "Estate/GardenObject.h"
#include "GUI/EffectsContainer.h"
#include "math/SplinePath.h"

class Message;
class ParticleEffect;

class GardenSwanFood : public GardenObject
{
public:
    enum State { kFlying = 0, kFloating = 1, kSinking = 2 };

    // (x, y): the thrower's position. arrow 7 throws to the right, 1 to the left; any other arrow
    // keeps the food off-screen at (-100, -100) while it still runs through its states.
    // lifeTime: the seconds it waits before flying.
    GardenSwanFood(int x, int y, int arrow, float timeScale, float lifeTime);
    ~GardenSwanFood() override;

    // The food of an "AddSwanFood" message ("pos", "arrow", "timeScale"); null (logged) for a
    // timeScale of 0 or less, which would never land.
    static std::unique_ptr<GardenObject> FromMessage(const Message& message);

    void Draw() override;
    void DrawAppearing() override {}
    void DrawHighlighted(float) override {}
    void DrawBlinking() override { Draw(); }
    void Update(float dt) override;
    void UpdateAppearing(float) override {}
    bool IsFinished() override;
    void MouseMove(const IPoint&) override {}
    IRect GetRect() override;
    void Reset(bool, float) override {}
    void WriteXml(TiXmlElement*) override {}

    // Where the food is at the current state and time (the arc, the landing point, the sinking).
    FPoint CurrentPosition() const;

    // The keys per flight path.
    static constexpr int kPathKeys = 21;

    // --- Own fields (the fade-in alpha is the base's `alpha`) -----------------------------------------
    Render::Texture* foodTexture = nullptr;   // the resource manager's
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    int state = kFlying;
    float time = 0.0f;
    float speed = 0.0f;
    ParticleEffect* splash = nullptr;          // held by `effects`
    EffectsContainer effects;

private:
    void buildArc(int x, int y, int arrow);
    std::set<std::string> unknownEffects;
};
