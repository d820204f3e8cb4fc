// The action runner: starts the front action of the queue once, advances it every frame and ends
// it, sending the messages that ride on it. Handlers reached from here may rebuild the queue; the
// runner holds no action across a send and, when the front changed, goes on with the new front or
// stops when the queue is empty.
#include "Characters/PeopleParent.h"

#include <cmath>
#include <cstdlib>

#include "Characters/Coordinates.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "math/Random.h"

namespace {

// Transition animations do not fade out into the next pose.
bool isTransitionAnimation(const std::string& name)
{
    // Searching backwards from position 0 can match only at the beginning, so ToBook3 counts and a
    // name with ToBook further in does not.
    for (const char* prefix : {"ToZont", "ToSitting", "ToBook", "ToBroom", "ToKreslo", "ToSleep", "ToNewspapper",
                               "ToPiano"})
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

bool endsInDirectionDigit(const std::string& name)
{
    return !name.empty() && name.back() >= '0' && name.back() <= '7';
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& entry : names)
        if (entry == name)
            return true;
    return false;
}

// Kind 1 with nothing (or under half a second) left to show ends as soon as it starts.
bool textEndsAtOnce(const std::deque<TalkItem>& talkQueue)
{
    return talkQueue.empty() || talkQueue.front().time < 0.5f;
}

} // namespace

void PeopleParent::Update(float dt)
{
    // A negative value means no blend is running. From 0 it reaches 1 after a quarter of a time
    // unit, and then the old pose is forgotten.
    if (stayBlend >= 0.0f) {
        stayBlend += 4.0f * dt;
        if (stayBlend >= 1.0f) {
            stayBlend = -1.0f;
            previousAnimation = currentAnimation;
        }
    }
    if (quietTime >= 0.0f)
        quietTime -= dt;
    timeSinceTalk += dt;
    timeSinceClick += dt;
    clock += dt;
    UpdateBubble(dt);
    UpdateDreamCloud(dt);
    FollowPath(dt);
    UpdateAction(dt);
    UpdateTalkQueue(dt);
    if (finishDialogNow) {
        finishDialogNow = false;
        if (!actions.empty()) {
            // Only the running action survives, and its end messages go out now although it plays
            // on. They are swapped out first, so they are not sent again when it ends and a
            // handler may change the queue meanwhile.
            actions.resize(1);
            std::deque<ActionMessage> endMessages;
            endMessages.swap(actions.front().endMessages);
            sendAll(std::move(endMessages));
        }
    }
    UpdateDoorDepth();
}

// Owns its list, because a handler may rebuild the queue and destroy the action the messages came
// from.
void PeopleParent::sendAll(std::deque<ActionMessage> messages)
{
    for (const ActionMessage& entry : messages)
        AcceptMessage(entry.message);
}

// Needs a non-empty queue. The swap leaves the action's list empty, so starting the same action
// again sends nothing twice.
void PeopleParent::sendStartMessagesOfFront()
{
    std::deque<ActionMessage> startMessages;
    startMessages.swap(actions.front().startMessages);
    sendAll(std::move(startMessages));
}

// Resets the movement state, sends the front's start messages, copes with a queue they changed,
// and only then sets up the action by its kind. It can run nested, through a handler or through
// FinishCurrentAction.
void PeopleParent::StartNextAction()
{
    if (actions.empty())
        return;
    previousAnimation = isTransitionAnimation(currentAnimation) ? std::string() : currentAnimation;
    const int directionBefore = standDirection;
    walking = false;
    queueChanged = false;
    pathPoints.clear();

    const auto generation = queueGeneration;
    sendStartMessagesOfFront();
    // A handler may have replaced the front or inserted behind it. If it left nothing, the scripts
    // are asked for more; then the present front is started once, with whatever start messages it
    // still has.
    if (queueChanged || generation != queueGeneration) {
        if (actions.empty())
            RunLogic();
        queueChanged = false;
        if (!actions.empty()) {
            // Set before the send, since a handler such as ActiveTalkText calls UpdateAction,
            // which would otherwise start this action a second time.
            actions.front().started = true;
            sendStartMessagesOfFront();
        }
        if (queueChanged)
            Core::Log::instance().write("Assertion failed", "Green");
    }
    if (actions.empty())
        return;

    // The reference is taken only after the sends, because a handler may have destroyed the
    // earlier front.
    Action& action = actions.front();
    action.started = true;
    bool endAtOnce = false;
    switch (action.kind) {
    case Action::ActionWait:
        startStay(action);
        break;
    case Action::ActionWaitForText:
        action.untilReleased = false;
        // The text decides the length: with 2.4 left to show the wait gets 2.4, with 0.3 left it
        // ends without a pose of its own.
        if (textEndsAtOnce(talkQueue)) {
            action.time = -100.0f;
            endAtOnce = true;
        } else {
            action.time = talkQueue.front().time;
            startStay(action);
        }
        break;
    case Action::ActionWalk:
    case Action::ActionRun:
    case Action::ActionSlowWalk:
    case Action::ActionFastWalk:
        startWalk(action);
        break;
    case Action::ActionPlayAnimation:
        startAnimation(action);
        break;
    default:
        break;
    }
    if (!actions.empty() && actions.front().IsStay())
        takeDirectionFromAnimationName();
    // Left until after the switch because finishing removes the action that the reference points
    // to and may start the next one.
    if (endAtOnce)
        FinishCurrentAction();
    // Compares with the facing before the start, so the blend that Update advances runs only after
    // a turn.
    stayBlend = standDirection != directionBefore ? 0.0f : -1.0f;
}

void PeopleParent::checkTimeScale(float timeScale)
{
    if (timeScale < 0.0f || timeScale > 10.0f)
        ReportAssertionFailure("Assertion failed", "Bad _stayAnimTimeScale", __FILE__, __LINE__);
    stayTimeScale = timeScale;
}

void PeopleParent::startStay(Action& action)
{
    // Direction 0 keeps the facing like -1: waits turn only to 1 and above.
    if (action.direction >= 1) {
        mirrored = action.mirrored;
        standDirection = action.direction;
    }
    idleSequence.clear();
    // Copied first, because choosing an idle animation can change the queue, as updateWait also
    // allows for.
    const float time = action.time;
    const float timeScale = action.timeScale;
    ChooseIdleAnimation(time);
    checkTimeScale(timeScale);
}

// Puts the character in its default pose, then either lays a path or, when the target is closer
// than 2, only turns it. In the second case walking is still false from StartNextAction, which is
// what makes walkActionEnded report the end.
void PeopleParent::startWalk(Action& action)
{
    // Facing is restored after the pose is set, so the character does not turn before the path
    // gives it a direction.
    const bool keptMirror = mirrored;
    const int keptDirection = standDirection;
    SetDirectionalAnimation(defaultStayBase);
    mirrored = keptMirror;
    standDirection = keptDirection;
    if (x == -1000.0f)
        x = 7.0f;
    if (y == -1000.0f)
        y = 77.0f;
    yBound = standYBound;
    for (auto& entry : walkAnimations)
        if (entry.second)
            entry.second->ToFirstFrame();
    const IPoint target = action.target;
    const float dx = static_cast<float>(target.x) - x;
    const float dy = static_cast<float>(target.y) - y;
    if (std::sqrt(dx * dx + dy * dy) < 2.0f) {
        // Already there: no path; the action ends on its first update.
        if (action.direction >= 0) {
            standDirection = action.direction;
            mirrored = action.direction > 4;
        }
        idleSequence.clear();
        ChooseIdleAnimation(0.0f);
        return;
    }
    // Copied so that nothing after the path search reads through the action reference.
    const int kind = action.kind;
    const float speed = action.speed;
    FindPath(IPoint(truncatedCoordinate(x), truncatedCoordinate(y)), target);
    segmentProgress = 0.0f;
    currentDirection = -1;
    nextDirection = -1;
    moveMode = kind == Action::ActionWalk ? 2 : kind == Action::ActionRun ? 3 : kind == Action::ActionSlowWalk ? 5 : 4;
    FollowPath(0.0f);
    targetSpeedFactor = speed;
}

void PeopleParent::startAnimation(Action& action)
{
    yBound = standYBound;
    animationTime = 0.0f;
    checkTimeScale(action.timeScale);
    playReversed = action.reversed;
    // A name that ends in a digit from 0 to 7 is played as it stands with the action's own
    // mirroring, for example Tutorial3. Any other name goes through SetDirectionalAnimation, and
    // the action's mirror flag is not used.
    if (endsInDirectionDigit(action.animation)) {
        mirrored = action.mirrored;
        currentAnimation = action.animation;
    } else {
        SetDirectionalAnimation(action.animation);
    }
    const auto animation = animations.find(currentAnimation);
    if (animation != animations.end() && animation->second)
        animation->second->Restart(IsInvertedMirror(currentAnimation), playReversed);
    // Three passes at a scale of 0.5 give 6. updateAnimation ends the action by its count, not by
    // this time.
    action.time = static_cast<float>(action.count) / action.timeScale;
    moveMode = 1;
}

void PeopleParent::takeDirectionFromAnimationName()
{
    if (!endsInDirectionDigit(currentAnimation)) {
        ReportAssertionFailure("Assertion failed", "Try to start stay anim without number in the end of name...",
                               __FILE__, __LINE__);
        return;
    }
    const int digit = currentAnimation.back() - '0';
    // Mirrored poses reuse the digits of the other side: digit 2 means direction 2, or 6 when
    // mirrored.
    standDirection = mirrored ? 8 - digit : digit;
}

// True means the front action is started and may be advanced now. False covers an empty queue and
// a message that emptied the queue or brought in a new front.
bool PeopleParent::readyForFrontStep(float dt)
{
    if (actions.empty())
        return false;
    if (!actions.front().started)
        StartNextAction();
    return !actions.empty() && !sendDueMessageOfFront(dt);
}

// Sends at most one message a call, and later delays wait for the earlier ones: delays of 1 and 2
// fall due at about 1 and 3. True tells the caller to skip this frame's step.
bool PeopleParent::sendDueMessageOfFront(float dt)
{
    if (actions.front().duringMessages.empty())
        return false;
    ActionMessage& next = actions.front().duringMessages.front();
    next.delay -= dt;
    if (next.delay > 0.0f)
        return false;
    // Copied and removed before the send, since the handler may destroy the queue, and a nested
    // update must not send it again.
    const Message message = next.message;
    actions.front().duringMessages.pop_front();
    const auto generation = queueGeneration;
    AcceptMessage(message);
    if (actions.empty())
        return true;
    if (generation != queueGeneration && !actions.front().started) {
        StartNextAction();
        return true;
    }
    return false;
}

// A missing animation counts as a finished cycle, so an action that waits for the cycle to end
// cannot hang on it.
bool PeopleParent::advanceStayAnimation(float dt)
{
    const auto animation = animations.find(currentAnimation);
    if (animation == animations.end() || !animation->second)
        return true;
    return animation->second->Advance(dt);
}

void PeopleParent::UpdateAction(float dt)
{
    // Fills an empty queue; with actions present it returns without asking the scripts.
    RunLogic();
    if (!readyForFrontStep(dt))
        return;

    switch (actions.front().kind) {
    case Action::ActionWait:
    case Action::ActionWaitForText:
        updateWait(dt);
        break;
    case Action::ActionWalk:
    case Action::ActionRun:
    case Action::ActionSlowWalk:
    case Action::ActionFastWalk:
        updateWalk();
        break;
    case Action::ActionPlayAnimation:
        updateAnimation(dt);
        break;
    default:
        break;
    }
}

void PeopleParent::updateWait(float dt)
{
    Action& action = actions.front();
    const bool cycleEnded = advanceStayAnimation(dt * action.timeScale);
    action.time -= dt;
    // A limit that needs no cycle end and also covers waits held until release: starting from -1,
    // such a wait ends after 99 time units.
    const bool dueToEnd = action.time <= -100.0f;
    if (cycleEnded) {
        const auto generation = queueGeneration;
        ChooseIdleAnimation(action.time);
        // After a change of the queue the reference above may be dead and the front may be another
        // action, so this step stops.
        if (actions.empty() || generation != queueGeneration)
            return;
        Action& current = actions.front();
        if (!current.untilReleased && current.time <= 0.5f) {
            // The continuation must be inserted before the finish, which removes the front and
            // then starts what stands behind it.
            if (!CanProceedWhileTalking())
                ContinueWhileTalking();
            playReversed = false;
            FinishCurrentAction();
            return;
        }
    }
    if (dueToEnd)
        FinishCurrentAction();
}

bool PeopleParent::walkActionEnded()
{
    Action& action = actions.front();
    lastWalkTarget = action.target;
    if (walking)
        return false;
    if (action.direction >= 0) {
        standDirection = action.direction;
        mirrored = false;
    }
    // Adding a half before truncating settles the character on the nearest whole point: 101.6
    // becomes 102.
    x = static_cast<float>(truncatedCoordinate(x + 0.5f));
    y = static_cast<float>(truncatedCoordinate(y + 0.5f));
    return true;
}

void PeopleParent::updateWalk()
{
    if (!walkActionEnded())
        return;
    if (!CanProceedWhileTalking())
        ContinueWhileTalking();
    FinishCurrentAction();
}

void PeopleParent::updateAnimation(float dt)
{
    Action& action = actions.front();
    if (!advanceStayAnimation(dt * action.timeScale))
        return;
    // Each finished pass takes one off, so a count of 3 ends after the third pass.
    if (--action.count > 0)
        return;
    if (CanProceedWhileTalking())
        yBound = standYBound;
    else
        ContinueWhileTalking();
    FinishCurrentAction();
}

void PeopleParent::FinishCurrentAction()
{
    talkHoldActive = false;
    OnActionFinished(currentAnimation);
    // The call above may have emptied the queue.
    if (actions.empty())
        return;
    // Taken out of the queue before its messages are sent, so handlers see the queue without it.
    // Messages still waiting for their delay go out now, ahead of the end messages, and are not
    // lost when an action ends early.
    Action finished = std::move(actions.front());
    actions.pop_front();
    frontChanged();
    sendAll(std::move(finished.duringMessages));
    sendAll(std::move(finished.endMessages));
    if (actions.empty())
        RunLogic();
    // A handler of the messages above may already have started the new front.
    if (!actions.empty() && !actions.front().started)
        StartNextAction();
}

// Called just before the front action is finished, to put something behind it while the character
// is still speaking. The current animation decides whether that is a wait for the text, another
// pass of the same animation or a different tutorial gesture.
void PeopleParent::ContinueWhileTalking()
{
    if (actions.empty() || talkQueue.empty())
        return;
    const float remaining = talkQueue.front().time;
    // A single text with 0.8 left is not worth a continuation; with another text behind it, it is.
    if (remaining < 1.0f && talkQueue.size() < 2)
        return;
    Action& current = actions.front();
    const bool noPose = current.kind == Action::ActionWalk || (currentAnimation.empty() && !current.IsStay());
    if (noPose || (!contains(continueAnimations, currentAnimation) && contains(idleAnimations, currentAnimation))) {
        Action waitForText;
        waitForText.kind = Action::ActionWaitForText;
        waitForText.time = remaining;
        // The end messages move to the continuation, so they are sent once, after the added action
        // and not before it.
        waitForText.endMessages.swap(current.endMessages);
        InsertAfterCurrentAction(waitForText);
    } else if (contains(continueAnimations, currentAnimation)) {
        Action again = current;
        again.started = false;
        again.count = 1;
        again.endMessages.clear();
        again.endMessages.swap(current.endMessages);
        InsertAfterCurrentAction(again);
    } else if (contains(tutorialAnimations, currentAnimation) && currentAnimation.size() > 8) {
        // The gesture number follows the eight letters of the prefix, so Tutorial3 gives 3.
        insertOtherTutorialGesture(std::atoi(currentAnimation.c_str() + 8));
    }
}

void PeopleParent::insertOtherTutorialGesture(int playing)
{
    int gesture = playing;
    // Draws from 1 to 4 until the number differs from the one playing: a random value of 20000
    // gives 2.44, cut to 2, and so gesture 3.
    while (gesture == playing)
        gesture = 1 + static_cast<int>(static_cast<double>(math::rand()) / 32768.0 * 4.0);
    // Behind the ending action, as the other continuations: saving the queue and restoring it would
    // put the gesture in front of the ending action's removal, and it would never play.
    Action action;
    action.kind = Action::ActionPlayAnimation;
    action.animation = "Tutorial" + std::to_string(gesture);
    action.timeScale = 0.7f;
    action.count = 1;
    InsertAfterCurrentAction(action);
}
