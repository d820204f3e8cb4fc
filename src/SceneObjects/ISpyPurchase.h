#pragma once
// A findable scene object: customers order it and the player finds it. Told by its customer that it
// was found ("FindPurchase" with the customer's screen point "pos"), it bounces up, then flies along
// a bowed path to the customer, turning once and shrinking to an icon of at most 60 x 30, with the
// trail "ShleifPredmet" and a dark shadow that peels away; at the end the field hears
// "OnEndFlyItem" and the object is gone.
//
// Find states: 0 in the scene, 1 picked up, 2 flying, 3 fading in place (the show-hint pickup),
// 4 gone.
#include "SceneObjects/ISpyItem.h"
#include "math/SplinePath.h"
#include "math/Vector3.h"

#include <functional>

class ParticleEffect;

class ISpyPurchase : public ISpyItem
{
public:
    enum FindState
    {
        InScene = 0,
        PickedUp = 1,
        Flying = 2,
        FadingInPlace = 3,
        Gone = 4,
    };
    static constexpr const char* kTrailEffect = "ShleifPredmet";

    ISpyPurchase(rapidxml::xml_node<char>* node, ISpyField* field);
    ~ISpyPurchase() override;

    void SetActive(bool on) override;
    void Draw() override;
    void DrawFlyingShadow() override;
    void UpdateFlight(float dt) override;
    void OnFindMessage(const Message& message) override;
    bool HitTest(const IPoint& p) override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool IsFound() const override { return findState != InScene; }
    void Hide() override;
    bool RunGlitter(const std::string& effectName) override;

    virtual void DrawInFlight() { DrawFlyingPicture(); }
    virtual void DrawFlyingPicture();
    virtual void BuildFlightPath();

    // The final uniform scale of a w x h picture's icon and whether it flies turned on its side.
    static float flightScaleFor(int w, int h);
    static bool isTall(int w, int h) { return h > 1.7f * w; }
    // Progress per second of a flight along a path of that length.
    static float speedFor(float pathLength);

    int getFindState() const { return findState; }
    float getProgress() const { return progress; }
    float getSpeed() const { return speed; }
    float getFlyScale() const { return flyScale; }
    float getFlyAngle() const { return flyAngle; }
    const math::Vector3& getFlyPosition() const { return flyPosition; }
    const math::Vector3& getTarget() const { return target; }
    bool hasFlyingShadow() const { return !noFlyingShadow; }
    float getScaleKey(float t) const { return scaleKeys.getGlobalFrame(t); }

protected:
    int findState = InScene;
    float progress = 0.0f;
    int pictureWidth = 0;
    int pictureHeight = 0;
    float flyScale = 1.0f;
    math::Vector3 flyPosition;
    math::Vector3 target;
    SplinePath<math::Vector3> path;
    float speed = 1.0f;
    EffectsContainer trailEffects;
    ParticleEffect* trail = nullptr;
    float trailAlpha = 0.0f;
    bool trailVisible = false;
    float flyAlpha = 1.0f;
    float flyAngle = 0.0f;
    float shadowLift = 0.0f;
    float shadowProgress = 0.0f;
    bool noFlyingShadow = false;
    SplinePath<float> scaleKeys;

    // The flying transform of DrawFlyingPicture around drawBody (the plain picture by default).
    void drawFlying(const std::function<void()>& drawBody);
    // The bounce of state 1, which ends in state 2 with the trail shown.
    void updatePickUp(float dt);
    // After the state work of every update: the trail's alpha, the flight kept in the plane and
    // within its end, the trail at the flying centre.
    void updateTrail(float dt);
    // Scale, position and shadow at the flight's progress (state 2, before the end).
    void placeInFlight();
    // One whole turn and the tilt over the flight, easing in and out.
    float turnInFlight() const;
    // The last 15 % of the flight, when the trail is switched off.
    bool trailEnding() const { return (progress - 0.85f) / 0.15f > 0.0f; }
    // The flight path's length, summed over 16 chords.
    float pathLength();

private:
    void sendHideShadow();
    // True when the flight ended in this update.
    bool updateFlying(float dt);
};
