// The butler's behaviours with the dog, the butterflies and the player: fetch, feeding, talking to
// the dog, watching a butterfly and greeting the player at a stay point. A behaviour that needs a
// point of his settings queues nothing (reported once) when the list has none.
#include <algorithm>
#include <string>
#include <vector>

#include "Characters/ButlerNames.h"
#include "Characters/LittlePeople.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

namespace {

namespace N = ButlerNames;

constexpr int kKennel = 3;
constexpr int kQuestMode = 8;
constexpr int kGreetingDraws = 1000;
const IPoint kFeedPlace(471, 308);

// Reported once per list and run: an empty point list is a settings fault, not a per-call event.
void reportNoPoints(const char* list)
{
    // Static, so the names are shared by every butler and last until the program ends.
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), list) != reported.end())
        return;
    reported.emplace_back(list);
    Core::Log::instance().write(std::string("LittlePeople: the settings have no ") + list + "; the behaviour is skipped",
                                "Green");
}

// The search runs to the end without stopping, so among points of the same name the last one wins;
// -1 means that no point has the name.
template <class Point>
int lastNamed(const std::vector<Point>& points, const std::string& name)
{
    int found = -1;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].namePoint == name)
            found = static_cast<int>(i);
    return found;
}

// At arrows 1 and 7 he has more animations to use: RunPlayWithDog calls the dog and takes the
// stick with gestures there, and may mix in the second swing.
bool sideArrow(int arrow) { return arrow == 1 || arrow == 7; }

} // namespace

// Queues one throw: the walk to a play point, the call to the dog, a few swings, the drop of the
// stick and a wait for the dog. The checks come first, so a refused call leaves the queue and the
// throw count as they were.
void LittlePeople::RunPlayWithDog(bool firstThrow, const std::string& pointName)
{
    // Quest mode skips these conditions. Elsewhere edit mode can stand in for the kennel, but the
    // first quest must have been shown in either case.
    if (mode != kQuestMode) {
        if (!(hallPurchase(kKennel) > 0 || editMode) || gameInfo.HistoryWasNotShow(N::kFirstQuest))
            return;
    }
    if (playPoints.empty()) {
        reportNoPoints("play points");
        return;
    }
    const bool questPoint = pointName == N::kQuestPoint;
    if (firstThrow && !questPoint)
        AddShowDreamAction(N::kPlayDogDream, false);
    // This draw stays in force when the name is empty or unknown, so a wrong name still gives a
    // game at a random point. RunTalkWithDog instead refuses an unknown name.
    int index = math::RandomInt(static_cast<int>(playPoints.size()));
    if (!pointName.empty()) {
        const int named = lastNamed(playPoints, pointName);
        if (named >= 0)
            index = named;
    }
    // Only the first throw sets the count, from 0 to 2; later calls keep what is left. The quest
    // point overrides both with exactly 1, so its test must come second.
    if (firstThrow)
        stickThrowsLeft = math::RandomInt(3);
    if (questPoint)
        stickThrowsLeft = 1;
    const PlayPoint& point = playPoints[static_cast<std::size_t>(index)];
    const int arrow = point.arrowPeople;
    AddWalkAction(point.PosPeople, arrow, 1.0f);
    if (sideArrow(arrow)) {
        AddAnimByCountAction(N::kCallDog, 1.0f, 1, false);
        AddStartMessageToLastAction(Message(N::kCallDogMessage));
        AddAnimByCountAction(N::kTakePalka, 1.0f, 1, false);
    } else {
        Wait(1.0f);
        AddStartMessageToLastAction(Message(N::kCallDogMessage));
    }
    // Goes to the action queued last in the branch taken: the taking of the stick at a side arrow,
    // the one-second wait otherwise.
    AddStartMessageToLastAction(Message(N::kSetBehaviour, N::kPlayWithDog));
    AddMessageToLastAction(Message(N::kTalkPhrase, firstThrow ? N::kPlayPalkaFirst : N::kPlayPalkaSecond),
                           math::RandomFloat(1.0f));
    // Two or three swings. Away from the side arrows the second animation is ruled out before a
    // draw is made.
    const int swings = 2 + math::RandomInt(2);
    for (int i = 0; i < swings; ++i) {
        const bool second = sideArrow(arrow) && math::RandomInt(2) != 0;
        AddAnimByCountAction(second ? N::kPlayPalkaTwo : N::kPlayPalkaOne, 1.0f, 1, false);
    }
    AddAnimByCountAction(N::kDropPalka, 1.0f, 1, false);
    if (math::RandomInt(2) == 0)
        AddMessageToLastAction(Message(N::kTalkPhrase, N::kCatchPalka), math::RandomFloat(1.0f));
    // Still attached to the drop animation, since the optional phrase above adds a message and not
    // an action.
    AddStartMessageToLastAction(Message(N::kDropPalkaMessage));
    // The dog's return of the stick normally ends the wait early.
    if (mode == kQuestMode) {
        Wait(1.0f);
    } else if (sideArrow(arrow)) {
        Wait(30.0f);
    } else {
        // At the other arrows the wait is broken up by one neutral cycle: 7 seconds, the cycle,
        // then 20 seconds more.
        Wait(7.0f);
        AddAnimByCountAction(N::kNeytral1, 1.0f, 1, false);
        Wait(20.0f);
    }
    // Stored only once the plan is queued, so an early return keeps the point of the previous
    // throw.
    playPointIndex = index;
}

// False means that nothing was queued. Unlike RunPlayWithDog, neither edit mode nor quest mode
// lifts the kennel condition.
bool LittlePeople::RunFeedDog(const std::string& text)
{
    if (hallPurchase(kKennel) <= 0 || gameInfo.HistoryWasNotShow(N::kFirstQuest))
        return false;
    AddShowDreamAction(N::kFeedDogDream, false);
    AddWalkAction(kFeedPlace, 5, 1.0f);
    // The two messages sit at opposite ends of the walk: the first goes out as he sets off, the
    // second, for the sound, when he arrives.
    AddStartMessageToLastAction(Message(N::kStartFeedDog));
    AddEndMessageToLastAction(Message(N::kStartFeedDogSound));
    AddAnimByCountAction(N::kFeedDog, 1.0f, 1, false);
    AddStartMessageToLastAction(Message(N::kSetBehaviour, N::kDogFeed));
    AddEndMessageToLastAction(Message(N::kFeedDogMessage));
    if (!text.empty())
        AddMessageToLastAction(Message(N::kTalkText, text), math::RandomFloatRange(0.0f, 2.0f));
    // He lingers for 3 to 7 seconds. The behaviour is cleared as this wait begins, so it covers
    // only the feeding animation.
    Wait(3.0f + math::RandomFloat(4.0f));
    AddStartMessageToLastAction(Message(N::kSetBehaviour, N::kNone));
    return true;
}

// Both forms of the talk, sitting and standing, share the walk, the message that places the dog
// and the closing message; only the middle of the plan differs. Every return of false comes before
// the first action is queued.
bool LittlePeople::RunTalkWithDog(const std::string& pointName, const std::string& text)
{
    if (hallPurchase(kKennel) <= 0 || gameInfo.HistoryWasNotShow(N::kFirstQuest))
        return false;
    if (talkWithDogPoints.empty()) {
        reportNoPoints("talk-with-dog points");
        return false;
    }
    int index = 0;
    if (pointName.empty()) {
        index = math::RandomIntRange(0, static_cast<int>(talkWithDogPoints.size()));
    } else {
        index = lastNamed(talkWithDogPoints, pointName);
        if (index < 0) {
            ReportAssertionFailure("Assertion failed", "Velmer hasn't such talk with dog point: " + pointName,
                                   __FILE__, __LINE__);
            return false;
        }
    }
    const TalkWithDogPoint& point = talkWithDogPoints[static_cast<std::size_t>(index)];
    AddWalkAction(point.PosPeople, point.arrowPeople, 1.0f);
    AddEndMessageToLastAction(Message(N::kSetBehaviour, N::kTalkWithDog));
    AddEndMessageToLastAction(Message(N::kTalkPhrase, N::kCallDogMessage));
    // Built once for both branches. It carries the dog's own place and direction, which the point
    // keeps apart from the butler's.
    Message toDog(N::kTalkWithDog);
    toDog.getVariables().setPoint("posDog", point.PosDog);
    toDog.getVariables().setInt("arrowDog", point.arrowDog);
    // Seated, he sends for the dog when he has finished sitting down, holds the pose for 10 cycles
    // and gets up by the reversed animation. Any text comes 3 to 5 seconds into the held pose.
    if (point.peopleSit) {
        AddAnimByCountAction(N::kToSitting, 1.0f, 1, false);
        AddEndMessageToLastAction(toDog);
        AddAnimByCountAction(N::kSittingOne, 1.0f, 10, false);
        if (!text.empty())
            AddMessageToLastAction(Message(N::kTalkText, text), math::RandomFloatRange(3.0f, 5.0f));
        AddReversedAnimByCountAction(N::kToSitting, 1.0f, 1, false);
    } else {
        Wait(5.0f);
        // Standing, he sends for the dog as soon as the five-second wait begins, so the wait gives
        // it time to come.
        AddStartMessageToLastAction(toDog);
        if (!text.empty())
            AddMessageToLastAction(Message(N::kTalkText, text), math::RandomFloatRange(3.0f, 5.0f));
        // Five steps, each with one chance in five of a gesture and otherwise a one-second wait;
        // on average that is one gesture and four waits.
        for (int i = 0; i < 5; ++i) {
            if (math::RandomInt(5) != 0)
                Wait(1.0f);
            else
                AddAnimByCountAction(N::kGladitDog, 1.0f, 1, false);
        }
    }
    // Lands on getting up in the seated form and on the fifth step in the standing one, so it goes
    // out after the whole talk.
    AddEndMessageToLastAction(Message(N::kToDogClearAction));
    return true;
}

// He walks to the chosen point, raises his hand by one animation, holds the pose for 5 to 9 cycles
// and lowers it by the same animation reversed. The butterfly is called as the first animation
// starts and scared off when the held pose ends.
void LittlePeople::PlayButterfly(const std::string& text)
{
    if (butterflyPoints.empty()) {
        reportNoPoints("butterfly points");
        return;
    }
    AddShowDreamAction(N::kButterflyDream, false);
    float best = 100000.0f;
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < butterflyPoints.size(); ++i) {
        const float dx = static_cast<float>(butterflyPoints[i].PosPeople.x) - x;
        const float dy = static_cast<float>(butterflyPoints[i].PosPeople.y) - y;
        // Squared distances are enough to compare. The strict test keeps the earlier of two
        // equally near points.
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = i;
        }
    }
    const ButterflyPoint& point = butterflyPoints[nearest];
    AddWalkAction(point.PosPeople, point.arrowPeople, 1.0f);
    AddAnimByCountAction(N::kToShowButterfly, 1.0f, 1, false);
    // The butterfly's place is offset from his own to the side he faces: at (400, 200), arrow 1
    // gives (380, 239) and arrow 7 gives (414, 239). Any other arrow is reported, and the call
    // then uses his own position.
    IPoint where = point.PosPeople;
    if (point.arrowPeople == 1)
        where = where + IPoint(-20, 39);
    else if (point.arrowPeople == 7)
        where = where + IPoint(14, 39);
    else
        ReportAssertionFailure("Assertion failed",
                               "Velmer can't watch Butterly in arrow: " + std::to_string(point.arrowPeople), __FILE__,
                               __LINE__);
    Message call(N::kCallButterfly);
    call.getVariables().setPoint("pos", where);
    AddStartMessageToLastAction(call);
    if (!text.empty())
        AddEndMessageToLastAction(Message(N::kTalkText, text));
    AddAnimByCountAction(N::kShowButterfly, 1.0f, 5 + math::RandomInt(5), false);
    AddEndMessageToLastAction(Message(N::kScareButterfly));
    AddReversedAnimByCountAction(N::kToShowButterfly, 1.0f, 1, false);
}

// Chooses a stay point and sends its details in one message; the walk and the dialogue are not
// queued here.
void LittlePeople::RunHelloPlayer(const std::string& pointName)
{
    if (stayPoints.empty()) {
        reportNoPoints("stay points");
        return;
    }
    const bool kennel = hallPurchase(kKennel) != 0;
    // Both persons involve the dog, so without a kennel a random choice passes over their points.
    const auto withDog = [](const StayPoint& point) { return point.person == N::kTomDog || point.person == N::kVelmerDog; };
    const int count = static_cast<int>(stayPoints.size());
    int index = 0;
    if (!pointName.empty()) {
        index = lastNamed(stayPoints, pointName);
        if (index < 0) {
            ReportAssertionFailure("Assertion failed", "Velmer hasn't such stay point: " + pointName, __FILE__,
                                   __LINE__);
            return;
        }
    } else {
        index = math::RandomInt(count);
        // Counts the draw already made, so he gives up when the thousandth point is refused too.
        // With a kennel the first draw stands.
        int draws = 1;
        while (!kennel && withDog(stayPoints[static_cast<std::size_t>(index)])) {
            if (draws++ >= kGreetingDraws) {
                Core::Log::instance().write("LittlePeople: no stay point without the dog found in " +
                                                std::to_string(kGreetingDraws) + " draws; no greeting",
                                            "Green");
                return;
            }
            index = math::RandomInt(count);
        }
    }
    const StayPoint& point = stayPoints[static_cast<std::size_t>(index)];
    // Matters for a point asked for by name, which skips the filter of the random draw. Only this
    // person is refused here; a named point with the other dog person goes ahead without a kennel.
    if (point.person == N::kVelmerDog && !kennel)
        return;
    // A message needs an action to hang on, and this short wait provides it; the greeting goes out
    // as the wait starts.
    Wait(0.5f);
    Message hello(N::kStartHelloPlayer);
    VariableSet& variables = hello.getVariables();
    variables.setString("person", point.person);
    variables.setString("tree", point.tree);
    variables.setInt("firstVertex", point.firstVertex);
    // Position and direction travel as separate variables, for him and for the dog alike.
    variables.setPoint("posVelmer", IPoint(point.PosVelmer.x, point.PosVelmer.y));
    variables.setPoint("posDog", IPoint(point.PosDog.x, point.PosDog.y));
    variables.setInt("arrowVelmer", point.PosVelmer.direction);
    variables.setInt("arrowDog", point.PosDog.direction);
    AddStartMessageToLastAction(hello);
}
