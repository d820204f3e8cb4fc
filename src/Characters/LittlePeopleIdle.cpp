// The butler's choice of standing animation and his putting down of what he carries. The choice
// keeps a pose going once entered (its transition played forwards), lets him fidget with the broom
// or the umbrella, and fills long waits with the long idle or a talking gesture.
#include <string>

#include "Characters/ButlerNames.h"
#include "Characters/LittlePeople.h"
#include "Core/Util/AssertionReport.h"
#include "math/Random.h"

namespace {

namespace N = ButlerNames;

// Beyond this many seconds of wait a plain stand becomes a long idle (or a talking gesture).
constexpr float kLongWait = 7.0f;

// Looks at the start of the name alone. A name shorter than the prefix does not match: "Bru" does
// not begin with "Brush".
bool idleBeginsWith(const std::string& name, const char* prefix)
{
    return name.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// A pose held as long as the wait lasts: the first prefix that matches names the pose to repeat.
struct HeldPose
{
    // Compared with the start of currentAnimation, so the direction digit at its end does not
    // matter.
    const char* prefix;
    // The name to play next, without a direction. It may differ from the prefix, as "PlayPalka"
    // leads to "PlayPalkaOne".
    const char* pose;
};
// Order counts: poseIdle tests the first two entries ahead of the drums and the armchair and the
// rest after them, so a new entry belongs behind the first two.
constexpr HeldPose kHeldPoses[] = {
    {"SittingOne", "SittingOne"}, {"SittingTwo", "SittingTwo"}, {"Brush", "Brush"},
    {"FeedBird", "FeedBird"},     {"Kamin", "Kamin"},           {"Sleep", "Sleep"},
    {"Letter", "Letter"},         {"Piano", "Piano"},           {"Swing", "Swing"},
    {"WatchPlayer", "WatchPlayer"}, {"KivaetPlayer", "KivaetPlayer"}, {"PlayPalka", "PlayPalkaOne"},
};

// A transition played forwards leads into its pose.
constexpr HeldPose kTransitions[] = {
    {"ToNeytralOne", "NeytralOne"}, {"ToNeytralTwo", "NeytralTwo"}, {"ToBroom", "Broom"},
    {"ToBrush", "Brush"},           {"ToFeedBird", "FeedBird"},     {"ToFeedLebed", "FeedLebed"},
    {"ToKreslo", "Kreslo"},         {"ToSleep", "Sleep"},           {"ToNewspapper", "Newspapper"},
    {"ToPhone", "PhoneTalkOne"},    {"ToPiano", "Piano"},           {"ToWatchPlayer", "WatchPlayer"},
    {"ToBook", "Book"},             {"ToCallDog", "CallDog"},
};

} // namespace

// Picks the next standing animation by rank: a queued idle sequence first, then what suits the
// object in his hand, then the pose he is in. The result goes to playIdle, which starts it.
void LittlePeople::ChooseIdleAnimation(float remainingTime)
{
    stayTimeScale = 1.0f;
    std::string name;
    bool reverse = false;
    // The name and the play direction are copied out before the erase, which destroys the entry
    // they come from.
    if (!idleSequence.empty()) {
        SplitDirection(standDirection);
        name = idleSequence.front().animation;
        reverse = idleSequence.front().reversed;
        idleSequence.erase(idleSequence.begin());
    } else if (!heldObject.empty()) {
        name = heldObjectIdle();
    } else {
        SplitDirection(standDirection);
        // A current name that is not a standing animation, such as one left from a walk, gives no
        // pose to keep. A wait of exactly 7 seconds still counts as short here.
        if (!animations.count(currentAnimation))
            name = remainingTime > kLongWait ? ChooseLongIdle(remainingTime) : N::kNeytral;
        else
            name = poseIdle(remainingTime, reverse);
    }
    playIdle(name, reverse);
}

// Chooses between resting with the object and fidgeting with it. The broom follows from the pose
// he is in, the umbrella from a random draw.
std::string LittlePeople::heldObjectIdle()
{
    if (heldObject == N::kBroom) {
        // "ToBroom" played forwards ends in the broom pose, so that pose follows. Played backwards
        // he is leaving it, and the plain stand with the broom follows.
        const bool inBroom =
            idleBeginsWith(currentAnimation, "Broom") || (idleBeginsWith(currentAnimation, "ToBroom") && !playReversed);
        return inBroom ? N::kBroom : N::kStayWithBroom;
    }
    if (heldObject == N::kZont)
        return math::RandomIntRange(0, 4) == 3 ? N::kWatchWithZont : N::kStayWithZont;
    ReportAssertionFailure("Assertion failed", "Velmer can not idle with such object in hand:" + heldObject,
                           __FILE__, __LINE__);
    return std::string();
}

// Goes from the strongest claim to the weakest: poses that hold whatever the wait, then long
// waits, then the pose a transition leads into, then the long idle's two poses, and at last the
// neutral stand. The reverse flag is written only when it becomes true, so the caller must pass it
// in as false.
std::string LittlePeople::poseIdle(float remainingTime, bool& reverse)
{
    const std::string& current = currentAnimation;
    for (std::size_t i = 0; i < 2; ++i)
        if (idleBeginsWith(current, kHeldPoses[i].prefix))
            return kHeldPoses[i].pose;
    if (idleBeginsWith(current, "Drums"))
        return N::kDrumBeats[static_cast<std::size_t>(math::RandomIntRange(0, 3))];
    if (current == "Kreslo3")
        return N::kKreslo;
    for (std::size_t i = 2; i < std::size(kHeldPoses); ++i)
        if (idleBeginsWith(current, kHeldPoses[i].prefix))
            return kHeldPoses[i].pose;
    if (current == "ToBook3" || current == "Book3")
        return N::kBook;
    // A rarer pose equal to the last one is drawn again, and the new draw may come out as the
    // plain pose 0. The last index is shared with the queued phone calls, so the rule holds across
    // both.
    if (idleBeginsWith(current, "PhoneTalk")) {
        int index = 0;
        if (math::RandomIntRange(0, 5) == 0) {
            index = math::RandomIntRange(1, 3);
            while (index != 0 && index == lastPhoneTalkIndex)
                index = math::RandomIntRange(0, 3);
        }
        lastPhoneTalkIndex = index;
        return PhoneTalkName(index);
    }
    if (idleBeginsWith(current, "Newspapper"))
        return "Newspapper";

    // Tested before the transitions, so on a long wait ChooseLongIdle may lead him elsewhere than
    // into the transition's pose. The talking gesture needs a text at the head of the talk queue,
    // and the empty test protects the look at that head.
    if (remainingTime > kLongWait) {
        if (math::RandomIntRange(0, 10) == 0 && !talkQueue.empty() && talkQueue.front().kind == TalkItem::Text)
            return N::kTalkGestures[static_cast<std::size_t>(math::RandomIntRange(0, 3))];
        return ChooseLongIdle(remainingTime);
    }
    // A transition played backwards leads out of its pose, so it is skipped here and normally ends
    // in the neutral stand.
    if (!playReversed) {
        for (const HeldPose& transition : kTransitions)
            if (idleBeginsWith(current, transition.prefix))
                return transition.pose;
        // Sitting down can end in either of two poses, which the table with its single pose for
        // each prefix cannot express.
        if (idleBeginsWith(current, "ToSitting"))
            return math::RandomIntRange(0, 5) != 0 ? N::kSittingOne : N::kSittingTwo;
    }
    for (const auto& pair : {std::pair<const char*, const char*>{N::kNeytralOne, N::kToNeytralOne},
                             std::pair<const char*, const char*>{N::kNeytralTwo, N::kToNeytralTwo}}) {
        if (!idleBeginsWith(current, pair.first))
            continue;
        // With 0.6 seconds left in "NeytralOne" he plays "ToNeytralOne" backwards. The flag is
        // cleared so that this happens once; the next choice on a short wait finds a reversed
        // transition and falls through to the neutral stand.
        if (remainingTime < 1.0f && idleSequenceActive) {
            // He steps back out of the long idle's pose before the wait ends.
            idleSequenceActive = false;
            reverse = true;
            return pair.second;
        }
        return pair.first;
    }
    return N::kNeytral;
}

// Starts the chosen animation from its beginning. currentAnimation is read after
// SetDirectionalAnimation, since the name passed in does not carry the direction yet.
void LittlePeople::playIdle(const std::string& name, bool reverse)
{
    SetDirectionalAnimation(name);
    auto found = animations.find(currentAnimation);
    const bool mirror = IsInvertedMirror(currentAnimation);
    // Remembered for the next choice, which treats a transition differently when it ran backwards.
    playReversed = reverse;
    if (found != animations.end() && found->second) {
        found->second->SetMirrored(mirror);
        found->second->Restart(mirror, reverse);
    }
    // Draw shows a standing body in moveMode 0 or 1, so the mode has to be set along with the
    // animation.
    moveMode = 0;
}

// Queues the putting down of an object. The umbrella is folded where he stands; the broom is
// carried to the nearest point of the named group; the rest goes straight to the drop message.
void LittlePeople::AddDropActionInPoint(const std::string& objectName, const std::string& pointName, float speed)
{
    if (objectName == N::kZont) {
        AddReversedAnimByCountAction(N::kToZont, 1.0f, 1, false);
        AddEndMessageToLastAction(Message(N::kDropSimpleObject, N::kZont));
        return;
    }
    if (!carriedObjects.count(objectName))
        ReportAssertionFailure("Assertion failed", "Velmer hasn't Such Object: " + objectName, __FILE__, __LINE__);
    // The bare lookup creates an entry for the name if there was none, after the report above.
    carriedObjects[objectName];
    // -500 tells the drop handler that no position was chosen.
    IPoint pos(-500, 0);
    IPoint posObj = pos;
    int arrow = 1;
    if (objectName == N::kBroom) {
        const auto group = broomDropPoints.find(pointName);
        const std::vector<DropPoint> points = group != broomDropPoints.end() ? group->second : std::vector<DropPoint>();
        // The index is used only after the check that the group has points.
        const int index = NearestPointIndex(points);
        // Without a drop point (reported above) he puts the broom down where he stands.
        if (!points.empty()) {
            const DropPoint& point = points[static_cast<std::size_t>(index)];
            pos = IPoint(point.x, point.y);
            arrow = point.direction;
            // The walk must be queued before the message below, which attaches to the last action
            // and so goes out as this walk starts.
            AddWalkAction(pos, arrow, speed);
            if (pointName == N::kRandomPoint)
                AddStartMessageToLastAction(Message(N::kChangeDropPos, N::kBroom));
            // Putting down is the taking animation played backwards. The broom's own position is
            // the standing point plus that animation's draw offset, taken as mirrored for arrows
            // above 4.
            const std::string take = N::kTakeBroom + std::to_string(arrow);
            AddReversedAnimByCountAction(take, 1.0f, 1, false);
            posObj = pos + PersonDrawOffset(take, arrow > 4);
        }
    }
    // The drop message carries both positions and the arrow as they are at queueing time and goes
    // out when the last queued action ends.
    Message drop(N::kDropObject, objectName);
    drop.getVariables().setPoint("pos", pos);
    drop.getVariables().setPoint("posObj", posObj);
    drop.getVariables().setInt("arrow", arrow);
    AddEndMessageToLastAction(drop);
    // A draw below 0.5 queues no pause at all, while a draw of 1.3 makes him stand for 1.3
    // seconds.
    const float pause = math::RandomFloat(2.0f);
    if (pause >= 0.5f)
        AddWaitAction(pause, -1, false, false, 1.0f);
}
