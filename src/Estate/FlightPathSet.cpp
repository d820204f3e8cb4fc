/*
 * Loads groups of perch segments from XML and answers random and indexed queries about the active
 * list. Loading fills the lists and leaves the set disabled; the owner then enables it and selects
 * a list, after which the point queries read through active(). The two random point queries share
 * lastIndex, so neither repeats the other's latest choice while there is an alternative.
 * SortFlightPathSets belongs after loading, because it orders by the numbers read there.
 */
#include "Estate/FlightPathSet.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Xml/Attributes.h"
#include "math/Random.h"

namespace {

// Draws for an entry of the other purchases before the first qualifying one is taken instead: the
// random choice must end even on a list where almost nothing qualifies.
constexpr int kOtherPurchaseDraws = 1000;

// A bird closer than this to the chosen end hops onto it.
constexpr float kHopOntoEnd = 20.0f;

} // namespace

// active() indexes the lists without a check, so the bounds are kept here: -1 selects list 0 and 9
// selects list 5.
void FlightPathSet::SetActiveList(int list) { activeList = std::clamp(list, 0, kListCount - 1); }

void FlightPathSet::RemoveOccupant() { occupants = std::max(0, occupants - 1); }

// Appends only; each loader prepares the vector first, one by clearing it, the other by seeding it
// with the set's own number.
void FlightPathSet::readOtherPurchases(const rapidxml::xml_node<char>& node)
{
    for (const rapidxml::xml_node<char>* other = node.first_node("OtherPurchase"); other;
         other = other->next_sibling("OtherPurchase"))
        otherPurchases.push_back(readDecimalAttribute(*other, "num"));
}

void FlightPathSet::Load(const rapidxml::xml_node<char>& node)
{
    enabled = false;
    occupants = 0;
    lastIndex = 0;
    number = readDecimalAttribute(node, "Number");
    name = Xml::getStringAttribute(&node, "name");
    otherPurchases.clear();
    readOtherPurchases(node);
    for (int k = 0; k < kListCount; ++k) {
        const std::string element = "Point" + std::to_string(k);
        std::vector<FlightPoint>& list = lists[k];
        list.clear();
        for (const rapidxml::xml_node<char>* point = node.first_node(element.c_str()); point;
             point = point->next_sibling(element.c_str())) {
            list.emplace_back();
            list.back().Load(*point);
        }
    }
    activeList = 0;
}

void FlightPathSet::LoadCreditsVariant(const rapidxml::xml_node<char>& node)
{
    enabled = false;
    occupants = 0;
    number = readDecimalAttribute(node, "Number");
    name = Xml::getStringAttribute(&node, "name");
    otherPurchases.assign(1, number);
    readOtherPurchases(node);
    for (int k = 1; k <= 3; ++k)
        lists[k].clear();
    for (const rapidxml::xml_node<char>* point = node.first_node("Point1"); point; point = point->next_sibling("Point1")) {
        lists[1].emplace_back();
        lists[1].back().Load(*point, true);
    }
    activeList = 1;
}

int FlightPathSet::GetOtherPurchase(int index) const
{
    const int count = GetOtherPurchaseCount();
    // Every negative index, not just -1, goes on to the random draw.
    if (index >= 0)
        return index < count ? otherPurchases[static_cast<std::size_t>(index)] : kNoChoice;
    const auto qualifies = [this](int value) { return enabled || value != number; };
    // Finding one qualifying entry first proves that the list is not empty and supplies the
    // fallback for the bounded draw below.
    const auto first = std::find_if(otherPurchases.begin(), otherPurchases.end(), qualifies);
    if (first == otherPurchases.end())
        return kNoChoice;
    // Redrawing until an entry qualifies gives the qualifying entries equal chances, and a number
    // listed twice counts twice. With one match among four entries, each draw succeeds one time in
    // four.
    for (int draw = 0; draw < kOtherPurchaseDraws; ++draw) {
        const int value = otherPurchases[static_cast<std::size_t>(math::RandomInt(count))];
        if (qualifies(value))
            return value;
    }
    return *first;
}

bool FlightPathSet::IsUsable() const { return enabled && !active().empty(); }

int FlightPathSet::chooseRandomIndex(int* outIndex)
{
    const int count = GetPointCount();
    if (count == 0)
        return -1;
    int i = math::RandomInt(count);
    // The count test keeps a single-point list from redrawing forever. As Load sets lastIndex to
    // 0, the first choice after it passes over point 0 when there are others.
    while (count >= 2 && i == lastIndex)
        i = math::RandomInt(count);
    lastIndex = i;
    if (outIndex)
        *outIndex = i;
    return i;
}

math::Vector3 FlightPathSet::GetRandomPoint(int* outIndex)
{
    // On an empty list the index is -1 and *outIndex is left untouched, so callers must not rely
    // on it then.
    const int i = chooseRandomIndex(outIndex);
    return i < 0 ? math::Vector3() : active()[static_cast<std::size_t>(i)].GetRandomPoint();
}

math::Vector3 FlightPathSet::GetRandomEndPoint(int* outIndex)
{
    const int i = chooseRandomIndex(outIndex);
    return i < 0 ? math::Vector3() : active()[static_cast<std::size_t>(i)].GetEnd();
}

math::Vector3 FlightPathSet::GetPointNear(float t, int index) const
{
    // The two margins are drawn separately, so the range need not be centred on t: margins 0.03
    // and 0.12 around 0.5 give 0.47 to 0.62. Near the ends it is cut to 0 and 1.
    const float below = 0.15f * math::RandomFloat(1.0f);
    const float above = 0.15f * math::RandomFloat(1.0f);
    if (!validIndex(index))
        return math::Vector3();
    return active()[static_cast<std::size_t>(index)].GetRandomPointBetween(std::max(0.0f, t - below),
                                                                           std::min(1.0f, t + above));
}

math::Vector3 FlightPathSet::GetNextPoint(const math::Vector3& from, int index) const
{
    // A usable set has at least one point, which the random index below depends on.
    if (!IsUsable())
        return from;
    const float k = 0.2f + 0.2f * math::RandomFloat(1.0f);
    const bool toStart = math::RandomInt(2) == 0;
    if (!validIndex(index))
        index = math::RandomInt(GetPointCount());
    const FlightPoint& point = active()[static_cast<std::size_t>(index)];
    const math::Vector3 p = toStart ? point.GetStart() : point.GetEnd();
    // From 100 units away with k at 0.3 the bird moves 30; from 15 away it lands exactly on the
    // end instead of approaching it in ever smaller steps.
    if ((p - from).Length() < kHopOntoEnd)
        return p;
    return from + (p - from) * k;
}

float FlightPathSet::GetSegmentLength(int index) const
{
    return validIndex(index) ? active()[static_cast<std::size_t>(index)].GetLength() : 0.0f;
}

std::string FlightPathSet::GetPointName(int index) const
{
    return validIndex(index) ? active()[static_cast<std::size_t>(index)].GetName() : std::string();
}

int readDecimalAttribute(const rapidxml::xml_node<char>& node, const char* name)
{
    return ParseInt(Xml::getStringAttribute(&node, name).c_str());
}

void SortFlightPathSets(std::vector<FlightPathSet>& sets, const std::string& groupName)
{
    std::sort(sets.begin(), sets.end(),
              [](const FlightPathSet& a, const FlightPathSet& b) { return a.GetNumber() < b.GetNumber(); });
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // Numbers 0, 1, 3 fail at place 2, and 0, 0, 1 fail at place 1, so gaps and duplicates are
        // both caught. The order stays as sorted; only the message is added.
        if (sets[i].GetNumber() == static_cast<int>(i))
            continue;
        logMessage("Butterfly_Bird.xml: the \"" + groupName + "\" sets are not numbered 0 to " +
                   std::to_string(sets.size() - 1) + " without gaps (place " + std::to_string(i) + " holds " +
                   std::to_string(sets[i].GetNumber()) + "); creatures address the sets by their place");
        return;
    }
}
