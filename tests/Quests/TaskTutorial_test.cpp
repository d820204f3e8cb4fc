// The tutorial's steps on a fixed frame time: its states and timers, switching the text in place,
// hide requests, the skip flow, paused steps, text attributes, reloads, clicks, and what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Characters/Support/PortraitFixture.h"
#include "Characters/Support/SpeechFixture.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "GUI/Widget.h"
#include "Quests/TaskTutorial.h"
#include "Quests/TutorialSettings.h"
#include "Render/Text/TText.h"
#include "Support/QuadDevice.h"

namespace {

constexpr float kFrame = 0.01f;

// Linear curves from 0 to 1 (appear) and 1 to 0 (hide); every timer 0.5 s, "show" 4 s.
const char* kSettings = R"(<Tutorial>
  <spline_dialog_appear><key value="0"/><key value="1"/></spline_dialog_appear>
  <spline_dialog_hide><key value="1"/><key value="0"/></spline_dialog_hide>
  <spline_avatar_appear><key value="0"/><key value="1"/></spline_avatar_appear>
  <spline_avatar_hide><key value="1"/><key value="0"/></spline_avatar_hide>
  <timers wait="0" appear_avatar="0.5" appear_text="0.5" show="4" hide_text="0.5" hide_all="0.5"/>
</Tutorial>)";

// A step file: First waits 0.3 s and offers the skip panel; Second stands elsewhere; Left is mirrored;
// Click continues with a click anywhere; Paused holds after hiding; Aura lets presses through its light.
const char* kSteps = R"(<tutorials funciton_on_show="" function_on_hide="">
  <tutorial_info name="First" textId="TutFirst" skip="true">
    <timers wait="0.3"/><pos x="200" y="300"/><Avatar name="Full"/></tutorial_info>
  <tutorial_info name="Second" textId="TutSecond"><pos x="400" y="300"/><Avatar name="Full"/></tutorial_info>
  <tutorial_info name="Left" textId="TutFirst" orient="left"><pos x="500" y="300"/></tutorial_info>
  <tutorial_info name="Click" textId="TutFirst" continueWithoutButton="true" mouse_down_block="true">
    <pos x="200" y="300"/></tutorial_info>
  <tutorial_info name="Paused" textId="TutFirst" paused="true"><pos x="200" y="300"/></tutorial_info>
  <tutorial_info name="Arrowed" textId="TutFirst"><pos x="200" y="300"/><arrow x="50" y="60" delay="2"/></tutorial_info>
  <tutorial_info name="Light" textId="TutFirst" mouse_down_block="true">
    <Aura texture="#Light" x="100" y="100" script="" name="Aura"/></tutorial_info>
  <tutorial_info name="Tutorial-Skip" textId="TutSkip" skip_wait="true"><pos x="300" y="300"/></tutorial_info>
</tutorials>)";

// The owner: keeps what the tutorial tells it.
class Owner : public GUI::Widget
{
public:
    Owner() : GUI::Widget("Owner") {}
    void AcceptMessage(const Message& message) override { received.push_back(message.getPublisher()); }
    std::vector<std::string> received;
};

class TutorialTest : public ::testing::Test
{
protected:
    TutorialTest()
    {
        filetest::writeFile("Tutorial_Settings.xml", kSettings);
        filetest::writeFile("Steps.xml", kSteps);
        filetest::writeFile("TrainPeople.xml", kPortraitFile);
        setSceneTextureSource(&pictures);
        setSceneSoundSource(&sounds);
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        for (const char* id : {"TutFirst", "TutSecond", "TutSkip"})
            if (!resources.hasText(id))
                resources.addText({id, "", "Money: #MONEY#"});
        tutorial = std::make_unique<TaskTutorial>(&owner, &controls);
        tutorial->LoadTutorials("Steps.xml");
    }
    ~TutorialTest() override
    {
        tutorial.reset();
        TutorialSettings::get().Reset();
        setSceneSoundSource(nullptr);
        setSceneTextureSource(nullptr);
        for (const char* id : {"TutFirst", "TutSecond", "TutSkip"})
            Core::ResourceManagerImpl::instance().removeText(id);
    }

    // Queues the steps (each switching fully) and starts the tutorial as the task queue would.
    void start(std::initializer_list<const char*> names)
    {
        tutorial->Prepare();
        for (const char* name : names)
            tutorial->AddTutorial(name, true);
        tutorial->Start();
    }
    // Frames until the state is reached (or the time is up); the seconds it took.
    float runUntil(int state, float limit = 10.0f)
    {
        float t = 0.0f;
        while (tutorial->getState() != state && t < limit) {
            tutorial->Update(kFrame);
            t += kFrame;
        }
        return t;
    }
    void run(float seconds)
    {
        for (float t = 0.0f; t + kFrame / 2 < seconds; t += kFrame)
            tutorial->Update(kFrame);
    }
    std::vector<std::string> pendingNames() const
    {
        std::vector<std::string> names;
        for (const TutorialStep* step : tutorial->getPending())
            names.push_back(step->name);
        return names;
    }
    std::string current() const { return tutorial->getCurrentStep() ? tutorial->getCurrentStep()->name : ""; }
    int played(const std::string& sample) const
    {
        return static_cast<int>(std::count(sounds.samples.begin(), sounds.samples.end(), sample));
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    PortraitPictures pictures;
    SpeechSounds sounds;
    Owner owner;
    HandButtonWithBlick::Registry controls;
    std::unique_ptr<TaskTutorial> tutorial;
};

// The steps' pictures (the group "Tutorial") are held while a step shows and let go after.
TEST_F(TutorialTest, AStepWaitsOnlyTheFirstTimeThenComesInShowsAndGoesOut)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    const auto holds = [&] { return resources.groupCounter(Core::ResourceKind::Textures2D, "Tutorial"); };
    const int holdsBefore = holds();
    start({"First"});
    EXPECT_EQ(holds(), holdsBefore + 1);
    EXPECT_EQ(tutorial->getState(), 1);
    EXPECT_EQ(current(), "First");
    EXPECT_NEAR(runUntil(2), 0.3f, 0.02f);             // its wait
    EXPECT_NEAR(runUntil(3), 0.5f, 0.02f);             // the avatar comes in
    EXPECT_EQ(played("TrainIn"), 1);
    EXPECT_FLOAT_EQ(tutorial->getAvatarAlpha(), 1.0f);
    EXPECT_NEAR(runUntil(5), 0.5f, 0.03f);             // the pause after it is the spent wait: none
    EXPECT_FLOAT_EQ(tutorial->getTextAlpha(), 1.0f);
    EXPECT_FALSE(tutorial->IsNotWaitingForClick());
    run(5.0f);                                          // no auto hide: it waits for the player
    EXPECT_EQ(tutorial->getState(), 5);

    tutorial->HideTutorial();
    EXPECT_EQ(tutorial->getState(), 6);
    EXPECT_EQ(played("TrainOut"), 1);
    EXPECT_NEAR(runUntil(7), 0.5f, 0.02f);
    EXPECT_NEAR(runUntil(0), 0.5f, 0.02f);
    EXPECT_TRUE(tutorial->IsFinished());
    EXPECT_EQ(current(), "");
    EXPECT_TRUE(tutorial->IsCurrentStep(""));
    tutorial->Update(kFrame);
    EXPECT_EQ(holds(), holdsBefore);

    start({"First"});                                   // queued again: no wait
    tutorial->Update(kFrame);
    EXPECT_EQ(tutorial->getState(), 2);
    EXPECT_EQ(holds(), holdsBefore + 1);
}

TEST_F(TutorialTest, AStepThatNeedsNoSwitchChangesTheTextInPlaceAndGlidesThere)
{
    tutorial->Prepare();
    tutorial->AddTutorial("First", true);
    tutorial->AddTutorial("Second", false);
    tutorial->Start();
    runUntil(5);
    tutorial->HideTutorial();
    std::vector<int> states;
    while (current() == "First" && states.size() < 1000) {
        tutorial->Update(kFrame);
        states.push_back(tutorial->getState());
    }
    EXPECT_EQ(current(), "Second");
    EXPECT_EQ(tutorial->getState(), 3);        // straight to the text: the avatar stayed
    EXPECT_EQ(std::count(states.begin(), states.end(), 7), 0);
    EXPECT_EQ(played("TrainIn"), 2);           // the avatar in, then the text switch
    EXPECT_FLOAT_EQ(tutorial->getAvatarAlpha(), 1.0f);

    // The window glides from First's position (200 + 144) to Second's (400 + 144) over one second.
    QuadDevice device;
    Render::RenderDeviceInterface* previous = Render::device;
    Render::device = &device;
    Render::Texture frame;
    frame.id = "#HintWindow";
    frame.width = frame.height = frame.allocWidth = frame.allocHeight = 160;
    TutorialSettings::get().hintWindow = &frame;
    runUntil(5);
    const auto leftOf = [&] {
        device.quads.clear();
        tutorial->Draw();
        const auto quads = device.of("#HintWindow");
        return quads.empty() ? -1.0f : quads.front().left;
    };
    const float during = leftOf();
    run(1.0f);
    const float after = leftOf();
    Render::device = previous;
    EXPECT_GT(during, 344.0f - 46.0f + 1.0f);
    EXPECT_LT(during, after - 1.0f);
    EXPECT_NEAR(after, 544.0f - 46.0f, 1.0f);  // the window starts 46 left of its position
}

TEST_F(TutorialTest, HidingWhileTheStepComesInOnlyRequestsIt)
{
    start({"Second", "First"});
    runUntil(2);
    for (int state : {2, 3, 4}) {
        runUntil(state);
        tutorial->HideTutorial();
        EXPECT_EQ(tutorial->getState(), state);
    }
    runUntil(5);
    tutorial->Update(kFrame);
    EXPECT_EQ(tutorial->getState(), 6);         // hidden as soon as it was shown
    runUntil(1);
    EXPECT_EQ(current(), "First");
}

TEST_F(TutorialTest, TheSkipButtonAsksFirstAndYesCutsTheRest)
{
    start({"First", "Second"});
    runUntil(5);
    EXPECT_NEAR(tutorial->getSkipProgress(), 1.0f, 1e-6);   // First offers the skip panel
    tutorial->AcceptMessage(Message("TutSkipBtn", "press"));
    EXPECT_EQ(pendingNames(), (std::vector<std::string>{"First", "Tutorial-Skip", "First", "Second"}));
    EXPECT_EQ(tutorial->getState(), 6);
    runUntil(1);
    EXPECT_EQ(current(), "Tutorial-Skip");
    runUntil(5);
    tutorial->AcceptMessage(Message("SkipTrainYes", "press"));
    EXPECT_EQ(pendingNames(), (std::vector<std::string>{"Tutorial-Skip"}));
    runUntil(0);
    EXPECT_TRUE(tutorial->IsFinished());

    // Asked for while a step waits: the question shows at once; left otherwise, the step returns.
    start({"Second", "First"});
    runUntil(5);
    tutorial->HideTutorial();
    runUntil(1);
    EXPECT_EQ(current(), "First");
    tutorial->AcceptMessage(Message("TutSkipBtn", "press"));
    EXPECT_EQ(current(), "Tutorial-Skip");
    EXPECT_EQ(tutorial->getState(), 1);
    runUntil(5);
    tutorial->HideTutorial();
    runUntil(1);
    EXPECT_EQ(current(), "First");
}

TEST_F(TutorialTest, APausedStepHoldsHiddenUntilReleased)
{
    start({"Paused", "Second"});
    runUntil(5);
    tutorial->HideTutorial();
    run(2.0f);
    EXPECT_EQ(tutorial->getState(), 7);
    EXPECT_FLOAT_EQ(tutorial->getAvatarAlpha(), 0.0f);
    tutorial->HideTutorial();                     // ignored while it holds
    EXPECT_EQ(tutorial->getState(), 7);
    EXPECT_EQ(current(), "Paused");
    tutorial->SetHoldAfterHide(false);
    tutorial->Update(kFrame);
    EXPECT_EQ(current(), "Second");
    EXPECT_EQ(tutorial->getState(), 1);
}

TEST_F(TutorialTest, TextAttributesGoToTheFirstPendingStepAndNeedOne)
{
    tutorial->AcceptMessage(Message("Clear"));
    Message money("SetTextAttribute");
    money.getVariables().setString("id", "MONEY");
    money.getVariables().setString("text", "250");
    tutorial->AcceptMessage(money);               // nothing pending: logged, ignored
    EXPECT_EQ(log.count("no step pending for the text attribute MONEY"), 1u);

    tutorial->AddTutorial("Second", true);
    tutorial->AddTutorial("First", true);
    tutorial->AcceptMessage(money);               // before it shows
    EXPECT_EQ(tutorial->findStep("Second")->text->getText(), "Money: 250");

    // A position for a step that is not in the file places no other step.
    Message place("AddTutorial", "Missing");
    place.getVariables().setPoint("pos", IPoint(10, 10));
    tutorial->AcceptMessage(place);
    EXPECT_EQ(tutorial->findStep("First")->pos, IPoint(200 + 144, 300 - 33));
    EXPECT_EQ(log.count("no step Missing to place"), 1u);

    Message arrow("AddTutorial", "Left");
    arrow.getVariables().setPoint("pos", IPoint(120, 130));
    arrow.getVariables().setBool("left", false);
    arrow.getVariables().setPoint("arrrow_pos", IPoint(30, 40));
    arrow.getVariables().setFloat("arrrow_angle", 45.0f);
    arrow.getVariables().setPoint("hw", IPoint(20, 11));
    arrow.getVariables().setPoint("field_pos", IPoint(100, 100));
    tutorial->AcceptMessage(arrow);
    const TutorialStep& left = *tutorial->findStep("Left");
    EXPECT_EQ(pendingNames().back(), "Left");
    EXPECT_EQ(left.pos, IPoint(120, 130));
    EXPECT_TRUE(left.orientRight);
    ASSERT_EQ(left.arrows.size(), 1u);
    EXPECT_EQ(left.arrows[0].pos, IPoint(30, 40));
    EXPECT_FLOAT_EQ(left.arrows[0].angle, 45.0f);
    EXPECT_EQ(left.field.x, 100 - 13);
    EXPECT_EQ(left.field.y, 100 - 8);
    EXPECT_EQ(left.field.width, 26);
    EXPECT_EQ(left.field.height, 17);
}

TEST_F(TutorialTest, AReloadWhileAStepShowsLeavesNothingPointingIntoTheOldSteps)
{
    start({"First", "Second"});
    runUntil(5);
    tutorial->AcceptMessage(Message("Clear"));
    EXPECT_EQ(current(), "First");                // "Clear" keeps the step, updates nothing
    EXPECT_TRUE(tutorial->IsFinished());
    EXPECT_FLOAT_EQ(tutorial->getAvatarAlpha(), 0.0f);

    tutorial->LoadTutorials("Steps.xml");         // the F7 key
    EXPECT_EQ(current(), "");
    EXPECT_TRUE(tutorial->getPending().empty());
    tutorial->Update(kFrame);
    tutorial->Draw();
    EXPECT_FALSE(tutorial->MouseDown(IPoint(300, 300)));

    tutorial->LoadTutorials("Gone.xml");          // a missing file keeps the steps
    EXPECT_NE(tutorial->findStep("First"), nullptr);
    start({"First"});
    EXPECT_EQ(current(), "First");
}

TEST_F(TutorialTest, AClickAnywhereContinuesAfterHalfASecondAndTellsTheOwner)
{
    start({"Click", "Second"});
    runUntil(5);
    EXPECT_TRUE(tutorial->MouseDown(IPoint(10, 10)));   // too soon: only blocked
    EXPECT_EQ(tutorial->getState(), 5);
    run(0.6f);
    EXPECT_TRUE(tutorial->MouseDown(IPoint(10, 10)));
    EXPECT_EQ(owner.received, std::vector<std::string>{"TutorialClickWithoutButton"});
    EXPECT_EQ(tutorial->getState(), 6);
}

TEST_F(TutorialTest, AnAuraLetsPressesThroughWhereItsPictureIsUnderThePointer)
{
    Render::Texture light;
    light.id = "#Light";
    light.width = light.height = light.allocWidth = light.allocHeight = 50;
    tutorial->findStep("Light")->auraTexture = &light;  // the file's picture, with a size
    start({"Light"});
    EXPECT_TRUE(tutorial->IsCurrentStep("Aura"));          // known by its aura's name
    runUntil(5);
    EXPECT_FALSE(tutorial->MouseDown(IPoint(120, 130)));  // on the light: to the scene
    EXPECT_TRUE(tutorial->MouseDown(IPoint(300, 300)));   // beside it: the tutorial keeps it
    EXPECT_TRUE(tutorial->MouseDown(IPoint(90, 90)));
    EXPECT_FALSE(tutorial->MouseMove(IPoint(149, 149)));
}

// --- Drawing ----------------------------------------------------------------------------------------

class TutorialDrawTest : public TutorialTest
{
protected:
    TutorialDrawTest()
    {
        previous = Render::device;
        Render::device = &device;
        TutorialSettings& settings = TutorialSettings::get();
        size(frame, "#HintWindow", 160, 160);
        size(shade, "#HintWindowShade", 160, 160);
        size(hint, "#NextClick", 40, 40);
        size(arrow, "#ARROW", 128, 128);
        settings.hintWindow = &frame;
        settings.hintWindowShade = &shade;
        settings.nextClick = &hint;
        settings.arrow = &arrow;
        settings.circleFrame = nullptr;
        settings.nextClickButton = nullptr;
        settings.cancelPanel = nullptr;
    }
    ~TutorialDrawTest() override { Render::device = previous; }
    static void size(Render::Texture& t, const char* id, int w, int h)
    {
        t.id = id;
        t.width = t.allocWidth = w;
        t.height = t.allocHeight = h;
    }
    std::vector<QuadDevice::Quad> draw(const std::string& picture)
    {
        device.quads.clear();
        tutorial->Draw();
        return device.of(picture);
    }

    Render::RenderDeviceInterface* previous = nullptr;
    QuadDevice device;
    Render::Texture frame, shade, hint, arrow;
};

TEST_F(TutorialDrawTest, ALeftStepMirrorsItsWholeWindowAboutItsPosition)
{
    EXPECT_TRUE(draw("#HintWindow").empty());          // no current step, nothing at all
    EXPECT_TRUE(device.quads.empty());

    start({"Left"});
    runUntil(5);
    const auto window = draw("#HintWindow");
    const auto shadow = device.of("#HintWindowShade");
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(shadow.size(), window.size());
    // Position 500 − 144 = 356: the window reaches left of it, its frame and shadow turned round.
    float right = -1e9f;
    for (const auto& q : window) {
        EXPECT_TRUE(q.mirrored);
        right = std::max(right, q.right);
    }
    for (const auto& q : shadow)
        EXPECT_TRUE(q.mirrored);
    EXPECT_NEAR(right, 356 + 46, 1.0f);
    const std::vector<std::string> calls = device.callTexts();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetCulling(false)"), calls.end());

    start({"Second"});
    runUntil(5);
    for (const auto& q : draw("#HintWindow"))
        EXPECT_FALSE(q.mirrored);
}

TEST_F(TutorialDrawTest, TheClickHintShowsThreeSecondsAfterTheTextOnlyForClickSteps)
{
    start({"Click"});
    const float textTime = tutorial->getCurrentStep()->textShowTime;
    float t = 0.0f;
    while (draw("#NextClick").empty() && t < 20.0f) {
        tutorial->Update(kFrame);
        t += kFrame;
    }
    EXPECT_NEAR(t, textTime + 3.0f, 0.02f);

    start({"Second"});
    run(textTime + 4.0f);
    EXPECT_EQ(tutorial->getState(), 5);
    EXPECT_TRUE(draw("#NextClick").empty());
}

TEST_F(TutorialDrawTest, AnArrowWaitsForItsDelayAfterTheStepBecameCurrent)
{
    start({"Arrowed"});
    run(1.9f);
    EXPECT_TRUE(draw("#ARROW").empty());
    run(0.2f);
    EXPECT_EQ(draw("#ARROW").size(), 2u);
}

// The skip panel hangs from the top where the settings put it (a game keeps it clear of its own top
// panels), its button on it and pressed there; a place that is not on the screen is logged and the
// panel stays in the middle.
TEST_F(TutorialDrawTest, TheSkipPanelHangsWhereTheSettingsPutIt)
{
    Render::Texture panel;
    size(panel, "#CancelPanel", 200, 64);
    const auto skipPanelAt = [&](const std::string& x) {
        std::string settings = kSettings;
        settings.insert(settings.find("<timers"), "<skip_panel x=\"" + x + "\"/>");
        filetest::writeFile("Tutorial_Settings.xml", settings);
        tutorial = std::make_unique<TaskTutorial>(&owner, &controls);
        tutorial->LoadTutorials("Steps.xml");
        TutorialSettings::get().cancelPanel = &panel;
        start({"First", "Second"});
        runUntil(5);
        const auto drawn = draw("#CancelPanel");
        const auto button = device.of("SkipTutorialNormal");
        EXPECT_EQ(drawn.size(), 1u);
        EXPECT_EQ(button.size(), 1u);
        if (drawn.empty() || button.empty())
            return std::make_pair(-1.0f, -1.0f);
        EXPECT_FLOAT_EQ(drawn[0].top, 600.0f);
        return std::make_pair((drawn[0].left + drawn[0].right) / 2, (button[0].left + button[0].right) / 2);
    };

    EXPECT_EQ(skipPanelAt("511"), std::make_pair(511.0f, 511.0f));
    const auto press = [&](const IPoint& at) {
        tutorial->MouseMove(at);
        return tutorial->MouseDown(at);
    };
    EXPECT_FALSE(press(IPoint(400, 580)));   // the middle of the top: the step's own click
    EXPECT_TRUE(press(IPoint(511, 580)));    // the skip button

    EXPECT_EQ(skipPanelAt("middle"), std::make_pair(400.0f, 400.0f));
    EXPECT_EQ(log.count("skip_panel x=\"middle\" is not a place across the screen"), 1u);
    EXPECT_EQ(skipPanelAt("900"), std::make_pair(400.0f, 400.0f));
    TutorialSettings::get().cancelPanel = nullptr;   // the picture goes with this test
}

} // namespace
