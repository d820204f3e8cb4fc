/*
 * Runs a bird as a state machine: perched, taking off, flying, landing, perched again. leavePerch
 * or FlyTo picks a target and builds a spline of keys to it, the flight steps move along that
 * spline, and updateLanding glides from its end to the perch, where perch resets the timers. The
 * field progress is shared by all states and means something else in each (hop phase, path
 * position, landing phase), so each change of state has to set it. Interruptions go through
 * TakeOffNow, which only marks the bird as perched with no time left; the next Update then plans
 * the new flight.
 */
#include "Estate/Bird.h"

#include <cmath>

#include <rapidxml.hpp>

#include "Core/App/InputState.h"
#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "Estate/PerchHost.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"
#include "math/Random.h"
#include "math/CheckedMath.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kDegreesPerRadian = 57.29578f;

// The two away segments on the right of the scene.
const math::Vector3 kAwayStarts[] = {math::Vector3(706.0f, 354.0f, 0.0f), math::Vector3(706.0f, 380.0f, 0.0f)};
const math::Vector3 kAwayEnds[] = {math::Vector3(850.0f, 451.0f, 0.0f), math::Vector3(900.0f, 500.0f, 0.0f)};

// A flight's last free waypoint lies this close to the approach key (directed flights: closer).
constexpr float kFreeApproach = 500.0f;
constexpr float kDirectedApproach = 200.0f;

float uniform() { return math::RandomFloat(1.0f); }
float uniformIn(float a, float b) { return math::RandomFloatRange(a, b); }
float side() { return math::RandomInt(2) == 0 ? 1.0f : -1.0f; }

float wrapPhase(float phase)
{
    // fmod keeps the sign of its argument, so a negative phase is lifted by one turn. The result
    // lies in one turn from 0; 7.0 becomes about 0.717.
    phase = std::fmod(phase, kTwoPi);
    return phase < 0.0f ? phase + kTwoPi : phase;
}

// "Number" names the pictures; "0" means the pictures without a suffix.
Render::Texture* birdPicture(const std::string& stem, const std::string& number)
{
    return getSceneTexture("#" + stem + (number == "0" ? std::string() : number));
}

IPoint anchor(const rapidxml::xml_node<char>& node, const char* element)
{
    const rapidxml::xml_node<char>* child = node.first_node(element);
    // A missing anchor element counts as (0, 0) and is no error.
    return child ? IPoint(child) : IPoint(0, 0);
}

} // namespace

// The bird keeps pointers to the scene's vectors, not copies, so those vectors must outlive it and
// must not be moved elsewhere.
Bird::Bird(const rapidxml::xml_node<char>& node, std::string birdName, int kind, std::vector<FlightPathSet>& sceneSets,
           std::vector<GardenObject*>& leaves, std::vector<GardenObject*>& cages)
    : GardenObject(std::move(birdName)), perchKind(kind), sets(&sceneSets), leavesList(&leaves), cageList(&cages)
{
    const std::string number = Xml::getStringAttribute(&node, "Number", "0");
    wingInner = birdPicture("BirdRight", number);
    wingOuter = birdPicture("BirdRightRight", number);
    body = birdPicture("BirdBody", number);
    stand = birdPicture("BirdStand", number);
    head = birdPicture("BirdHead", number);
    headSide = birdPicture("BirdHeadLeft", number);
    posCenter = anchor(node, "posCenter");
    posHead = anchor(node, "posHead");
    posHeadLeft = anchor(node, "posHeadLeft");
    posHeadRight = anchor(node, "posHeadRight");
    flapSpeed = Xml::getFloatAttribute(&node, "timeScale", 40.0f);
    size = Xml::getFloatAttribute(&node, "size", 1.0f);
    effName = Xml::getStringAttribute(&node, "effName");
    if (effName.empty())
        logOnce("Butterfly_Bird.xml: a \"Bird\" has no \"effName\"; a click on it shows no effect");
    flapPhase = uniformIn(0.0f, 7.0f);
    const math::Vector3 start = GetAwayPoint();
    // Target and hop start coincide with the position, so nothing pulls the bird elsewhere before
    // its first flight is planned.
    target = hopStart = start;
    x = start.x;
    y = start.y;
    yBound = -1000.0f;
}

void Bird::logOnce(const std::string& line)
{
    // The whole text is the key, so messages that differ in a set number are logged separately.
    if (firstTimeInProcess("Bird: " + line))
        logMessage(line);
}

FlightPathSet* Bird::setAt(int index) const
{
    // Null stands for a missing list as well as an index out of range; the callers that cannot
    // rule these out test for it.
    if (!sets || index < 0 || index >= static_cast<int>(sets->size()))
        return nullptr;
    return &(*sets)[static_cast<std::size_t>(index)];
}

GardenObject* Bird::findHost(const std::vector<GardenObject*>* list, const std::string& hostName)
{
    if (!list)
        return nullptr;
    for (GardenObject* each : *list)
        if (each && each->GetName() == hostName)
            return each;
    return nullptr;
}

// A dynamic_cast of null gives null, so pushHost needs no separate test for a host that is absent
// from the list.
PerchHost* Bird::asPerchHost(GardenObject* object) { return dynamic_cast<PerchHost*>(object); }

void Bird::pushHost(const std::vector<GardenObject*>* list, const std::string& hostName)
{
    if (PerchHost* host = asPerchHost(findHost(list, hostName)))
        host->PushByBird(position(), size);
}

int Bird::FindUsableSet(const std::string& setName) const
{
    if (!sets)
        return -1;
    for (int i = static_cast<int>(sets->size()) - 1; i >= 0; --i)
        if ((*sets)[static_cast<std::size_t>(i)].GetName() == setName && (*sets)[static_cast<std::size_t>(i)].IsUsable())
            return i;
    return -1;
}

math::Vector3 Bird::GetAwayPoint() const
{
    // One index picks both ends, so the point stays on a single segment. With i = 0 and u = 0.5 it
    // is (778, 402.5).
    const int i = math::RandomInt(2);
    const float u = uniform();
    return kAwayStarts[i] + (kAwayEnds[i] - kAwayStarts[i]) * u;
}

float Bird::HeadingAngle(const math::Vector3& a, const math::Vector3& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // A vertical direction is handled first to avoid a division by zero. Two equal points also end
    // here and give -90.
    if (dx == 0.0f)
        return dy > 0.0f ? 90.0f : -90.0f;
    float e = std::atan(dy / dx) * kDegreesPerRadian;
    // atan covers only the right half plane, so directions to the left are turned by 180. From (0,
    // 0) to (-10, 10), atan gives -45 and the result is 135.
    if (dx < 0.0f)
        e += 180.0f;
    if (e > 270.0f)
        e -= 360.0f;
    if (e < -90.0f)
        e += 360.0f;
    return e;
}

math::Vector3 Bird::NextWaypoint(const math::Vector3& prev, const math::Vector3& cur, const math::Vector3& goal,
                                 bool directed)
{
    // HeadingAngle returns degrees while cos and sin take radians. The two candidates lie 100 to
    // 150 units from cur, one radian to either side of the current direction, so the path never
    // runs straight on.
    const float theta = HeadingAngle(prev, cur) / kDegreesPerRadian;
    const float step = 100.0f + 50.0f * uniform();
    const math::Vector3 c1 = cur + math::Vector3(std::cos(theta + 1.0f), std::sin(theta + 1.0f), 0.0f) * step;
    const math::Vector3 c2 = cur + math::Vector3(std::cos(theta - 1.0f), std::sin(theta - 1.0f), 0.0f) * step;
    const int b = math::RandomInt(5);
    // Two of the five draws fix the side regardless of the goal, which makes a free flight wander;
    // a directed flight ignores the draw and takes the nearer candidate.
    if (!directed && b == 0)
        return c1;
    if (!directed && b == 1)
        return c2;
    return (goal - c2).Length() < (goal - c1).Length() ? c2 : c1;
}

// --- Update ----------------------------------------------------------------------------------------

void Bird::Update(float dt)
{
    if (!enabled)
        return;
    // Hurry doubles the time step only for taking off and flying. Perching and landing keep the
    // normal pace, and the hurry timer itself runs down in real time.
    const float hurried = hurryTimer > 0.0f ? 2.0f * dt : dt;
    switch (state) {
    case kPerched:
        updatePerched(dt);
        break;
    case kTakingOff:
        updateTakingOff(hurried);
        break;
    case kFlying:
        updateFlying(hurried);
        break;
    case kLanding:
        updateLanding(dt);
        break;
    default:
        break;
    }
    if (hurryTimer > 0.0f)
        hurryTimer -= dt;
}

void Bird::updatePerched(float dt)
{
    if (sitTimer <= 0.0f) {
        leavePerch();
        return;
    }
    // The order of the tests matters: the song timer counts down only when it is running and more
    // than 0.8 s of sitting remain. A timer of 0 means a bird that stays silent on this perch.
    if (songTimer > 0.0f && sitTimer > 0.8f && (songTimer -= dt) <= 0.0f)
        sing();
    sitTimer -= dt;
    if (hop(dt))
        turnHead(dt);
}

void Bird::sing()
{
    // Setting the timer again makes the song repeat every 0.4 to 0.7 s for as long as
    // updatePerched lets it run.
    songTimer = 0.4f + 0.3f * uniform();
    sceneSounds().PlaySample("BirdSong", false);
    const int n = 1 + math::RandomInt(3);
    // The song rises on the side the head faces.
    const bool beakLeft = FacingRight() ? headPose == 1 : headPose != 1;
    const std::string effect = (beakLeft ? "BirdSong2" : "BirdSong1") + std::to_string(n);
    if (ParticleEffect* song = effects.container.AddEffect(effect)) {
        song->x = beakLeft ? x - 8.0f : x + 8.0f;
        song->y = y + 10.0f;
        song->Reset();
    }
}

bool Bird::hop(float dt)
{
    // Below 0 the bird waits, from 0 to 1 it hops, and at 1 the next hop is chosen. At 6 per
    // second a hop lasts about a sixth of a second.
    float& s = progress;
    // The bird turns toward its target at the moment the wait ends: 70 faces right, 110 faces
    // left.
    if (s < 0.0f && (s += dt) >= 0.0f)
        heading = x < target.x ? 70.0f : 110.0f;
    if (s >= 0.0f && s < 1.0f) {
        s += 6.0f * dt;
        // Too small a hop: the bird flies off instead.
        if ((target - hopStart).Length() < 3.0f && !directed)
            sitTimer = 0.0f;
        s = std::min(s, 1.0f);
        x = lerp(hopStart.x, target.x, s);
        // The sine is 0 at both ends and 1 in the middle, so the hop starts and ends level with
        // the target and deviates by 3 units at s = 0.5.
        y = target.y + 3.0f * std::sin(kPi * s);
        hopTilt = std::sin(kPi * s) * std::max(target.x - hopStart.x, 7.0f);
    }
    if (s < 1.0f)
        return true;
    x = target.x;
    y = target.y;
    // The negative value is the wait before the next hop, 2 to 7 s. It must be set before
    // chooseNextHop, whose TakeOffNow may overwrite it with 0.
    s = uniformIn(-7.0f, -2.0f);
    hopStart = target;
    if (!chooseNextHop())
        return false;
    if (headPose == 1)
        headPose = math::RandomInt(2) == 0 ? 0 : 2;
    hopTilt = 0.0f;
    return true;
}

bool Bird::chooseNextHop()
{
    const FlightPathSet* set = currentSet();
    if (!directed) {
        target = set ? set->GetNextPoint(math::Vector3(x, y, yBound), pointIndex) : math::Vector3(x, y, yBound);
        return true;
    }
    const math::Vector3 near = set ? set->GetPointNear(pointParam, pointIndex) : math::Vector3();
    // A point at (0, 0) is read as no point at all, here as in FlyTo and SitInCage, and sends the
    // bird off.
    if (near.x == 0.0f && near.y == 0.0f) {
        TakeOffNow();
        return false;
    }
    target = near;
    return true;
}

void Bird::turnHead(float dt)
{
    // The timer climbs from a negative value, so a head pose is held for 0.5 to 4 s. The new draw
    // can repeat the old pose.
    if ((headTimer += dt) <= 0.0f)
        return;
    headTimer = uniformIn(-4.0f, -0.5f);
    headPose = math::RandomInt(3);
}

bool Bird::moveInsideCage()
{
    // Without points there is nowhere to move to, and false lets leavePerch plan a real flight.
    FlightPathSet* set = currentSet();
    if (!set || set->GetPointCount() == 0)
        return false;
    if (set->GetRandomEndPoint(nullptr).x == x)
        return false;
    // A move inside the cage is an ordinary hop: the bird stays perched, gets 0.7 to 4 s more to
    // sit, and progress 0 starts the hop at once.
    sitTimer = uniformIn(0.7f, 4.0f);
    progress = 0.0f;
    hopStart = math::Vector3(x, y, 0.0f);
    target = set->GetRandomEndPoint(nullptr);
    hopTilt = 0.0f;
    heading = 70.0f;
    return true;
}

void Bird::leavePerch()
{
    if (inCage && moveInsideCage())
        return;
    const std::vector<FlightPathSet>* all = sets;
    // This test must come before chooseSetIndex, whose random draw ends only when at least one set
    // is usable.
    const bool anyUsable = all && std::any_of(all->begin(), all->end(), [](const FlightPathSet& s) { return s.IsUsable(); });
    directed = false;
    state = kTakingOff;
    flyingAway = false;
    if (onLeaves) {
        // The host is pushed while its name still belongs to this perch; the flag is cleared
        // afterwards so that the bird no longer counts as sitting on it.
        pushHost(leavesList, leavesHost);
        onLeaves = false;
    }
    if (inCage) {
        heading = 70.0f;
        pushHost(cageList, cageHost);
        inCage = false;
    }
    // Up to here progress was the hop phase; from now on it is the position on the flight path,
    // which starts at 0.
    progress = 0.0f;
    headPose = 0;
    if (anyUsable) {
        setIndex = chooseSetIndex();
        chooseDestination();
        return;
    }
    const math::Vector3 away = GetAwayPoint();
    target = away;
    setIndex = pointIndex = 0;
    // Index 0 is only a placeholder here. This flag makes updateLanding skip its check of the set
    // and perch skip the search for a host.
    flyingAway = true;
    buildFreePath(away + math::Vector3(100.0f + 50.0f * uniform(), 70.0f + 30.0f * uniform(), 0.0f), away);
}

int Bird::chooseSetIndex() const
{
    const int d = math::RandomInt(10);
    // Draws 0 to 2 favour set 0, draws 3 and 4 favour set 1, and the remaining five leave the
    // choice to the loop below, so set 0 is favoured in 3 of 10 cases and set 1 in 2.
    const int favourite = d <= 2 ? 0 : d <= 4 ? 1 : -1;
    if (favourite >= 0) {
        // Sets 0 and 1 are taken without a usability test; one without points in its look cannot
        // be flown to, and the bird draws among the usable sets instead.
        if (const FlightPathSet* set = setAt(favourite); set && set->GetPointCount() > 0)
            return favourite;
        logOnce("Butterfly_Bird.xml: bird set " + std::to_string(favourite) +
                " is missing or has no points in its current look; birds that choose it go to another set");
    }
    const int count = static_cast<int>(sets->size());
    for (;;) {
        const int i = math::RandomInt(count);
        if ((*sets)[static_cast<std::size_t>(i)].IsUsable())
            return i;
    }
}

void Bird::chooseDestination()
{
    // The dereference relies on setIndex having just come from chooseSetIndex, which returns only
    // indices of existing sets.
    FlightPathSet& set = *currentSet();
    // Remembered so that updateLanding can tell whether the set switched to another list of points
    // during the flight, which would make the target out of date.
    listAtDeparture = set.GetActiveList();
    const std::string setName = set.GetName();
    math::Vector3 last;
    math::Vector3 approach;
    if (setName == "Cage") {
        target = set.GetRandomEndPoint(nullptr);
        last = target + math::Vector3(30.0f + 10.0f * uniform(), 20.0f + 10.0f * uniform(), 0.0f);
        approach = last + math::Vector3(100.0f + 50.0f * uniform(), 70.0f + 30.0f * uniform(), 0.0f);
    } else if (setName == "Ground") {
        target = set.GetRandomEndPoint(nullptr);
        // The path ends on the target itself, so the landing glide has no distance left to cover
        // in x and y and changes only the depth.
        last = target;
        approach = last + math::Vector3(-(100.0f + 20.0f * uniform()), -5.0f + 15.0f * uniform(), 0.0f);
    } else {
        target = set.GetRandomPoint(&pointIndex);
        // One sign serves both keys, so the bird comes in from a single side. With s = -1 the last
        // key is 30 to 40 units left of the target and the approach another 100 to 150 left of
        // that.
        const float s = side();
        last = target + math::Vector3(s * (30.0f + 10.0f * uniform()), 20.0f + 10.0f * uniform(), 0.0f);
        approach = last + math::Vector3(s * (100.0f + 50.0f * uniform()), 70.0f + 30.0f * uniform(), 0.0f);
    }
    buildFreePath(approach, last);
}

void Bird::buildFreePath(const math::Vector3& approach, const math::Vector3& last)
{
    // The path object is reused for every flight, and keys of the previous one would otherwise
    // stay in front.
    path.Clear();
    const math::Vector3 p0(x, y, yBound);
    const float ahead = 50.0f + 20.0f * uniform();
    // The second key lies ahead in the direction the bird faces, so it does not turn round on the
    // spot when leaving.
    const math::Vector3 p1(FacingRight() ? x + ahead : x - ahead, y + 50.0f + 20.0f * uniform(), 0.0f);
    path.addKey(p0);
    path.addKey(p1);
    finishPath((p1 - p0).Length() + addWaypoints(p0, p1, p1, approach, last, false));
}

float Bird::addWaypoints(math::Vector3 prev, math::Vector3 cur, math::Vector3 lastKey, const math::Vector3& approach,
                         const math::Vector3& last, bool towardPerch)
{
    const float nearEnough = towardPerch ? kDirectedApproach : kFreeApproach;
    float length = 0.0f;
    // Random turns may never come near enough to the approach key; the limit guarantees an end,
    // and the two final keys are added in either case.
    for (int i = 0; i < kMaxWaypoints; ++i) {
        const math::Vector3 next = NextWaypoint(prev, cur, approach, towardPerch);
        const math::Vector3 key(next.x, next.y, 0.0f);
        path.addKey(key);
        // Lengths are straight distances between keys. The curve itself may be longer, so the
        // speed derived from them is approximate.
        length += (key - lastKey).Length();
        prev = cur;
        cur = lastKey = key;
        if ((approach - key).Length() <= nearEnough)
            break;
    }
    path.addKey(approach);
    path.addKey(last);
    return length + (approach - lastKey).Length() + (last - approach).Length();
}

void Bird::finishPath(float length)
{
    // Progress covers the path in about length / 100 seconds, whatever its shape: 500 units give a
    // speed of 0.2 and 5 s. The lower limit of 1 prevents a division by zero.
    speed = 100.0f / std::max(length, 1.0f);
    takeoffEnd = 0.4f * speed;
    path.CalculateGradient(false);
}

void Bird::setWingAngles()
{
    // Both angles follow one phase, so the wing tips bend in step with the wings.
    wingAngle = 70.0f * std::sin(flapPhase);
    wingTipAngle = 10.0f * std::sin(flapPhase);
}

void Bird::followPath()
{
    // The old position has to be saved before x and y are overwritten, because the heading is the
    // direction of this step.
    const math::Vector3 before(x, y, 0.0f);
    const math::Vector3 now = path.getGlobalFrame(progress);
    x = now.x;
    y = now.y;
    heading = HeadingAngle(before, math::Vector3(x, y, 0.0f));
}

void Bird::updateTakingOff(float dt)
{
    // As takeoffEnd is 0.4 times the speed and progress grows at 1.2 times the speed, a take-off
    // from progress 0 lasts about a third of a second on a path of any length.
    progress += 1.2f * speed * dt;
    flapPhase = wrapPhase(flapPhase + 1.7f * flapSpeed * dt);
    setWingAngles();
    if (progress > takeoffEnd) {
        state = kFlying;
        noShadow = false;
        glideTimer = 0.0f;
    } else {
        yBound = lerp(target.z, -1000.0f, progress / takeoffEnd);
    }
    followPath();
}

void Bird::flap(float dt)
{
    // A negative timer means flapping, otherwise the bird glides. The new value of -20 to -10.5
    // gives 10.5 to 20 s of flapping; the glide runs from 0 to 0.2 at 0.3 per second, about 0.7 s,
    // while the phase falls toward 0 and levels the wings.
    if (glideTimer < 0.0f) {
        flapPhase = wrapPhase(flapPhase + flapSpeed * dt);
        glideTimer += dt;
    } else {
        glideTimer += 0.3f * dt;
        if (glideTimer > 0.2f)
            glideTimer = 9.5f * uniform() - 20.0f;
        else if (flapPhase > 0.0f)
            flapPhase = std::max(0.0f, flapPhase - flapSpeed * dt);
    }
    setWingAngles();
}

void Bird::updateFlying(float dt)
{
    flap(dt);
    progress += speed * dt;
    if (progress <= 1.0f)
        followPath();
    else
        OnFlightEnd();
}

void Bird::OnFlightEnd()
{
    // Progress starts again as the landing phase, and the heading is saved as the fixed start of
    // the blend in updateLanding.
    progress = 0.0f;
    state = kLanding;
    headPose = 0;
    landHeading = heading;
}

void Bird::updateLanding(float dt)
{
    const FlightPathSet* set = currentSet();
    // The perch may have changed during the flight. When the set's active list is no longer the
    // one from departure, the bird gives up this target and plans again.
    if (!flyingAway && !(set && set->GetActiveList() == listAtDeparture)) {
        TakeOffNow();
        return;
    }
    progress += 0.5f * dt;
    flapPhase = wrapPhase(flapPhase + 2.0f * flapSpeed * dt);
    setWingAngles();
    if (progress > 1.0f) {
        perch();
        return;
    }
    const float h = progress * progress;
    // The heading blends to the sitting angle on the side the bird already faces, so it does not
    // flip while landing. A heading of exactly -90, 90 or 270 is kept.
    if (landHeading > -90.0f && landHeading < 90.0f)
        heading = lerp(landHeading, 70.0f, h);
    else if (landHeading > 90.0f && landHeading < 270.0f)
        heading = lerp(landHeading, 110.0f, h);
    // Squaring makes the glide start slowly, and the factor 1.2 brings the bird onto the perch
    // before the 2 s are over. At progress 0.5, h is 0.25 and m is 0.3; m reaches 1 at a progress
    // of about 0.91.
    const float m = std::min(1.0f, 1.2f * h);
    const math::Vector3 e = path.getGlobalFrame(1.0f);
    x = lerp(e.x, target.x, m);
    y = lerp(e.y, target.y, m);
    yBound = lerp(target.z - 70.0f, target.z, m);
}

void Bird::perch()
{
    hopTilt = 0.0f;
    state = kPerched;
    const FlightPathSet* set = currentSet();
    // An empty name after an away flight matches neither host kind, so such a bird sits without a
    // host.
    const std::string setName = set && !flyingAway ? set->GetName() : std::string();
    if (setName == "Trees" || setName == "Cage") {
        const std::string host = set->GetPointName(pointIndex);
        if (host.empty()) {
            TakeOffNow();
            return;
        }
        const bool trees = setName == "Trees";
        // The flag and the name are set only when the host is in the list. Otherwise the bird
        // still perches but pushes nothing, now or on leaving.
        if (findHost(trees ? leavesList : cageList, host)) {
            (trees ? onLeaves : inCage) = true;
            (trees ? leavesHost : cageHost) = host;
            x = target.x;
            y = target.y;
            pushHost(trees ? leavesList : cageList, host);
        }
    }
    headTimer = uniformIn(-4.0f, -0.5f);
    sitTimer = 35.0f + 85.0f * uniform();
    // One landing in fifteen starts a singing bird.
    songTimer = math::RandomInt(15) == 0 ? 0.4f + 0.3f * uniform() : 0.0f;
    glideTimer = 0.0f;
    // A finished hop makes the next update choose the first hop target right away.
    progress = 1.0f;
    x = target.x;
    y = target.y;
}

// --- Commands --------------------------------------------------------------------------------------

void Bird::TakeOffNow()
{
    if (!enabled)
        return;
    // The shadow stays off until updateTakingOff reaches flying height and clears the flag.
    if (state == kLanding)
        noShadow = true;
    state = kPerched;
    progress = 0.0f;
    sitTimer = 0.0f;
}

void Bird::OnPerchSetChanged(const std::string& setName, bool flag)
{
    if (!enabled)
        return;
    // Birds in the air are left alone here; they notice a changed set through the list comparison
    // in updateLanding.
    const bool reacts = flag ? (state == kPerched || state == kLanding) : (state == kPerched && !directed);
    const FlightPathSet* set = currentSet();
    if (reacts && set && set->GetName() == setName && setName != "Trees")
        TakeOffNow();
}

void Bird::FlyTo(int toSet, int toPoint, float& t)
{
    // The early returns leave t untouched, so the place remains free for another bird. Comparing
    // with 1 exactly works because steps of 0.25 have no rounding error in binary.
    if (inCage || state == kLanding || t == 1.0f)
        return;
    FlightPathSet* set = setAt(toSet);
    if (!set || set->GetPointCount() == 0) {
        logOnce("Butterfly_Bird.xml: bird set " + std::to_string(toSet) +
                " is missing or has no points; no bird is sent there");
        return;
    }
    pointParam = t;
    setIndex = toSet;
    pointIndex = toPoint;
    // On a segment shorter than 70 the middle place moves to 0.75. t then becomes 1.0 below, and
    // the next call with it sends no bird.
    if (set->GetSegmentLength(pointIndex) < 70.0f && pointParam == 0.5f)
        pointParam = 0.75f;
    directed = true;
    flyingAway = false;
    listAtDeparture = set->GetActiveList();
    path.Clear();
    const math::Vector3 u0(x, y, yBound);
    path.addKey(u0);
    float length = 0.0f;
    math::Vector3 v;
    if (state == kFlying || state == kTakingOff) {
        if (state == kFlying)
            progress = 0.0f;
        const float h = heading / kDegreesPerRadian;
        // For a bird in the air this point only gives addWaypoints the current direction; it is
        // not a key of the path. A perched bird gets a real second key instead.
        v = math::Vector3(x + 50.0f * std::cos(h), y + 50.0f * std::sin(h), 0.0f);
    } else {
        progress = 0.0f;
        state = kTakingOff;
        if (onLeaves) {
            pushHost(leavesList, leavesHost);
            onLeaves = false;
        }
        headPose = 0;
        const float ahead = 50.0f + 20.0f * uniform();
        v = math::Vector3(FacingRight() ? x + ahead : x - ahead, y + 50.0f + 20.0f * uniform(), 0.0f);
        path.addKey(v);
        length = (v - u0).Length();
    }
    target = set->GetPointNear(pointParam, pointIndex);
    if (target.x == 0.0f && target.y == 0.0f) {
        TakeOffNow();
        return;
    }
    const float s = side();
    const math::Vector3 last = target + math::Vector3(s * (30.0f + 10.0f * uniform()), 20.0f + 10.0f * uniform(), 0.0f);
    const math::Vector3 approach = last + math::Vector3(s * (100.0f + 50.0f * uniform()), 70.0f + 30.0f * uniform(), 0.0f);
    // This is the current position for a bird in the air and the second key for a perched one, so
    // the measured length has neither a gap nor an overlap.
    const math::Vector3 lastKey = path.getKeys().back().value;
    finishPath(length + addWaypoints(u0, v, lastKey, approach, last, true));
    t = pointParam + 0.25f;
}

void Bird::SitInCage()
{
    state = kPerched;
    setIndex = 0;
    pointIndex = 0;
    sitTimer = 10.0f + 5.0f * uniform();
    pointParam = 0.0f;
    const FlightPathSet* set = currentSet();
    const std::string host = set ? set->GetPointName(0) : std::string();
    // The name of the first point decides whether the bird can sit here. TakeOffNow replaces the
    // 10 to 15 s set above with 0.
    if (host.empty()) {
        if (!set)
            logOnce("Butterfly_Bird.xml: bird set 0 is missing; the cage birds cannot sit in the cage");
        TakeOffNow();
        return;
    }
    if (findHost(cageList, host)) {
        cageHost = host;
        inCage = true;
    }
    // Marks the perch as assigned, so later hops look for points near pointParam instead of
    // stepping along the whole set.
    directed = true;
    target = set->GetPointNear(0.0f, 0);
    if (target.x == 0.0f && target.y == 0.0f) {
        TakeOffNow();
        return;
    }
    x = target.x;
    y = target.y;
    yBound = target.z;
}

// --- Mouse -----------------------------------------------------------------------------------------

bool Bird::MouseDown(const IPoint& pos)
{
    // The hit test is not repeated here: underMouse comes from the last MouseMove.
    if (!enabled || Core::InputState::isRightButtonDown() || !underMouse)
        return false;
    TakeOffNow();
    hurryTimer = 3.0f;
    noShadow = true;
    const int n = 1 + math::RandomInt(7);
    const int chirp = sceneSounds().PlaySample("ClickOnBird" + std::to_string(n), false);
    sceneSounds().SetSamplePan(chirp, math::clamp(0.0f, 1.0f, (x - 400.0f) / 400.0f));
    if (!effName.empty())
        if (ParticleEffect* puff = effects.container.AddEffect(effName)) {
            puff->x = static_cast<float>(pos.x);
            puff->y = static_cast<float>(pos.y);
            puff->Reset();
        }
    return true;
}

void Bird::MouseMove(const IPoint& pos)
{
    underMouse = false;
    if (!enabled)
        return;
    if (state != kFlying) {
        hoverPerched(pos);
        return;
    }
    // The flight paths come from a file: the difference is taken wide.
    const std::int64_t dx = static_cast<std::int64_t>(pos.x) - (math::toInt64Clamped(x) - 8);
    const std::int64_t dy = static_cast<std::int64_t>(pos.y) - (math::toInt64Clamped(y) - 8);
    // The target is a square of 15 by 15 around the position. With x = 400 the mouse hits from 393
    // to 407.
    underMouse = dx >= 1 && dx <= 15 && dy >= 1 && dy <= 15;
}

void Bird::hoverPerched(const IPoint& pos)
{
    if (!stand)
        return;
    const int w = stand->width;
    const int h = stand->height;
    // Converts the mouse to picture columns. With a width of 20, an anchor of 0 and the bird at x
    // = 400, a mouse at 400 gives column 10, the middle.
    const int lx = math::toIntClamped(static_cast<float>(w) / 2.0f + static_cast<float>(pos.x) - x - static_cast<float>(posCenter.x));
    const int ly = math::toIntClamped(static_cast<float>(pos.y) - y + static_cast<float>(posCenter.y));
    // The bounds are tested first, so hitTest is only asked about pixels inside the picture; row 0
    // and column 0 do not count.
    underMouse = lx > 0 && lx < w && ly > 0 && ly < h && stand->hitTest(lx, ly);
}
