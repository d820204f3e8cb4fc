// The animated portrait: reading its entry, its modes (waiting, talking, idle), the talking mouth, the
// part animations and their rules, the sways, the eyes and the brow click, and what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Characters/TrainPortrait.h"
#include "GUI/Buttons/SmoothTexture.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/PortraitFixture.h"

namespace {

// The pictures bound, in drawing order, and the rotations.
class BindingDevice : public Render::RecordingDevice
{
public:
    // Notes the id of a bound texture and then forwards the call, so the base class still records
    // it. A null texture adds nothing to the list, which keeps unbinding out of the expected
    // drawing order.
    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        if (texture)
            bound.push_back(texture->id);
        RecordingDevice::BindTexture(texture, stage, mode);
    }
    // Keeps just the angle; the axis goes on to the base class unchecked.
    void Rotate(const math::Vector3& axis, float degrees) override
    {
        rotations.push_back(degrees);
        RecordingDevice::Rotate(axis, degrees);
    }
    // Both lists grow until a test clears them, so a test that draws more than once clears them
    // before the drawing it wants to check.
    std::vector<std::string> bound;
    std::vector<float> rotations;
};

// Puts its own device into the global Render::device for the length of a test and gives back the
// former one in the destructor. The base fixture is built before this class and destroyed after
// it, so it finds its own device again when it cleans up.
class TrainPortraitTest : public PortraitTest
{
protected:
    TrainPortraitTest()
    {
        previous = Render::device;
        Render::device = &device;
    }
    ~TrainPortraitTest() override { Render::device = previous; }

    static void run(TrainPortrait& portrait, float seconds)
    {
        // The half step of margin absorbs the rounding error that builds up in t, so the number of
        // steps is exact: 0.3 s gives 30 updates, the last at t = 0.29 (0.295 < 0.3), and 0.30 is
        // refused.
        for (float t = 0.0f; t + 0.005f < seconds; t += 0.01f)
            portrait.Update(0.01f);
    }
    // Talks for a moment and is Idle afterwards.
    static void makeIdle(TrainPortrait& portrait)
    {
        // No delay and 0.05 s of talk, so the 0.2 s run passes the end of the talk. Tests that
        // click or send the eyes somewhere need this first, because a waiting portrait ignores
        // both.
        portrait.Restart(true, 0.0f, 0.05f);
        run(portrait, 0.2f);
        ASSERT_EQ(portrait.getMode(), TrainPortrait::Idle);
    }

    Render::RenderDeviceInterface* previous = nullptr;
    BindingDevice device;
};

TEST_F(TrainPortraitTest, DrawsTheBodyOfItsBuildAndItsPartsInOrder)
{
    struct Case
    {
        bool phone, mirrored;
        std::vector<std::string> drawn;
        int eyeX;
    };
    const Case cases[] = {
        {true, false, {"BodyPhone", "Whites", "PupilL", "PupilR", "Head", "Veki0", "Browi0", "Glasses", "Phone"}, 5},
        {false, true, {"Body", "Whites", "PupilL", "PupilR", "Head", "Veki0", "Browi0", "Glasses"}, -5},
    };
    for (const Case& c : cases) {
        TrainPortrait portrait("Full", c.mirrored, c.phone);
        device.bound.clear();
        // The device is shared by both cases, so what the first one drew has to go before the
        // second is compared.
        device.rotations.clear();
        portrait.Draw();
        // The whole sequence is compared, not just the set of pictures, because a picture drawn
        // later covers the earlier ones: the eyes must come before the head, and the glasses after
        // it.
        EXPECT_EQ(device.bound, c.drawn) << "phone " << c.phone << ": waiting draws no mouth";
        EXPECT_EQ(portrait.hasPhone(), c.phone);
        EXPECT_EQ(portrait.getPosEye(), IPoint(c.eyeX, 30)) << "mirrored turns the eye point";
        EXPECT_EQ(portrait.getWidth(), 112);
        // The head is always tilted by +2 degrees and the phone by -2 on top of their sway (0 now).
        const std::vector<float> tilts = c.phone ? std::vector<float>{2.0f, -2.0f} : std::vector<float>{2.0f};
        EXPECT_EQ(device.rotations, tilts);
    }
}

TEST_F(TrainPortraitTest, MissingDataGivesAnEmptyOrPartialPortrait)
{
    TrainPortrait unknown("Nobody", false, false);
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_EQ(log.count("Portrait \"Nobody\" is not in TrainPeople.xml"), 1u);
    // Restarting, updating, drawing and hit testing must all cope with a portrait that has no
    // entry.
    unknown.Restart(true, 0.0f, 1.0f);
    run(unknown, 2.0f);
    unknown.Draw();
    EXPECT_TRUE(device.bound.empty());
    EXPECT_FALSE(unknown.HitTest(IPoint(0, 0)));

    // Without mouths or actions the portrait talks and idles but draws no mouth and no part animation.
    TrainPortrait bare("Bare", false, true);
    EXPECT_FALSE(bare.hasPhone()) << "no texPhone: no phone picture";
    // The talk covers 0.1 s to 0.6 s. The first run stops at 0.3 s, in the middle of it, and the
    // second at 0.8 s, after its end.
    bare.Restart(true, 0.1f, 0.5f);
    run(bare, 0.3f);
    EXPECT_EQ(bare.getMode(), TrainPortrait::Talking);
    EXPECT_EQ(bare.getMouthTexture(), nullptr);
    bare.Draw();
    // No clearing is needed before this, as the unknown portrait bound nothing.
    EXPECT_EQ(device.bound, (std::vector<std::string>{"Body", "Head"}));
    run(bare, 0.5f);
    EXPECT_EQ(bare.getMode(), TrainPortrait::Idle);
    EXPECT_FALSE(bare.action("Brow").hasFrames());

    // The entry is looked up when a portrait is built, so taking the file away now affects the
    // next one built and not the two above.
    std::filesystem::remove("TrainPeople.xml");
    TrainPortrait noFile("Full", false, false);
    EXPECT_TRUE(noFile.isEmpty());
    EXPECT_EQ(log.count("Portraits file TrainPeople.xml is missing or unreadable"), 1u);
}

TEST_F(TrainPortraitTest, OddTimeScalesKeepTheFramesInsideTheAction)
{
    // With no pauses the actions start moving at once, and the scales are a huge negative number,
    // not-a-number and infinity. Converting such a float to an int is undefined in C++, so the
    // frame has to be brought into range before it is used as an index.
    filetest::writeFile("TrainPeople.xml", R"(<TrainPeople><Odd tex="Body" texHead="Head">
        <Action name="Veki" timeScale="-1e30" minPause="0" maxPause="0" upPause="0" isAnim="true">
          <Map tex="A"/><Map tex="B"/><Map tex="C"/></Action>
        <Action name="Brow" timeScale="nan" minPause="0" maxPause="0" upPause="0" isAnim="true">
          <Map tex="A"/><Map tex="B"/></Action>
        <Action name="Browi" timeScale="inf" minPause="0" maxPause="0" upPause="0" isAnim="true">
          <Map tex="A"/><Map tex="B"/></Action>
      </Odd></TrainPeople>)");
    TrainPortrait portrait("Odd", false, false);
    // The range is checked after each of the 300 steps, as a frame that was outside for one step
    // would already index past the pictures.
    for (int i = 0; i < 300; ++i) {
        portrait.Update(0.01f);
        for (const char* name : {"Veki", "Brow", "Browi"}) {
            const TrainPortrait::Action& action = portrait.action(name);
            ASSERT_GE(action.frame, 0) << name;
            ASSERT_LT(action.frame, static_cast<int>(action.frames.size())) << name;
        }
    }
    portrait.Draw();
}

TEST_F(TrainPortraitTest, TalkOffStaysWaitingForGood)
{
    TrainPortrait portrait("Full", false, true);
    // The delay and the talk would be over after 3.5 s; the loop runs for 10 s, so a portrait that
    // ignored the false flag would be caught talking or idle.
    portrait.Restart(false, 0.5f, 3.0f);
    const math::Vector3 lookBefore = portrait.getEyes().look;
    bool eyesMoved = false;
    for (int i = 0; i < 1000; ++i) {
        portrait.Update(0.01f);
        eyesMoved = eyesMoved || std::fabs(portrait.getEyes().look.x - lookBefore.x) > 0.01f;
        ASSERT_EQ(portrait.getMode(), TrainPortrait::Waiting);
        ASSERT_EQ(portrait.getHeadAngle(), 0.0f) << "no head sway while waiting";
    }
    EXPECT_TRUE(eyesMoved) << "the eyes keep wandering";
    EXPECT_EQ(portrait.getMouthTexture()->id, "Mouth0");

    const math::Vector3 look = portrait.getEyes().look;
    portrait.LookAt(IPoint(500, 30));
    EXPECT_EQ(portrait.getEyes().look.x, look.x) << "LookAt does nothing";
    TrainPortrait::Action& brow = portrait.action("Brow");
    // Holding is set by hand because an accepted click puts the brow into Pause, so a click that
    // did get through would show.
    brow.state = TrainPortrait::Action::Holding;
    portrait.OnClick(IPoint(40, 50));
    EXPECT_EQ(brow.state, TrainPortrait::Action::Holding) << "OnClick does nothing";
    device.bound.clear();
    portrait.Draw();
    EXPECT_EQ(std::count(device.bound.begin(), device.bound.end(), "Smile0"), 0);
}

TEST_F(TrainPortraitTest, TalksAfterTheDelayThenSmilesIdle)
{
    TrainPortrait portrait("Full", false, false);
    portrait.Restart(true, 0.5f, 2.0f);
    // Stops 0.05 s short of the 0.5 s delay; the next run ends 0.05 s beyond it.
    run(portrait, 0.45f);
    EXPECT_EQ(portrait.getMode(), TrainPortrait::Waiting);
    run(portrait, 0.1f);
    EXPECT_EQ(portrait.getMode(), TrainPortrait::Talking);
    std::set<std::string> mouths;
    bool headMoved = false;
    // Ends on the very update that switches to Idle, so the checks below see the state right at
    // the change. That last pass also adds the closed mouth to the set.
    while (portrait.getMode() == TrainPortrait::Talking) {
        portrait.Update(0.01f);
        mouths.insert(portrait.getMouthTexture()->id);
        headMoved = headMoved || std::fabs(portrait.getHeadAngle()) > 0.1f;
    }
    // Openness reaches up to 2: with three mouths every one is shown, the last one clamped.
    EXPECT_EQ(mouths, (std::set<std::string>{"Mouth0", "Mouth1", "Mouth2"}));
    EXPECT_TRUE(headMoved) << "the head moves with the talk";
    EXPECT_EQ(portrait.getMode(), TrainPortrait::Idle);
    EXPECT_EQ(portrait.getMouthTexture()->id, "Mouth0") << "closed again";
    const TrainPortrait::Action& smile = portrait.action("Smile");
    EXPECT_EQ(smile.state, TrainPortrait::Action::Pause);
    // The tolerance leaves room for a step or two of 0.01 s already taken off the timer.
    EXPECT_NEAR(smile.timer, 20.0f, 0.02f) << "the smile rests 20 s after the talk";
    device.bound.clear();
    portrait.Draw();
    EXPECT_EQ(std::count(device.bound.begin(), device.bound.end(), "Smile0"), 1) << "idle draws the smile";

    // One mouth picture: talking always shows it.
    TrainPortrait single("OneMouth", false, false);
    single.Restart(true, 0.0f, 3.0f);
    // 2.9 s, just inside the 3 s of talk.
    for (int i = 0; i < 290; ++i) {
        single.Update(0.01f);
        ASSERT_EQ(single.getMouthTexture()->id, "Mouth0");
    }
    EXPECT_EQ(single.getMode(), TrainPortrait::Talking);
}

TEST_F(TrainPortraitTest, StopTalkingClosesTheMouthButTheClockRunsOn)
{
    TrainPortrait portrait("Full", false, false);
    portrait.Restart(true, 0.0f, 1.0f);
    // Waits for an open mouth; stopping while it was still closed would prove nothing.
    while (portrait.getMouthTexture()->id == "Mouth0")
        portrait.Update(0.01f);
    portrait.StopTalking();
    EXPECT_FALSE(portrait.isTalkOn());
    EXPECT_EQ(portrait.getMouthTexture()->id, "Mouth0");
    run(portrait, 0.5f);
    EXPECT_EQ(portrait.getMouthTexture()->id, "Mouth0") << "the mouth stays shut";
    // Together with the run before it this makes 1.1 s, more than the 1 s of talk, so Idle arrives
    // on the original schedule although the talk was stopped early.
    run(portrait, 0.6f);
    EXPECT_EQ(portrait.getMode(), TrainPortrait::Idle);
}

TEST_F(TrainPortraitTest, NotAnimatedActionsNeverPickTheirLastFrame)
{
    struct Case
    {
        const char* head;
        std::set<int> shown;
    };
    const Case cases[] = {{"OneMouth", {0}}, {"Full", {0, 1}}};
    for (const Case& c : cases) {
        TrainPortrait portrait(c.head, false, false);
        TrainPortrait::Action& browi = portrait.action("Browi");
        // Equal limits make the rest a fixed 0.05 s, and the hold is as short, so the 30 s below
        // hold many picks and each allowed frame gets its turn.
        browi.minPause = browi.maxPause = 0.05f;
        browi.upPause = 0.05f;
        // Browi stands still while Brow plays, so without this long rest part of the 30 s would be
        // lost.
        portrait.action("Brow").timer = 1e6f; // the other brow rests throughout
        std::set<int> shown;
        for (int i = 0; i < 3000; ++i) {
            portrait.Update(0.01f);
            if (browi.state == TrainPortrait::Action::Holding)
                shown.insert(browi.frame);
        }
        // The sets must be equal: an allowed frame that failed to appear is an error, just like a
        // forbidden one that did.
        EXPECT_EQ(shown, c.shown) << c.head;
    }
}

TEST_F(TrainPortraitTest, EachBrowPlaysOnlyWhileTheOtherRests)
{
    TrainPortrait portrait("Full", false, false);
    TrainPortrait::Action& brow = portrait.action("Brow");
    TrainPortrait::Action& browi = portrait.action("Browi");
    brow.state = TrainPortrait::Action::Holding;
    // Brow holds for longer than the 0.3 s run, while Browi's 0.2 s would run out within it if it
    // were counted down. The exact comparison shows that not one step was taken off.
    brow.timer = 0.5f;
    browi.timer = 0.2f;
    run(portrait, 0.3f);
    EXPECT_EQ(browi.timer, 0.2f) << "frozen while Brow plays";
    EXPECT_EQ(browi.state, TrainPortrait::Action::Pause);
    EXPECT_EQ(brow.state, TrainPortrait::Action::Holding);

    brow.state = TrainPortrait::Action::Pause;
    // The same with the roles swapped: a running timer would have dropped from 5 to about 4.7.
    brow.timer = 5.0f;
    browi.state = TrainPortrait::Action::Holding;
    browi.timer = 0.5f;
    run(portrait, 0.3f);
    EXPECT_EQ(brow.timer, 5.0f) << "and Brow while Browi plays";
    device.bound.clear();
    portrait.Draw();
    EXPECT_EQ(std::count(device.bound.begin(), device.bound.end(), "Brow0"), 0) << "a resting Brow is not drawn";
}

TEST_F(TrainPortraitTest, AClickInTheBrowBoxRestartsTheBrow)
{
    struct Case
    {
        IPoint fromPos;
        bool restarts;
    };
    // Offsets from the portrait's position. The edges do not count: x runs from 1 to 69 and y from
    // 1 to 119, and each of the last four cases lies on one edge.
    const Case cases[] = {{{1, 1}, true},   {{69, 119}, true}, {{35, 60}, true},  {{0, 60}, false},
                          {{70, 60}, false}, {{35, 0}, false},  {{35, 120}, false}};
    for (const Case& c : cases) {
        TrainPortrait portrait("Full", false, false);
        makeIdle(portrait);
        TrainPortrait::Action& brow = portrait.action("Brow");
        brow.state = TrainPortrait::Action::Rising;
        brow.timer = 0.5f; // rising to 0.7 in the next 0.1 s: still frame 1
        brow.Show(1);
        run(portrait, 0.1f);
        portrait.OnClick(portrait.getPos() + c.fromPos);
        EXPECT_EQ(brow.state == TrainPortrait::Action::Pause, c.restarts) << c.fromPos.x << "," << c.fromPos.y;
        if (!c.restarts)
            continue;
        EXPECT_EQ(brow.timer, 0.0f);
        // The click left the timer at 0, so the pause is over on the next update and the brow
        // rises from frame 0. The holder keeps showing Brow1 with nothing queued, so the frame
        // number and the visible picture differ for now and the brow does not jump.
        portrait.Update(0.01f);
        EXPECT_EQ(brow.state, TrainPortrait::Action::Rising);
        EXPECT_EQ(brow.frame, 0);
        EXPECT_EQ(brow.holder->getTexture()->id, "Brow1") << "the picture shown stays";
        EXPECT_TRUE(brow.holder->getQueue().empty());
    }
}

TEST_F(TrainPortraitTest, PhoneSwaysInEveryModeTheHeadOnlyIdle)
{
    TrainPortrait portrait("Full", false, true);
    portrait.Restart(true, 1.5f, 2.0f);
    bool phoneMovedBeforeIdle = false;
    while (portrait.getMode() != TrainPortrait::Idle) {
        portrait.Update(0.01f);
        phoneMovedBeforeIdle = phoneMovedBeforeIdle || std::fabs(portrait.getPhoneAngle()) > 0.05f;
        // Talking is left out of this check because the head moves with the talk as well; it has
        // to be still just while waiting.
        if (portrait.getMode() == TrainPortrait::Waiting) {
            ASSERT_EQ(portrait.getHeadAngle(), 0.0f);
        }
    }
    EXPECT_TRUE(phoneMovedBeforeIdle);
    float largestHead = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        portrait.Update(0.01f);
        largestHead = std::max(largestHead, std::fabs(portrait.getHeadAngle()));
    }
    EXPECT_GT(largestHead, 0.1f);
    EXPECT_LE(largestHead, 5.0f);

    device.rotations.clear();
    portrait.Draw();
    // An assertion that ends the test, because the lines below index both entries.
    ASSERT_EQ(device.rotations.size(), 2u);
    EXPECT_FLOAT_EQ(device.rotations[0], portrait.getHeadAngle() + 2.0f);
    EXPECT_FLOAT_EQ(device.rotations[1], portrait.getPhoneAngle() - 2.0f);
}

TEST_F(TrainPortraitTest, LookAtTurnsTheEyesTowardThePointMirroredWhenBuiltMirrored)
{
    for (const bool mirrored : {false, true}) {
        TrainPortrait portrait("Full", mirrored, false);
        makeIdle(portrait);
        // PosEye is (5, 30), mirrored (-5, 30).
        portrait.LookAt(IPoint(105, 30));
        // The eye looks at a point 300 units in front of it, along a vector of length 2.
        // Unmirrored, dx = 105 - 5 = 100 and the length is about 316.2, so x is 0.632 and z 1.897.
        // Mirrored, 105 + 5 = 110 changes sign, which gives about -0.689 and 1.878. The point is
        // at the eye's height, so y stays 0.
        const float dx = mirrored ? -110.0f : 100.0f;
        const float length = std::sqrt(dx * dx + 300.0f * 300.0f);
        const math::Vector3 look = portrait.getEyes().look;
        EXPECT_NEAR(look.x, dx * 2.0f / length, 1e-5f) << mirrored;
        EXPECT_NEAR(look.y, 0.0f, 1e-6f);
        EXPECT_NEAR(look.z, 600.0f / length, 1e-5f);
        // Waiting eyes wander, so a second without movement shows that Idle leaves them alone.
        run(portrait, 1.0f);
        EXPECT_NEAR(portrait.getEyes().look.x, look.x, 1e-6f) << "idle eyes stay where they were sent";
    }
}

TEST_F(TrainPortraitTest, HitTestCoversTheDrawnHead)
{
    // The numbers follow from a body centred on Pos: its right edge is 10 + 56 = 66 and its top 20
    // - 56 = -36. The mirrored head lies against that right edge, so it starts at 66 - 80 = -14
    // and ends below at -36 + 90 = 54. Points on the edges hit, points one unit further out miss.
    TrainPortrait portrait;
    ASSERT_TRUE(portrait.Load("Full", true, false));
    // Pos (10, 20), body 112 square, head 80 x 90: the head spans x -14..66, y -36..54.
    const std::pair<IPoint, bool> cases[] = {{{-14, -36}, true}, {{66, 54}, true},  {{20, 0}, true},
                                             {{-15, 0}, false},  {{67, 0}, false},  {{20, 55}, false},
                                             {{20, -37}, false}};
    for (const auto& [point, hit] : cases)
        EXPECT_EQ(portrait.HitTest(point), hit) << point.x << "," << point.y;
}

} // namespace

namespace {

// The demo's heads: every picture they name is declared in resources/train.xml.
TEST_F(TrainPortraitTest, DemoHeadsNameOnlyDeclaredPictures)
{
    // Replaces the fixture's file in the working directory, so the portraits below read the demo's
    // entries.
    std::filesystem::copy_file(std::filesystem::path(QD_TEST_DATA_DIR) / "TrainPeople.xml", "TrainPeople.xml",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string declarations =
        filetest::readFile(std::filesystem::path(QD_TEST_DATA_DIR) / "resources" / "train.xml");
    for (const auto& [name, phone] : {std::pair<const char*, bool>{"Velmer", false}, {"Mirra", true}}) {
        // Emptied for each head, so the loop at the end checks the pictures this head asked for
        // and reports them under the right one.
        pictures.pictures.clear();
        TrainPortrait portrait(name, false, phone);
        EXPECT_FALSE(portrait.isEmpty()) << name;
        EXPECT_EQ(portrait.hasPhone(), phone) << name;
        EXPECT_EQ(portrait.getMouths().size(), 3u) << name;
        for (const char* action : {"Veki", "Brow", "Browi", "Smile"})
            EXPECT_TRUE(portrait.action(action).hasFrames()) << name << " " << action;
        // The declarations are searched as plain text, so a picture counts as declared when
        // id="..." appears with double quotes and no spaces around the equals sign.
        for (const auto& [id, texture] : pictures.pictures)
            EXPECT_NE(declarations.find("id=\"" + id + "\""), std::string::npos) << id;
    }
}

} // namespace
