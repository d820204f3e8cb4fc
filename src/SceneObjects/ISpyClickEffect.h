#pragma once
// A findable object whose effect starts under the mouse (type "Effect"): in hover mode when the
// mouse rests on the picture ("timeForStart" seconds, at once by default), in click mode
// ("onClick") at the first click on it, which it never takes from the finding. Never twice within
// "delay" seconds, never while its last effect lives. "withEnd" fades the effect out over
// "finishTime" when the mouse leaves; "pause" freezes it after that long under the mouse;
// "invisibleTex" hides the picture while it lives; "sound" plays at each start. Positions are in
// the object's frame (the picture's bottom-left corner is (0, 0)).
#include "SceneObjects/ISpyPurchase.h"

class ISpyClickEffect : public ISpyPurchase
{
public:
    enum Mode
    {
        Hover = 1,
        Click = 2,
    };

    ISpyClickEffect(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& point) override;
    bool OnClick(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;

    // The current effect, null once forgotten (it may have finished: see isEffectAlive).
    ParticleEffect* getCurrentEffect() const { return current; }
    bool isEffectAlive() const { return objectEffects.IsAlive(current); }
    bool isPictureShown() const { return pictureShown || !isEffectAlive(); }
    // The strength the effects are drawn at: falling over the finish countdown, else 1.
    float effectStrength() const;
    bool isMouseOver() const { return mouseOver; }
    float getSinceStart() const { return sinceStart; }
    float getDelay() const { return delay; }
    Mode getMode() const { return mode; }

private:
    bool lies() const { return findState == InScene; }
    bool mayStart() const { return sinceStart > delay && !effectName.empty() && !isEffectAlive(); }
    // A fresh effect (killing every other one when asked), its sound, the clock since the start.
    void start(bool killOthers);
    void updateFinish(float dt);
    // True when the delayed start is counting (the pause is then not looked at this frame).
    bool updateDelayedStart(float dt);
    void updatePause(float dt);

    float pauseClock = 0.0f;
    bool mouseOver = false;
    float pause = -1.0f;
    std::string sound;
    EffectsContainer objectEffects;
    ParticleEffect* current = nullptr;
    FPoint effectPosition;
    std::string effectName;
    bool withEnd = false;
    float finishTime = 0.0f;
    float finishCountdown = 0.0f;
    float sinceStart = 0.0f;
    float delay = 0.5f;
    float timeForStart = 0.0f;
    float hoverClock = 0.0f;
    bool delayedStartArmed = false;
    Mode mode = Hover;
    bool pictureShown = true;
};
