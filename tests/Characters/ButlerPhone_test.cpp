// The butler's phone calls on the real Lua host and his real phone dialogues: a call requested with
// its countdown and random place, the messages that ring, lift and put back the receiver and run
// the dialogue, the endless talk loop, the end of a call in and out of a quest, clicks during a
// call, and the developer key that replays the calls in the file's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Characters/CharacterHall.h"
#include "Characters/LittlePeople.h"
#include "Characters/PathMap.h"
#include "GUI/Widget.h"
#include "Platform/Events.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shop/ShopDialogs.h"
#include "Support/LuaTestSupport.h"
#include "Support/RecordingTargets.h"
#include "math/Random.h"

namespace {

// The hall as the phone butler reaches it: records "hall:Publisher"; its widget owns his dialogues.
class PhoneHall : public CharacterHall
{
public:
    // Registers itself as the current hall, and the destructor withdraws it again. The butler's
    // messages and his request for a dialogue owner arrive here only while this object lives.
    PhoneHall() { setCharacterHall(this); }
    ~PhoneHall() override { setCharacterHall(nullptr); }
    int GetPurchaseState(int) const override { return 0; }
    void AcceptMessage(const Message& message) override { received.push_back("hall:" + message.getPublisher()); }
    GUI::Widget* DialogOwner() override { return &widget; }

    class OwnerWidget : public GUI::Widget
    {
    public:
        using GUI::Widget::Widget;
    };
    OwnerWidget widget{"Hall"};
    std::vector<std::string> received;
};

// With `recordCalls` his phone behaviour only notes the call it would answer.
class PhoneButler : public LittlePeople
{
public:
    PhoneButler() : LittlePeople("LittlePeople", false) {}
    // While `recordCalls` is set the real call never runs: the name pending in `phoneDialogName`
    // is noted and true is returned, as for a call that was answered. The name is left in place,
    // not cleared.
    bool RunPhoneDialog() override
    {
        if (!recordCalls)
            return LittlePeople::RunPhoneDialog();
        answered.push_back(phoneDialogName);
        return true;
    }
    // Takes the place of the base class's logic and adds nothing to the queue, so the tests can
    // count the actions which the messages themselves leave there.
    int RunLogic() override { return static_cast<int>(actions.size()); }
    bool recordCalls = false;
    std::vector<std::string> answered;
};

// The order of the entries matters: the replay key is expected to walk them from "First" to
// "Example" and then start over. "Example" is also the name the Ctrl variant asks for.
const char* const kPhoneCalls = R"(<DialogWindows>
  <Dialogs Name="First" script="PhoneHeard"><Phrase nameWindow="Nowhere" textId="A"/></Dialogs>
  <Dialogs Name="Second" startSelf="true"><Phrase nameWindow="Nowhere" textId="B"/></Dialogs>
  <Dialogs Name="Third"><Phrase nameWindow="Nowhere" textId="C"/></Dialogs>
  <Dialogs Name="Example"><Phrase nameWindow="Nowhere" textId="D"/></Dialogs>
</DialogWindows>)";

} // namespace

// The members are declared in the order they depend on each other: targets and hall exist before
// the butler is built, and he is destroyed before the hall withdraws itself.
class ButlerPhone : public ::testing::Test
{
protected:
    ButlerPhone()
    {
        // The members are already built when this body runs, so the butler's constructor cannot
        // have seen the dialogue file written below. The file is in place before
        // `BindSceneObjects`.
        PathMap::ResetShared();
        luatest::openHost();
        // Both Lua functions append to the one global `clicks`. A click adds publisher, '@', the
        // time since the last click and ';', while the general hook adds "hook;", so one string
        // shows which of them ran and in what order. An empty result from `runChunk` means the
        // chunk raised no error.
        EXPECT_EQ(luatest::runChunk("clicks = '' function OnClick(m) clicks = clicks .. m:getPublisher() .. '@' .. "
                                    "m:getVariables():getFloat('TimeFromLastClick') .. ';' end "
                                    "function Velmer_AcceptMessage(m) clicks = clicks .. 'hook;' end"),
                  "");
        filetest::writeFile("PhoneDialog.xml", kPhoneCalls);
        SceneObjectMap none;
        butler.BindSceneObjects(none);
        gameInfo.setGlobalBool("DevMode", false);
        // The first test expects these two histories to be unseen until a call is accepted, so
        // traces of an earlier test have to go.
        for (const char* history : {"Collector1After", "Collector1Before"})
            gameInfo.KillSomeHistory(history);
        // A fixed seed makes the counted draws below the same on each run, so their tolerances
        // cannot fail now and then.
        math::srand(7);
    }
    ~ButlerPhone() override
    {
        // Held keys, developer mode and the Lua globals outlive the fixture and would otherwise
        // leak into the next test.
        Platform::setShiftHeld(false);
        Platform::setControlHeld(false);
        gameInfo.setGlobalBool("DevMode", false);
        // One test hands the address of `butler` to the scripts. This body runs before the members
        // are destroyed, so the reset comes while that address is still valid.
        ScriptCharacters::reset();
        luatest::runChunk("clicks = nil; OnClick = nil; Velmer_AcceptMessage = nil");
    }
    // Hall and shop in arrival order.
    std::vector<std::string> sent()
    {
        // Hall messages come first and then those of the targets, each group in its own order, so
        // the result does not show how the two interleaved. Both stores are emptied, and the next
        // call returns only what came since.
        std::vector<std::string> all = hall.received;
        all.insert(all.end(), targets.messages().begin(), targets.messages().end());
        hall.received.clear();
        targets.clear();
        return all;
    }
    // The code travels as decimal text: 'W' is sent as "87" and -'W' as "-87".
    void key(int code) { butler.AcceptMessage(Message("KeyPress", std::to_string(code))); }

    RecordingTargets targets;
    PhoneHall hall;
    PhoneButler butler;
};

TEST_F(ButlerPhone, ARequestedCallWaitsItsDelayAndOnlyAKnownNameChangesAnything)
{
    butler.x = 400.0f;
    butler.y = 300.0f;
    // The shop ends at once a call its butler refuses: it asks him through CurrentShopButler.
    ScriptCharacters::SetCurrentButler(&butler);
    CurrentShopButler shopButler;
    // Random placing is asked for here, yet he must stay at 400, 300: the name is checked before
    // place, delay, queue or history are touched.
    EXPECT_FALSE(shopButler.StartPhoneDialog("Nobody", 1.0f, true)) << "a call the dialogue file lacks is refused";
    EXPECT_EQ(butler.phoneDelay, 0.0f);
    EXPECT_TRUE(butler.actions.empty());
    EXPECT_EQ(butler.x, 400.0f);
    EXPECT_TRUE(gameInfo.HistoryWasNotShow("Collector1After"));

    EXPECT_TRUE(shopButler.StartPhoneDialog("First", 3.0f, false));
    // A second request replaces the first instead of queuing behind it: one wait of 1.5 is left,
    // not 3.0 followed by 1.5. With the last argument false he also keeps his place.
    EXPECT_TRUE(butler.StartPhoneDialog("Third", 1.5f, false));
    EXPECT_EQ(butler.phoneDialogName, "Third");
    EXPECT_EQ(butler.phoneDelay, 1.5f);
    EXPECT_EQ(butler.x, 400.0f);
    ASSERT_EQ(butler.actions.size(), 1u);
    EXPECT_EQ(butler.actions.front().kind, CharacterAction::ActionWait);
    EXPECT_EQ(butler.actions.front().time, 1.5f);
    EXPECT_FALSE(gameInfo.HistoryWasNotShow("Collector1After"));
    EXPECT_FALSE(gameInfo.HistoryWasNotShow("Collector1Before"));
    EXPECT_EQ(butler.triggerState, GardenObject::kTriggerSatisfied);
}

TEST_F(ButlerPhone, PlacedAtRandomHeStandsOnOneOfSevenPointsWithEqualChance)
{
    const std::set<std::pair<int, int>> points = {{257, 308}, {123, 474}, {713, 198}, {677, 411},
                                                  {746, 317}, {329, 292}, {552, 242}};
    std::map<std::pair<int, int>, int> seen;
    for (int call = 0; call < 2100; ++call) {
        butler.StartPhoneDialog("First", 1.0f, true);
        ++seen[{static_cast<int>(butler.x), static_cast<int>(butler.y)}];
    }
    // Seven different places seen, each of them found in `points`, together prove that every point
    // is used and no other.
    ASSERT_EQ(seen.size(), 7u);
    for (const auto& [point, count] : seen) {
        EXPECT_EQ(points.count(point), 1u) << point.first << "," << point.second;
        // 2100 calls over 7 points give 300 each. The standard deviation is about 16, so 75 allows
        // for chance but not for a point drawn twice as often.
        EXPECT_NEAR(count, 300, 75) << point.first << "," << point.second;
    }
}

TEST_F(ButlerPhone, TheCallsMessagesRingLiftAndPutBackTheReceiverAndStartTheDialogue)
{
    for (const auto& [message, hallGets] : std::vector<std::pair<const char*, const char*>>{
             {"StartPhoneCall", "hall:PhoneCall"}, {"StartTakePhone", "hall:TakePhone"},
             {"StartDropPhone", "hall:DropPhone"}}) {
        butler.AcceptMessage(Message(message));
        // `sent` empties the records, so each pass sees just the one message its own request
        // caused.
        EXPECT_EQ(sent(), std::vector<std::string>{hallGets}) << message;
    }
    butler.phoneDialogName = "Second";
    butler.AcceptMessage(Message("StartDialog"));
    // Starting the dialogue lifts the receiver by itself, without a separate StartTakePhone.
    EXPECT_EQ(sent(), std::vector<std::string>{"hall:TakePhone"});
    EXPECT_TRUE(butler.phoneDialogs->IsActive());
    EXPECT_EQ(butler.phoneDialogs->getName(), "Second");
    // The pending name is used up by the start, so the same call is not left waiting for a second
    // answer.
    EXPECT_EQ(butler.phoneDialogName, "");
    // None of them reaches the script hook.
    EXPECT_EQ(luatest::globalString("clicks"), "");
}

TEST_F(ButlerPhone, ADialogueTheContainerLacksEndsTheCallInsteadOfTalkingForever)
{
    butler.behaviourName = "PhoneDialog";
    // Puts a talking pose in the queue first, so that the check below shows it being removed and
    // not merely never added.
    butler.AcceptMessage(Message("ContinueTalkPhone"));
    butler.phoneDialogName = "Gone";
    butler.AcceptMessage(Message("StartDialog"));
    EXPECT_FALSE(butler.phoneDialogs->IsActive());
    EXPECT_EQ(butler.behaviourName, "");
    // `rfind` with position 0 can match only at the start, which makes this a test for the prefix
    // "PhoneTalk".
    for (const auto& action : butler.actions)
        EXPECT_EQ(action.animation.rfind("PhoneTalk", 0), std::string::npos) << action.animation;
    EXPECT_EQ(sent(), (std::vector<std::string>{"hall:TakePhone", "hall:EndDzin", "shop:EndHistoryMode"}));
}

TEST_F(ButlerPhone, TheTalkLoopPlaysAPoseAtHalfSpeedAndNeverTheSameRarePoseTwice)
{
    struct Case
    {
        int last;
        std::set<int> rare;
    };
    // Index 0 is the plain pose, 1 and 2 are the rare ones. After a rare pose only the other rare
    // one may come; after the plain pose both may.
    for (const Case& c : {Case{1, {2}}, Case{2, {1}}, Case{0, {1, 2}}}) {
        std::set<int> rare;
        int plain = 0;
        for (int draw = 0; draw < 500; ++draw) {
            butler.actions.clear();
            // Set again before each draw, because the message overwrites it with the pose it
            // chose.
            butler.lastPhoneTalkIndex = c.last;
            butler.AcceptMessage(Message("ContinueTalkPhone"));
            ASSERT_EQ(butler.actions.size(), 1u);
            const auto& action = butler.actions.front();
            EXPECT_EQ(action.animation, butler.PhoneTalkName(butler.lastPhoneTalkIndex));
            EXPECT_EQ(action.timeScale, 0.5f);
            EXPECT_EQ(action.count, 1);
            ASSERT_EQ(action.endMessages.size(), 1u);
            // This is what keeps the loop going: when the pose ends, it sends the same message
            // that started it.
            EXPECT_EQ(action.endMessages.front().message.getPublisher(), "ContinueTalkPhone");
            if (butler.lastPhoneTalkIndex == 0)
                ++plain;
            else
                rare.insert(butler.lastPhoneTalkIndex);
        }
        EXPECT_EQ(rare, c.rare) << "after " << c.last;
        // Four times in five the plain pose.
        EXPECT_NEAR(plain, 400, 40) << "after " << c.last;
    }
}

TEST_F(ButlerPhone, TheEndOfACallFreesHimExceptFromAQuestAndAlwaysEndsTheStory)
{
    // Mode 8 is the quest case. There the wait queued below survives the end of the call, while in
    // mode 0 the queue is emptied; the behaviour is cleared and the mode kept in both.
    for (int mode : {0, 8}) {
        butler.mode = mode;
        butler.behaviourName = "PhoneDialog";
        butler.actions.clear();
        butler.Wait(5.0f);
        sent();
        butler.AcceptMessage(Message("StopTalkPhone"));
        EXPECT_EQ(butler.behaviourName, "") << mode;
        EXPECT_EQ(butler.mode, mode) << mode;
        EXPECT_EQ(butler.actions.size(), mode == 8 ? 1u : 0u) << mode;
        EXPECT_EQ(sent().back(), "shop:EndHistoryMode") << mode;
    }
}

TEST_F(ButlerPhone, AResetEndsTheRunningCallAndThePendingOne)
{
    butler.StartPhoneDialog("First", 1.0f, false);
    // Sets up a countdown and a running call at once, so the reset has to end both.
    butler.phoneDelay = 0.4f;
    butler.behaviourName = "PhoneDialog";
    butler.AcceptMessage(Message("ContinueTalkPhone"));
    butler.phoneDialogs->StartDialog("First", "", 100);
    sent();
    butler.AcceptMessage(Message("ResetDialog"));
    EXPECT_EQ(butler.phoneDelay, 0.0f);
    EXPECT_EQ(butler.behaviourName, "");
    // Only the two states of an opening or open window are excluded, so a dialogue that is still
    // closing passes.
    EXPECT_NE(butler.phoneDialogs->getState(), DialogContainer::Shown);
    EXPECT_NE(butler.phoneDialogs->getState(), DialogContainer::FadingIn);
    EXPECT_TRUE(butler.actions.empty());
    const std::vector<std::string> messages = sent();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "shop:EndHistoryMode");
    EXPECT_NE(std::find(messages.begin(), messages.end(), "hall:DropPhone"), messages.end());
    // Nothing left to count down: the call does not come back.
    for (int frame = 0; frame < 10; ++frame)
        butler.Update(0.1f);
    // Ten updates of 0.1 make 1.0, well past the 0.4 that had been left on the countdown.
    EXPECT_EQ(butler.behaviourName, "");
}

TEST_F(ButlerPhone, AClickDuringACallReachesTheScriptsOnlyOnHisWayToThePhone)
{
    auto click = [this] {
        Message message("StartAction");
        message.getVariables().setString("name", "Kennel");
        butler.AcceptMessage(message);
    };
    butler.behaviourName = "PhoneDialog";
    // The pause is long enough here, so what holds the click back is that he is not walking.
    butler.clickPause = 5.0f;
    butler.timeSinceClick = 3.5f;
    click();
    EXPECT_EQ(luatest::globalString("clicks"), "");
    EXPECT_EQ(butler.timeSinceClick, 3.5f);

    butler.walking = true;
    // The limit is 2.0 and includes it: 1.9 is still ignored, 2.0 goes through.
    butler.clickPause = 1.9f;
    click();
    EXPECT_EQ(luatest::globalString("clicks"), "");
    butler.clickPause = 2.0f;
    click();
    // `OnClick` receives the time that had passed before this click, and only then does the
    // counter return to zero. The text starts with '@' because the publisher it gets is empty.
    EXPECT_EQ(luatest::globalString("clicks"), "@3.5;");
    EXPECT_EQ(butler.timeSinceClick, 0.0f);
    // The call goes on: no reaction of the kennel, no cut.
    EXPECT_EQ(butler.behaviourName, "PhoneDialog");
    EXPECT_EQ(butler.clickPause, 2.0f);
}

TEST_F(ButlerPhone, TheDeveloperKeyReplaysTheCallsInTheFilesOrderAndCtrlGivesTheExample)
{
    butler.recordCalls = true;
    key('W');
    EXPECT_TRUE(butler.answered.empty()) << "without developer mode";
    gameInfo.setGlobalBool("DevMode", true);
    key('W');
    EXPECT_TRUE(butler.answered.empty()) << "without Shift";

    Platform::setShiftHeld(true);
    // Five presses over four calls show the return to "First", and the alternating case shows that
    // 'W' and 'w' count alike.
    for (int press = 0; press < 5; ++press)
        key(press % 2 ? 'w' : 'W');
    EXPECT_EQ(butler.answered, (std::vector<std::string>{"First", "Second", "Third", "Example", "First"}));
    EXPECT_EQ(butler.lastPhoneDialogName, "First");

    // With Ctrl no character is typed: the key itself comes.
    butler.answered.clear();
    Platform::setControlHeld(true);
    // With Ctrl the negative code plays "Example" and clears the last name, so the next plain
    // press starts from the top of the file.
    key(-'W');
    EXPECT_EQ(butler.lastPhoneDialogName, "");
    Platform::setControlHeld(false);
    // Without Ctrl the negative code does nothing, which is why `answered` holds two names after
    // three key presses.
    key(-'W');
    key('W');
    EXPECT_EQ(butler.answered, (std::vector<std::string>{"Example", "First"}));
    // The dialogues were read again, with the hall as their owner.
    EXPECT_TRUE(butler.phoneDialogs->HasDialog("Third"));

    // A file without dialogues replays nothing.
    butler.answered.clear();
    // One file is well formed but empty, the other breaks off inside a tag; both must leave the
    // key without effect.
    for (const char* file : {"<DialogWindows/>", "<DialogWindows><Dialogs"}) {
        filetest::writeFile("PhoneDialog.xml", file);
        key('W');
    }
    EXPECT_TRUE(butler.answered.empty());
}
