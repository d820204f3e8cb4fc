// The butler's message handler, his interruption and his clicks, on the real Lua host: where each
// message goes, what his modes, purchases, talk and keys do, the stick game, the click reactions,
// the fast finish out of his poses and the parameter-set actions that call scripts.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Characters/CharacterHall.h"
#include "Characters/LittlePeople.h"
#include "Characters/PathMap.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneSounds.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Support/GlobalStateCheck.h"
#include "Support/LuaTestSupport.h"
#include "Support/QueueRows.h"
#include "Support/RecordingTargets.h"
#include "math/Random.h"

using QueueRows::rows;

namespace {

// The hall as the butler reaches it: records "hall:Publisher/data"; with `echo` it passes every
// message on to the butler, as the real hall passes its messages to every object.
class ButlerHall : public CharacterHall
{
public:
    // Building a hall makes it the current one, and destroying it leaves none, not the one before.
    // A test that builds a second hall has to register the first again.
    ButlerHall() { setCharacterHall(this); }
    ~ButlerHall() override { setCharacterHall(nullptr); }
    // The butler asks for furniture by index. Index 0 answers with what the test sets, and every
    // other index counts as not bought.
    int GetPurchaseState(int index) const override { return index == 0 ? furniture : 0; }
    void AcceptMessage(const Message& message) override
    {
        // The message is noted before it is echoed, so anything the butler sends in answer stands
        // after it in the list.
        received.push_back("hall:" + message.getPublisher() +
                           (message.getData().empty() ? "" : "/" + message.getData()));
        // The echo runs inside the butler's own call. If he forwarded the echoed message again,
        // the two would call each other without end.
        if (echo)
            echo->AcceptMessage(message);
    }
    void FinishRain() override { received.push_back("hall:FinishRain()"); }
    std::vector<std::string> received;
    GardenObject* echo = nullptr;
    int furniture = 0;
};

// Plays, pans and fades are written down as text, while stops and volume changes leave no entry.
// Tests that count the events count those three kinds alone.
class ButlerSoundLog : public SceneSoundSource
{
public:
    int Play(const std::string& sample, bool loop, float, bool, float) override
    {
        events.push_back("play " + sample + (loop ? " loop" : ""));
        // The handle is the number of events so far, pans and fades included, so the first sound
        // gets 1 and no sound gets 0, the value the butler's sound fields hold when they have no
        // sound.
        return static_cast<int>(events.size());
    }
    bool IsSamplePlaying(int) override { return true; }
    bool SetSampleVolume(int, float) override { return true; }
    bool SetSamplePan(int, float pan) override
    {
        // The number is cut to five characters, not rounded, so the expected text holds three
        // decimals.
        events.push_back("pan " + std::to_string(pan).substr(0, 5));
        return true;
    }
    bool FadeSample(int handle, float seconds, float target) override
    {
        events.push_back("fade " + std::to_string(handle) + " " + std::to_string(seconds).substr(0, 3) + " " +
                         std::to_string(target).substr(0, 3));
        return true;
    }
    bool StopSample(int) override { return true; }
    float GetSoundVolume() override { return 100.0f; }
    bool SetTrackVolume(float) override { return true; }
    std::vector<std::string> events;
};

// The butler with the behaviours of other issues recorded instead of run.
class MessageButler : public LittlePeople
{
public:
    MessageButler() : LittlePeople("LittlePeople", true) {}
    // Answering true tells the caller that the behaviour began.
    bool RunFeedDog(const std::string& text) override
    {
        behaviours.push_back("RunFeedDog " + text);
        return true;
    }
    void RunTalkPhone(const std::string& text) override { behaviours.push_back("RunTalkPhone " + text); }
    void RunRockingChair(const std::string& text) override { behaviours.push_back("RunRockingChair " + text); }
    void RunPlayWithDog(bool flag, const std::string& place) override
    {
        behaviours.push_back("RunPlayWithDog " + std::to_string(flag) + " " + place);
    }
    void AddDropActionInPoint(const std::string& object, const std::string& point, float speed) override
    {
        behaviours.push_back("Drop " + object + " " + point + " " + std::to_string(speed).substr(0, 3));
    }
    void AddIdleAction(int count) override { behaviours.push_back("AddIdleAction " + std::to_string(count)); }
    // No logic refills the queue in these tests.
    int RunLogic() override { return static_cast<int>(actions.size()); }
    std::vector<std::string> behaviours;
};

// Each function the butler may call by name adds a line to one shared list. takeCalls hands the
// list over as text and empties it, so a check sees just what happened since the last one.
const char* const kButlerMessageScripts = R"(
    calls = {}
    local function rec(text) calls[#calls + 1] = text end
    function Velmer_AcceptMessage(m) rec('hook ' .. m:getPublisher()) end
    function Velmer_NotBuy() rec('NotBuy') end
    function Velmer_IsBuy(s) rec('IsBuy ' .. s) end
    function AfterPlayDog() rec('AfterPlayDog') end
    function SomeMult(m) rec('SomeMult ' .. m:getPublisher()) end
    function VelmerOnClick(m) rec('VelmerOnClick ' .. m:getVariables():getFloat('TimeFromLastClick')) end
    function Velmer_RunRandomAction(s) rec('RunRandomAction ' .. s) end
    function ParamCall(v) rec('ParamCall ' .. v:getString('function') .. ' ' .. v:getInt('x')) end
    function takeCalls() local text = table.concat(calls, ', '); calls = {}; return text end
)";

} // namespace

// Puts a recording hall, garden, shop and sound source around one butler, on the interpreter that
// other suites share. A test sends him a message, then compares what went out through sent() and
// what reached the scripts through calls(). Both empty their records as they are read, so the
// order of the checks matters.
class ButlerMessages : public ::testing::Test
{
protected:
    ButlerMessages()
    {
        setSceneSoundSource(&sounds);
        // Paths worked out by earlier tests are shared state and would otherwise carry over.
        PathMap::ResetShared();
        luatest::openHost();
        // The chunk gives back its error text, so an empty string means that the functions are in
        // place.
        EXPECT_EQ(luatest::runChunk(kButlerMessageScripts), "");
        // Game settings outlive a test, so developer mode is switched off both before and after
        // each one.
        gameInfo.setGlobalBool("DevMode", false);
        math::srand(5);
    }
    ~ButlerMessages() override
    {
        // The source is a member of this fixture and is about to go, so the global pointer to it
        // is cleared first.
        setSceneSoundSource(nullptr);
        ScriptCharacters::reset();
        gameInfo.setGlobalBool("DevMode", false);
        // Other suites share the interpreter: the recording functions go.
        luatest::runChunk("calls = nil; takeCalls = nil; Velmer_AcceptMessage = nil; Velmer_NotBuy = nil; "
                          "Velmer_IsBuy = nil; AfterPlayDog = nil; SomeMult = nil; VelmerOnClick = nil; "
                          "Velmer_RunRandomAction = nil; ParamCall = nil");
    }
    std::string calls()
    {
        // The text passes through a Lua global because the helper reads globals. Calling this also
        // discards the record, which some tests rely on between steps.
        luatest::runChunk("callsText = takeCalls()");
        return luatest::globalString("callsText");
    }
    // Hall, garden and shop in arrival order (the hall's own list first).
    std::vector<std::string> sent()
    {
        // The two records are joined one after the other, so the order between a hall message and
        // a garden or shop message can't be read from the result.
        std::vector<std::string> all = hall.received;
        all.insert(all.end(), targets.messages().begin(), targets.messages().end());
        hall.received.clear();
        targets.clear();
        return all;
    }

    globalstate::EffectsGoWithTheTest effects; // the butler's hearts
    RecordingTargets targets;
    filetest::LogCapture log{std::filesystem::current_path() / "log.htm"};
    ButlerHall hall;
    ButlerSoundLog sounds;
    // Declared last, the butler is built when the hall is already registered and is destroyed
    // while it still stands.
    MessageButler butler;
};

TEST_F(ButlerMessages, EveryNameEndsTheCallAndForwardsReachTheirTargets)
{
    struct Case
    {
        Message message;
        std::vector<std::string> expected;
    };
    // An empty list means that he deals with the name himself and passes nothing on. One name may
    // send several messages, as the fountain does, or add his own name as data, as ReadyToDialog
    // does.
    const std::vector<Case> cases = {
        {Message("GetChair"), {"hall:GetChair"}},
        {Message("ToDogFinishOnlyCurAction"), {"hall:ToDogFinishOnlyCurAction"}},
        {Message("ClickInDialog", "Velmer"), {"hall:ClickInDialog/Velmer"}},
        {Message("TVOn"), {"hall:TVOn"}},
        {Message("StartKaminFireFast"), {"hall:StartKaminFireFast"}},
        {Message("StartSalute"), {"garden:StartSalute"}},
        {Message("ShowPhoneNow"), {"shop:ShowPhoneNow"}},
        {Message("StartMult"), {"shop:StartMult"}},
        {Message("ReadyToDialog"), {"hall:PersReadyToDialog/Velmer"}},
        {Message("FinishDialogAction"), {"hall:FinishDialogAction/Velmer"}},
        {Message("CallBirdToEat"), {"hall:CallBirdToCage"}},
        {Message("ScareButterfly"), {"hall:PeopleScareButterfly"}},
        {Message("FeedDog"), {"hall:ToDog_GoEat"}},
        {Message("StartFeedDog"), {"hall:ToDog_StartFeedDog"}},
        {Message("ToGarden_ScareFountain"), {"hall:ScareButterflies/Fountain", "hall:UnScareButterflies/Fountain"}},
        {Message("FinishRain"), {"hall:FinishRain()"}},
        {Message("GivePalka"), {"hall:GivePalka"}},
        {Message("StartHelloTutorial"), {}},
        {Message("SetBehaviour", "Sit"), {}},
    };
    for (const Case& c : cases) {
        butler.AcceptMessage(c.message);
        EXPECT_EQ(sent(), c.expected) << c.message.getPublisher();
        // No script call shows that the name was recognised: an unknown one would have reached the
        // hook.
        EXPECT_EQ(calls(), "") << c.message.getPublisher();
    }
    // SetBehaviour is the last row, so its value is still there after the loop.
    EXPECT_EQ(butler.behaviourName, "Sit");

    // In quest mode the dog's part goes to the garden.
    butler.mode = 8;
    butler.AcceptMessage(Message("ToDogClearAction"));
    EXPECT_EQ(sent(), std::vector<std::string>{"garden:ToDogClearAction"});
}

TEST_F(ButlerMessages, AnUnknownNameReachesTheScriptHookThenTheBaseHandler)
{
    butler.AcceptMessage(Message("TakeSimpleObject", "Box"));
    EXPECT_EQ(calls(), "hook TakeSimpleObject");
    // The script hook doesn't use the message up: the base handler still puts the Box in his hand.
    EXPECT_EQ(butler.heldObject, "Box");
    butler.AcceptMessage(Message("NoSuchName"));
    EXPECT_EQ(calls(), "hook NoSuchName");
    EXPECT_TRUE(sent().empty());
}

TEST_F(ButlerMessages, TheHallPassingAReleaseBackMakesHimReleaseOnceWithoutALoop)
{
    hall.echo = &butler;
    // A time of -1 queues a wait that has no end of its own and holds until he is released.
    butler.AddWaitAction(-1.0f, -1, false, false, 1.0f);
    ASSERT_TRUE(butler.actions.front().untilReleased);

    butler.AcceptMessage(Message("ToTomFinishOnlyCurAction"));
    // One entry proves that the echoed copy was not forwarded again.
    EXPECT_EQ(sent(), std::vector<std::string>{"hall:ToTomFinishOnlyCurAction"});
    EXPECT_FALSE(butler.actions.front().untilReleased);
    // With its time at 0 the released wait can end at once.
    EXPECT_EQ(butler.actions.front().time, 0.0f);

    // Addressed to the dog: passed on once, he keeps his action.
    butler.actions.front().untilReleased = true;
    butler.AcceptMessage(Message("ToDogFinishOnlyCurAction"));
    EXPECT_EQ(sent(), std::vector<std::string>{"hall:ToDogFinishOnlyCurAction"});
    EXPECT_TRUE(butler.actions.front().untilReleased);
    EXPECT_EQ(calls(), "");
}

TEST_F(ButlerMessages, PurchasesAreCommentedNewestFirst)
{
    auto kinds = [this] {
        std::vector<std::pair<int, bool>> out;
        for (const auto& entry : butler.newPurchases)
            out.push_back({entry.kind, entry.design});
        return out;
    };
    // The kinds are looked up by name, so the test doesn't depend on their numbers. It does need
    // all three to differ.
    const int a = PersParent::GetPurchaseType("Mebel", false);
    const int b = PersParent::GetPurchaseType("Chair", false);
    const int c = PersParent::GetPurchaseType("TV", false);
    ASSERT_NE(a, b);
    ASSERT_NE(b, c);
    butler.AcceptMessage(Message("BuyNewPurchase", "Mebel"));
    butler.AcceptMessage(Message("BuyNewPurchase", "Chair"));
    EXPECT_EQ(kinds(), (std::vector<std::pair<int, bool>>{{b, false}, {a, false}}));
    butler.AcceptMessage(Message("BuyNewPurchase", "TV"));
    // The newest kind stands first, but the rest is not in reverse order of buying: the list reads
    // TV, Mebel, Chair. That is what adding at the end and then swapping with the front gives.
    EXPECT_EQ(kinds(), (std::vector<std::pair<int, bool>>{{c, false}, {a, false}, {b, false}}));
    // A design of a kind already listed, even as bought, changes nothing.
    butler.AcceptMessage(Message("DesignPurchase", "Chair"));
    EXPECT_EQ(kinds().size(), 3u);
    // Sell empties the list. The same design message that was ignored a moment ago now makes an
    // entry, marked as a design.
    butler.AcceptMessage(Message("Sell"));
    butler.AcceptMessage(Message("DesignPurchase", "Chair"));
    EXPECT_EQ(kinds(), (std::vector<std::pair<int, bool>>{{b, true}}));
    butler.AcceptMessage(Message("Sell"));
    EXPECT_TRUE(butler.newPurchases.empty());
}

TEST_F(ButlerMessages, ShoppingWalksToThePurchaseAtSpeedTwoAndEndsWithTheScripts)
{
    butler.x = 300;
    butler.y = 300;
    butler.AcceptMessage(Message("BeginShopping", "NoSuchPurchase"));
    EXPECT_EQ(butler.mode, 1);
    ASSERT_EQ(butler.actions.size(), 2u);
    EXPECT_TRUE(butler.actions[0].IsWalk());
    EXPECT_EQ(butler.actions[0].speed, 2.0f);
    // For a purchase that can't be found the walk leads to where he already stands, so the plan
    // keeps its two steps.
    EXPECT_EQ(butler.actions[0].target, IPoint(300, 300));
    EXPECT_EQ(butler.actions[1].kind, CharacterAction::ActionWait);
    // The long wait keeps him at the purchase until IsBuy or a similar message clears the queue.
    EXPECT_EQ(butler.actions[1].time, 1000.0f);
    // A second start while shopping changes nothing.
    butler.AcceptMessage(Message("BeginShopping", "NoSuchPurchase"));
    EXPECT_EQ(butler.actions.size(), 2u);

    // The data goes to the script as it came: 12x is not cut down to a number.
    butler.AcceptMessage(Message("IsBuy", "12x"));
    EXPECT_EQ(butler.mode, 0);
    EXPECT_TRUE(butler.actions.empty());
    butler.AcceptMessage(Message("EndBuy"));
    EXPECT_EQ(calls(), "IsBuy 12x, NotBuy");
    // In mode 10 neither the end of buying nor a new start has any effect: no script is called and
    // the mode stays.
    butler.mode = 10;
    butler.AcceptMessage(Message("EndBuy"));
    butler.AcceptMessage(Message("BeginShopping", "Mebel"));
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(butler.mode, 10);
}

TEST_F(ButlerMessages, ModesTalkAndTutorialGestures)
{
    // Empty serves as the id of no phrase: nothing is queued for it.
    butler.AcceptMessage(Message("TalkText", "Empty"));
    EXPECT_TRUE(butler.talkQueue.empty());
    butler.AcceptMessage(Message("TalkText", "NoSuchTextId"));
    EXPECT_EQ(log.count("No such text: NoSuchTextId"), 1u);
    // The missing id is also left in a local game variable, where other code can read it.
    EXPECT_EQ(gameInfo.getString("local:NoSuchText", ""), "NoSuchTextId");

    butler.mode = 3;
    // The calls above may have left a phrase behind, and the next check needs an empty queue.
    butler.talkQueue.clear();
    butler.AcceptMessage(Message("TalkText", "NoSuchTextId2"));
    EXPECT_TRUE(butler.talkQueue.empty());
    // In mode 3 the message is dropped before the text is looked up, so there isn't even a log
    // line for the missing id.
    EXPECT_EQ(log.count("NoSuchTextId2"), 0u);

    butler.mode = 0;
    butler.AcceptMessage(Message("AddTutorialAnim"));
    butler.mode = 10;
    butler.AcceptMessage(Message("AddTutorialAnim"));
    // Two messages give one gesture, because in mode 0 the first is ignored.
    EXPECT_EQ(butler.behaviours, std::vector<std::string>{"AddIdleAction 30"});

    butler.mode = 0;
    butler.AcceptMessage(Message("QuestMode"));
    EXPECT_EQ(butler.mode, 8);
    butler.AcceptMessage(Message("EndQuestMode"));
    EXPECT_EQ(butler.mode, 0);
    butler.AcceptMessage(Message("StartReadLetter"));
    ASSERT_EQ(butler.actions.size(), 1u);
    // As in shopping, a wait of 1000 seconds holds him in place until something else clears it.
    EXPECT_EQ(butler.actions.front().time, 1000.0f);
}

TEST_F(ButlerMessages, MainMenuSleepsOnTheSofaWhenOneIsBought)
{
    // The hall reports 2 for index 0, which counts as a sofa he can sleep on.
    hall.furniture = 2;
    butler.AcceptMessage(Message("StartMainMenuMode"));
    EXPECT_EQ(butler.mode, 3);
    EXPECT_EQ(butler.behaviourName, "MainMenu");
    // The walk to the sofa is the hall's to place; the poses follow it.
    ASSERT_GE(butler.actions.size(), 3u);
    EXPECT_EQ(butler.actions.back().animation, "Sleep");
    EXPECT_EQ(butler.actions.back().count, 10);
    butler.AcceptMessage(Message("EndMainMenuMode"));
    EXPECT_EQ(butler.mode, 0);
    EXPECT_TRUE(butler.behaviourName.empty());

    // Without a sofa, or after the end of the game, he stays awake.
    for (int reset : {0, 1}) {
        // Each pass removes one condition: first there is no sofa, then there is one but the end
        // of the game has been reached.
        hall.furniture = reset == 1 ? 2 : 0;
        gameInfo.setLocalInt("ResetEndGameMode", reset);
        butler.AcceptMessage(Message("StartMainMenuMode"));
        EXPECT_TRUE(butler.actions.empty()) << reset;
        EXPECT_EQ(butler.mode, 3);
    }
    // The setting outlives the test and would keep him awake in later ones.
    gameInfo.setLocalInt("ResetEndGameMode", 0);
}

TEST_F(ButlerMessages, DeveloperKeysOnlyInDeveloperMode)
{
    // The key travels as its code in decimal text, so the letter s is sent as 115.
    auto key = [this](int code) { butler.AcceptMessage(Message("KeyPress", std::to_string(code))); };
    key('s');
    key('5');
    EXPECT_FALSE(butler.pathEditorKeys);
    EXPECT_EQ(calls(), "");

    gameInfo.setGlobalBool("DevMode", true);
    key('s');
    EXPECT_TRUE(butler.pathEditorKeys);
    key('s');
    // The same key switches the path editor on and off again.
    EXPECT_FALSE(butler.pathEditorKeys);
    key('5');
    key('#');
    // The code is turned back into its character for the script: 53 arrives as 5.
    EXPECT_EQ(calls(), "SomeMult 5, SomeMult #");
    key(-38);
    EXPECT_TRUE(butler.mirrored);
    // Data that is no number is key 0: nothing.
    butler.AcceptMessage(Message("KeyPress", "abc"));
    EXPECT_TRUE(butler.mirrored);
    EXPECT_EQ(calls(), "");

    // The test looks at names alone, so the entries need no real animation behind them.
    butler.alternateAnimations["A"] = nullptr;
    butler.alternateAnimations["B"] = nullptr;
    key(-119);
    EXPECT_TRUE(butler.useAlternateAnimations);
    // Switching to the alternate set also selects its first entry. From there -37 steps on to B
    // and -39 returns to A.
    EXPECT_EQ(butler.currentAnimation, "A");
    key(-37);
    EXPECT_EQ(butler.currentAnimation, "B");
    key(-39);
    EXPECT_EQ(butler.currentAnimation, "A");
}

TEST_F(ButlerMessages, InstrumentSoundsAndTheirFades)
{
    butler.AcceptMessage(Message("StartSoundDrums", 3));
    butler.AcceptMessage(Message("StartSoundPiano"));
    // By the log's counting the drums now hold handle 1 and the piano 2.
    ASSERT_EQ(sounds.events.size(), 2u);
    EXPECT_EQ(sounds.events[0], "play Drums3");
    // Just the start of the name is compared, so any of the piano's samples will do. The end of
    // the entry shows that it loops.
    EXPECT_EQ(sounds.events[1].substr(0, 13), "play LP_Piano");
    EXPECT_EQ(sounds.events[1].substr(sounds.events[1].size() - 4), "loop");
    // Standing up from the drums forgets the handle without stopping it: the fast finish fades
    // only the piano.
    butler.AcceptMessage(Message("StandDrums"));
    EXPECT_EQ(butler.drumsSound, 0);
    EXPECT_FALSE(butler.drumsPose);
    butler.FastFinishCurrentBehaviour(true);
    // Handle 2 is the piano, faded to silence over one second. A third event and no more means
    // that the drums got no fade.
    EXPECT_EQ(sounds.events.back(), "fade 2 1.0 0.0");
    EXPECT_EQ(sounds.events.size(), 3u);
    EXPECT_EQ(butler.pianoSound, 0);
}

TEST_F(ButlerMessages, TheStickGameChainEndsOnTheLastThrow)
{
    PlayPoint point;
    point.arrowPeople = 5;
    point.arrowDog = 2;
    point.PosDog = IPoint(500, 400);
    point.yBound = 7;
    // With one entry in each list a random pick can give just one result.
    point.PointPalka = {IPoint(10, 20)};
    point.PointDog = {IPoint(30, 40)};
    butler.playPoints = {point};
    // The fractions show how the position is turned into whole pixels further down.
    butler.x = 600.7f;
    butler.y = 300.2f;

    butler.alpha = 0.0f;
    butler.AcceptMessage(Message("CallDog"));
    EXPECT_TRUE(sounds.events.empty());
    // Invisible, he makes no sound, but the game with the dog still starts.
    EXPECT_EQ(sent(), std::vector<std::string>{"hall:StartPlayDog"});
    butler.alpha = 1.0f;
    butler.AcceptMessage(Message("CallDog"));
    ASSERT_EQ(sounds.events.size(), 2u);
    EXPECT_EQ(sounds.events[1], "pan 0.351");

    // The dog's part, recorded by a hall that keeps the variables.
    struct ButlerStickHall : ButlerHall
    {
        void AcceptMessage(const Message& message) override
        {
            ButlerHall::AcceptMessage(message);
            last = message;
        }
        Message last;
    };
    {
        // This hall takes over as the current one for the block. When it goes there is no hall at
        // all, which is why the fixture's own is registered again afterwards.
        ButlerStickHall stickHall;
        butler.AcceptMessage(Message("DropPalka"));
        VariableSet v = stickHall.last.getVariables();
        EXPECT_EQ(stickHall.last.getPublisher(), "GoToPalka");
        EXPECT_TRUE(v.getBool("balkon"));
        EXPECT_EQ(v.getPoint("posPalka"), IPoint(10, 20));
        EXPECT_EQ(v.getPoint("posDog"), IPoint(30, 40));
        // His 600.7,300.2 is cut to 600,300, and the stick starts 40 to the right of that and 45
        // below it.
        EXPECT_EQ(v.getPoint("startPosPalka"), IPoint(640, 345));
        EXPECT_EQ(v.getInt("yBound"), 7);
    }
    setCharacterHall(&hall);

    butler.stickThrowsLeft = 2;
    butler.standDirection = 1;
    butler.AcceptMessage(Message("TakePalka"));
    // One throw is still left, so he plays on, with the flag false and no place named. The text
    // therefore ends in a space.
    EXPECT_EQ(butler.behaviours, std::vector<std::string>{"RunPlayWithDog 0 "});
    EXPECT_EQ(calls(), "");

    butler.actions.clear();
    butler.AcceptMessage(Message("TakePalka"));
    // The last throw brings the count to 0, and he pets the dog instead of starting another round.
    EXPECT_EQ(butler.stickThrowsLeft, 0);
    ASSERT_EQ(butler.actions.size(), 1u);
    EXPECT_EQ(butler.actions.front().animation, "GladitDog");
    // The order counts: the stick is handed over and his behaviour cleared before the dog is let
    // go.
    EXPECT_EQ(QueueRows::messages(butler.actions.front().endMessages), "GivePalka SetBehaviour/None ToDogClearAction ");
    EXPECT_EQ(calls(), "AfterPlayDog");
}

TEST_F(ButlerMessages, MalformedChoresDoNothingAndSayItOnce)
{
    butler.playPoints.clear();
    // The second round sends the same bad messages again, yet each name may appear in the log
    // once.
    for (int i = 0; i < 2; ++i) {
        butler.AcceptMessage(Message("ChangeDropPos"));
        butler.AcceptMessage(Message("HideBroom"));
        butler.AcceptMessage(Message("DropPalka"));
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(log.count("ChangeDropPos"), 1u);
    EXPECT_EQ(log.count("HideBroom"), 1u);
    EXPECT_EQ(log.count("DropPalka"), 1u);

    // Data that is no number turns him to direction 0.
    for (const auto& [data, direction] : std::vector<std::pair<std::string, int>>{{"5", 5}, {"x", 0}, {"7", 7}}) {
        butler.AcceptMessage(Message("Rotate", data));
        EXPECT_EQ(butler.standDirection, direction) << data;
    }
}

TEST_F(ButlerMessages, ClickReactionsWaitTwoSecondsAndSpareTheRunningBehaviour)
{
    // The clicked thing's name travels as a variable of the message, not as its data.
    auto click = [this](const std::string& name) {
        Message message("StartAction");
        message.getVariables().setString("name", name);
        butler.AcceptMessage(message);
    };
    butler.clickPause = 1.9f;
    click("Kennel");
    EXPECT_TRUE(butler.behaviours.empty());
    // Exactly two seconds are enough, and a reaction sets the pause back to 0.
    butler.clickPause = 2.0f;
    click("Kennel");
    EXPECT_EQ(butler.behaviours, std::vector<std::string>{"RunFeedDog "});
    EXPECT_EQ(butler.clickPause, 0.0f);

    struct Case
    {
        const char* name;
        const char* behaviour;
        bool reacts;
    };
    for (const Case& c : {Case{"Kennel", "FeedDog", false}, Case{"Kennel", "DogFeed", false},
                          Case{"Kreslo", "Kreslo", false}, Case{"Kreslo", "RockingChair", false},
                          Case{"Kreslo", "", true}, Case{"Phone", "", true}, Case{"Bench", "", true},
                          Case{"Bench", "Sit", false}, Case{"Sofa", "", false}}) {
        butler.behaviours.clear();
        // With the pause long over, just the name and the running behaviour decide. A pause back
        // at 0 then tells that he reacted.
        butler.clickPause = 5.0f;
        butler.behaviourName = c.behaviour;
        click(c.name);
        EXPECT_EQ(butler.clickPause == 0.0f, c.reacts) << c.name << " during " << c.behaviour;
    }
    // Of all the rows, just the Bench without a running behaviour goes through the script. The
    // other reactions start behaviours in the code.
    EXPECT_EQ(calls(), "RunRandomAction Sitting");
}

TEST_F(ButlerMessages, FastFinishLeavesEachPoseByItsOwnWay)
{
    // The poses are entered under their names without an animation, as the test plays none of
    // them.
    butler.animations["SittingTwo1"] = nullptr;
    butler.animations["Kreslo1"] = nullptr;
    struct Case
    {
        const char* animation;
        std::vector<std::string> queued;
    };
    for (const Case& c : std::vector<Case>{
             {"SittingTwo1", {"6 ToSitting 1 1 (-500 -500) -1 reversed | | | "}},
             {"Kreslo1", {"6 ToKreslo 1 1 (-500 -500) -1 reversed | | | StandChair "}},
             {"NotAPose", {}}}) {
        butler.currentAnimation = c.animation;
        butler.behaviourName = "Whatever";
        // The wait stands for whatever was queued. It is missing from the expected rows, so the
        // old plan has to be thrown away before the way out of the pose is added.
        butler.AddWaitAction(3.0f, -1, false, false, 1.0f);
        butler.FastFinishCurrentBehaviour(true);
        EXPECT_EQ(rows(butler.actions), c.queued) << c.animation;
        EXPECT_TRUE(butler.behaviourName.empty());
        butler.actions.clear();
    }
    // Each of the three cases reports the end to the hall once, the unknown pose included.
    EXPECT_EQ(sent(), std::vector<std::string>(3, "hall:EndDzin"));

    // The tutorial is never cut; the phone dialogue only loses its music.
    butler.mode = 10;
    butler.pianoSound = 4;
    butler.AddWaitAction(3.0f, -1, false, false, 1.0f);
    butler.FastFinishCurrentBehaviour(true);
    EXPECT_EQ(butler.pianoSound, 4);
    butler.mode = 0;
    butler.behaviourName = "PhoneDialog";
    butler.FastFinishCurrentBehaviour(true);
    EXPECT_EQ(butler.pianoSound, 0);
    // The wait left from the tutorial step is still there: the phone dialogue keeps its queue and
    // its name.
    EXPECT_EQ(butler.actions.size(), 1u);
    EXPECT_EQ(butler.behaviourName, "PhoneDialog");

    // In a dialogue tree the trees end the turn.
    butler.behaviourName = "FeedDog";
    butler.dialogState = 1;
    butler.FastFinishCurrentBehaviour(true);
    EXPECT_EQ(butler.actions.size(), 1u);
    EXPECT_EQ(sent(), std::vector<std::string>{"hall:AllFinishDialog"});
    butler.dialogState = 0;
    butler.FastFinishCurrentBehaviour(true);
    // With the dialogue over, the same call cuts the feeding, and the dog is told to drop its part
    // before the general end.
    EXPECT_EQ(sent(), (std::vector<std::string>{"hall:DogClearAction", "hall:EndDzin"}));
}

TEST_F(ButlerMessages, FastFinishPutsDownWhatHeHoldsAndEndsTheWalkAtTheNextPoint)
{
    // ToZont played backwards closes the umbrella. Found in the queue, it already puts the object
    // away, so it is kept and no second drop is added.
    CharacterAction closing;
    closing.kind = CharacterAction::ActionPlayAnimation;
    closing.animation = "ToZont";
    closing.reversed = true;
    butler.heldObject = "Zont";
    butler.actions.push_back(closing);
    butler.FastFinishCurrentBehaviour(true);
    ASSERT_EQ(butler.actions.size(), 1u);
    EXPECT_EQ(butler.actions.front().animation, "ToZont");
    EXPECT_TRUE(butler.behaviours.empty());

    // Played forwards it would open the umbrella, so it is cut and a drop at double speed takes
    // its place.
    closing.reversed = false;
    butler.actions = {closing};
    butler.FastFinishCurrentBehaviour(true);
    EXPECT_TRUE(butler.actions.empty());
    EXPECT_EQ(butler.behaviours, std::vector<std::string>{"Drop Zont RandomPoint 2.0"});

    butler.heldObject.clear();
    butler.walking = true;
    // Of five points two remain, so he finishes the stretch he is on instead of stopping between
    // points.
    butler.pathPoints.resize(5);
    butler.FastFinishCurrentBehaviour(true);
    EXPECT_EQ(butler.pathPoints.size(), 2u);
}

TEST_F(ButlerMessages, PressesOnAndBesideHim)
{
    butler.x = 300;
    butler.y = 200;
    // The pointer is moved to the spot before the press, as it would be in the game.
    butler.MouseMove(IPoint(300, 220));
    butler.timeSinceClick = 4.5f;
    EXPECT_TRUE(butler.MouseDown(IPoint(300, 220)));
    EXPECT_EQ(calls(), "VelmerOnClick 4.5");
    // The script gets the time since the last click, 4.5, before the clock starts again at 0.
    EXPECT_EQ(butler.timeSinceClick, 0.0f);

    butler.dialogState = 1;
    EXPECT_TRUE(butler.MouseDown(IPoint(300, 220)));
    // While a dialogue runs, a click on him belongs to it: the hall is told and his own click
    // script stays silent.
    EXPECT_EQ(sent(), std::vector<std::string>{"hall:ClickInDialog/Velmer"});
    EXPECT_EQ(calls(), "");

    // Beside him during a talk: the phrase is skipped (the script hook hears it), not taken.
    butler.MouseMove(IPoint(100, 100));
    EXPECT_FALSE(butler.MouseDown(IPoint(100, 100)));
    EXPECT_EQ(calls(), "hook SkipCurrentPhrase");
    butler.mode = 8;
    butler.MouseMove(IPoint(300, 220));
    // In mode 8 a press on him is left for others to take, although the dialogue state is still
    // set.
    EXPECT_FALSE(butler.MouseDown(IPoint(300, 220)));
    EXPECT_EQ(calls(), "");
}

TEST_F(ButlerMessages, AParameterSetActionCallsItsFunctionAndEndsAtOnce)
{
    CharacterAction call;
    call.kind = CharacterAction::ActionParameterSet;
    call.parameters.setString("function", "ParamCall");
    call.parameters.setInt("x", 7);
    butler.actions.push_back(call);
    butler.AddWaitAction(2.0f, -1, false, false, 1.0f);
    // One call both runs the function and goes on to the next action, so the wait is now in front.
    butler.StartNextAction();
    // The script receives the whole set, the function's own name included.
    EXPECT_EQ(calls(), "ParamCall ParamCall 7");
    ASSERT_EQ(butler.actions.size(), 1u);
    EXPECT_EQ(butler.actions.front().kind, CharacterAction::ActionWait);

    // A set without a function ends without a call; a missing function is logged.
    CharacterAction bare;
    bare.kind = CharacterAction::ActionParameterSet;
    butler.actions = {bare};
    butler.StartNextAction();
    EXPECT_TRUE(butler.actions.empty());
    // A function that doesn't exist ends the action just the same, so a wrong name can't hold up
    // the queue.
    call.parameters.setString("function", "NoSuchFunction");
    butler.actions = {call};
    butler.StartNextAction();
    EXPECT_TRUE(butler.actions.empty());
    EXPECT_EQ(log.count("LUA: Error in call NoSuchFunction"), 1u);
}

// The scripts' builder queues the set (a copy: changing it later changes nothing) behind what is
// queued, leaves the talk steps' counter alone, and the set's function runs when its turn comes.
TEST_F(ButlerMessages, AddParamActionQueuesACopyThatRunsInItsTurn)
{
    butler.AddWaitAction(2.0f, -1, false, false, 1.0f);
    // A value other than 0 lets the later check notice a reset of the counter.
    butler.talkHoldCount = 1;
    VariableSet set;
    set.setString("function", "ParamCall");
    set.setInt("x", 9);
    butler.AddParamAction(set);
    // Changed after queueing: the script must still see 9, not 1.
    set.setInt("x", 1);
    ASSERT_EQ(butler.actions.size(), 2u);
    EXPECT_EQ(butler.actions.back().kind, CharacterAction::ActionParameterSet);
    EXPECT_EQ(butler.talkHoldCount, 1);
    // The wait ahead of it is taken out by hand, which makes it the set's turn.
    butler.actions.pop_front();
    butler.StartNextAction();
    EXPECT_EQ(calls(), "ParamCall ParamCall 9");
    EXPECT_TRUE(butler.actions.empty());
}

// The phrase pause is set as given; a number that is not finite is refused with a log line.
TEST_F(ButlerMessages, ThePhrasePauseTakesFiniteSecondsOnly)
{
    butler.SetNotShowPhraseTime(3.5f);
    EXPECT_FLOAT_EQ(butler.quietTime, 3.5f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        butler.SetNotShowPhraseTime(bad);
        // The earlier 3.5 stays in force after each refused number.
        EXPECT_FLOAT_EQ(butler.quietTime, 3.5f);
    }
    // Each refusal gets its own line, one for the NaN and one for infinity.
    EXPECT_EQ(log.count("LP_SetNotShowPhraseTime"), 2u);
}

TEST_F(ButlerMessages, HeartsRiseFromHisChestOnTheSideHeFaces)
{
    // The library is shared by the whole program, so it is emptied before loading and again at the
    // end.
    EffectsLibrary::Clear();
    ASSERT_TRUE(EffectsLibrary::Load((std::filesystem::path(QD_TEST_DATA_DIR) / "effects" / "characters.xml").string(),
                                     "Common"));
    butler.x = 300;
    butler.y = 200;
    butler.AcceptMessage(Message("RunHearts"));
    butler.mirrored = true;
    butler.AcceptMessage(Message("RunHearts"));
    // Each message adds an effect to the butler's own list, whichever way he is turned, and the
    // first is kept beside the second.
    EXPECT_EQ(butler.overlayEffects.size(), 2u);
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(calls(), "");
    EffectsLibrary::Clear();
}
