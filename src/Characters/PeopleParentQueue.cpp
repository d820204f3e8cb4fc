// The character's action queue: builders, attachers, and the surgery the runner and the message
// handlers do on it.
#include "Characters/PeopleParent.h"

#include "Core/Util/Log.h"
#include "Shell/ScriptInterface/Unavailable.h"

// Adds an action at the end, or drops it when the queue is full. The builders go through here, so
// the limit and the notice about a new front are kept in one place.
void PeopleParent::appendAction(const Action& action)
{
    if (queueFull())
        return; // logged when it filled
    if (actions.empty()) {
        // With an empty queue the added action becomes the front. The log flag is reset only here,
        // so a queue hovering around its limit reports once until it has run empty.
        frontChanged();
        queueFullLogged = false;
    }
    actions.push_back(action);
    // Logged as it fills, not at the first refusal: a builder's loop stops right here.
    if (queueFull() && !queueFullLogged) {
        queueFullLogged = true;
        Core::Log::instance().error(name + ": " + std::to_string(kMostQueuedActions) +
                                    " queued actions, the most a character holds; the rest are left out");
    }
}

// Drops the actions without sending the messages they still carry. Both marks are needed:
// StartNextAction looks at them to learn that a start message emptied the queue under it.
void PeopleParent::ClearQueue()
{
    actions.clear();
    queueChanged = true;
    frontChanged();
}

void PeopleParent::AddWaitAction(float time, int direction, bool mirror, bool waitText, float timeScale)
{
    appendWait(time, direction, mirror, waitText, timeScale);
}

// A time of exactly -1 makes a wait that lasts until ReleaseCurrentAction frees it; updateWait
// will not end it at an ordinary idle cycle.
void PeopleParent::appendWait(float time, int direction, bool mirror, bool waitText, float timeScale)
{
    Action action;
    action.kind = waitText ? Action::ActionWaitForText : Action::ActionWait;
    action.time = time;
    action.direction = direction;
    action.mirrored = mirror;
    action.timeScale = timeScale;
    action.untilReleased = time == -1.0f;
    appendAction(action);
    --talkHoldCount;
}

// Normally ended by the FinishOnlyCurAction message, which leads to ReleaseCurrentAction.
void PeopleParent::WaitOtherPerson() { AddWaitAction(-1.0f, -1, false, false, 1.0f); }

// The time given here is only a placeholder: StartNextAction sends the start message first and
// then takes the wait's length from the text at the front of the talk queue.
void PeopleParent::WaitText()
{
    AddWaitAction(1.0f, -1, false, true, 1.0f);
    AddStartMessageToLastAction(Message("TalkText", "Empty"));
}

void PeopleParent::AddIdleAction(int) { AddWaitAction(5.0f, -1, false, false, 1.0f); }

void PeopleParent::AddAnimByCountAction(const std::string& animation, float timeScale, int count, bool mirror)
{
    appendAnimation(animation, timeScale, count, mirror, false);
}

void PeopleParent::AddReversedAnimByCountAction(const std::string& animation, float timeScale, int count,
                                                bool mirror)
{
    appendAnimation(animation, timeScale, count, mirror, true);
}

// No duration is set here; startAnimation derives it from count and timeScale, so timeScale must
// not be zero.
void PeopleParent::appendAnimation(const std::string& animation, float timeScale, int count, bool mirror,
                                   bool reversed)
{
    Action action;
    action.reversed = reversed;
    action.kind = Action::ActionPlayAnimation;
    action.animation = animation;
    action.timeScale = timeScale;
    action.count = count;
    action.mirrored = mirror;
    appendAction(action);
    --talkHoldCount;
}

// Gives messages something to ride on: with nothing queued, a wait of 1 is added first, since
// back() needs a non-empty queue.
PeopleParent::Action& PeopleParent::lastActionOrNewWait()
{
    if (actions.empty())
        appendWait(1.0f, -1, false, false, 1.0f);
    return actions.back();
}

PeopleParent::Action& PeopleParent::firstActionOrNewWait()
{
    if (actions.empty())
        appendWait(1.0f, -1, false, false, 1.0f);
    return actions.front();
}

namespace {

// Delay 1000 asks for the action's end.
void attachTalkText(PeopleParent::Action& action, const std::string& textId, float delay)
{
    // The value is a marker compared exactly, not a real delay; AddEndMessageToLastAction passes
    // it.
    if (delay == 1000.0f)
        action.endMessages.push_back(ActionMessage{Message("TalkText", textId), 0.0f});
    else
        action.duringMessages.push_back(ActionMessage{Message("TalkText", textId), delay});
}

} // namespace

// An unknown name yields a shared empty list, so callers can loop over the result without a check.
const std::vector<std::string>& PeopleParent::talkPackTexts(const std::string& packName) const
{
    static const std::vector<std::string> none;
    const auto pack = talkPacks.find(packName);
    return pack == talkPacks.end() ? none : pack->second;
}

void PeopleParent::AddTalkPackToLastAction(const ActionMessage& request)
{
    Action& last = lastActionOrNewWait();
    // Every text gets the same delay, but the runner counts down only the first waiting message.
    // With a delay of 2, three texts on an otherwise bare action go out about 2, 4 and 6 after its
    // start.
    for (const std::string& textId : talkPackTexts(request.message.getData()))
        attachTalkText(last, textId, request.delay);
}

// The front action gets the texts while it runs, whatever the delay.
void PeopleParent::AddTalkPackToFirstAction(const ActionMessage& request)
{
    Action& first = firstActionOrNewWait();
    for (const std::string& textId : talkPackTexts(request.message.getData()))
        first.duringMessages.push_back(ActionMessage{Message("TalkText", textId), request.delay});
}

// Hands out the phrases of a sequence in order. With three entries of which two are used it takes
// the third; the next call finds all used, clears the flags and begins again with the first. The
// empty check before the search keeps begin() valid after that reset.
void PeopleParent::AddNextPhraseToLastAction(const ActionMessage& request)
{
    Action& last = lastActionOrNewWait();
    const auto sequence = phraseSequences.find(request.message.getData());
    if (sequence == phraseSequences.end() || sequence->second.empty())
        return;
    std::vector<PhraseEntry>& entries = sequence->second;
    auto next = entries.begin();
    while (next != entries.end() && next->used)
        ++next;
    if (next == entries.end()) {
        for (PhraseEntry& entry : entries)
            entry.used = false;
        next = entries.begin();
    }
    // Marked when attached, not when spoken, so a phrase whose action is later dropped still
    // counts as used.
    next->used = true;
    attachTalkText(last, next->textId, request.delay);
}

// Expands a TalkText that names a pack or a phrase sequence; a pack wins when both have the name.
// False means nothing was attached and the caller must attach the message itself.
bool PeopleParent::attachSpeechRequest(const ActionMessage& request)
{
    if (!request.message.is("TalkText"))
        return false;
    if (talkPacks.count(request.message.getData()))
        AddTalkPackToLastAction(request);
    else if (phraseSequences.count(request.message.getData()))
        AddNextPhraseToLastAction(request);
    else
        return false;
    return true;
}

void PeopleParent::AddMessageToLastAction(const Message& message, float time)
{
    if (message.is("TalkText") && activeTalks.count(message.getData())) {
        // The active talk runs when the message arrives; the request's variables stay behind.
        lastActionOrNewWait().duringMessages.push_back(ActionMessage{Message("ActiveTalkText", message.getData()), time});
        return;
    }
    const ActionMessage request{message, time};
    if (!attachSpeechRequest(request))
        lastActionOrNewWait().duringMessages.push_back(request);
}

void PeopleParent::AddStartMessageToLastAction(const Message& message)
{
    if (!attachSpeechRequest(ActionMessage{message, 0.0f}))
        lastActionOrNewWait().startMessages.push_back(ActionMessage{message, 0.0f});
}

// Speech named here comes at the action's end (the 1000 delay).
void PeopleParent::AddEndMessageToLastAction(const Message& message)
{
    if (!attachSpeechRequest(ActionMessage{message, 1000.0f}))
        lastActionOrNewWait().endMessages.push_back(ActionMessage{message, 0.0f});
}

// The action goes to index 1, ahead of everything queued earlier, and the front stays the same.
// Inserting into a deque invalidates references to its elements, so a caller must not use a held
// Action reference afterwards.
void PeopleParent::InsertAfterCurrentAction(const Action& action)
{
    if (actions.empty()) {
        // Callers insert behind a running action; with none, the action simply comes next.
        if (firstTimeInProcess("InsertAfterCurrentAction: no current action"))
            Core::Log::instance().write("InsertAfterCurrentAction: no current action, appended", "Green");
        appendAction(action);
    } else {
        actions.insert(actions.begin() + 1, action);
    }
    queueChanged = true;
}

// Keeps what remains to be done. A running walk is saved as not started, so it finds its path
// again; any other front action is dropped. With a wait running before a walk and an animation,
// only the walk and the animation are saved. The copy must be made before the fast finish, which
// may empty the queue.
void PeopleParent::SaveQueue()
{
    savedActions = actions;
    if (!savedActions.empty()) {
        if (walking)
            savedActions.front().started = false;
        else
            savedActions.pop_front();
    }
    FastFinishCurrentBehaviour(true);
    // A fast finish that has nothing to end (tutorial, phone) leaves the queue; empty it here so the
    // restore cannot append the rest a second time.
    if (!actions.empty())
        ClearQueue();
}

// The saved actions go behind whatever is queued by now and are subject to the queue limit.
// Clearing the copy keeps a second call from adding them again.
void PeopleParent::RestoreSavedQueue()
{
    for (const Action& action : savedActions)
        appendAction(action);
    savedActions.clear();
}

// Removes nothing itself. A wait then ends at its next idle cycle and an animation after its
// present pass, both through FinishCurrentAction, so their messages are still sent. A walk goes on
// until it arrives.
void PeopleParent::ReleaseCurrentAction()
{
    if (actions.empty())
        return;
    Action& current = actions.front();
    current.time = 0.0f;
    current.count = 1;
    current.untilReleased = false;
}
