// The butler as a scene object: his mouse box, his frozen state at alpha 0, the editor keys, the
// phone delay, his walk sets, his footsteps and pose sounds, the music while he plays the piano,
// the long idle, the newspaper scene, the memory line and what his scene binds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "Characters/LittlePeople.h"
#include "Characters/MemoryUsage.h"
#include "Characters/PathMap.h"
#include "Estate/GardenObject.h"
#include "Estate/SceneSounds.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Support/FakeAnimation.h"
#include "Support/FileTestSupport.h"
#include "Support/QueueRows.h"
#include "Support/RecordingSceneSounds.h"
#include "math/Random.h"

namespace {

// An animation whose frame the test sets.
class FramedAnimation : public FakeAnimation
{
public:
    // The 1.0f goes to the fake base. Sixteen frames is the default so that the sound tests can
    // show frame 15, the last index.
    explicit FramedAnimation(int frames = 16) : FakeAnimation(1.0f), frames(frames) {}
    int CurrentFrame() const override { return frame; }
    int FrameCount() const override { return frames; }
    int frame = 0;
    int frames;
};

using ButlerSounds = RecordingSceneSounds;

// The butler with the phone behaviour recorded.
class TestButler : public LittlePeople
{
public:
    // Passes the name "LittlePeople", the same one the character base's tests use for the butler's
    // poses.
    TestButler() : LittlePeople("LittlePeople", true) {}
    // Stands in for the real dialogue: it notes which dialogue was due and at what clock time, and
    // returns true without calling the base.
    bool RunPhoneDialog() override
    {
        phoneCalls.push_back({phoneDialogName, clock});
        return true;
    }
    // He walks on the spot: the test shows the walk's frames itself.
    void FollowPath(float) override {}
    // The tests set his walk and pose animations during a wait themselves: no idle choice
    // replaces them.
    void ChooseIdleAnimation(float remainingTime) override { PeopleParent::ChooseIdleAnimation(remainingTime); }
    // The name is copied at the moment of the call, so a later change of phoneDialogName does not
    // alter what was recorded.
    struct Call
    {
        std::string text;
        float at;
    };
    std::vector<Call> phoneCalls;
};

// Each test builds its own butler on the stack, while this fixture owns what reaches beyond one
// test: the sound source, the shared path map, the script registry and the random seed. Whatever
// is set in the constructor has to be undone in the destructor, or the next test inherits it.
class ButlerObject : public ::testing::Test
{
protected:
    // The members are already built when this body runs, so the path map file is written by its
    // relative name once the working folder exists.
    ButlerObject()
    {
        setSceneSoundSource(&sounds);
        PathMap::ResetShared();
        // One cell at (400, 300) whose floor sounds "2".
        filetest::writeFile("Garden_PathMap.xml",
                            R"(<root><Line><Elem x="400" y="300" t="1" numSound="2"/></Line></root>)");
        PathMap::garden().Load("Garden_PathMap.xml");
        // A fixed seed makes the random choices of poses, samples and lines repeat from run to
        // run.
        math::srand(3);
    }
    // This body runs before the members are destroyed, so the global source lets go of `sounds`
    // while it still exists. By now the test's butler is gone too, and the reset leaves no
    // registered character behind for the next test.
    ~ButlerObject() override
    {
        setSceneSoundSource(nullptr);
        PathMap::ResetShared();
        ScriptCharacters::reset();
    }

    // The map and the caller share one animation, so a test can change `frame` afterwards and the
    // butler sees it at his next update. An entry of the same name is replaced.
    std::shared_ptr<FramedAnimation> addAnimation(PeopleParent::AnimationMap& map, const std::string& name)
    {
        auto animation = std::make_shared<FramedAnimation>();
        map[name] = animation;
        return animation;
    }

    // The order of these members matters: the log's path is made from the folder, so the folder
    // must be built first, and it is destroyed after the log.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    ButlerSounds sounds;
};

} // namespace

// The cases mark the edges of the box. For a butler at (300, 200) it spans x from 270 up to but
// not including 330, and y from 200 up to but not including 280. The last two cases use the same
// mouse point and differ by one unit in his y: at 731 he can be hit, at 732 he can't.
TEST_F(ButlerObject, TheMouseBoxStandsOnHisFeet)
{
    TestButler butler;
    struct Case
    {
        float x, y;
        IPoint mouse;
        bool over;
    };
    for (const Case& c : {Case{300, 200, {270, 200}, true}, Case{300, 200, {330, 200}, false},
                          Case{300, 200, {300, 280}, false}, Case{300, 200, {329, 279}, true},
                          Case{300, 200, {300, 199}, false}, Case{300, 731, {300, 740}, true},
                          Case{300, 732, {300, 740}, false}}) {
        // One butler serves all the cases, so a miss after a hit also proves that the earlier flag
        // is cleared.
        butler.x = c.x;
        butler.y = c.y;
        butler.alpha = 0.0f; // the alpha does not matter
        butler.MouseMove(c.mouse);
        EXPECT_EQ(butler.IsUnderMouse(), c.over) << c.x << "," << c.y << " mouse " << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(butler.activeUnderMouse, c.over);
    }
}

// Everything that could move on in an update is set up first, namely a walk on a sounding frame
// and a running phone delay. A full second at alpha 0 must then leave all of it as it was.
TEST_F(ButlerObject, AtAlphaZeroHeIsFrozenSilentAndNotDrawn)
{
    TestButler butler;
    // A long wait, started, keeps the scripts from being asked for a behaviour.
    butler.Wait(100.0f);
    // A step of zero seconds starts the wait without moving the clock, which is why the clock can
    // be compared with 0 below.
    butler.Update(0.0f);
    auto walk = addAnimation(butler.walkAnimations, "Walk0");
    butler.currentAnimation = "Walk0";
    butler.walking = true;
    walk->frame = 2;
    butler.alpha = 0.0f;
    butler.phoneDelay = 0.5f;
    butler.Update(1.0f);
    butler.Draw();
    EXPECT_FLOAT_EQ(butler.clock, 0.0f);
    EXPECT_FLOAT_EQ(butler.phoneDelay, 0.5f);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(walk->drawnAt.empty());

    butler.alpha = 1.0f;
    // With no delay left, no phone call is pending when he comes back to life.
    butler.phoneDelay = 0.0f;
    butler.x = 400.0f;
    butler.y = 300.0f;
    // The walk still shows frame 2, as it did while he was frozen. That it sounds now means the
    // frozen update did not count the frame as already shown. The "2" in the sample name comes
    // from the path map cell he has been placed on.
    butler.Update(0.0f);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"PeopleWalk2"});
}

TEST_F(ButlerObject, TheEditorKeysHideHimAndMakeHimBusy)
{
    TestButler butler;
    auto stay = addAnimation(butler.animations, "Neytral1");
    butler.Draw();
    EXPECT_EQ(stay->drawnAt.size(), 1u);
    // He stands at the origin here, so the drawing point is the bare offset of his body from his
    // position.
    EXPECT_EQ(stay->drawnAt.back(), IPoint(-135, -108));
    EXPECT_TRUE(butler.IsNotBusy());
    butler.pathEditorKeys = true;
    butler.Draw();
    // The count is still one: the second Draw added nothing.
    EXPECT_EQ(stay->drawnAt.size(), 1u);
    EXPECT_FALSE(butler.IsNotBusy());
    // His presses, moves and releases paint the path map.
    butler.OnSceneMouseDown(IPoint(400, 300));
    EXPECT_TRUE(butler.painting);
    butler.MouseUp(IPoint(400, 300));
    EXPECT_FALSE(butler.painting);
    butler.pathEditorKeys = false;
    butler.OnSceneMouseDown(IPoint(400, 300));
    EXPECT_FALSE(butler.painting);
    // The editor keys are off again by now, so the alternate animations alone are enough to make
    // him busy.
    butler.useAlternateAnimations = true;
    EXPECT_FALSE(butler.IsNotBusy());
}

// The delay of 2.5 s is not queued as one long wait: the first wait is 1 s, and the call still has
// to come when the whole delay has run out.
TEST_F(ButlerObject, APendingPhoneCallMakesHimWaitUntilItsDelayRunsOut)
{
    TestButler butler;
    butler.phoneDelay = 2.5f;
    butler.phoneDialogName = "Call";
    butler.RunLogic();
    ASSERT_EQ(butler.actions.size(), 1u);
    EXPECT_EQ(butler.actions.front().kind, CharacterAction::ActionWait);
    EXPECT_FLOAT_EQ(butler.actions.front().time, 1.0f);
    // The loop stops at the first call and gives up after 30 steps of 0.1 s, that is 3 s, so a
    // call that never comes fails the count below instead of hanging the test.
    for (int frame = 0; frame < 30 && butler.phoneCalls.empty(); ++frame)
        butler.Update(0.1f);
    ASSERT_EQ(butler.phoneCalls.size(), 1u);
    EXPECT_EQ(butler.phoneCalls[0].text, "Call");
    // The tolerance is a little more than one step of 0.1 s, since the delay can only be seen to
    // run out at an update.
    EXPECT_NEAR(butler.phoneCalls[0].at, 2.5f, 0.11f);
    EXPECT_EQ(ScriptCharacters::currentButler(), &butler);
}

TEST_F(ButlerObject, TheWalkSetFollowsWhatHeCarries)
{
    TestButler butler;
    // One step length for each of the five drawn directions; they differ so that the result shows
    // which one was used.
    butler.walkStepLengths = {10.0f, 20.0f, 40.0f, 20.0f, 10.0f};
    std::vector<std::shared_ptr<FramedAnimation>> brooms;
    for (int d = 0; d <= 4; ++d)
        brooms.push_back(addAnimation(butler.walkAnimations, "WalkBroom" + std::to_string(d)));
    auto plain = addAnimation(butler.walkAnimations, "Walk2");
    butler.heldObject = "Broom";
    // Direction 6 is drawn as a mirrored 2, so the step length is 40 and a distance of 8 advances
    // the animation by 8 / 40 = 0.2.
    butler.SetWalkAnimation(6, 8.0f);
    EXPECT_EQ(butler.currentAnimation, "WalkBroom2");
    // All five directions of the set advance together, not just the one shown, so a turn picks up
    // the stride at the same point. The plain walk is a different set and stays where it was.
    for (const auto& broom : brooms)
        EXPECT_FLOAT_EQ(broom->elapsed, 0.2f);
    EXPECT_FLOAT_EQ(plain->elapsed, 0.0f);

    butler.DrawWalkAnimation(6);
    EXPECT_TRUE(brooms[2]->mirrored);
    EXPECT_EQ(brooms[2]->drawnAt.size(), 1u);

    // This set puts the object's name before "Walk", whereas the broom's puts it after, so the
    // name can't be built by one rule for all objects.
    butler.heldObject = "Zont";
    EXPECT_EQ(butler.WalkSetName(), "ZontWalk");
    // No walk set belongs to a box: the request is logged and the animation chosen before stays
    // current.
    butler.heldObject = "Box";
    butler.SetWalkAnimation(1, 8.0f);
    EXPECT_EQ(log.count("try to walk with object Box"), 1u);
    EXPECT_EQ(butler.currentAnimation, "WalkBroom2");
}

// Drawing happens every frame, so a missing animation must not fill the log: two draws give two
// pictures of the stay pose but one line.
TEST_F(ButlerObject, AMissingWalkIsReportedOnceAndDrawnFromTheDefaultStay)
{
    TestButler butler;
    auto stay = addAnimation(butler.animations, "Neytral1");
    butler.DrawWalkAnimation(1);
    butler.DrawWalkAnimation(1);
    EXPECT_EQ(stay->drawnAt.size(), 2u);
    EXPECT_EQ(log.count("no animation Walk1"), 1u);

    // Standing after a walk, before the next pose: the default stay, with no report.
    addAnimation(butler.walkAnimations, "Walk3");
    // Walk3 exists, but among the walk animations only. Since he is not walking, Draw needs a stay
    // pose, and takes the default one with the digit of his standing direction.
    butler.currentAnimation = "Walk3";
    butler.standDirection = 1;
    butler.Draw();
    EXPECT_EQ(stay->drawnAt.size(), 3u);
    EXPECT_EQ(log.count("no animation Walk3"), 0u);
}

// Every update here has a length of zero, so only the test moves the frames and the long wait
// never ends.
TEST_F(ButlerObject, FootstepsAndPoseSoundsPlayOncePerFrameShown)
{
    TestButler butler;
    butler.x = 400.0f;
    butler.y = 300.0f;
    butler.Wait(100.0f);
    butler.Update(0.0f);
    auto walk = addAnimation(butler.walkAnimations, "Walk0");
    butler.currentAnimation = "Walk0";
    butler.walking = true;
    for (int frame : {1, 2, 2, 3, 15, 15, 0, 2})
        walk->frame = frame, butler.Update(0.0f);
    // Eight updates give three steps: a frame held over two updates counts as one showing, and
    // frame 2 may sound again once other frames have come between.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"PeopleWalk2", "PeopleWalk2", "PeopleWalk2"}));
    EXPECT_EQ(sounds.pans.size(), 3u);
    EXPECT_FLOAT_EQ(sounds.pans[0], 0.0f);
    butler.walking = false;

    // `frames` are shown one per update, and `heard` is all that may sound during them, in order.
    struct Case
    {
        const char* animation;
        bool reversed;
        std::vector<int> frames;
        std::vector<std::string> heard;
    };
    // Frame 1 of Hlopaet2 is entered twice and so is heard twice, while holding it adds nothing.
    // The direction digit plays no part in the sample's name. The newspaper has one sample for
    // playing forwards and another for backwards, and a pose without a sound stays silent on the
    // same kind of frames.
    for (const Case& c : {Case{"Hlopaet2", false, {0, 1, 1, 2, 1}, {"Hlopaet", "Hlopaet"}},
                          Case{"Kamin4", false, {1}, {"Velmer_Kamin"}},
                          Case{"Broom3", false, {1, 1}, {"Velmer_Broom"}},
                          Case{"ToNewspapper1", false, {1, 15}, {"Newspaper1"}},
                          Case{"ToNewspapper3", true, {1, 15}, {"Newspaper2"}},
                          Case{"Neytral1", false, {1, 14}, {}}}) {
        sounds.played.clear();
        // The cases share one butler, so the flag must not carry over: Hlopaet2 ends on frame 1
        // and Kamin4 starts on frame 1, where its sound is due.
        butler.poseSoundPlayed = false;
        butler.currentAnimation = c.animation;
        butler.playReversed = c.reversed;
        auto pose = addAnimation(butler.animations, c.animation);
        for (int frame : c.frames)
            pose->frame = frame, butler.Update(0.0f);
        EXPECT_EQ(sounds.played, c.heard) << c.animation;
    }
}

TEST_F(ButlerObject, TheRockingChairCreaksAtFramesOneAndFourteen)
{
    TestButler butler;
    butler.currentAnimation = "Kreslo1";
    auto chair = addAnimation(butler.animations, "Kreslo1");
    for (int frame : {0, 1, 1, 2, 13, 14, 14, 0})
        chair->frame = frame, butler.Update(0.0f);
    // The creak is picked from three samples, so the test fixes how many are heard and checks only
    // that each belongs to the set.
    ASSERT_EQ(sounds.played.size(), 2u);
    for (const std::string& sample : sounds.played)
        EXPECT_TRUE(sample == "Kreslo1" || sample == "Kreslo2" || sample == "Kreslo3") << sample;
}

// The volume falls in a straight line from 1 to 0.3, or 0.07 for each step of 0.1 s. The fifth
// volume sent is therefore 1 - 5 x 0.07 = 0.65.
TEST_F(ButlerObject, TheMusicDipsInOneSecondWhileThePianoPlays)
{
    TestButler butler;
    butler.pianoSound = 7;
    for (int frame = 0; frame < 10; ++frame)
        butler.Update(0.1f);
    EXPECT_NEAR(butler.musicVolume, 0.3f, 1e-4f);
    EXPECT_NEAR(sounds.trackVolumes.at(4), 0.65f, 1e-4f);
    // One further step absorbs the rounding of ten additions of 0.1. After it the volume has
    // arrived, and the next update must send nothing to the track.
    butler.Update(0.1f);
    const std::size_t calls = sounds.trackVolumes.size();
    butler.Update(0.1f);
    EXPECT_EQ(sounds.trackVolumes.size(), calls);
    butler.pianoSound = 0;
    // Two steps more than the second needs, again for rounding; the volume has to stop at exactly
    // 1.
    for (int frame = 0; frame < 12; ++frame)
        butler.Update(0.1f);
    EXPECT_FLOAT_EQ(butler.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(sounds.trackVolumes.back(), 1.0f);
}

TEST_F(ButlerObject, ALongIdleHoldsANeutralPoseAtMostAsOftenAsTheTimeAllows)
{
    TestButler butler;
    std::vector<std::string> chosen;
    // A range too wide for a bag empties it, so the round below starts fresh whatever other tests
    // drew before.
    gameInfo.getRandom("IdleAction", 0, 1000000);
    // One round of the shuffle bag: each of its six values once.
    for (int draw = 0; draw < 6; ++draw) {
        // Emptied before each draw, so the checks below see only what this draw added.
        butler.idleSequence.clear();
        butler.idleSequenceActive = false;
        const std::string pose = butler.ChooseLongIdle(7.5f);
        chosen.push_back(pose);
        if (pose == "Neytral") {
            EXPECT_TRUE(butler.idleSequence.empty());
            EXPECT_FALSE(butler.idleSequenceActive);
            continue;
        }
        // The pose returned leads into the hold, the entries before the last repeat the hold, and
        // the last entry plays the leading animation backwards to bring him out again. In 7.5 s
        // there is room for one or two holds.
        const std::string hold = pose == "ToNeytralOne" ? "NeytralOne" : "NeytralTwo";
        ASSERT_GE(butler.idleSequence.size(), 2u);
        ASSERT_LE(butler.idleSequence.size(), 3u);
        for (std::size_t i = 0; i + 1 < butler.idleSequence.size(); ++i)
            EXPECT_EQ(butler.idleSequence[i].animation, hold);
        EXPECT_EQ(butler.idleSequence.back().animation, pose);
        EXPECT_TRUE(butler.idleSequence.back().reversed);
        EXPECT_TRUE(butler.idleSequenceActive);
    }
    // Four plain poses and one ToNeytralOne out of six leave exactly one draw for the other held
    // pose.
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), "Neytral"), 4);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), "ToNeytralOne"), 1);
    // One second or less leaves no time for a held cycle.
    butler.idleSequence.clear();
    // Plain poses are skipped until a held one is drawn. Two of the six values in a round are held
    // poses, so the loop ends.
    while (butler.ChooseLongIdle(1.0f) == "Neytral")
        butler.idleSequence.clear();
    ASSERT_EQ(butler.idleSequence.size(), 1u);
}

// Mode 3 is the main menu, and it counts as a dialogue here even with no phone behaviour running.
// In mode 0 the behaviour's name alone decides.
TEST_F(ButlerObject, TheMainMenuAndThePhoneDialogueTakeTheScenesClicks)
{
    TestButler butler;
    EXPECT_FALSE(butler.IsInPhoneDialog());
    butler.mode = 3;
    EXPECT_TRUE(butler.IsInPhoneDialog());
    butler.mode = 0;
    butler.behaviourName = "PhoneDialog";
    EXPECT_TRUE(butler.IsInPhoneDialog());
}

TEST_F(ButlerObject, TheNewspaperScene)
{
    TestButler butler;
    butler.x = 100.0f;
    butler.y = 100.0f;
    // This earlier wait has to vanish: the plan below starts with the scene's own first action.
    butler.Wait(5.0f);
    butler.RunReadNewspaper();
    EXPECT_EQ(butler.behaviourName, "Newspapper");
    EXPECT_EQ(IPoint(static_cast<int>(butler.x), static_cast<int>(butler.y)), IPoint(426, 260));
    std::vector<std::string> plan;
    // Each row reads as a minus sign if played backwards, the animation or "wait", the count and
    // the messages sent during the action. An action without messages leaves a trailing space,
    // which the expected rows repeat.
    for (const CharacterAction& action : butler.actions)
        plan.push_back((action.reversed ? "-" : "") + (action.animation.empty() ? "wait" : action.animation) + " " +
                       std::to_string(action.count) + " " + QueueRows::messages(action.duringMessages));
    // One of the five newspaper lines rides on the raised hand.
    ASSERT_EQ(plan.size(), 8u) << ::testing::PrintToString(plan);
    const std::string said = "WatchToHandUp 1 TalkText/VelmerNewspaper";
    ASSERT_EQ(plan[1].substr(0, said.size()), said);
    const char line = plan[1][said.size()];
    EXPECT_TRUE(line >= '1' && line <= '5') << plan[1];
    // The line's number is random, so it is replaced by a fixed letter before the whole plan is
    // compared.
    plan[1] = said + "n ";
    EXPECT_EQ(plan, (std::vector<std::string>{"ToWatchPlayer1 1 ", said + "n ", "HandUp 1 ", "-WatchToHandUp 1 ",
                                              "-ToWatchPlayer 1 ", "ToNewspapper 1 ", "Newspapper 10 ", "wait 1 "}));
    // After ten rounds of reading, this wait of 1000 s keeps the queue from running empty.
    EXPECT_FLOAT_EQ(butler.actions.back().time, 1000.0f);
}

TEST_F(ButlerObject, TheMemoryLineSplitsMegabytesAndKilobytes)
{
    struct Case
    {
        unsigned long long bytes;
        const char* text;
    };
    // Whole megabytes come first, then the remaining kilobytes padded to three digits: 1025 K is 1
    // M and 1 K, hence "1 001K". Bytes short of a full kilobyte are dropped, so 1023 bytes show as
    // zero.
    for (const Case& c : {Case{1025ull * 1024, "1 001K"}, Case{150ull * 1048576, "150 000K"},
                          Case{1023, "0 000K"}, Case{(2ull * 1024 + 999) * 1024, "2 999K"}})
        EXPECT_EQ(MemoryUsageText(c.bytes), c.text);
    // The real figure changes from run to run, so only its being above zero can be checked.
    EXPECT_GT(WorkingSetBytes(), 0u);
}

TEST_F(ButlerObject, TheSceneBindsHisBroomAndSavesHisStandingDepth)
{
    TestButler butler;
    butler.carriedObjects["Broom"].point = IPoint(203, 455);
    SceneObjectMap none;
    butler.BindSceneObjects(none);
    // A missing object is logged and leaves the pointer null, and binding again later with the
    // object present still works.
    EXPECT_EQ(butler.carriedObjects.at("Broom").object, nullptr);
    EXPECT_EQ(log.count("the scene has no object \"Broom\""), 1u);

    GardenObject broom("Broom");
    SceneObjectMap objects{{"Broom", &broom}};
    butler.BindSceneObjects(objects);
    EXPECT_EQ(butler.carriedObjects.at("Broom").object, &broom);
    // Binding also moves the object to its resting point, less an offset of (110, 95): 203 - 110 =
    // 93 and 455 - 95 = 360.
    EXPECT_FLOAT_EQ(broom.x, 93.0f);
    EXPECT_FLOAT_EQ(broom.y, 360.0f);

    // The two depths differ on purpose. The current one can change while he moves through the door
    // zone, so the standing depth is the one that must be saved.
    butler.standYBound = 12.0f;
    butler.yBound = 300.0f;
    TiXmlElement element("Object");
    butler.WriteXml(&element);
    EXPECT_STREQ(element.Attribute("type"), "littlePeople");
    EXPECT_STREQ(element.Attribute("yBound"), "12");
}
