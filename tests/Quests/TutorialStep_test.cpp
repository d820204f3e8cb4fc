// Reading the tutorial's settings file and its step files: curves, default and per-step timers, the
// window position and orientation, avatars, buttons, arrows, auras and fields, bad timers, reloads.
#include <gtest/gtest.h>

#include <string>

#include "Characters/TrainPortrait.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Quests/TutorialSettings.h"
#include "Quests/TutorialStep.h"
#include "Render/Texture.h"
#include "Shell/HandButtons/HandButton.h"
#include "Support/FileTestSupport.h"

namespace {

// The middle key of the first curve, 1.2, lies above both its neighbours, so a reader that dropped
// or clamped a key would show. Only wait and show are given; the timers left out are checked
// against their built-in values.
const char* kSettingsFile = R"(<settings>
  <spline_dialog_appear><key value="0"/><key value="1.2"/><key value="1"/></spline_dialog_appear>
  <spline_dialog_hide><key value="1"/><key value="0"/></spline_dialog_hide>
  <spline_avatar_appear><key value="0"/><key value="1"/></spline_avatar_appear>
  <spline_avatar_hide><key value="1"/><key value="0.5"/><key value="0"/></spline_avatar_hide>
  <timers wait="1.5" show="6"/>
</settings>)";

class TutorialFilesTest : public ::testing::Test
{
protected:
    // The settings are one object shared by the whole process, so they are reset before and after
    // each test. Without that, a timer set in one test, such as show at 9, would reach the next
    // test's steps, since a step takes its missing timers from the settings.
    TutorialFilesTest() { TutorialSettings::get().Reset(); }
    ~TutorialFilesTest() override { TutorialSettings::get().Reset(); }

    // The steps of a step file holding these "tutorial_info" elements.
    TutorialSteps readSteps(const std::string& infos, const std::string& fileName = "Steps.xml")
    {
        // The reader takes the show function from this very spelling of the attribute, as the test
        // of the script functions proves, so the word has to stay as it is.
        filetest::writeFile(fileName, "<tutorials funciton_on_show=\"OnShow\" function_on_hide=\"OnHide\">" + infos
                                          + "</tutorials>");
        TutorialSteps steps;
        TutorialStepFile file;
        // EXPECT and not ASSERT: a fatal check returns without a value, which does not compile in
        // a function that returns the steps.
        EXPECT_TRUE(file.Load(fileName));
        file.ReadSteps(steps, nullptr);
        return steps;
    }
    TutorialStep& only(TutorialSteps& steps)
    {
        EXPECT_EQ(steps.size(), 1u);
        return steps.begin()->second;
    }

    // Members are built in this order and destroyed in reverse. The log's path comes from the
    // folder, so the folder must be declared first, and it outlives the log.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
};

std::string buttonNames(const TutorialStep& step)
{
    std::string names;
    for (const HandButton* button : step.buttons.getButtons())
        names += button->name + ";";
    return names;
}

} // namespace

TEST_F(TutorialFilesTest, SettingsGiveTheCurvesTheTimersAndThePictures)
{
    TutorialSettings& settings = TutorialSettings::get();
    EXPECT_EQ(settings.wait, 0.0f);
    EXPECT_EQ(settings.appearAvatar, 0.5f);
    EXPECT_EQ(settings.show, 4.0f);
    filetest::writeFile("Tutorial_Settings.xml", kSettingsFile);
    ASSERT_TRUE(settings.Read());

    EXPECT_EQ(settings.dialogAppear.getKeys().size(), 3u);
    // Frame 0.5 is halfway along the curve, which with three keys is the second one. The value 1.2
    // also shows that the curve is not cut to the range from 0 to 1.
    EXPECT_NEAR(settings.dialogAppear.getGlobalFrame(0.5f), 1.2f, 1e-5f) << "the overshooting middle key";
    EXPECT_NEAR(settings.dialogHide.getGlobalFrame(1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(settings.avatarHide.getGlobalFrame(0.5f), 0.5f, 1e-5f);
    EXPECT_EQ(settings.avatarAppear.getKeys().size(), 2u);
    // Timers the file gives change; the others keep the built-in values.
    EXPECT_EQ(settings.wait, 1.5f);
    EXPECT_EQ(settings.show, 6.0f);
    EXPECT_EQ(settings.appearAvatar, 0.5f);
    EXPECT_EQ(settings.hideAll, 0.5f);
    ASSERT_NE(settings.hintWindow, nullptr);
    EXPECT_EQ(settings.hintWindow->id, "HintWindow");
    EXPECT_EQ(settings.circleFrame->id, "circle_frame");
    EXPECT_EQ(settings.cancelPanel->getAddressMode(), 1) << "the skip panel is clamped";

    // A new step starts from these timers.
    TutorialStep step;
    // The timers are taken when the step is constructed, so Read has to come first. Here wait and
    // show come from the file and hideText from the built-in value.
    EXPECT_EQ(step.wait, 1.5f);
    EXPECT_EQ(step.show, 6.0f);
    EXPECT_EQ(step.hideText, 0.5f);
}

TEST_F(TutorialFilesTest, AMissingSettingsFileChangesNothingAndIsLogged)
{
    TutorialSettings& settings = TutorialSettings::get();
    // Nine differs from the built-in 4, so a failed Read that reset the settings would be caught
    // as well as one that overwrote them.
    settings.show = 9.0f;
    EXPECT_FALSE(settings.Read("Nowhere.xml"));
    EXPECT_EQ(settings.show, 9.0f);
    EXPECT_EQ(settings.hintWindow, nullptr);
    EXPECT_EQ(log.count("Nowhere.xml"), 1u);
}

TEST_F(TutorialFilesTest, ATimerThatIsNoNumberOfSecondsKeepsItsDefault)
{
    // A NaN or negative divisor would hold the tutorial in one state for ever.
    filetest::writeFile("Tutorial_Settings.xml", "<s><timers appear_text=\"nan\" hide_all=\"-1\" show=\"2\"/></s>");
    ASSERT_TRUE(TutorialSettings::get().Read());
    EXPECT_EQ(TutorialSettings::get().appearText, 0.5f);
    EXPECT_EQ(TutorialSettings::get().hideAll, 0.5f);
    EXPECT_EQ(TutorialSettings::get().show, 2.0f);
    // One line for each of the four curves the settings hold: dialog appear and hide, avatar
    // appear and hide.
    EXPECT_EQ(log.count("no curve"), 4u) << "a file without curves says so";

    TutorialSteps steps = readSteps(R"(<tutorial_info name="A" textId=""><timers wait="soon" appear_avatar="0.25"/></tutorial_info>)");
    TutorialStep& step = only(steps);
    EXPECT_EQ(step.wait, 0.0f);
    EXPECT_EQ(step.appearAvatar, 0.25f);
    EXPECT_EQ(step.show, 2.0f) << "a timer the step lacks comes from the settings";
    EXPECT_EQ(log.count("timer wait=\"soon\""), 1u);
    EXPECT_EQ(log.count("timer appear_text=\"nan\""), 1u);
}

TEST_F(TutorialFilesTest, OrientAndPosPlaceTheWindow)
{
    struct Case
    {
        const char* attributes;
        const char* pos;
        IPoint expected;
        bool right;
    };
    // The pos is shifted by 144 to the side the window is oriented to, and y is lowered by 33: 100
    // + 144 = 244 or 100 - 144 = -44, and 200 - 33 = 167. A missing orient means right, but the
    // match is exact, so "Right" gives left. Without both coordinates the window stays at (0, 0),
    // unshifted. In the last row each coordinate is first cut to -100000, which gives -100000 -
    // 144 = -100144 and -100000 - 33 = -100033.
    const Case cases[] = {
        {"orient=\"right\"", "<pos x=\"100\" y=\"200\"/>", IPoint(244, 167), true},
        {"", "<pos x=\"100\" y=\"200\"/>", IPoint(244, 167), true},
        {"orient=\"left\"", "<pos x=\"100\" y=\"200\"/>", IPoint(-44, 167), false},
        {"orient=\"Right\"", "<pos x=\"100\" y=\"200\"/>", IPoint(-44, 167), false},
        {"orient=\"right\"", "<pos x=\"100\"/>", IPoint(0, 0), true},
        {"orient=\"left\"", "", IPoint(0, 0), false},
        // Far beyond any screen: cut down before the shift, which would overflow an int.
        {"orient=\"left\"", "<pos x=\"-2147483648\" y=\"-2147483648\"/>", IPoint(-100144, -100033), false},
    };
    for (const Case& c : cases) {
        TutorialSteps steps = readSteps(std::string("<tutorial_info name=\"S\" textId=\"\" ") + c.attributes + ">"
                                        + c.pos + "</tutorial_info>");
        const TutorialStep& step = only(steps);
        EXPECT_EQ(step.pos, c.expected) << c.attributes << " " << c.pos;
        EXPECT_EQ(step.orientRight, c.right) << c.attributes;
    }
}

TEST_F(TutorialFilesTest, AStepReadsEveryAttributeAndChild)
{
    // The text must be registered under the id in textId before the step is read; the lookup gives
    // the step its text and with it a show time above zero.
    Core::ResourceManagerImpl::instance().addText({"TutorialTestText", "", "Click the shop to buy a tree"});
    // The flags are written partly as 1 and partly as true, since they accept both. The six timers
    // all differ, so one read into the wrong place would show in the two that are checked.
    TutorialSteps steps = readSteps(R"(
      <tutorial_info name="Full" textId="TutorialTestText" orient="right" continue="1" continueWithoutButton="true"
                     mouse_down_block="true" mouse_move_block="1" minWidth="300" skip="true" paused="true" skip_wait="1">
        <timers wait="1" appear_avatar="2" appear_text="3" show="4" hide_text="5" hide_all="6"/>
        <Avatar name="Nobody" use_speak="true" speechPause="0.75"/>
        <posOk x="30" y="40"/>
        <arrow x="5" y="6" angle="90" size="1.5" delay="2"/><arrow x="7" y="8"/>
        <Button name="Later"><state normal="#LaterN" active="#LaterA" pressed="#LaterP"/><position x="1" y="2"/></Button>
        <Field x="10" y="20" width="30" height="40"/>
        <control_buttons><button name="Design"/><button name="Eye"/></control_buttons>
      </tutorial_info>)");
    const TutorialStep& step = only(steps);
    EXPECT_EQ(step.name, "Full");
    ASSERT_NE(step.text, nullptr);
    EXPECT_GT(step.textShowTime, 0.0f);
    EXPECT_EQ(step.wait, 1.0f);
    EXPECT_EQ(step.hideAll, 6.0f);
    ASSERT_TRUE(step.hasAvatar());
    EXPECT_TRUE(step.avatar->isEmpty()) << "an unknown portrait is empty, not missing";
    EXPECT_TRUE(step.useSpeak);
    EXPECT_EQ(step.speechPause, 0.75f);
    EXPECT_TRUE(step.continueFlag && step.continueWithoutButton && step.mouseDownBlock && step.mouseMoveBlock);
    EXPECT_TRUE(step.skip && step.paused && step.skipWait);
    EXPECT_FALSE(step.autoHide);
    EXPECT_EQ(step.clickDelay, 0.5f);
    EXPECT_EQ(step.minWidth, 300);
    // posOk adds a button of its own, Train-OK, and it stands before the one from the Button
    // element, so the position check below can take front().
    EXPECT_EQ(buttonNames(step), "Train-OK;Later;");
    EXPECT_EQ(step.buttons.getButtons().front()->getPosition(), IPoint(30, 40)) << "placed at posOk";
    ASSERT_EQ(step.arrows.size(), 2u);
    EXPECT_EQ(step.arrows[0].pos, IPoint(5, 6));
    EXPECT_EQ(step.arrows[0].angle, 90.0f);
    EXPECT_EQ(step.arrows[0].size, 1.5f);
    EXPECT_EQ(step.arrows[0].delay, 2.0f);
    EXPECT_EQ(step.arrows[1].size, 0.85f) << "defaults";
    EXPECT_EQ(step.arrows[1].delay, 0.0f);
    EXPECT_FALSE(step.hasAura());
    EXPECT_EQ(step.field, IRect(10, 20, 30, 40));
    EXPECT_EQ(step.controlName, "Design") << "only the first button counts";
}

TEST_F(TutorialFilesTest, AStepWithoutAttributesTakesTheDefaults)
{
    TutorialSteps steps = readSteps(R"(<tutorial_info name="Bare" textId=""/>)");
    const TutorialStep& step = only(steps);
    EXPECT_EQ(step.text, nullptr);
    EXPECT_EQ(step.textShowTime, 0.0f);
    EXPECT_FALSE(step.hasAvatar() || step.hasButtons() || step.hasAura());
    EXPECT_FALSE(step.continueFlag || step.continueWithoutButton || step.mouseDownBlock || step.skip || step.paused);
    EXPECT_TRUE(step.needSwitch);
    EXPECT_TRUE(step.orientRight);
    EXPECT_EQ(step.minWidth, 0);
    EXPECT_EQ(step.field, IRect(-100, -100, 10, 10)) << "lets nothing through";
    EXPECT_EQ(step.controlName, "");
    // No settings file was read and the fixture has reset the settings, so these are the built-in
    // timers reaching the step.
    EXPECT_EQ(step.wait, 0.0f);
    EXPECT_EQ(step.appearAvatar, 0.5f);
    EXPECT_EQ(step.appearText, 0.5f);
    EXPECT_EQ(step.show, 4.0f);
    EXPECT_EQ(step.hideText, 0.5f);
    EXPECT_EQ(step.hideAll, 0.5f);
}

TEST_F(TutorialFilesTest, UseSpeakNeedsExactlyTrueWhereTheFlagsTakeOneToo)
{
    struct Case
    {
        const char* value;
        bool speak;
        bool flag;
    };
    // The value 1 splits the two rules: skip accepts it, use_speak does not. "True" with a capital
    // fails both, so the comparison is case sensitive. Each value goes into both attributes of one
    // step to compare them side by side.
    for (const Case& c : {Case{"true", true, true}, Case{"1", false, true}, Case{"True", false, false}}) {
        TutorialSteps steps = readSteps(std::string("<tutorial_info name=\"S\" textId=\"\" skip=\"") + c.value
                                        + "\"><Avatar name=\"X\" use_speak=\"" + c.value + "\"/></tutorial_info>");
        const TutorialStep& step = only(steps);
        EXPECT_EQ(step.useSpeak, c.speak) << c.value;
        EXPECT_EQ(step.skip, c.flag) << c.value;
    }
}

TEST_F(TutorialFilesTest, AnAuraNamesTheStepAndOutranksTheField)
{
    TutorialSteps steps = readSteps(R"(<tutorial_info name="Step" textId="">
        <Aura texture="#TreeAura" x="300" y="120" script="OnTreeAura" name="AuraTree"/>
        <Field x="1" y="2" width="3" height="4"/></tutorial_info>)");
    const TutorialStep& step = only(steps);
    EXPECT_EQ(steps.count("Step"), 1u) << "the table keeps the element's name";
    EXPECT_EQ(step.name, "AuraTree");
    ASSERT_TRUE(step.hasAura());
    EXPECT_EQ(step.auraTexture->id, "TreeAura");
    EXPECT_EQ(step.auraPos, IPoint(300, 120));
    EXPECT_EQ(step.auraScript, "OnTreeAura");
    EXPECT_EQ(step.field, IRect()) << "the field is not read";
}

TEST_F(TutorialFilesTest, AReloadReplacesEveryStepAndAMissingFileKeepsThem)
{
    TutorialSteps steps = readSteps(R"(<tutorial_info name="A" textId="" continue="true"><posOk x="1" y="1"/></tutorial_info>
                                       <tutorial_info name="B" textId=""/>)");
    // This pointer is good only until the next ReadSteps, which replaces the steps; after the
    // reload the step is looked up by name again.
    TutorialStep* before = &steps.at("A");
    before->wait = 0.0f; // what a shown step does to its wait

    // The new file drops step B, drops A's button and gives A a wait of 2. Each change catches a
    // different mistake: an old step kept, an old step refilled, or the 0 written above surviving.
    filetest::writeFile("Steps.xml", R"(<tutorials><tutorial_info name="A" textId=""><timers wait="2"/></tutorial_info></tutorials>)");
    TutorialStepFile file;
    ASSERT_TRUE(file.Load("Steps.xml"));
    EXPECT_EQ(file.getShowFunction(), "");
    file.ReadSteps(steps, nullptr);
    EXPECT_EQ(steps.count("B"), 0u);
    ASSERT_EQ(steps.count("A"), 1u);
    EXPECT_EQ(steps.at("A").wait, 2.0f);
    EXPECT_FALSE(steps.at("A").hasButtons()) << "a fresh step, not the old one read again";

    // Only Load is tried here. It returns false and logs once, and the table changes in ReadSteps,
    // so a caller that stops at a failed Load keeps the steps it has.
    TutorialStepFile missing;
    EXPECT_FALSE(missing.Load("Missing.xml"));
    EXPECT_EQ(log.count("Missing.xml"), 1u);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(TutorialFilesTest, TheFileNamesItsScriptFunctionsAndSkipsNamelessSteps)
{
    filetest::writeFile("Steps.xml", R"(<tutorials funciton_on_show="TutorialShown" function_on_hide="TutorialHidden">
        <tutorial_info textId=""/><tutorial_info name="A" textId=""><arrow x="1" y="1"/></tutorial_info>
        <tutorial_info name="A" textId=""><arrow x="2" y="2"/><arrow x="3" y="3"/></tutorial_info></tutorials>)");
    TutorialSteps steps;
    TutorialStepFile file;
    ASSERT_TRUE(file.Load("Steps.xml"));
    file.ReadSteps(steps, nullptr);
    EXPECT_EQ(file.getShowFunction(), "TutorialShown");
    EXPECT_EQ(file.getHideFunction(), "TutorialHidden");
    ASSERT_EQ(steps.size(), 1u);
    // Three arrows stand under the name A, one in the first element and two in the second. The
    // count is 2, so the second element's arrows replace the first's and are not added to them.
    EXPECT_EQ(steps.at("A").arrows.size(), 2u) << "a second element of one name reads into the same step";
    EXPECT_EQ(log.count("without a \"name\""), 1u);
}
