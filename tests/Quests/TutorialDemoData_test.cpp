// The demo's tutorial data holds what the game asks of it: every step the shop and the first level
// queue, the skip question with its two answers, controls the shop has, pictures, texts and sounds the
// resources declare, and curves that start and end where the window's animation needs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Quests/TutorialSettings.h"
#include "Quests/TutorialStep.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Text/TText.h"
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

namespace {

struct Box
{
    float left, right, bottom, top;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    bool holds(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// Every quest item placed in a scene (hidden ones too: they show later), named, as a box round its
// centre the size of its picture.
std::vector<std::pair<std::string, Box>> questItemBoxes()
{
    std::vector<std::pair<std::string, Box>> boxes;
    const std::string quests = demoText("GameQuests.xml");
    const std::regex tag("<(?:item|subitem) [^>]*>");
    for (auto it = std::sregex_iterator(quests.begin(), quests.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::string item = it->str();
        std::smatch name, texture, x, y;
        if (!std::regex_search(item, name, std::regex(" name=\"([^\"]+)\"")) ||
            !std::regex_search(item, texture, std::regex(" texture=\"([^\"]+)\"")) ||
            !std::regex_search(item, x, std::regex(" x=\"(-?[\\d.]+)\"")) ||
            !std::regex_search(item, y, std::regex(" y=\"(-?[\\d.]+)\"")))
            continue;
        const IPoint size = pngSize(demoPath(texture[1]));
        const float cx = std::stof(x[1]), cy = std::stof(y[1]);
        const float hw = static_cast<float>(size.x) / 2.0f, hh = static_cast<float>(size.y) / 2.0f;
        boxes.emplace_back(name[1], Box{cx - hw, cx + hw, cy - hh, cy + hh});
    }
    return boxes;
}

} // namespace

TEST_F(TutorialDemoData, QuestHintLessonPointsAtTheButtonAndCoversNoItem)
{
    // The lesson comes during a quest, when the estate's panels (and their help button) are away: it
    // points at the quest's hint button, the right quest panel, waits for no control the quest does
    // not show, and its window and portrait cover no quest item (a player found the chest under it).
    TutorialSteps steps = read("Tutorial_Shop.xml");
    ASSERT_EQ(steps.count("TrainQuestHint"), 1u);
    const TutorialStep& step = steps.at("TrainQuestHint");
    EXPECT_TRUE(step.controlName.empty()) << "waits for " << step.controlName << ", which a quest does not show";
    EXPECT_TRUE(step.continueWithoutButton) << "a click puts it away";
    EXPECT_FALSE(step.mouseDownBlock) << "and goes on to the quest";

    std::smatch panel;
    const std::string shop = demoText("Shop_Settings.xml");
    ASSERT_TRUE(std::regex_search(shop, panel, std::regex("<QuestRightPanel[\\s\\S]*?<key time=\"0\" x=\"(\\d+)\" y=\"(\\d+)\"")));
    const IPoint panelSize = pngSize(demoPath("textures/shop/panels/questrightpanel.png"));
    const Box button{std::stof(panel[1]), std::stof(panel[1]) + static_cast<float>(panelSize.x), std::stof(panel[2]),
                     std::stof(panel[2]) + static_cast<float>(panelSize.y)};
    const std::vector<std::pair<std::string, Box>> items = questItemBoxes();
    ASSERT_GT(items.size(), 20u);
    ASSERT_EQ(step.arrows.size(), 1u);
    const TutorialArrow& arrow = step.arrows.front();
    EXPECT_TRUE(button.holds(static_cast<float>(arrow.pos.x), static_cast<float>(arrow.pos.y)))
        << "the arrow's tip " << arrow.pos.x << "," << arrow.pos.y << " is off the quest's hint button";
    // The arrow's body runs from its tip back along its angle (straight up at 0), 110 units at size 1
    // and its bobbing.
    const float rad = arrow.angle * 3.14159265f / 180.0f;
    const float length = 110.0f * arrow.size + 30.0f, half = 32.0f * arrow.size;
    for (int i = 1; i <= 20; ++i) {
        const float d = length * static_cast<float>(i) / 20.0f;
        const float x = static_cast<float>(arrow.pos.x) - std::sin(rad) * d;
        const float y = static_cast<float>(arrow.pos.y) + std::cos(rad) * d;
        for (const auto& [name, box] : items)
            EXPECT_FALSE((Box{box.left - half, box.right + half, box.bottom - half, box.top + half}.holds(x, y)))
                << "the arrow crosses " << name;
    }

    // The window as the tutorial lays it out: its text in the text's own style, margins round it, placed
    // from "pos" (mirrored for a left orientation) with its shadow below; the portrait's round frame.
    filetest::writeFile("fonts.xml", "<Resources><Fonts><font name='arial' path='" + demoPath("fonts/arial") +
                                         "'/></Fonts></Resources>");
    Core::ResourceManagerImpl::instance().LoadResource("fonts.xml");
    std::smatch row;
    const std::string texts = demoText("texts/tutorial.xml");
    ASSERT_TRUE(std::regex_search(texts, row, std::regex("<Data ss:Type=\"String\">TrainQuestHint</Data></Cell><Cell><Data "
                                                         "ss:Type=\"String\">([^<]*)</Data></Cell><Cell><Data "
                                                         "ss:Type=\"String\">([^<]*)</Data>")));
    TText text(row[2], row[1], nullptr);
    const IPoint size = text.getSize();
    ASSERT_GT(size.y, 0) << "the text laid out";
    const float w = static_cast<float>(std::max(size.x + 79, 179)), h = static_cast<float>(std::max(size.y + 65, 109));
    const float side = step.orientRight ? 1.0f : -1.0f;
    const float px = static_cast<float>(step.pos.x), py = static_cast<float>(step.pos.y);
    const float windowNear = px - side * 46.0f, windowFar = windowNear + side * w;
    // The text is centred above the window's middle, by half its height: a long one reaches above the
    // window's frame.
    const float textTop = h / 2.0f + static_cast<float>(size.y) + 4.0f;
    const Box window{std::min(windowNear, windowFar), std::max(windowNear, windowFar), py + 24.0f - 9.0f,
                     py + 24.0f + std::max(h, textTop)};
    const Box portrait{px - side * 88.0f - 64.0f, px - side * 88.0f + 64.0f, py + 24.0f, py + 152.0f};
    for (const Box& part : {window, portrait}) {
        EXPECT_GE(part.left, 0.0f);
        EXPECT_LE(part.right, 800.0f);
        EXPECT_LE(part.top, 600.0f) << "on the screen";
        for (const auto& [name, box] : items)
            EXPECT_FALSE(part.overlaps(box)) << "the lesson covers " << name;
    }
}
