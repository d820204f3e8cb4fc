// Walking: the operations that queue walks (to a point, to a named place of the hall, to take or
// put down an object) and the walker that moves the character along the found path points every
// frame, cutting each corner along a short blend and easing the speed factor in.
#include "Characters/PeopleParent.h"

#include <cmath>
#include <cstdint>

#include "Characters/CharacterHall.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Shell/GameState/GameInfo.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

// The fraction of a segment covered in this many seconds at speed 1 is cut off each corner.
constexpr float kCornerSeconds = 0.07f;
// A rate this high marks a zero-length segment: passed in one frame, nothing carried over.
constexpr float kZeroLengthRate = 10.0f;
// Where every dropped object is put down.
const IPoint kDropPoint(203, 455);

float moveModeFactor(int moveMode)
{
    if (moveMode == 3 || moveMode == 4)
        return 3.0f;
    if (moveMode == 5)
        return 0.3f;
    return 1.0f;
}

// Where the walker stands at a path point.
FPoint standingPoint(const PathPoint& point)
{
    // The map's values may be huge: summed wide, no int overflow.
    return FPoint(static_cast<float>(point.x), static_cast<float>(static_cast<std::int64_t>(point.y) + point.height));
}

// The point of segment from-to at the (clamped) parameter.
FPoint onSegment(const FPoint& from, const FPoint& to, float t)
{
    return FPoint(lerp(from.x, to.x, t), lerp(from.y, to.y, t));
}

FPoint blended(const FPoint& q1, const FPoint& q2, float w)
{
    return FPoint(q1.x + w * (q2.x - q1.x), q1.y + w * (q2.y - q1.y));
}

} // namespace

void PeopleParent::AddWalkAction(const IPoint& point, int direction, float speed)
{
    if (gameInfo.getGlobalBool("DevMode", false) && !IsCellTransparent(FindNearestCell(point)))
        Core::Log::instance().error("Ne transparent point: " + std::to_string(point.x) + " " + std::to_string(point.y));
    Action action;
    action.kind = Action::ActionWalk;
    action.target = point;
    action.direction = direction;
    action.speed = speed;
    appendAction(action);
    --talkHoldCount;
}

void PeopleParent::AddWalkToObjectAction(const std::string& positionName, const std::string& pointsName,
                                         int direction, float speed)
{
    CharacterHall* hall = characterHall();
    if (!hall) {
        Core::Log::instance().error("No hall to ask for the position " + positionName + "; " + name + " stays");
        return;
    }
    const HallWalkPoint point = hall->GetHallPosition(positionName, pointsName);
    // The hall has reported a missing position or point set: the character stays where it is.
    if (!point.found)
        return;
    AddWalkAction(IPoint(point.x, point.y), direction == -1 ? point.arrow : direction, speed);
}

void PeopleParent::AddTakeAction(const std::string& objectName)
{
    if (objectName == "Zont") {
        AddAnimByCountAction("ToZont", 1.0f, 1, false);
        AddStartMessageToLastAction(Message("TakeSimpleObject", objectName));
        return;
    }
    if (!carriedObjects.count(objectName))
        ReportAssertionFailure("Assertion failed", name + " hasn't such object to take: " + objectName, __FILE__,
                               __LINE__);
    const Message walkToObject("AddWalkToObjectAction", objectName);
    if (actions.empty())
        AcceptMessage(walkToObject);
    else
        AddEndMessageToLastAction(walkToObject);
    if (objectName == "Broom") {
        AddAnimByCountAction("Take" + objectName, 1.0f, 1, false);
        AddStartMessageToLastAction(Message("TakeObject", objectName));
    }
}

void PeopleParent::AddDropActionInPoint(const std::string& objectName, const std::string&, float speed)
{
    if (!carriedObjects.count(objectName))
        ReportAssertionFailure("Assertion failed", name + " has't Such Object: " + objectName, __FILE__, __LINE__);
    AddWalkAction(kDropPoint, 1, speed);
    CarriedObject& carried = carriedObjects[objectName];
    carried.point = kDropPoint;
    carried.direction = 1;
    Message drop("DropObject", objectName);
    drop.getVariables().setPoint("pos", IPoint(-500, 0));
    drop.getVariables().setPoint("posObj", IPoint(-500, -95));
    drop.getVariables().setInt("arrow", 1);
    AddEndMessageToLastAction(drop);
    const float pause = static_cast<float>(math::rand()) / 32768.0f;
    if (pause >= 0.5f)
        AddWaitAction(pause, -1, false, false, 1.0f);
}

void PeopleParent::AddDropAction(const std::string& objectName) { AddDropActionInPoint(objectName, "RandomPoint", 1.0f); }

void PeopleParent::SetEditMode(bool on)
{
    editMode = on;
    FastFinishCurrentBehaviour(false);
    if (on) {
        ChooseIdleAnimation(0.0f);
        AddWaitAction(100.0f, -1, false, false, 1.0f);
    }
}

void PeopleParent::FollowPath(float dt)
{
    if (!walking) {
        speedFactor = 1.0f;
        targetSpeedFactor = 1.0f;
    } else if (speedFactor < targetSpeedFactor) {
        speedFactor = std::min(speedFactor + dt, targetSpeedFactor);
    } else {
        speedFactor = std::max(speedFactor - dt, targetSpeedFactor);
    }
    const float step = dt * speedFactor;

    nextDirection = -1;
    if (pathPoints.size() < 2) {
        previousDirection = -1;
        walking = false;
        return;
    }
    walking = true;
    currentDirection = pathPoints[0].direction;
    nextDirection = pathPoints[1].direction;
    segmentProgress += pathPoints[0].rate * step * moveModeFactor(moveMode);

    if (segmentProgress >= 1.0f) {
        const PathPoint passed = pathPoints[0];
        segmentProgress = passed.rate >= kZeroLengthRate ? 0.0f : segmentProgress - std::floor(segmentProgress);
        pathPoints.erase(pathPoints.begin());
        previousDirection = currentDirection;
        lastPassedPoint = passed;
        if (pathPoints.size() < 2) {
            const FPoint end = standingPoint(pathPoints.empty() ? passed : pathPoints[0]);
            x = end.x;
            y = end.y;
            currentDirection = -1;
            nextDirection = -1;
            walking = false;
            return;
        }
        currentDirection = nextDirection;
        nextDirection = pathPoints[1].direction;
    }

    const PathPoint& p0 = pathPoints[0];
    const PathPoint& p1 = pathPoints[1];
    const FPoint a = standingPoint(p0);
    const FPoint b = standingPoint(p1);
    const float t = segmentProgress;
    FPoint position = onSegment(a, b, t);

    const float cornerPart = kCornerSeconds * p0.rate;
    const float straightEnd = 1.0f - cornerPart;
    if (t >= straightEnd && nextDirection >= 0) {
        if (pathPoints.size() <= 2) {
            // A point list cut short ends on its last point, which has a direction: no blend to
            // make, the character is put there and the walk ends with the next passed point.
            x = b.x;
            y = b.y;
            currentDirection = p1.direction;
            return;
        }
        const float w = (t - straightEnd) / cornerPart * 0.5f;
        const FPoint c = standingPoint(pathPoints[2]);
        const FPoint q1 = onSegment(a, b, straightEnd + w * cornerPart);
        const FPoint q2 = onSegment(b, c, w * kCornerSeconds * p1.rate);
        position = blended(q1, q2, w);
    } else if (t < cornerPart && previousDirection >= 0) {
        const float passedPart = kCornerSeconds * lastPassedPoint.rate;
        const FPoint z = standingPoint(lastPassedPoint);
        const float w = 0.5f + 0.5f * t / cornerPart;
        const FPoint q1 = onSegment(z, a, 1.0f - passedPart + w * passedPart);
        const FPoint q2 = onSegment(a, b, w * cornerPart);
        position = blended(q1, q2, w);
    }
    x = position.x;
    y = position.y;

    if (currentDirection >= 0)
        standDirection = currentDirection;
    else
        currentDirection = standDirection;
    SetWalkAnimation(currentDirection, p0.length * p0.rate * step);
}
