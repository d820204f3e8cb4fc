// The hall's services to the characters and the scripts: walk positions by the look of their
// purchase, and the lanterns' places and light.
#include "Hall/Hall.h"

#include <algorithm>

#include <rapidxml.hpp>

#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

constexpr int kBalustradePurchase = 10;
constexpr int kLanternPurchase = 14;
// The lanterns that stand on the balustrade; 2 and 5 do not move with it.
const char* const kMovingLanterns[] = {"Lantern1", "Lantern3", "Lantern4", "Lantern6"};

// The file and line reported are those of this helper, so the message text itself must tell which
// position or lantern is meant.
void reportPosition(const std::string& message) { ReportAssertionFailure("Hall", message, __FILE__, __LINE__); }

// What a missing position or point set answers: the middle of the room, marked not found so that a
// character sent there stays where it is.
HallWalkPoint missingPosition() { return HallWalkPoint{417, 256, 0, false}; }

// A draw of the shuffle bag over 0 .. count - 1.
std::size_t drawPositionIndex(const char* bag, std::size_t count)
{
    const int drawn = gameInfo.getRandom(bag, 0, static_cast<int>(count) - 1);
    // Keeps the draw inside the range: with a count of 3, a draw of -1 gives 0 and one of 5 gives
    // 2. The count must be at least 1, since count - 1 would wrap around for 0; callers rule that
    // out first.
    return std::min(static_cast<std::size_t>(std::max(drawn, 0)), count - 1);
}

} // namespace

void Hall::LoadPositions()
{
    const std::string file = gameInfo.PremiumMode() ? "Premium\\Hall_Positions.xml" : "Hall_Positions.xml";
    Xml::ReadOnlyDocument document;
    if (!document.load(file) || !document.root()) {
        logError("Hall: \"" + file + "\" could not be read; the walk positions stay as they were");
        return;
    }
    // Replaces the whole map, so a position that the newly read file lacks is gone afterwards.
    positions = ReadHallPositions(*document.root());
}

// Narrows down in three steps: the state of the purchase with the position's name picks the
// variant, pointsName or a draw picks the group, and a second draw picks the point. A position
// without such a purchase uses variant 0.
HallWalkPoint Hall::GetHallPosition(const std::string& positionName, const std::string& pointsName)
{
    const auto found = positions.find(positionName);
    if (found == positions.end()) {
        reportPosition("No tarnel position with name = " + positionName);
        return missingPosition();
    }
    const HallPosition& position = found->second;
    int look = 0;
    for (const ScenePurchase& purchase : purchases)
        if (purchase.name == positionName)
            look = purchase.state;
    // A state beyond the variants falls back to the first: with three variants, state 3 gives look
    // 0. The list may still be empty, which the next test must catch before it indexes.
    if (look < 0 || look >= static_cast<int>(position.variants.size()))
        look = 0;
    if (position.variants.empty() || position.variants[static_cast<std::size_t>(look)].groups.empty())
        return missingPosition();
    const std::vector<HallPosition::Group>& groups = position.variants[static_cast<std::size_t>(look)].groups;
    const HallPosition::Group* group = nullptr;
    if (pointsName.empty()) {
        group = &groups[drawPositionIndex("GetHallPosition", groups.size())];
        // A drawn group without points has nothing to give: the data are at fault.
        if (group->points.empty()) {
            reportPosition("No any point in tarnel position " + positionName + " namePoints: " + group->name);
            return missingPosition();
        }
    } else {
        // An empty group of the right name is reported and the search goes on, as a later group
        // may bear the same name. A name that no group has is answered as missing without a
        // report.
        for (const HallPosition::Group& candidate : groups) {
            if (candidate.name != pointsName)
                continue;
            if (!candidate.points.empty()) {
                group = &candidate;
                break;
            }
            reportPosition("No any point in tarnel position " + positionName + " namePoints: " + pointsName);
        }
        if (!group)
            return missingPosition();
    }
    // Both branches above leave a group with at least one point, as the draw requires.
    const HallPosition::Point& point = group->points[drawPositionIndex("GetHallPositionVariant", group->points.size())];
    return HallWalkPoint {point.position.x, point.position.y, point.arrow};
}

// Sends the four movable lanterns to their points for the balustrade's current look. They jump at
// once when the purchase named is "Lantern" itself; for another name they get "now" as false.
void Hall::SetupLanterns(const std::string& purchaseName)
{
    if (GetPurchaseState(kLanternPurchase) == 0)
        return;
    Message shift("Shift");
    shift.getVariables().setBool("now", purchaseName == "Lantern");
    const int balustrade = GetPurchaseState(kBalustradePurchase);
    for (const char* lantern : kMovingLanterns) {
        const auto points = lanternPoints.find(lantern);
        // The look is the index into the lantern's points, so look 2 needs at least three of them.
        // A lantern that falls short is skipped and the others still move.
        if (points == lanternPoints.end() || balustrade >= static_cast<int>(points->second.points.size())) {
            logError(std::string("Hall: \"Hall_Settings.xml\" has no point of ") + lantern +
                     " for the balustrade's look " + std::to_string(balustrade) + "; the lantern stays");
            continue;
        }
        // One message serves all the lanterns: "posEnd" is overwritten each round, while "now"
        // stays as set above.
        shift.getVariables().setPoint("posEnd", points->second.points[static_cast<std::size_t>(balustrade)]);
        const std::string target = lantern + GetVariantSuffix(GetLanternVariant(lantern));
        if (GardenObject* lamp = object(target))
            lamp->AcceptMessage(shift);
        else
            logError("Hall: no lantern \"" + target + "\" to move");
    }
}

// A lantern in variant 0 counts as off without a report, while a missing object is reported and
// also counts as off. The lamp's answer comes back as the publisher of the returned message.
bool Hall::IsLanternOn(const std::string& lanternName)
{
    const int variant = GetLanternVariant(lanternName);
    if (variant == 0)
        return false;
    const std::string target = lanternName + GetVariantSuffix(variant);
    GardenObject* lamp = object(target);
    if (!lamp) {
        reportPosition("No such lantern for LightOn: " + target);
        return false;
    }
    return lamp->QueryState(Message("IsOn")).getPublisher() == "Yes";
}
