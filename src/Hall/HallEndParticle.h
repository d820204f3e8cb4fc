#pragma once
// A fireworks rocket of the end-of-game celebration. "Start" (or "Start0" for a rocket that answers
// the closing of the eyes) arms it: after "pause" seconds it fires its effect, then again at random
// intervals in ["rep_down", "rep_up") until "rep_count" shots are out ("Start0" fires one). Every
// shot but the last is heard: a launch tone, and when that has ended, an explosion. With
// "needFinish" the single effect is kept until "Finish", silently. "Finish" stops everything.
//
// The settings come from the required child "AddParameters" ("pause" and "needFinish" must be
// there); without them the rocket is inert: it draws nothing and takes no message.
#include "Estate/GardenStaticTexture.h"

class HallEndParticle : public GardenStaticTexture
{
public:
    HallEndParticle(const rapidxml::xml_node<char>& node, std::string name);

    // The rocket's effects at the object's alpha; its picture is never drawn.
    void Draw() override;
    // Shots and sounds only (no picture time, idle or build effect).
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    void WriteXml(TiXmlElement* element) override;

    bool IsInert() const { return inert; }
    // The pan of this rocket's sounds: -1 at the screen's left edge, 1 at its right.
    float Pan() const { return (x - 400.0f) / 400.0f; }

    std::string nameEffect;
    float pause = 0.0f;
    bool needFinish = false;
    int repCount = 1;
    float repUp = 2.0f;
    float repDown = 1.0f;
    bool start0 = true;
    int shotsLeft = 1;
    float countdown = -1.0f;      // seconds to the next shot; negative: none pending
    int launchSound = -1;         // the launch tone still awaited; -1 none
    ParticleEffect* keptEffect = nullptr;   // held by rocketEffects
    EffectsContainer rocketEffects;

private:
    void arm(int shots);
    void stop();
    void fire();
    void playLaunch();
    void playExplosion();
    bool inert = false;
};
