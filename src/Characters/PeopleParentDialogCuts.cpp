// Talk requests attached to the queue, the cuts a dialogue makes in it, and the runner's test whether
// an action may end while texts are still shown.
#include "Characters/PeopleParent.h"

#include <algorithm>

#include "Estate/MessageValues.h"

namespace {

bool isTalk(const Message& message)
{
    return message.is("TalkText") || message.is("TalkPhrase") || message.is("ActiveTalkText");
}

bool anyTalk(const std::deque<ActionMessage>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const ActionMessage& m) { return isTalk(m.message); });
}

} // namespace

void PeopleParent::AddTalk(const Message& talk, float delay)
{
    // Right after a dialogue action ended, a text asked for before anything new was queued behind
    // the current action is said during it, not after the whole queue.
    if (talkHoldActive && talkHoldCount >= 0 && talk.is("TalkText") && delay <= 0.0f) {
        AddTalkToCurrentAction(talk, delay + 0.3f);
        return;
    }
    // A request without "needAction" carries it as false from here on.
    ActionMessage request{talk, delay};
    if (!request.message.getVariables().findName("needAction"))
        request.message.getVariables().setBool("needAction", false);
    const bool needAction = MessageBool(request.message, "needAction");
    if (attachSpeechRequest(request))
        return;
    if (needAction && talk.is("TalkText") && activeTalks.count(talk.getData()))
        lastActionOrNewWait().duringMessages.push_back(ActionMessage{Message("ActiveTalkText", talk.getData()), delay});
    else
        lastActionOrNewWait().duringMessages.push_back(request);
}

void PeopleParent::AddTalkActionByTime(const std::string& textId, float time)
{
    Message request("TalkTextByTime", textId);
    request.getVariables().setFloat("time", time);
    // A talk pack's texts ride as plain "TalkText"; its own time is not carried.
    if (talkPacks.count(textId))
        AddTalkPackToLastAction(ActionMessage{request, 0.0f});
    else if (phraseSequences.count(textId))
        AddNextPhraseToLastAction(ActionMessage{request, 0.0f});
    else
        lastActionOrNewWait().duringMessages.push_back(ActionMessage{request, 0.0f});
}

void PeopleParent::AddTextToFirstAction(const std::string& textId)
{
    // A click does not cut texts faster than one every two seconds.
    if (timeSinceTalk < 2.0f)
        return;
    timeSinceTalk = 0.0f;
    ClearTalkAction(0.5f);
    const Message text("TalkText", textId);
    if (talkPacks.count(textId))
        AddTalkPackToFirstAction(ActionMessage{text, 0.0f});
    else if (phraseSequences.count(textId))
        AddNextPhraseToLastAction(ActionMessage{text, 0.0f});
    else if (activeTalks.count(textId))
        firstActionOrNewWait().duringMessages.push_back(ActionMessage{Message("ActiveTalkText", textId), 0.0f});
    else
        firstActionOrNewWait().duringMessages.push_back(ActionMessage{text, 0.0f});
}

void PeopleParent::cutQueueToFront(bool hurry, bool endDialogAction)
{
    if (!actions.empty()) {
        actions.resize(1);
        Action& kept = actions.front();
        kept.time = 0.0f;
        kept.count = 1;
        kept.untilReleased = false;
        if (hurry)
            kept.timeScale = 2.0f;
        if (endDialogAction) {
            auto& ends = kept.endMessages;
            ends.erase(std::remove_if(ends.begin(), ends.end(),
                                      [](const ActionMessage& m) { return m.message.is("FinishDialogAction"); }),
                       ends.end());
        }
        queueChanged = true;
        idleSequenceActive = false;
        if (chairPose)
            AddEndMessageToLastAction(Message("StandChair"));
        else if (drumsPose)
            AddEndMessageToLastAction(Message("StandDrums"));
        if (endDialogAction) {
            talkHoldActive = true;
            talkHoldCount = 1;
        }
    }
    // A text just cut short by ClearTalkAction keeps closing on its own.
    if (!textCut) {
        talkQueue.clear();
        HideBubble();
    }
    HideDreamCloud();
}

void PeopleParent::CutToCurrentAction() { cutQueueToFront(true, false); }

void PeopleParent::LeaveDialog() { cutQueueToFront(false, false); }

void PeopleParent::EndDialogAction() { cutQueueToFront(false, true); }

bool PeopleParent::CanProceedWhileTalking()
{
    if (talkQueue.empty())
        return true;
    if (actions.size() < 2)
        return false;
    if (talkQueue.size() == 1 && talkQueue.front().time < 1.0f)
        return true;
    const Action& current = actions[0];
    const Action& next = actions[1];
    if (anyTalk(current.duringMessages) || anyTalk(next.startMessages) || anyTalk(next.duringMessages)
        || anyTalk(next.endMessages))
        return false;
    return std::none_of(next.endMessages.begin(), next.endMessages.end(),
                        [](const ActionMessage& m) { return m.message.is("FinishDialogAction"); });
}
