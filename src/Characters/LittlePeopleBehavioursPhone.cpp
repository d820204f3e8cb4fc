// The butler at the phone (a call of his own and an answered phone dialogue) and his tutorial
// gestures. The phone-talk poses are drawn so that the same rarer pose does not come twice in a row.
#include <string>

#include "Characters/ButlerNames.h"
#include "Characters/DialogContainer.h"
#include "Characters/LittlePeople.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

namespace {

namespace N = ButlerNames;

// Both phone behaviours walk here before the pick-up animation, so that animation starts from the
// same spot in either case.
const IPoint kPhonePlace(443, 141);

// The first phone-talk pose: mostly the plain one, one time in five one of the two others.
int firstPhoneTalk() { return math::RandomInt(5) == 0 ? 1 + math::RandomInt(2) : 0; }

} // namespace

// Keeps the proposed pose unless it is a rarer one equal to the last drawn, and then redraws until
// it differs or is 0. With 2 drawn last and 2 proposed, a redraw of 2 is refused and a redraw of 1
// is returned. Pose 0 may follow itself.
int LittlePeople::phoneTalkDraw(int first)
{
    int index = first;
    while (index != 0 && index == lastPhoneTalkIndex)
        index = math::RandomInt(3);
    lastPhoneTalkIndex = index;
    return index;
}

void LittlePeople::RunTalkPhone(const std::string& text)
{
    if (gameInfo.HistoryWasNotShow(N::kCollector1After))
        return;
    AddShowDreamAction(N::kPhoneDream, false);
    AddWalkAction(kPhonePlace, 3, 1.0f);
    AddAnimByCountAction(N::kToPhone, 1.0f, 1, false);
    // Messages attach to the action added last, so these three must stay directly behind the
    // pick-up animation: two go out as it starts, the text when it has ended.
    AddStartMessageToLastAction(Message(N::kSetBehaviour, N::kTalkPhone));
    AddStartMessageToLastAction(Message(N::kStartTakePhone));
    AddEndMessageToLastAction(Message(N::kTalkText, text));
    lastPhoneTalkIndex = firstPhoneTalk();
    AddAnimByCountAction(PhoneTalkName(lastPhoneTalkIndex), 0.5f, 1, false);
    // Three to six further poses. They are drawn now, while queueing, so each is compared with the
    // pose queued before it.
    const int more = 3 + math::RandomInt(4);
    for (int i = 0; i < more; ++i)
        AddAnimByCountAction(PhoneTalkName(phoneTalkDraw(firstPhoneTalk())), 1.0f, 1, false);
    AddEndMessageToLastAction(Message(N::kTalkText, N::kEmptyText));
    AddReversedAnimByCountAction(N::kToPhone, 1.0f, 1, false);
    AddStartMessageToLastAction(Message(N::kStartDropPhone));
}

bool LittlePeople::RunPhoneDialog()
{
    // Finishing comes first because it empties the queue and clears behaviourName; a name set
    // earlier would be lost.
    FastFinishCurrentBehaviour(true);
    behaviourName = N::kPhoneDialog;
    // An unknown dialogue (reported by the container) rings and has no walking text.
    const bool startSelf = phoneDialogs && phoneDialogs->IsStartSelf(phoneDialogName);
    if (!startSelf) {
        // The ring starts together with this wait, so the phone rings for 0.5 to 1.5 seconds
        // before he sets off.
        Wait(0.5f + math::RandomFloat(1.0f));
        AddStartMessageToLastAction(Message(N::kStartPhoneCall));
    }
    AddWalkAction(kPhonePlace, 3, 1.0f);
    std::string walkText = phoneDialogs ? phoneDialogs->GetTextWalkPhone(phoneDialogName) : std::string();
    // No walking text of its own: one of ten general ones is taken, so a draw of 4 appends "4" to
    // the common name.
    if (walkText.empty())
        walkText = N::kOnWayToPhone + std::to_string(math::RandomInt(10));
    AddMessageToLastAction(Message(N::kTalkText, walkText), 0.5f);
    AddAnimByCountAction(N::kToPhone, 1.0f, 1, false);
    AddStartMessageToLastAction(Message(N::kStartDialog));
    lastPhoneTalkIndex = firstPhoneTalk();
    AddAnimByCountAction(PhoneTalkName(lastPhoneTalkIndex), 0.5f, 1, false);
    // One talking pose is queued here; the message at its end is the link to the rest of the
    // conversation.
    AddEndMessageToLastAction(Message(N::kContinueTalkPhone));
    return true;
}

// Queues up to count gestures, none the same as the step before, and hangs the request for the
// next batch on whatever action was queued last.
void LittlePeople::AddIdleAction(int count)
{
    // Starting from 0 means the first step is never the raised hand of case 0.
    int previous = 0;
    for (int step = 0; step < count; ++step) {
        int gesture = math::RandomInt(7);
        while (gesture == previous)
            gesture = math::RandomInt(7);
        previous = gesture;
        switch (gesture) {
        case 0:
            AddAnimByCountAction(N::kToWatchPlayer, 1.0f, 1, false);
            AddAnimByCountAction(N::kWatchToHandUp, 1.0f, 1, false);
            AddAnimByCountAction(N::kHandUp, 1.0f, 1, false);
            // The way back mirrors the way in: hand down first, then the turn away from the
            // player, so the next gesture starts from the neutral stand.
            AddReversedAnimByCountAction(N::kWatchToHandUp, 1.0f, 1, false);
            AddReversedAnimByCountAction(N::kToWatchPlayer, 1.0f, 1, false);
            break;
        case 1:
            AddAnimByCountAction(N::kToWatchPlayer, 1.0f, 1, false);
            AddAnimByCountAction(N::kKivaetPlayer, 1.0f, 1 + math::RandomInt(3), false);
            AddReversedAnimByCountAction(N::kToWatchPlayer, 1.0f, 1, false);
            break;
        case 2:
            AddAnimByCountAction(N::kNeytral, 1.0f, 1 + math::RandomInt(3), false);
            break;
        case 4:
            AddAnimByCountAction(N::kToNeytralOne, 1.0f, 1, false);
            AddAnimByCountAction(N::kNeytralOne, 1.0f, 1 + math::RandomInt(3), false);
            AddReversedAnimByCountAction(N::kToNeytralOne, 1.0f, 1, false);
            break;
        case 5:
            AddAnimByCountAction(N::kToNeytralTwo, 1.0f, 1, false);
            AddAnimByCountAction(N::kNeytralTwo, 1.0f, math::RandomIntRange(1, 4), false);
            AddReversedAnimByCountAction(N::kToNeytralTwo, 1.0f, 1, false);
            break;
        case 6:
            AddAnimByCountAction(N::kHlopaet, 1.0f, 1, false);
            break;
        default:
            // A still step: nothing queued, but it counts.
            break;
        }
    }
    AddEndMessageToLastAction(Message(N::kAddTutorialAnim));
}
