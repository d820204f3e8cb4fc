/*
 * Builds a scene's birds from XML and passes updates, mouse events and perch switches on to them.
 * Update counts down a timer that sends the enabled birds towards one shared gathering point, then
 * advances each bird. The birds hold on to the scene's sets and lists given to Load, and set
 * indices found through one bird are used for the others.
 */
#include "Estate/BirdFlock.h"

#include <rapidxml.hpp>

#include "Core/Util/Log.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"
#include "math/Random.h"

namespace {

// The set where the cage birds are called to.
constexpr int kCageCallSet = 8;

// Every bird is updated, drawn and asked about the mouse each frame: a file's flock is kept to this
// many, the rest left out with a log line.
constexpr std::size_t kMostBirds = 100;

} // namespace

void BirdFlock::Load(const rapidxml::xml_node<char>& node, std::vector<FlightPathSet>& sets,
                     std::vector<GardenObject*>& leavesList, std::vector<GardenObject*>& cageList)
{
    birds.clear();
    for (const rapidxml::xml_node<char>* bird = node.first_node("Bird"); bird; bird = bird->next_sibling("Bird")) {
        // Tested before adding, so exactly 100 birds are kept and the 101st element logs once and
        // ends the loop.
        if (birds.size() == kMostBirds) {
            logError("Butterfly_Bird.xml: more than " + std::to_string(kMostBirds) +
                     " \"Bird\" elements; the rest are left out");
            break;
        }
        birds.emplace_back(*bird, "Bird", readDecimalAttribute(*bird, "type"), sets, leavesList, cageList);
    }
    // The first gathering comes after 40 to 100 seconds; later waits are 40 to 120.
    gatherTimer = 40.0f + 60.0f * math::RandomFloat(1.0f);
    gatherNames.clear();
    for (const rapidxml::xml_node<char>* place = node.first_node("PointsForSat"); place;
         place = place->next_sibling("PointsForSat"))
        gatherNames.push_back(Xml::getStringAttribute(place, "name"));
}

void BirdFlock::Update(float dt)
{
    if ((gatherTimer -= dt) < 0.0f)
        gather();
    for (Bird& bird : birds)
        bird.Update(dt);
}

void BirdFlock::gather()
{
    // The timer restarts before any early return, so an attempt that finds no place waits a full
    // interval instead of retrying each frame.
    gatherTimer = 40.0f + 80.0f * math::RandomFloat(1.0f);
    if (gatherNames.empty()) {
        if (!birds.empty() && firstTimeInProcess("Birds: no gathering places"))
            logMessage("Butterfly_Bird.xml: the birds have no \"PointsForSat\"; they never gather");
        return;
    }
    // The empty list has already returned, so the random range here is at least 1.
    const std::string& place = gatherNames[static_cast<std::size_t>(math::RandomInt(static_cast<int>(gatherNames.size())))];
    if (birds.empty())
        return;
    // The first bird answers for the flock, since Load gave them all the same sets. A result of -1
    // means no usable set for that place, and the birds carry on as before.
    const int found = birds.front().FindUsableSet(place);
    if (found == -1)
        return;
    const int point = math::RandomInt((*birds.front().sets)[static_cast<std::size_t>(found)].GetPointCount());
    float t = 0.25f;
    for (Bird& bird : birds)
        if (bird.enabled)
            bird.FlyTo(found, point, t);
}

bool BirdFlock::MouseDown(const IPoint& pos)
{
    for (Bird& bird : birds)
        if (bird.MouseDown(pos))
            return true;
    return false;
}

bool BirdFlock::MouseMove(const IPoint& pos)
{
    for (Bird& bird : birds) {
        // The loop stops at the first hit, so birds behind it do not receive this move.
        bird.MouseMove(pos);
        if (bird.IsUnderMouse())
            return true;
    }
    return false;
}

bool BirdFlock::IsAnyUnderMouse() const
{
    for (const Bird& bird : birds)
        if (bird.underMouse)
            return true;
    return false;
}

void BirdFlock::SetPerchEnabled(bool on, int perchKind)
{
    for (Bird& bird : birds)
        if (bird.perchKind == perchKind)
            bird.enabled = on;
}

bool BirdFlock::IsPerchEnabled(int perchKind) const
{
    for (const Bird& bird : birds)
        if (bird.perchKind == perchKind && bird.enabled)
            return true;
    return false;
}

// The pointer leads into the vector, so it must not be kept across a Load, which rebuilds the
// flock.
Bird* BirdFlock::GetBird(int index)
{
    return index >= 0 && index < GetBirdCount() ? &birds[static_cast<std::size_t>(index)] : nullptr;
}

void BirdFlock::SetAlpha(float value)
{
    for (Bird& bird : birds)
        bird.alpha = value;
}

void BirdFlock::NotifyPerchSet(const std::string& setName, bool flag)
{
    for (Bird& bird : birds) {
        // An empty name takes precedence: flag is then ignored and each bird is told to take off.
        if (setName.empty())
            bird.TakeOffNow();
        else
            bird.OnPerchSetChanged(setName, flag);
    }
}

void BirdFlock::SitCageBirds()
{
    for (Bird& bird : birds)
        if (bird.perchKind == Bird::kCageBird)
            bird.SitInCage();
}

// Addresses the set by its index, not by name, so no FindUsableSet lookup happens here.
void BirdFlock::CallToCage()
{
    for (Bird& bird : birds)
        if (bird.perchKind == Bird::kCageBird) {
            float t = 0.75f;
            bird.FlyTo(kCageCallSet, 0, t);
        }
}
