// The butler interrupted: the fast finish that makes him presentable again (out of his pose, the
// held object put down, the instruments faded, the walk ended at the next point), his runner's start
// step with the parameter-set actions that call scripts, and the player's press on him.
#include "Characters/LittlePeople.h"

#include <algorithm>

#include "Characters/CharacterHall.h"
#include "Estate/SceneSounds.h"
#include "Lua/CallLuaFunction.h"

namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Without a hall the message is dropped silently.
void sendToCurrentHall(const Message& message)
{
    if (CharacterHall* hall = characterHall())
        hall->AcceptMessage(message);
}

// Poses drawn in front of the furniture they use.
bool isFrontPose(const std::string& animation)
{
    // Whole names with their direction digit: the same pose in another direction does not count.
    static const char* const poses[] = {"Letter3", "ToLetter3", "ToSitting3", "SittingOne3", "SittingTwo3",
                                        "ToSleep3", "Sleep3",   "ToBook3",    "Book3",       "TV_On3"};
    return std::any_of(std::begin(poses), std::end(poses), [&](const char* pose) { return animation == pose; });
}

} // namespace

// Mode 10 is left untouched. Otherwise the instruments fade, and unless a phone call or a dialogue
// stops it there, the queue is replaced by the few actions that bring him back to a plain stand.
void LittlePeople::FastFinishCurrentBehaviour(bool full)
{
    if (mode == 10)
        return;
    // Done ahead of the phone and dialogue exits, so the instruments fade in those cases too. Zero
    // means no sound, which keeps a second call from fading the same sample again.
    SceneSoundSource& sounds = sceneSounds();
    for (int* sound : {&pianoSound, &drumsSound}) {
        if (*sound != 0) {
            sounds.FadeSample(*sound, 1.0f, 0.0f);
            *sound = 0;
        }
    }
    // A phone call is never cut short this way.
    if (behaviourName == "PhoneDialog")
        return;
    queueChanged = true;
    idleSequenceActive = false;
    talkHoldActive = false;
    if (dialogState != 0) {
        // The dialogue trees end the turn themselves.
        sendToCurrentHall(Message("AllFinishDialog"));
        return;
    }
    if (full && (behaviourName == "FeedDog" || behaviourName == "TalkWithDog" || behaviourName == "PlayWithDog"))
        sendToCurrentHall(Message("DogClearAction"));
    sendToCurrentHall(Message("EndDzin"));

    // The front action is copied before the queue is cleared, because putDownHeldObject has to
    // know whether the umbrella was already being put away.
    const bool hadFront = !actions.empty();
    const Action front = hadFront ? actions.front() : Action();
    actions.clear();
    if (windowLightOn)
        AcceptMessage(Message("LightOffWindow"));
    if (drumsPose && startsWith(currentAnimation, "Drums"))
        AcceptMessage(Message("StandDrums"));
    if (!textCut) {
        talkQueue.clear();
        HideBubble();
    }
    HideDreamCloud();
    // The object goes down before he leaves the pose. Both steps queue actions, so they must come
    // after the clear.
    putDownHeldObject(hadFront ? &front : nullptr);
    leaveStayPose();
    yBound = standYBound;
    behaviourName.clear();
}

// Front is null when nothing was queued. Empty-handed on a walk, he keeps the first two path
// points: a path of five is cut to two.
void LittlePeople::putDownHeldObject(const CharacterAction* front)
{
    if (heldObject == "Zont" && front && front->animation == "ToZont" && front->reversed) {
        // Putting the umbrella away already: that ends by itself.
        actions.push_back(*front);
    } else if (!heldObject.empty())
        AddDropActionInPoint(heldObject, "RandomPoint", 2.0f);
    else if (walking && pathPoints.size() > 2)
        pathPoints.resize(2);
}

void LittlePeople::leaveStayPose()
{
    // A reversed animation is already on its way out and needs no further step. Getting into the
    // armchair is the exception, since the chair still has to be told that he stands up.
    if (animations.count(currentAnimation) == 0 || playReversed) {
        if (currentAnimation == "ToKreslo1")
            AcceptMessage(Message("StandChair"));
        return;
    }
    const std::string& pose = currentAnimation;
    auto back = [this](const char* animation) { AddReversedAnimByCountAction(animation, 1.0f, 1, false); };
    if (startsWith(pose, "ToSitting") || startsWith(pose, "SittingOne") || startsWith(pose, "SittingTwo"))
        back("ToSitting");
    else if (startsWith(pose, "Phone")) {
        back("ToPhone");
        sendToCurrentHall(Message("DropPhone"));
    } else if (startsWith(pose, "Newspapper"))
        back("ToNewspapper");
    else if (pose == "HandUp1") {
        // Two steps back, in the opposite order to the way in: the hand down, then the turn from
        // the player.
        back("WatchToHandUp");
        back("ToWatchPlayer");
    } else if (pose == "Book3") {
        back("ToBook");
        back("ToSitting");
    } else if (startsWith(pose, "NeytralOne"))
        back("ToNeytralOne");
    else if (startsWith(pose, "NeytralTwo"))
        back("ToNeytralTwo");
    else if (pose == "Kreslo1" || pose == "ToKreslo1") {
        back("ToKreslo");
        // Sent at the end of the animation, so the chair counts as taken until he is up.
        AddEndMessageToLastAction(Message("StandChair"));
    } else if (pose == "Piano7")
        back("ToPiano");
}

// A parameter-set action takes no time: its script function, if it names one, is called and the
// action is finished at once. The body's bound is reset first, so the value for a front pose does
// not outlast that pose.
void LittlePeople::StartNextAction()
{
    yBound = standYBound;
    PeopleParent::StartNextAction();
    if (!actions.empty() && actions.front().kind == CharacterAction::ActionParameterSet) {
        const VariableSet& parameters = actions.front().parameters;
        auto function = parameters.values().find("function");
        // An action without a "function" entry calls nothing but is still finished. The reference
        // points into the front of the queue, so all reading of it comes before
        // FinishCurrentAction.
        if (function != parameters.values().end()) {
            VariableSet copy = parameters;
            CallLuaFunctionWithVariables(copy.getString("function").c_str(), parameters);
        }
        FinishCurrentAction();
    }
    if (isFrontPose(currentAnimation))
        yBound = -35.0f;
}

// A press beside him skips the current phrase and is still returned as not taken. A press on him
// goes to the dialogue if one is running, otherwise to the script.
bool LittlePeople::MouseDown(const IPoint&)
{
    if (mode == 8)
        return false;
    if (!underMouse) {
        AcceptMessage(Message("SkipCurrentPhrase"));
        return false;
    }
    PeopleParent::AcceptMessage(Message("OnMouseDown"));
    if (dialogState != 0) {
        AcceptMessage(Message("ClickInDialog", "Velmer"));
        return true;
    }
    Message click("VelmerOnClick");
    // Stored before the counter is zeroed, so the script receives the time between the two clicks.
    click.getVariables().setFloat("TimeFromLastClick", timeSinceClick);
    timeSinceClick = 0.0f;
    CallLuaFunctionWithMessage("VelmerOnClick", click);
    return true;
}
