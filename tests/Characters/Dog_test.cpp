// The dog as a scene object: its settings file, its frozen and faded states, the hover box and the
// click, its walk sets, its idle choice and runner, the fast finish out of its poses, the sleep
// cloud and the logic that keeps its queue filled.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Render/ColorStack.h"
#include "Characters/LittlePeople.h"
#include "Support/DogFixture.h"
#include "Support/GlobalStateCheck.h"
#include "Support/LuaTestSupport.h"

using namespace dogtest;

namespace {

// Adds nothing to DogTest; a class of its own gives these tests their own suite name.
class DogObject : public DogTest
{
};

// The base name of the current animation, "<" when it plays backwards.
std::string chosen(const Dog& dog)
{
    // Only one trailing digit is dropped, so "Dog_Sit1" and "Dog_Sit2" both compare as "Dog_Sit"
    // and a test need not know which numbered variant was drawn.
    std::string name = dog.currentAnimation;
    if (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.pop_back();
    // The mark keeps getting up apart from sitting down: "Dog_ToSit1" played backwards becomes
    // "Dog_ToSit<".
    return name + (dog.playReversed ? "<" : "");
}

} // namespace

TEST_F(DogObject, SettingsAreReadAndAReadReplacesTheLastOne)
{
    // The flaws are deliberate: a step without "v", one step too many (10), a point without "y"
    // and a second "Mebel". Six steps have a value, and the list stops at five: 5, 6, 7, 8, 9.
    const std::string full = R"(<Animal><Dog>
        <WalkAnimV><WalkAnimVOne v="5"/><WalkAnimVOne v="6"/><WalkAnimVOne/><WalkAnimVOne v="7"/>
                   <WalkAnimVOne v="8"/><WalkAnimVOne v="9"/><WalkAnimVOne v="10"/></WalkAnimV>
        <RunAnimV><RunAnimVOne v="15"/></RunAnimV>
        <AnimOffset name="Dog_Sit1"><Offset x="1" y="2"/></AnimOffset>
        <TailPoint><Point x="10" y="20"/><Point x="30"/><Point x="40" y="50"/></TailPoint>
        <OutPurchasePoints><Purchase name="Mebel"><IPoint x="1" y="2" arrow="3"/></Purchase>
                           <Purchase name="Mebel"><IPoint x="9" y="9" arrow="9"/></Purchase></OutPurchasePoints>
    </Dog></Animal>)";
    filetest::writeFile(Dog::kSettingsFile, full);
    TestDog dog;
    dog.LoadSettings();
    // An entry without "v" is left out, a sixth and later ignored.
    EXPECT_EQ(dog.walkStepLengths, (std::vector<float>{5, 6, 7, 8, 9}));
    EXPECT_EQ(dog.runStepLengths, (std::vector<float>{15}));
    EXPECT_EQ(dog.tailPoints, (std::vector<IPoint>{IPoint(10, 20), IPoint(40, 50)}));
    ASSERT_EQ(dog.outPurchasePoints.size(), 1u);
    // Of two purchases with the same name the first one stays: direction 3, not 9.
    EXPECT_EQ(dog.outPurchasePoints["Mebel"][0].direction, 3);

    // A second read replaces every list; a missing section empties its list and is logged once.
    filetest::writeFile(Dog::kSettingsFile, "<Animal><Dog><RunAnimV><RunAnimVOne v=\"2\"/></RunAnimV></Dog></Animal>");
    // The short file is read through the message and then directly, so a line logged at each read
    // would make the "TailPoint" count below 2.
    dog.AcceptMessage(Message("LoadSettings"));
    dog.LoadSettings();
    EXPECT_TRUE(dog.walkStepLengths.empty());
    EXPECT_EQ(dog.runStepLengths, (std::vector<float>{2}));
    EXPECT_TRUE(dog.tailPoints.empty());
    EXPECT_TRUE(dog.outPurchasePoints.empty());
    EXPECT_EQ(log.count("no section \"TailPoint\""), 1u);
    EXPECT_EQ(log.count("without \"v\""), 1u);
    EXPECT_EQ(log.count("without \"x\" or \"y\""), 1u);

    // Without the file, or without its "Dog", the settings stay.
    std::filesystem::remove(Dog::kSettingsFile);
    dog.LoadSettings();
    filetest::writeFile(Dog::kSettingsFile, "<Animal/>");
    dog.LoadSettings();
    // The 2 comes from the last good read; neither the absent file nor the one without a "Dog" has
    // emptied the list.
    EXPECT_EQ(dog.runStepLengths, (std::vector<float>{2}));
    EXPECT_EQ(log.count("has no element \"Dog\""), 1u);
}

TEST_F(DogObject, InvisibleItIsFrozenHalfVisibleItIsDrawnHalfTransparent)
{
    TestDog dog;
    dog.Wait(10.0f);
    // At alpha 0 a whole second passes without reaching the dog: its click timer stays at 0 and
    // the queued wait is not even started.
    dog.alpha = 0.0f;
    dog.Update(1.0f);
    EXPECT_FLOAT_EQ(dog.clickTimer, 0.0f);
    EXPECT_FALSE(dog.actions.front().started);
    // Five seconds are past the rest after a click and the point lies inside the hover box, so
    // only the invisibility can refuse the hover.
    dog.clickTimer = 5.0f;
    dog.MouseMove(IPoint(400, 310));
    EXPECT_FALSE(dog.IsUnderMouse());

    dog.alpha = 0.5f;
    dog.Update(0.1f);
    ASSERT_TRUE(dog.actions.front().started);
    int drawnAlpha = -1;
    // The colour is read while the animation draws, because that is when the dog's alpha is in
    // force. If the callback never ran, -1 would remain and fail the check.
    dog.fake(dog.currentAnimation).onDraw = [&drawnAlpha] { drawnAlpha = Render::currentStackColor().alpha; };
    dog.Draw();
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(drawnAlpha, 128, 1);
    EXPECT_EQ(dog.fake(dog.currentAnimation).drawnAt.back(), IPoint(-32, -18));
}

TEST_F(DogObject, TheHoverBoxStandsOnItsFeetAndRestsTwoSecondsAfterAClick)
{
    struct Case
    {
        IPoint mouse;
        float sinceClick;
        bool carrying;
        bool over;
    };
    // The edges themselves are outside. For a dog at (400, 300) the box holds x 361 to 439 and y
    // 301 to 349. The rest after a click ends strictly after 2 seconds: 2.0 is refused, 2.01
    // accepted. A carried stick refuses the hover whatever the timer says.
    const std::vector<Case> cases = {
        {{361, 301}, 3.0f, false, true},  {{360, 301}, 3.0f, false, false}, {{439, 349}, 3.0f, false, true},
        {{440, 301}, 3.0f, false, false}, {{400, 300}, 3.0f, false, false}, {{400, 350}, 3.0f, false, false},
        {{400, 310}, 2.0f, false, false}, {{400, 310}, 2.01f, false, true}, {{400, 310}, 3.0f, true, false},
    };
    for (const Case& c : cases) {
        TestDog dog;
        // The fractions show that the position is truncated before the box is built: with 400.7
        // kept, the right edge would be 440.7 and the mouse at 440 would count as inside; rounded
        // to 401, the box would lose 361.
        dog.x = 400.7f;
        dog.y = 300.9f;
        dog.clickTimer = c.sinceClick;
        dog.carryingStick = c.carrying;
        dog.MouseMove(c.mouse);
        EXPECT_EQ(dog.IsUnderMouse(), c.over) << c.mouse.x << "," << c.mouse.y << " after " << c.sinceClick;
        EXPECT_EQ(dog.activeUnderMouse, c.over);
    }

    // A click: out of the pose, a sound and a reaction; for two seconds no hover and no click.
    TestDog dog;
    // The timer must be past two seconds for the hover to be set, and the sleeping pose makes the
    // dog get up before it reacts.
    dog.clickTimer = 3.0f;
    dog.currentAnimation = "Dog_Sleep1";
    dog.MouseMove(IPoint(400, 310));
    // The result is false even though the dog takes the click, as the checks below show.
    EXPECT_FALSE(dog.MouseDown(IPoint(400, 310)));
    EXPECT_FLOAT_EQ(dog.clickTimer, 0.0f);
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_TRUE(std::regex_match(sounds.played[0], std::regex("ClickOnDog[1-9]")));
    EXPECT_EQ(plan(dog.actions)[0], "rev Dog_ToSleep x1");
    // A sleeping dog needs two rows to get up, out of the sleep and out of the sit, and the
    // reaction adds at least two more.
    EXPECT_GT(dog.actions.size(), 3u);
    dog.MouseMove(IPoint(400, 310));
    EXPECT_FALSE(dog.IsUnderMouse());

    // In a dialogue the click is the dialogue's; in quest mode nothing.
    TestDog talking;
    talking.clickTimer = 3.0f;
    talking.dialogState = 1;
    talking.MouseMove(IPoint(400, 310));
    talking.MouseDown(IPoint(400, 310));
    EXPECT_EQ(hall.received, std::vector<std::string>{"ClickInDialog/Dog"});
    // The hover set above is still in force and the dialogue state is still 1, so this shows that
    // quest mode comes before the dialogue: the hall gets no second message.
    talking.mode = 8;
    talking.MouseDown(IPoint(400, 310));
    EXPECT_EQ(hall.received.size(), 1u);
    // The sound list is shared by both dogs of this test; its one entry is the first dog's click.
    EXPECT_EQ(sounds.played.size(), 1u);
}

TEST_F(DogObject, WalkSetsFollowTheStateAndDirectionsFiveToSevenAreMirrored)
{
    // Direction 6 is drawn as 2: the third step length of the set's list.
    struct Case
    {
        int moveMode;
        bool carrying;
        const char* set;
        float step;
        float played;
    };
    // Step over played time gives 3 for the walk (1.5 / 0.5) and 30 for the run (6 / 0.2). With
    // the stick the dog keeps the walk's pace of 3 even in move mode 3, the one that otherwise
    // picks the run.
    const std::vector<Case> cases = {
        {2, false, "Dog_Walk", 1.5f, 0.5f},
        {3, false, "Dog_Run", 6.0f, 0.2f},
        {3, true, "Dog_WalkWithPalka", 1.5f, 0.5f},
    };
    for (const Case& c : cases) {
        TestDog dog;
        dog.moveMode = c.moveMode;
        dog.carryingStick = c.carrying;
        dog.SetWalkAnimation(6, c.step);
        // All five animations of the set have advanced alike, not only the one to be drawn, so a
        // turn in mid-walk goes on from the same elapsed time.
        for (int d = 0; d <= 4; ++d)
            EXPECT_FLOAT_EQ(static_cast<FakeAnimation&>(*dog.walkAnimations.at(c.set + std::to_string(d))).elapsed,
                            c.played)
                << c.set << d;
        dog.DrawWalkAnimation(6);
        EXPECT_EQ(dog.currentAnimation, std::string(c.set) + "2");
        EXPECT_TRUE(dog.mirrored);
        auto& drawn = static_cast<FakeAnimation&>(*dog.walkAnimations.at(dog.currentAnimation));
        EXPECT_TRUE(drawn.mirrored);
        EXPECT_EQ(drawn.drawnAt.back(), IPoint(-32, -18));
        // Direction 2 uses the same animation as 6 but unmirrored, so the flag left by the
        // previous draw has to be cleared.
        dog.DrawWalkAnimation(2);
        EXPECT_FALSE(dog.mirrored);
    }
}

TEST_F(DogObject, TheIdleChoiceFollowsThePoseAndTheTimeLeft)
{
    struct Case
    {
        const char* current;
        bool reversed;
        float left;
        std::set<std::string> allowed;
    };
    // A transition played forwards counts as the pose it leads to, and backwards as the pose it
    // came from: after "Dog_ToSit1" the dog sits, after its reverse it stands. The time left
    // narrows the choice: with 10 seconds a scratching dog may go on, with 1.5 it can only stop; a
    // playing dog likewise at 10 and 2.
    const std::vector<Case> cases = {
        {"Dog_Unknown1", false, 10, {"Dog_ToSit"}},
        {"Dog_Sitting1", false, 10, {"Dog_ToScratch", "Dog_SitTail", "Dog_Sit"}},
        {"Dog_Sit1", false, 5, {"Dog_SitTail", "Dog_Sit"}},
        {"Dog_ToSit1", false, 10, {"Dog_SitTail", "Dog_Sit"}},
        {"Dog_ToScratch1", true, 10, {"Dog_ToSit<", "Dog_SitTail", "Dog_Sit"}},
        {"Dog_ToScratch1", false, 10, {"Dog_Scratch"}},
        {"Dog_Scratch1", false, 10, {"Dog_ToScratch<", "Dog_Scratch"}},
        {"Dog_Scratch1", false, 1.5f, {"Dog_ToScratch<"}},
        {"Dog_Sleep1", false, 1, {"Dog_Sleep"}},
        {"Dog_Eat1", false, 1, {"Dog_Eat"}},
        {"Dog_Play1", false, 10, {"Dog_ToPlay<", "Dog_Play"}},
        {"Dog_Play1", false, 2, {"Dog_ToPlay<"}},
        {"Dog_ToPlay1", false, 5, {"Dog_Play"}},
        {"Dog_ToSit1", true, 5, {"Dog_SleepStand", "Dog_ToSit"}},
        {"Dog_Shake1", false, 10, {"Dog_ToPlay", "Dog_SleepStand", "Dog_ToSit"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // The choice is random, so the sets must match exactly over many draws: nothing outside
        // the allowed set, and nothing in it left unseen. An option drawn one time in ten would be
        // missed by 60 draws in about 0.2% of runs.
        for (int draw = 0; draw < 60; ++draw) {
            TestDog dog;
            dog.currentAnimation = c.current;
            dog.playReversed = c.reversed;
            // A value other than 1 makes the reset visible.
            dog.stayTimeScale = 2.0f;
            dog.ChooseIdleAnimation(c.left);
            seen.insert(chosen(dog));
            EXPECT_FLOAT_EQ(dog.stayTimeScale, 1.0f);
            EXPECT_EQ(dog.moveMode, 0);
            EXPECT_EQ(dog.fake(dog.currentAnimation).reversed, dog.playReversed);
        }
        EXPECT_EQ(seen, c.allowed) << c.current << (c.reversed ? " reversed " : " ") << c.left;
    }
}

TEST_F(DogObject, TheRunnerPlaysCountsWaitsAndWalksAndEndsWhatItNeverQueues)
{
    // A count of 0 plays once, like 1.
    for (const int count : {0, 1}) {
        TestDog dog;
        // The long wait stands behind the action under test, so a queue of 1 means that this
        // action has ended and nothing else has.
        dog.Wait(50.0f);
        dog.actions.push_front(CharacterAction());
        dog.actions.front().kind = CharacterAction::ActionPlayAnimation;
        dog.actions.front().animation = "Dog_Shake1";
        dog.actions.front().count = count;
        // The first call passes no time; the next two bring the clock to 0.6 s, where the
        // animation still plays, and to 1.2 s, where its single play is over.
        dog.UpdateAction(0.0f);
        dog.UpdateAction(0.6f);
        EXPECT_EQ(dog.actions.size(), 2u) << count;
        dog.UpdateAction(0.6f);
        EXPECT_EQ(dog.actions.size(), 1u) << count;
    }

    // A wait until released ends by itself 99 s after it started.
    TestDog waiting;
    // The negative time asks for a wait without a length of its own, which the check of
    // untilReleased confirms.
    waiting.AddWaitAction(-1.0f, -1, false, false, 1.0f);
    waiting.Wait(50.0f);
    waiting.UpdateAction(0.0f);
    ASSERT_TRUE(waiting.actions.front().untilReleased);
    // 98 updates of one second leave the wait in the queue; the 99th, below, ends it.
    for (int second = 0; second < 98; ++second)
        waiting.UpdateAction(1.0f);
    EXPECT_EQ(waiting.actions.size(), 2u);
    waiting.UpdateAction(1.0f);
    EXPECT_EQ(waiting.actions.size(), 1u);

    // An action of a kind the dog never queues ends at once, logged once.
    TestDog odd;
    odd.Wait(50.0f);
    // The action is pushed straight into the queue and marked as started, so the runner meets the
    // unknown kind while running it, not while starting it.
    odd.actions.push_front(CharacterAction());
    odd.actions.front().kind = CharacterAction::ActionParameterSet;
    odd.actions.front().started = true;
    odd.UpdateAction(0.1f);
    EXPECT_EQ(odd.actions.size(), 1u);
    EXPECT_EQ(log.count("an action of kind 8 is ended at once"), 1u);

    // A finished walk rounds the position and takes the facing; its end messages follow.
    TestDog walker;
    // The start is about 0.64 from the target, so a tenth of a second is enough to arrive.
    walker.x = 410.4f;
    walker.y = 299.5f;
    walker.AddRunAction(IPoint(410, 300), 6, 1.0f);
    walker.AddEndMessageToLastAction(Message("GivePalka"));
    walker.UpdateAction(0.0f);
    walker.UpdateAction(0.1f);
    EXPECT_FLOAT_EQ(walker.x, 410.0f);
    EXPECT_FLOAT_EQ(walker.y, 300.0f);
    EXPECT_EQ(walker.standDirection, 6);
    EXPECT_EQ(walker.lastWalkTarget, IPoint(410, 300));
    // The walk is gone but the plan made by its end message is there, so what a message queues has
    // to survive the removal of the action that sent it.
    expectPlan(walker.actions, {"anim Dog_SitTail x15"}, "after GivePalka");
}

TEST_F(DogObject, AFastFinishGetsTheDogUpFromItsPose)
{
    struct Case
    {
        const char* pose;
        std::vector<std::string> plan;
    };
    // Scratching and sleeping both start from the sit, so they need two steps back, the inner pose
    // first. In the rows that get up, both queued waits are dropped and only the way out of the
    // pose remains.
    const std::vector<Case> cases = {
        {"Dog_Sitting1", {"rev Dog_ToSit x1"}},
        {"Dog_Tail1", {"anim Dog_FromTail x1"}},
        {"Dog_Scratch1", {"rev Dog_ToScratch x1", "rev Dog_ToSit x1"}},
        {"Dog_Play1", {"rev Dog_ToPlay x1"}},
        {"Dog_Sleep1", {"rev Dog_ToSleep x1", "rev Dog_ToSit x1"}},
        {"Dog_Eat1", {"rev Dog_ToEat x1"}},
        // Any other pose keeps the front action alone, at its end, its messages gone.
        {"Dog_Sit1", {"wait 0"}},
    };
    for (const Case& c : cases) {
        TestDog dog;
        dog.Wait(30.0f);
        // "EndEat" would have the hall delete the bone, so a message that outlived the cut would
        // act for a behaviour that never finished.
        dog.AddEndMessageToLastAction(Message("EndEat"));
        dog.Wait(5.0f);
        dog.currentAnimation = c.pose;
        dog.FastFinishCurrentBehaviour(false);
        expectPlan(dog.actions, c.plan, c.pose);
        EXPECT_TRUE(dog.queueChanged);
    }

    // In full, a dog carrying the stick drops it and the butler's game ends; the bone pauses.
    hall.bone = true;
    TestDog dog;
    LittlePeople butler("LittlePeople", false);
    ScriptCharacters::SetCurrentButler(&butler);
    // Two waits show that the butler's whole queue is emptied and not just its front action.
    butler.Wait(20.0f);
    butler.Wait(20.0f);
    dog.carryingStick = true;
    dog.heldObject = "Palka";
    dog.Wait(3.0f);
    dog.FastFinishCurrentBehaviour(true);
    EXPECT_FALSE(dog.carryingStick);
    EXPECT_EQ(butler.actions.size(), 0u);
    EXPECT_EQ(hall.bonePauses, 1);
    // The dog's pose has no way out to play, so its 3 second wait stays with no time left and
    // carries the drop of the held object as its end message.
    expectPlan(dog.actions, {"wait 0 end:DropSimpleObject/Palka"}, "held stick");
}

TEST_F(DogObject, TheSleepCloudComesWithTheSleepAndGoesAfterIt)
{
    // Declared before the dog, so it is destroyed after it.
    globalstate::EffectsGoWithTheTest effects; // the cloud's, once the dog has gone
    EffectsLibrary::Clear();
    // Without the loaded effects no cloud could appear, so a failed load ends the test here.
    ASSERT_TRUE(EffectsLibrary::Load((std::filesystem::path(QD_TEST_DATA_DIR) / "effects" / "characters.xml").string(),
                                     "Common"));
    TestDog dog;
    // A filled queue keeps the dog's logic from adding behaviour of its own during the updates.
    dog.Wait(30.0f);
    dog.Update(0.0f);
    EXPECT_EQ(dog.sleepEffect, nullptr);
    dog.currentAnimation = "Dog_Sleep1";
    dog.x = 534.0f;
    dog.y = 313.0f;
    dog.Update(0.0f);
    ASSERT_NE(dog.sleepEffect, nullptr);
    EXPECT_EQ(dog.frontEffects.size(), 1u);
    // Comparing the pointer after another update shows that the running cloud is kept; a new one
    // made at each frame would pass a mere check for null.
    ParticleEffect* cloud = dog.sleepEffect;
    dog.Update(0.0f);
    EXPECT_EQ(dog.sleepEffect, cloud);
    dog.currentAnimation = "Dog_Sit1";
    dog.Update(0.0f);
    EXPECT_EQ(dog.sleepEffect, nullptr);
    EffectsLibrary::Clear();
}

// Replaces the two script functions with stubs that append their names to the Lua global
// "dogCalls", so a test can read which logic the dog asked, and in what order.
class DogLogic : public DogTest
{
protected:
    DogLogic()
    {
        luatest::openHost();
        EXPECT_EQ(luatest::runChunk("dogCalls = ''\n"
                                    "function Dog_Logic() dogCalls = dogCalls .. 'Logic ' end\n"
                                    "function Dog_Quest_Logic() dogCalls = dogCalls .. 'Quest ' end"),
                  "");
    }
    // The globals are cleared so that the stubs do not stay behind in the Lua host for later
    // tests.
    ~DogLogic() override { luatest::runChunk("dogCalls = nil; Dog_Logic = nil; Dog_Quest_Logic = nil"); }
};

TEST_F(DogLogic, QuestModeAsksTheQuestLogicTheHallsBoneCallsTheDogAndElseItWalks)
{
    // Quest mode asks only "Dog_Quest_Logic"; one that queued nothing leaves a second's wait.
    TestDog quest;
    quest.mode = 8;
    quest.RunLogic();
    expectPlan(quest.actions, {"wait 1"}, "quest");
    EXPECT_EQ(luatest::globalString("dogCalls"), "Quest ");
    // The dog makes itself the current one when it runs its logic, which is how script functions
    // called without arguments can find it.
    EXPECT_EQ(ScriptCharacters::currentDog(), &quest);

    // The hall's bone: the dog runs to it and eats.
    luatest::runChunk("dogCalls = ''");
    hall.bone = true;
    TestDog hungry;
    hungry.RunLogic();
    ASSERT_GE(hungry.actions.size(), 4u);
    // Rows 0 and 1 are the short play that opens the "GoEat" plan; the run to the bone comes
    // third.
    EXPECT_EQ(plan(hungry.actions)[2], "run 507 300 f3");
    EXPECT_TRUE(hungry.actions.front().started);
    EXPECT_EQ(luatest::globalString("dogCalls"), "");

    // In the garden the bone is not the dog's: the script logic, then random walks (1 to 6).
    std::set<std::size_t> walks;
    for (int round = 0; round < 30; ++round) {
        // The hall's bone is still set here, so it is the garden flag alone that makes the dog
        // pass it by.
        TestDog garden(true);
        garden.RunLogic();
        std::size_t count = 0;
        for (const CharacterAction& action : garden.actions)
            count += action.kind == CharacterAction::ActionWalk;
        walks.insert(count);
        EXPECT_EQ(plan(garden.actions)[0].substr(0, 4), "walk");
    }
    EXPECT_EQ(*walks.begin(), 1u);
    EXPECT_EQ(*walks.rbegin(), 6u);
    // Each of the 30 rounds appends its own "Logic ", so only the start of the text is compared.
    EXPECT_EQ(luatest::globalString("dogCalls").substr(0, 6), "Logic ");

    // A queue with an action asks nothing.
    luatest::runChunk("dogCalls = ''");
    // With the bone gone, the queued wait is the only thing left that can keep the logic silent.
    hall.bone = false;
    TestDog busy;
    busy.Wait(3.0f);
    busy.RunLogic();
    EXPECT_EQ(busy.actions.size(), 1u);
    EXPECT_EQ(luatest::globalString("dogCalls"), "");
}

TEST_F(DogObject, TinyOrNotANumberStepLengthsAreRefusedWithALogLine)
{
    // A step of 1e-38 made one walk frame ask its animation for endless time: the game hung.
    filetest::writeFile(Dog::kSettingsFile, R"(<Animal><Dog>
        <WalkAnimV><WalkAnimVOne v="1e-38"/><WalkAnimVOne v="nan"/><WalkAnimVOne v="-3"/><WalkAnimVOne v="0"/>
                   <WalkAnimVOne v="0.01"/></WalkAnimV>
        <RunAnimV><RunAnimVOne v="0.001"/><RunAnimVOne v="5"/></RunAnimV>
    </Dog></Animal>)");
    TestDog dog;
    dog.LoadSettings();
    // A refused step is stored as 0 instead of being left out, so the later entries keep their
    // index, which stands for a direction. The smallest step accepted here is 0.01.
    EXPECT_EQ(dog.walkStepLengths, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 0.01f}));
    EXPECT_EQ(dog.runStepLengths, (std::vector<float>{0.0f, 5.0f}));
    EXPECT_NE(log.count("Animal_Settings.xml: the walk step 1e-38 is refused"), 0u);
    EXPECT_NE(log.count("Animal_Settings.xml: the walk step nan is refused"), 0u);
    EXPECT_NE(log.count("Animal_Settings.xml: the walk step -3 is refused"), 0u);
    EXPECT_NE(log.count("Animal_Settings.xml: the walk step 0.001 is refused"), 0u);
    // A plain 0 gives the same entry as a refused value but is not reported.
    EXPECT_EQ(log.count("the walk step 0 is"), 0u);
    // Entry 0 is zero in both lists, so this asks for a walk frame with no usable step length; the
    // test passes by coming back from the call.
    dog.SetWalkAnimation(0, 5.0f);
}
