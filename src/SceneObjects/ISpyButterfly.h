#pragma once
// A butterfly in the scene (type "Butterfly"): it sits on one of up to nine waypoints, slowly
// opening and closing its wings, and flies to another waypoint, flapping, bobbing, banking and
// casting a shadow, when the player sweeps the mouse onto, off and onto it within 0.2 s each. One
// shut in a box ("parentBox") stays hidden until that box sends "OpenBox", then flies once and
// rests for good. Its picture is one wing; the body is that wing and its mirror image.
//
// Waypoint n ("x"n, "y"n, "s"n, "bright"n) is an offset from where the level file puts the
// object, a scale and a brightness; the butterfly starts on the first. It is never ordered.
#include "SceneObjects/ISpyPurchase.h"
#include "math/FRect.h"
#include "math/SplinePath.h"

#include <vector>

class ISpyButterfly : public ISpyPurchase
{
public:
    struct Waypoint
    {
        float x = 0.0f;
        float y = 0.0f;
        float s = 1.0f;
    };
    static constexpr int kMaxWaypoints = 9;
    // A waypoint must lie this far from the present offset on at least one axis to be flown to.
    static constexpr float kNearWaypoint = 20.0f;
    // Draws of a waypoint before a flight start gives up (every waypoint too near).
    static constexpr int kMaxWaypointDraws = 1000;
    static constexpr float kSweepPause = 0.2f;
    // Waypoint offsets beyond this are refused when read.
    static constexpr float kLargestOffset = 100000.0f;

    ISpyButterfly(rapidxml::xml_node<char>* node, ISpyField* field);
    ~ISpyButterfly() override;

    void DrawPicture() override;
    void UpdateFlight(float dt) override;
    // Only "OpenBox" naming its box: the box rule.
    void AcceptMessage(const Message& message) override;
    bool CanBeOrdered() const override { return false; }

    // Starts a flight to another waypoint; false (and no flight) when there are fewer than two or
    // none lies far enough away.
    bool StartFlight();

    bool isArrived() const { return arrived; }
    bool isInBox() const { return inBox; }
    const std::string& getParentBox() const { return parentBox; }
    const std::vector<Waypoint>& getWaypoints() const { return waypoints; }
    const Waypoint& getCurrent() const { return current; }
    const Waypoint& getTarget() const { return targetPoint; }
    float getFlightDuration() const { return flightDuration; }
    float getFlightParameter() const { return flightT; }
    float getHeading() const { return heading; }
    float getPitch() const { return pitch; }
    float getWingAngle() const { return wingAngle; }
    // The scale and brightness the curves give now.
    float getScale() const { return scaleCurve.getGlobalFrame(flightT); }
    float getBrightness() const { return brightnessCurve.getGlobalFrame(flightT); }
    // The extra turn of the whole butterfly (degrees) at this point of the flight.
    float getGlobalTurn() const;

private:
    void readWaypoints(const rapidxml::xml_node<char>* attributes);
    // The flight's curves from the present offset, scale and brightness to the waypoint's.
    void buildCurves(const Waypoint& to, float toBrightness, float fromScale, float fromBrightness);
    void moveTo(float x, float y);
    void rest(float dt);
    void scareRule(float dt);
    bool isOver(const FPoint& p) const;
    bool isNear(const FPoint& p) const;
    // The wing (or the shadow) and its mirror image, moved by o; bind the texture first.
    void drawBody(const math::Vector3& o, bool asShadow);

    FRect uvRect {0.0f, 1.0f, 0.0f, 1.0f};
    std::string parentBox;
    float angleGlobal = 0.0f;
    Render::Texture* shadowTexture = nullptr;
    float pitch = 0.0f;
    float wingAngle = 0.0f;
    float heading = 0.0f;
    int currentWaypoint = 0;
    float phase = 0.0f;
    int passCount = 0;
    float passTimer = 0.0f;
    float flightDuration = 1.0f;
    bool inBox = true;
    IPoint homeCenter;
    IPoint homePosition;
    bool arrived = true;
    Waypoint current;
    Waypoint targetPoint;
    std::vector<Waypoint> waypoints;
    std::vector<float> brightness;
    SplinePath<float> xCurve;
    SplinePath<float> yCurve;
    SplinePath<float> pitchCurve;
    SplinePath<float> headingCurve;
    SplinePath<float> shadowXCurve;
    SplinePath<float> shadowYCurve;
    SplinePath<float> scaleCurve;
    SplinePath<float> brightnessCurve;
    float flightT = 0.0f;
};
