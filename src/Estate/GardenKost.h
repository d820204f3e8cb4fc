#pragma once
// The dog's bone ("Kost"): a small picture ("#DogMeat") that the hall puts down for the dog. It
// shows when its clock reaches 0 and fades in over 0.04 s; once the dog eats ("StartEat") it is
// eaten away from its left side over 3 s; "Pause" freezes the eating until the next "StartEat".
//
// Eaten, the bone does not delete itself: it reports finished and tells its owner "DeleteKost"
// once, and the owner deletes it after the bone's update has returned. It is never saved.
#include <functional>

#include "Estate/GardenObject.h"

class GardenKost : public GardenObject
{
public:
    // Where the bone's "DeleteKost" goes: its scene.
    using OwnerNotice = std::function<void(const Message&)>;

    // At (x, y); it shows after `delay` seconds.
    GardenKost(float x, float y, float delay);

    void Draw() override;
    // The clock: fading in, then lying, then (after "StartEat") eaten away.
    void Update(float dt) override;
    // True once eaten.
    bool IsFinished() override { return eaten; }
    // "StartEat" and "Pause".
    void AcceptMessage(const Message& message) override;
    // Answers nothing.
    Message QueryState(const Message& message) override;
    // The bone is never saved.
    void WriteXml(TiXmlElement* element) override;

    static constexpr float kFadeInSeconds = 0.04f;
    static constexpr float kEatingSeconds = 3.0f;

    float fade = 1.0f;
    float clock = 0.0f;
    bool eating = false;
    bool paused = false;
    bool eaten = false;
    OwnerNotice owner;
};
