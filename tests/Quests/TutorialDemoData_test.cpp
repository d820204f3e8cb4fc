// The demo's tutorial data holds what the game asks of it: every step the shop and the first level
// queue, the skip question with its two answers, controls the shop has, pictures, texts and sounds the
// resources declare, and curves that start and end where the window's animation needs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Quests/TutorialSettings.h"
#include "Quests/TutorialStep.h"
#include "Shell/HandButtons/HandButton.h"
#include "Support/FileTestSupport.h"
#include "Quests/Support/DemoDataText.h"

namespace {

std::set<std::string> declaredPictures()
{
    std::set<std::string> ids;
    for (const char* file : {"resources/train.xml", "resources/tutorial.xml"})
        ids.merge(matches(demoText(file), "<texture id=\"([^\"]+)\""));
    return ids;
}

std::set<std::string> declaredTexts()
{
    std::set<std::string> ids;
    for (const char* file : {"texts/tutorial.xml", "texts/ispy.xml"})
        ids.merge(matches(demoText(file), "<Row><Cell><Data ss:Type=\"String\">([^<]+)</Data>"));
    return ids;
}

// A PNG file's width and height, from its header.
IPoint pngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto word = [&](int at) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | header[at + i];
        return static_cast<int>(value & 0x7fffffffu);
    };
    return in ? IPoint(word(16), word(20)) : IPoint(0, 0);
}

class TutorialDemoData : public ::testing::Test
{
protected:
    TutorialDemoData() { TutorialSettings::get().Reset(); }
    ~TutorialDemoData() override { TutorialSettings::get().Reset(); }

    TutorialSteps read(const std::string& file)
    {
        TutorialSteps steps;
        TutorialStepFile stepFile;
        EXPECT_TRUE(stepFile.Load(demoPath(file)));
        stepFile.ReadSteps(steps, nullptr);
        EXPECT_EQ(stepFile.getShowFunction(), "TutorialStepShown") << file;
        EXPECT_EQ(stepFile.getHideFunction(), "TutorialHidden") << file;
        return steps;
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
};

} // namespace

TEST_F(TutorialDemoData, TheShopsStepsAreThereWithControlsTheShopHas)
{
    TutorialSteps steps = read("Tutorial_Shop.xml");
    for (const char* name : {"TrainHello3", "TrainHello4", "TrainAfterFirstLevel1", "TrainAfterFirstLevel2",
                             "TrainAfterFirstLevel3", "TrainAfterFirstLevel4", "TrainDesign1", "TrainDesign2",
                             "TrainDesign3", "TrainMoreGames", "TrainQuestHint", "TrainLetter", "Tutorial-Skip"}) {
        ASSERT_EQ(steps.count(name), 1u) << name;
        EXPECT_EQ(steps.at(name).name, name) << "callers ask for a step by this name";
    }
    std::string skipButtons;
    for (const HandButton* button : steps.at("Tutorial-Skip").buttons.getButtons())
        skipButtons += button->name + ";";
    EXPECT_EQ(skipButtons, "SkipTrainYes;SkipTrainNo;");
    EXPECT_TRUE(steps.at("TrainAfterFirstLevel3").hasAura());

    const std::set<std::string> controls =
        matches(demoText("Shop_Settings.xml"), "<button type=\"withblick\" name=\"([^\"]+)\"");
    for (const auto& [name, step] : steps)
        if (!step.controlName.empty()) {
            EXPECT_EQ(controls.count(step.controlName), 1u) << name << " points at " << step.controlName;
        }
}

TEST_F(TutorialDemoData, EveryPictureTextAndSoundTheTutorialNamesIsDeclared)
{
    const std::set<std::string> pictures = declaredPictures();
    for (const char* id : {"HintWindow", "HintWindowShade", "circle_frame", "NextClick", "NextClickButton", "ARROW",
                           "CancelPanel", "SkipTutorialNormal", "SkipTutorialActive", "SkipTutorialPressed",
                           "Ok_Normal", "Ok_Active", "Ok_Pressed"})
        EXPECT_EQ(pictures.count(id), 1u) << id;
    const std::set<std::string> texts = declaredTexts();
    for (const char* file : {"Tutorial_Shop.xml", "Tutorial_HO.xml"}) {
        const std::string steps = demoText(file);
        for (const std::string& id : matches(steps, "\"#([^\"]+)\""))
            EXPECT_EQ(pictures.count(id), 1u) << file << " names the picture " << id;
        for (const std::string& id : matches(steps, "textId=\"([^\"]+)\""))
            EXPECT_EQ(texts.count(id), 1u) << file << " names the text " << id;
    }
    EXPECT_NE(demoText("texts/tutorial.xml").find("#MONEY#"), std::string::npos) << "the money after the first level";
    EXPECT_EQ(matches(demoText("resources/tutorial.xml"), "<sample id=\"([^\"]+)\"").count("TrainOut"), 1u);
    EXPECT_TRUE(std::filesystem::exists(demoPath("sounds/train_out.ogg")));
}

TEST_F(TutorialDemoData, TheCurvesComeInFromNothingAndGoOutToNothing)
{
    TutorialSettings& settings = TutorialSettings::get();
    ASSERT_TRUE(settings.Read(demoPath("Tutorial_Settings.xml")));
    EXPECT_EQ(log.count("no curve"), 0u);
    for (const SplinePath<float>* appear : {&settings.dialogAppear, &settings.avatarAppear}) {
        EXPECT_NEAR(appear->getGlobalFrame(0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(appear->getGlobalFrame(1.0f), 1.0f, 1e-5f);
    }
    for (const SplinePath<float>* hide : {&settings.dialogHide, &settings.avatarHide}) {
        EXPECT_NEAR(hide->getGlobalFrame(0.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(hide->getGlobalFrame(1.0f), 0.0f, 1e-5f);
    }
    EXPECT_GT(settings.appearAvatar, 0.0f);
    EXPECT_GT(settings.hideAll, 0.0f);
}

TEST_F(TutorialDemoData, AStepThatWaitsForASpotPointsAnArrowAtIt)
{
    // The aura is drawn only as a developer aid: the player finds the spot by the step's arrow, whose
    // tip must lie on the aura's picture.
    const std::string resources = demoText("resources/tutorial.xml");
    for (const char* file : {"Tutorial_Shop.xml", "Tutorial_HO.xml"}) {
        TutorialSteps steps = read(file);
        for (const auto& [name, step] : steps) {
            if (!step.hasAura())
                continue;
            const std::set<std::string> picture =
                matches(demoText(file), "<Aura texture=\"#([^\"]+)\"[^>]*name=\"" + name + "\"");
            ASSERT_EQ(picture.size(), 1u) << name;
            const std::set<std::string> path =
                matches(resources, "<texture id=\"" + *picture.begin() + "\" path=\"([^\"]+)\"");
            ASSERT_EQ(path.size(), 1u) << name;
            const IPoint size = pngSize(demoPath("textures/tutorial/" + *path.begin()));
            ASSERT_GT(size.x, 0) << name;
            bool pointed = false;
            for (const TutorialArrow& arrow : step.arrows)
                pointed = pointed || (arrow.pos.x >= step.auraPos.x && arrow.pos.x < step.auraPos.x + size.x &&
                                      arrow.pos.y >= step.auraPos.y && arrow.pos.y < step.auraPos.y + size.y);
            EXPECT_TRUE(pointed) << file << ": " << name << " waits for a click on a spot no arrow points at";
        }
    }
}

namespace {

// The text of a tutorial text id, as texts/tutorial.xml holds it.
std::string tutorialText(const std::string& id)
{
    const std::set<std::string> found = matches(
        demoText("texts/tutorial.xml"),
        "<Data ss:Type=\"String\">" + id + "</Data></Cell><Cell><Data ss:Type=\"String\">[^<]*</Data></Cell><Cell><Data "
                                             "ss:Type=\"String\">([^<]*)</Data>");
    return found.empty() ? std::string() : *found.begin();
}

} // namespace

TEST_F(TutorialDemoData, TheLevelsHintLessonsSayWhatTheBadgeShows)
{
    // A level shows "TrainISpyHint2" only with no hint left on the badge, pointing at a hint pickup in
    // the picture; "TrainISpyHint3" only while the badge still holds hints, pointing at the button (a
    // player read "No hints left?" under a badge that said 3).
    TutorialSteps steps = read("Tutorial_HO.xml");
    const std::string noneLeft = tutorialText("TrainISpyHint2");
    const std::string someLeft = tutorialText("TrainISpyHint3");
    ASSERT_FALSE(noneLeft.empty());
    ASSERT_FALSE(someLeft.empty());
    EXPECT_NE(noneLeft.find("No hints left"), std::string::npos) << noneLeft;
    EXPECT_EQ(someLeft.find("No hints"), std::string::npos) << someLeft;
    EXPECT_NE(someLeft.find("hint button"), std::string::npos) << someLeft;

    // The hint button's centre on the level's panel (ISpySettings.xml: panel at 650, button at 122,16).
    const IPoint button(650 + 122, 16);
    ASSERT_EQ(steps.count("TrainISpyHint3"), 1u);
    ASSERT_FALSE(steps.at("TrainISpyHint3").arrows.empty());
    for (const TutorialArrow& arrow : steps.at("TrainISpyHint3").arrows)
        EXPECT_LT(std::abs(arrow.pos.x - button.x) + std::abs(arrow.pos.y - button.y), 40)
            << "the arrow points at " << arrow.pos.x << "," << arrow.pos.y;
}

