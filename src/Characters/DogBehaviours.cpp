// The dog's behaviours, each a short plan appended to its queue: to the kennel, random walks with
// idles between them, round after its tail, the answer to a click, and the random point of the
// path map they walk to.
#include "Characters/Dog.h"
#include "Characters/Coordinates.h"

#include "Characters/PathMap.h"
#include "Estate/SceneSounds.h"
#include "math/CheckedMath.h"
#include "math/Random.h"

namespace {

// trunc(rand() / 32768 * n): 0 to n - 1.
int dogDraw(int n) { return static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * static_cast<float>(n)); }

const IPoint kKennelDoor(534, 313);
constexpr int kKennelDirection = 1;

// Random-walk targets lie 100 to 500 units from the last one.
constexpr float kWalkRingMin = 100.0f;
constexpr float kWalkRingMax = 500.0f;

// The cells a random point is drawn from: rows and columns 10 to 89.
constexpr int kRingCellFirst = 10;
constexpr int kRingCellSpan = 80;
// After this many usable cells outside the ring the last of them will do.
constexpr int kRingMissLimit = 200;

// The nearest tail point starts from this squared distance.
constexpr int kTailSearchStart = 1000000;

} // namespace

void Dog::play(const char* animation, int count, float timeScale)
{
    AddAnimByCountAction(animation, timeScale, count, false);
}

void Dog::playBackwards(const char* animation, int count) { AddReversedAnimByCountAction(animation, 1.0f, count, false); }

void Dog::addEndMessage(const char* name) { AddEndMessageToLastAction(Message(name)); }

void Dog::GoInKennel(float)
{
    if (inGarden)
        return;
    AddWalkAction(kKennelDoor, kKennelDirection, 1.0f);
    play("Dog_ToSit", 1);
    if (dogDraw(2) == 0) {
        play("Dog_ToSleep", 1);
        play("Dog_Sleep", 7 + dogDraw(8));
        playBackwards("Dog_ToSleep", 1);
        playBackwards("Dog_ToSit", 1);
        play("Dog_SleepStand", 1);
    } else {
        play("Dog_Sit", math::RandomIntRange(1, 6));
        play("Dog_SitTail", math::RandomIntRange(0, 5));
        play("Dog_Sit", math::RandomIntRange(0, 7));
        playBackwards("Dog_ToSit", 1);
    }
}

void Dog::RunRandomWalking(int count)
{
    IPoint target = RandomPointInRing(kWalkRingMin, kWalkRingMax, -1.0f, -1.0f);
    AddWalkAction(target, -1, 1.0f);
    for (int walk = 1; walk < count && !queueFull(); ++walk) {
        target = RandomPointInRing(kWalkRingMin, kWalkRingMax, static_cast<float>(target.x),
                                   static_cast<float>(target.y));
        AddWalkAction(target, -1, 1.0f);
        const int idles = 1 + dogDraw(2);
        for (int i = 0; i < idles; ++i)
            AddRandomIdle();
    }
}

void Dog::addIdleSequence(int choice)
{
    switch (choice) {
    case 1:
        play("Dog_ToSit", 1);
        play("Dog_Sit", 1 + dogDraw(2));
        playBackwards("Dog_ToSit", 1);
        break;
    case 3:
        play("Dog_ToSit", 1);
        play("Dog_SitTail", 2 + dogDraw(5));
        playBackwards("Dog_ToSit", 1);
        break;
    case 4:
        play("Dog_ToSit", 1);
        play("Dog_ToScratch", 1);
        play("Dog_Scratch", math::RandomIntRange(2, 7));
        playBackwards("Dog_ToScratch", 1);
        playBackwards("Dog_ToSit", 1);
        break;
    default:
        play("Dog_ToPlay", 1);
        play("Dog_Play", math::RandomIntRange(2, 7));
        playBackwards("Dog_ToPlay", 1);
        break;
    }
}

void Dog::AddRandomIdle()
{
    const int choice = dogDraw(7);
    if (choice == 5)
        GoToTail();
    else
        addIdleSequence(choice);
}

void Dog::GoToTail()
{
    if (tailPoints.empty()) {
        logProblemOnce("no tail points in " + std::string(kSettingsFile) + "; the tail is not chased");
        return;
    }
    const int ownX = truncatedCoordinate(x);
    const int ownY = truncatedCoordinate(y);
    // Tail points come from the settings file: differences and squares are taken in 64 bits.
    std::int64_t best = kTailSearchStart;
    IPoint nearest = tailPoints.front();
    for (const IPoint& point : tailPoints) {
        const std::int64_t dx = static_cast<std::int64_t>(point.x) - ownX;
        const std::int64_t dy = static_cast<std::int64_t>(point.y) - ownY;
        const std::int64_t distance = math::saturatingAdd(math::saturatingMul(dx, dx), math::saturatingMul(dy, dy));
        if (distance < best) {
            best = distance;
            nearest = point;
        }
    }
    AddWalkAction(nearest, -1, 1.0f);
    play("Dog_ToTail", 1);
    play("Dog_Tail", 2 + dogDraw(5));
    play("Dog_FromTail", 1);
}

void Dog::ClickReaction()
{
    sceneSounds().PlaySample("ClickOnDog" + std::to_string(1 + dogDraw(9)), false);
    const int choice = dogDraw(9);
    addIdleSequence(choice == 1 || choice == 3 || choice == 4 ? choice : 0);
}

IPoint Dog::RandomPointInRing(float minDistance, float maxDistance, float centreX, float centreY)
{
    const float cx = centreX == -1.0f ? x : centreX;
    const float cy = centreY == -1.0f ? y : centreY;
    const float min2 = minDistance * minDistance;
    const float max2 = maxDistance * maxDistance;
    const PathMap& grid = Map();
    bool found = false;
    IPoint last;
    int misses = 0;
    lastRingDraws = 0;
    while (lastRingDraws < kRingDrawLimit) {
        ++lastRingDraws;
        const int column = kRingCellFirst + dogDraw(kRingCellSpan);
        const CellIndex cell(kRingCellFirst + dogDraw(kRingCellSpan), column);
        // A map smaller than the drawn range refuses the cells beyond its end.
        if (!grid.Contains(cell) || !grid.Cell(cell).transparent || !CanWalkOn(grid.Cell(cell).numPerson))
            continue;
        last = GetCellPoint(cell);
        found = true;
        const float dx = cx - static_cast<float>(last.x);
        const float dy = cy - static_cast<float>(last.y);
        const float d2 = dx * dx + dy * dy;
        if ((min2 <= d2 && d2 <= max2) || ++misses >= kRingMissLimit)
            return last;
    }
    if (found)
        return last;
    logProblemOnce("no usable cell of the path map found in " + std::to_string(kRingDrawLimit) +
                   " draws; the dog stays where it is");
    return IPoint(truncatedCoordinate(x), truncatedCoordinate(y));
}
