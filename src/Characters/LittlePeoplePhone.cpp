// The butler's phone calls: a call requested by the shop, the messages that ring the phone, lift
// and put back the receiver and run the dialogue, the talk loop that keeps him talking while the
// dialogue lasts, the clicks during a call and the developer key that reloads and replays the calls.
#include "Characters/LittlePeople.h"

#include <algorithm>
#include <array>

#include "Characters/ButlerNames.h"
#include "Characters/CharacterHall.h"
#include "Characters/ShopLink.h"
#include "Core/App/InputState.h"
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

namespace {

namespace PhoneNames = ButlerNames;

// Where a butler placed at random stands when a story's call comes in.
const std::array<IPoint, 7> kPhoneCallPoints = {IPoint(257, 308), IPoint(123, 474), IPoint(713, 198),
                                                IPoint(677, 411), IPoint(746, 317), IPoint(329, 292),
                                                IPoint(552, 242)};

const char* const kPhoneDialogFile = "PhoneDialog.xml";
const char* const kDeveloperExampleCall = "Example";
constexpr int kPhoneShadeAlpha = 100;

} // namespace

bool LittlePeople::StartPhoneDialog(const std::string& name, float wait, bool placeAtRandom)
{
    if (!phoneDialogs || !phoneDialogs->HasDialog(name)) {
        logNothingToDo("no phone dialogue \"" + name + "\"; the call is not made");
        return false;
    }
    if (placeAtRandom) {
        const int point = static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * 7.0f);
        SetPosition(kPhoneCallPoints[static_cast<std::size_t>(point)]);
    }
    phoneDialogName = name;
    phoneDelay = wait;
    // Once a call has come, the butler may phone by himself as well.
    gameInfo.SetShowHistory(PhoneNames::kCollector1After);
    gameInfo.SetShowHistory("Collector1Before");
    triggerState = kTriggerSatisfied;
    FastFinishCurrentBehaviour(false);
    Wait(wait);
    return true;
}

bool LittlePeople::acceptPhoneMessage(const Message& message)
{
    if (message.is("SkipPhrase")) {
        if (phoneDialogs)
            phoneDialogs->Advance();
    } else if (message.is("ResetDialog"))
        resetPhoneDialog();
    else if (message.is(PhoneNames::kStartPhoneCall))
        forwardToHall(Message("PhoneCall"));
    else if (message.is("StopTalkPhone"))
        stopTalkPhone();
    else if (message.is(PhoneNames::kContinueTalkPhone))
        continuePhoneTalk();
    else if (message.is(PhoneNames::kStartDialog))
        startPhoneDialogue();
    else if (message.is(PhoneNames::kStartDropPhone))
        forwardToHall(Message("DropPhone"));
    else if (message.is(PhoneNames::kStartTakePhone))
        forwardToHall(Message("TakePhone"));
    else
        return false;
    return true;
}

void LittlePeople::startPhoneDialogue()
{
    forwardToHall(Message("TakePhone"));
    const std::string name = phoneDialogName;
    phoneDialogName.clear();
    if (phoneDialogs && phoneDialogs->HasDialog(name)) {
        phoneDialogs->StartDialog(name, "", kPhoneShadeAlpha);
        return;
    }
    // Nothing would ever end the talk loop: the call ends as a finished dialogue ends it.
    Core::Log::instance().write("LittlePeople: no phone dialogue \"" + name + "\" to start; the call ends", "Red");
    AcceptMessage(Message("StopTalkPhone"));
}

void LittlePeople::continuePhoneTalk()
{
    int index = 0;
    if (math::RandomIntRange(0, 5) == 0) {
        // One of the two rarer poses, never the one played last.
        do
            index = math::RandomIntRange(1, 3);
        while (index == lastPhoneTalkIndex);
    }
    lastPhoneTalkIndex = index;
    AddAnimByCountAction(PhoneTalkName(index), 0.5f, 1, false);
    AddEndMessageToLastAction(Message(PhoneNames::kContinueTalkPhone));
}

void LittlePeople::stopTalkPhone()
{
    behaviourName.clear();
    // A quest keeps its hold on him; the quest's own end frees him.
    if (mode != 8) {
        mode = 0;
        FastFinishCurrentBehaviour(true);
    }
    SendToShop(Message("EndHistoryMode"));
}

void LittlePeople::resetPhoneDialog()
{
    phoneDelay = 0.0f;
    // Cleared first, so that the fast finish cuts the call short.
    behaviourName.clear();
    if (phoneDialogs)
        phoneDialogs->ResetDialog();
    FastFinishCurrentBehaviour(true);
    forwardToHall(Message("DropPhone"));
}

void LittlePeople::phoneDialogClick()
{
    // Only on his way to the phone; at the phone the dialogue windows take the clicks.
    if (!IsWalking())
        return;
    Message click;
    click.getVariables().setFloat("TimeFromLastClick", timeSinceClick);
    timeSinceClick = 0.0f;
    CallLuaFunctionWithMessage("OnClick", click);
}

bool LittlePeople::isPhoneReloadKey(int key)
{
    if (!Core::InputState::isShiftDown())
        return false;
    if (key == 'w' || key == 'W')
        return true;
    // With Ctrl held no character is typed: only the key itself comes.
    return key == -'W' && Core::InputState::isControlDown();
}

void LittlePeople::reloadPhoneDialogs()
{
    if (!phoneDialogs)
        return;
    CharacterHall* hall = characterHall();
    phoneDialogs->Load(hall ? hall->DialogOwner() : nullptr, kPhoneDialogFile);
    // The calls in the file's order: the one after the last replayed, the first after the last.
    const std::vector<std::string>& names = phoneDialogs->getNames();
    if (names.empty()) {
        Core::Log::instance().write(std::string("LittlePeople: ") + kPhoneDialogFile + " holds no dialogue; no call",
                                    "Red");
        return;
    }
    auto last = std::find(names.begin(), names.end(), lastPhoneDialogName);
    const std::string& next = (last == names.end() || std::next(last) == names.end()) ? names.front() : *std::next(last);
    phoneDialogName = next;
    lastPhoneDialogName = next;
    if (Core::InputState::isControlDown()) {
        phoneDialogName = kDeveloperExampleCall;
        lastPhoneDialogName.clear();
    }
    Core::Log::instance().write("LittlePeople: phone call \"" + phoneDialogName + "\" replayed");
    RunPhoneDialog();
}
