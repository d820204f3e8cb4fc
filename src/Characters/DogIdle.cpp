// The dog's runner and its idle choice: a wait keeps the dog in a pose that changes at the end of
// every play (sitting, wagging, scratching, playing, dozing), an animation plays its count, a walk
// ends where the path ends. The dog's actions end whether or not a text is on screen.
#include "Characters/Dog.h"
#include "Characters/Coordinates.h"

#include "Core/Util/Log.h"
#include "math/Random.h"

namespace {

bool idleStartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// trunc(rand() / 32768 * n): 0 to n - 1.
int dogScaledDraw(int n) { return static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * static_cast<float>(n)); }

// One in n: a draw from 0 to n - 1 that came out 0.
bool oneIn(int n) { return math::RandomIntRange(0, n) == 0; }

// A wait ends by itself this long past its time, released or not.
constexpr float kWaitGiveUp = -100.0f;

} // namespace

void Dog::ChooseIdleAnimation(float remaining)
{
    stayTimeScale = 1.0f;
    const std::string current = currentAnimation;
    const bool reversed = playReversed;
    std::string next;
    bool backwards = false;
    if (!animations.count(current)) {
        next = "Dog_ToSit";
    } else if (idleStartsWith(current, "Dog_Sit")) {
        const int a = dogScaledDraw(5);
        next = a == 0 && remaining > 6.0f ? "Dog_ToScratch" : a == 1 ? "Dog_SitTail" : "Dog_Sit";
    } else if (idleStartsWith(current, "Dog_ToSit") && !reversed) {
        next = oneIn(3) ? "Dog_Sit" : "Dog_SitTail";
    } else if (idleStartsWith(current, "Dog_ToScratch") && reversed) {
        const int r = math::RandomIntRange(0, 5);
        next = r == 0 ? "Dog_ToSit" : r == 1 ? "Dog_SitTail" : "Dog_Sit";
        backwards = r == 0;
    } else if (idleStartsWith(current, "Dog_ToScratch")) {
        next = "Dog_Scratch";
    } else if (idleStartsWith(current, "Dog_Scratch")) {
        const bool again = remaining > 2.0f && oneIn(3);
        next = again ? "Dog_Scratch" : "Dog_ToScratch";
        backwards = !again;
    } else if (idleStartsWith(current, "Dog_Sleep")) {
        next = "Dog_Sleep";
    } else if (idleStartsWith(current, "Dog_Eat")) {
        next = "Dog_Eat";
    } else if (idleStartsWith(current, "Dog_Play")) {
        const bool again = remaining > 2.0f && oneIn(5);
        next = again ? "Dog_Play" : "Dog_ToPlay";
        backwards = !again;
    } else if (oneIn(10) && remaining > 7.0f) {
        next = "Dog_ToPlay";
    } else if (idleStartsWith(current, "Dog_ToPlay") && !reversed) {
        next = "Dog_Play";
    } else {
        next = oneIn(10) ? "Dog_SleepStand" : "Dog_ToSit";
    }

    SetDirectionalAnimation(next);
    playReversed = backwards;
    if (CharacterAnimation* animation = animations.count(currentAnimation) ? animations[currentAnimation].get() : nullptr) {
        animation->SetMirrored(mirrored);
        animation->Restart(mirrored, backwards);
    }
    moveMode = 0;
}

void Dog::UpdateAction(float dt)
{
    if (!readyForFrontStep(dt))
        return;

    switch (actions.front().kind) {
    case Action::ActionWait:
    case Action::ActionWaitForText:
        updateDogWait(dt);
        break;
    case Action::ActionWalk:
    case Action::ActionRun:
        updateDogWalk();
        break;
    case Action::ActionPlayAnimation:
        updateDogAnimation(dt);
        break;
    default:
        // The dog never queues the other kinds; one that got in would block its queue for ever.
        logProblemOnce("an action of kind " + std::to_string(actions.front().kind) + " is ended at once");
        FinishCurrentAction();
        break;
    }
}

void Dog::updateDogWait(float dt)
{
    Action& action = actions.front();
    const bool playEnded = advanceStayAnimation(dt * action.timeScale);
    action.time -= dt;
    const bool giveUp = action.time <= kWaitGiveUp;
    if (playEnded) {
        ChooseIdleAnimation(action.time);
        if (actions.empty())
            return;
        Action& current = actions.front();
        if (!current.untilReleased && current.time <= 0.0f) {
            playReversed = false;
            FinishCurrentAction();
            return;
        }
    }
    if (giveUp)
        FinishCurrentAction();
}

void Dog::updateDogWalk()
{
    // The dog talks with no one: his walk ends with the action.
    if (walkActionEnded())
        FinishCurrentAction();
}

void Dog::updateDogAnimation(float dt)
{
    if (!advanceStayAnimation(dt * stayTimeScale))
        return;
    if (--actions.front().count < 1)
        FinishCurrentAction();
}
