#pragma once
// A small bird of an estate scene. It sits on a perch segment of one of the scene's bird
// flight-path sets, hops along it, turns its head and sometimes sings; after a while it takes off
// and flies a meandering curve to another perch, to a gathering place, or to one of two away places
// on the right of the scene. Birds on tree leaves or in the cage push their host when they land or
// leave and sway with it. A click startles a bird: it takes off in a hurry with a chirp and an
// effect. Flying birds are flat sprites seen in perspective, with two-part wings flapping in 3-D.
//
// Birds are values (the flock keeps them in a vector): a copy shares the scene's sets and object
// lists and owns an effect container of its own. Hosts are looked up by name in the scene's lists
// whenever they are used, so an object the editor replaced is never reached through a stale pointer.
#include <string>
#include <vector>

#include "Estate/FlightPathSet.h"
#include "Estate/GardenObject.h"
#include "Estate/CopyableEffects.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"
#include "math/Vector3.h"

class PerchHost;

class Bird : public GardenObject
{
public:
    enum State { kPerched = 0, kFlying = 1, kLanding = 2, kTakingOff = 3 };
    enum PerchKind { kTreeBird = 0, kCageBird = 1, kGroundBird = 2 };

    // Reads a "Bird" element (pictures by "Number", "timeScale", "size", "effName" and the anchors
    // "posCenter", "posHead", "posHeadLeft", "posHeadRight") and starts perched at an away point with
    // nothing left to sit, so that it chooses a destination at its first update.
    Bird(const rapidxml::xml_node<char>& node, std::string name, int perchKind, std::vector<FlightPathSet>& sets,
         std::vector<GardenObject*>& leavesList, std::vector<GardenObject*>& cageList);
    Bird(const Bird& other) = default;
    Bird& operator=(const Bird&) = delete;
    ~Bird() override = default;

    void Draw() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    // The set named `name` (not "Trees") changed: a bird perched there leaves. With `flag` a bird
    // perched or landing anywhere reacts; without it only one on a perch it chose itself.
    virtual void OnPerchSetChanged(const std::string& name, bool flag);

    // Perched with nothing left to sit: the bird chooses a destination at its next update.
    void TakeOffNow();
    // A directed flight to point pointIndex of set setIndex at the parameter t (near it), which then
    // moves on by 0.25 for the next bird. Nothing in the cage, while landing, or for t = 1.
    void FlyTo(int setIndex, int pointIndex, float& t);
    // Placed at once in the cage (set 0, point 0).
    void SitInCage();
    // The highest place of a usable set named `name`, or -1.
    int FindUsableSet(const std::string& setName) const;

    // --- The flight's geometry ------------------------------------------------------------------------
    math::Vector3 GetAwayPoint() const;
    // The direction from a to b in degrees, within [−90, 270].
    static float HeadingAngle(const math::Vector3& a, const math::Vector3& b);
    // The next key of a meandering path: the direction of prev → cur turned by one radian either
    // way; a free flight sometimes takes a turn at random, otherwise the candidate nearer to `goal`.
    static math::Vector3 NextWaypoint(const math::Vector3& prev, const math::Vector3& cur, const math::Vector3& goal,
                                      bool directed);

    // Whether the bird faces right (heading within (−90, 90)).
    bool FacingRight() const { return heading > -90.0f && heading < 90.0f; }

    // The limit of free waypoints between the first key and the approach keys.
    static constexpr int kMaxWaypoints = 64;

    // --- Fields --------------------------------------------------------------------------------------
    Render::Texture* wingInner = nullptr;   // the resource manager's, as the others
    Render::Texture* wingOuter = nullptr;
    Render::Texture* body = nullptr;
    Render::Texture* stand = nullptr;
    Render::Texture* head = nullptr;
    Render::Texture* headSide = nullptr;
    IPoint posCenter;
    IPoint posHead;
    IPoint posHeadLeft;
    IPoint posHeadRight;
    int headPose = 0;
    float headTimer = 0.0f;
    bool enabled = false;
    int perchKind = kTreeBird;
    float tilt = -45.0f;
    float wingAngle = 0.0f;
    float wingTipAngle = 0.0f;
    float heading = 70.0f;
    float hopTilt = 0.0f;
    float flapPhase = 0.0f;
    float flapSpeed = 40.0f;
    float progress = 1.0f;
    float size = 1.0f;
    float sitTimer = 0.0f;
    float speed = 1.0f;
    int setIndex = 0;
    int pointIndex = 0;
    float glideTimer = 0.0f;
    float takeoffEnd = 0.15f;
    float landHeading = 0.0f;
    float pointParam = 0.0f;
    bool directed = false;
    bool noShadow = false;
    std::vector<FlightPathSet>* sets = nullptr;   // the scene's
    SplinePath<math::Vector3> path;
    math::Vector3 target;
    math::Vector3 hopStart;
    int listAtDeparture = 0;
    int state = kPerched;
    std::vector<GardenObject*>* leavesList = nullptr;   // the scene's
    std::vector<GardenObject*>* cageList = nullptr;     // the scene's
    bool onLeaves = false;
    bool inCage = false;
    bool flyingAway = false;
    std::string leavesHost;   // names in the lists above
    std::string cageHost;
    float hurryTimer = 0.0f;
    float songTimer = 0.0f;
    CopyableEffects effects;
    std::string effName;

private:
    FlightPathSet* setAt(int index) const;
    FlightPathSet* currentSet() const { return setAt(setIndex); }
    // The host's object when it is in the list, as a perch host when it is one.
    static GardenObject* findHost(const std::vector<GardenObject*>* list, const std::string& hostName);
    static PerchHost* asPerchHost(GardenObject* object);
    void pushHost(const std::vector<GardenObject*>* list, const std::string& hostName);
    FPoint position() const { return FPoint(x, y); }

    // Update steps by state.
    void updatePerched(float dt);
    void sing();
    // False when the bird was sent off instead (the step ends).
    bool hop(float dt);
    // False when the bird was sent off instead.
    bool chooseNextHop();
    void turnHead(float dt);
    void leavePerch();
    bool moveInsideCage();
    // Chooses the next perch and builds the path there; false when no set can be used now.
    void chooseDestination();
    int chooseSetIndex() const;
    void buildFreePath(const math::Vector3& approach, const math::Vector3& last);
    // Meandering keys from (prev, cur) until one comes near the approach key (at most
    // kMaxWaypoints), then the approach key and the last key; the length they add after lastKey.
    float addWaypoints(math::Vector3 prev, math::Vector3 cur, math::Vector3 lastKey, const math::Vector3& approach,
                       const math::Vector3& last, bool towardPerch);
    void finishPath(float length);
    void updateTakingOff(float dt);
    void updateFlying(float dt);
    // The path is flown: the landing glide begins.
    void OnFlightEnd();
    void flap(float dt);
    void followPath();
    void updateLanding(float dt);
    void perch();
    void setWingAngles();

    // Drawing (BirdDrawing.cpp).
    void applyHostSway();
    void DrawPerched(float standAlpha);
    void DrawFlying(float fold, float wingScale);
    void DrawBody();
    void DrawWingLeft(float fold, float wingScale);
    void DrawWingRight(float fold, float wingScale);
    void drawTakeOffOrLanding(float standAlpha, float fold, float wingScale, float shadowShift, int shadowAlpha);
    void drawTurnedFlying(float fold, float wingScale);
    void hoverPerched(const IPoint& pos);

    static void logOnce(const std::string& line);
};
