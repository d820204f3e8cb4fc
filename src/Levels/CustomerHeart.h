#pragma once
// One of a customer's three hearts, drawn beside its order bubble. A heart trembles and bursts
// (1.5 s, "Heart's Explosion" and "heart_explosion") while the customer waits too long, can be
// saved while it trembles, and rejoices ("Hearts's Joy") when the customer is served.
#include "math/IPoint.h"

#include <memory>

class ParticleEffect;

namespace Render {
class Texture;
}

class CustomerHeart
{
public:
    enum States
    {
        Normal = 0,
        Joy = 1,
        Breaking = 4,
    };
    static constexpr float breakDuration = 1.5f;
    // A joy begins this long before its countdown ends, so startJoy's delay is the wait.
    static constexpr float joyLead = 0.7f;

    explicit CustomerHeart(const IPoint& offset = IPoint());
    ~CustomerHeart();
    CustomerHeart(const CustomerHeart&) = delete;
    CustomerHeart& operator=(const CustomerHeart&) = delete;

    // Normal and visible again; the effect is gone.
    void reset();
    // -1: the whole break duration.
    void startBreak(float time = -1.0f);
    bool isBreaking() const { return heartState == Breaking; }
    // A saved heart: it stays visible.
    void clearBreak() { heartState = Normal; }
    void startJoy(float delay);
    // At the customer's bubble point plus the heart's offset.
    void Draw(const IPoint& bubblePoint);
    // True in the frame a break ends.
    bool Update(float dt);

    bool isVisible() const { return visible; }
    int getState() const { return heartState; }
    bool isJoyPending() const { return (pending & kJoyPending) != 0; }
    bool hasEffect() const { return effect != nullptr; }
    const IPoint& getDrawPos() const { return drawPos; }

private:
    static constexpr int kJoyPending = 1;

    void endBreak();
    void beginJoy();
    void drawTrembling();
    void startEffect(const char* name);

    Render::Texture* texture = nullptr;
    bool visible = true;
    float joyDelay = -1.0f;
    float breakTimer = -1.0f;
    IPoint offset;
    IPoint halfSize;
    IPoint drawPos;
    bool hideInJoy = false;
    std::unique_ptr<ParticleEffect> effect;
    int heartState = Normal;
    int pending = 0;
};
