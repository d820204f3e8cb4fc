// The demo data holds what the butler's behaviours name: each pose (with at least one facing) among
// the animations the demo declares and his settings load, each sample among its sounds, and the settings give the points
// and phrase packs the behaviours draw from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Characters/ButlerNames.h"
#include "Support/DemoLayout.h"

namespace {

std::string demoFile(const std::string& name)
{
    std::ifstream in(std::filesystem::path(QD_TEST_DATA_DIR) / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The ids of one element kind in a resource file.
std::set<std::string> ids(const std::string& text, const std::string& element, const std::string& key = "id")
{
    std::set<std::string> found;
    const std::regex pattern("<" + element + " " + key + "=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

} // namespace

TEST(ButlerDemoData, EveryPoseAndSampleTheBehavioursNameExists)
{
    const std::string resources = demoFile("resources/velmer.xml");
    const std::set<std::string> animations = ids(resources, "animation");
    const std::set<std::string> samples = ids(resources, "sample");
    // Only the animations his settings name are loaded into him: a pose declared but not named
    // is missing when he picks it.
    const std::string settings = demoFile("Velmer_Settings.xml");
    std::set<std::string> loaded;
    for (const char* section : {"StayAnim", "WalkAnim", "EditorAnim"})
        loaded.merge(ids(settings, section, "name"));
    const auto usable = [&](const std::string& name) { return animations.count(name) && loaded.count(name); };
    for (const char* pose : ButlerNames::kPoses) {
        bool any = usable(pose);
        for (int direction = 0; direction <= 7 && !any; ++direction)
            any = usable(pose + std::to_string(direction));
        EXPECT_TRUE(any) << "no animation of the pose " << pose;
    }
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(samples.count(ButlerNames::kPianoSample + std::to_string(n))) << n;
        EXPECT_TRUE(samples.count(ButlerNames::kDrumsSample + std::to_string(n))) << n;
    }
}

TEST(ButlerDemoData, TheSettingsGiveTheBehavioursTheirPointsPacksAndTexts)
{
    const std::string settings = demoFile("Velmer_Settings.xml");
    for (const char* needed : {"person=\"Tom_Dog\"", "person=\"Velmer_Dog\"", "namePoint=\"1QuestPoint\"",
                               "<Pack name=\"Walk\">", "<Pack name=\"PlayPalkaFirst\">", "<Pack name=\"PlayPalkaSecond\">",
                               "<Pack name=\"CatchPalka\">", "<Pack name=\"CallDog\">", "<IPoint name=\"RandomPoint\">",
                               "peopleSit=\"false\"", "<PointPlay arrowPeople=\"7\">"})
        EXPECT_NE(settings.find(needed), std::string::npos) << needed;
    const std::string texts = demoFile("texts/velmer.xml");
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(texts.find(">RockingInChair" + std::to_string(n) + "<"), std::string::npos) << n;
    for (int n = 0; n <= 9; ++n)
        EXPECT_NE(texts.find(">OnWayToPhone" + std::to_string(n) + "<"), std::string::npos) << n;
    const std::string script = demoFile("Velmer.lua");
    EXPECT_NE(script.find("function LP_AfterAction("), std::string::npos);
    EXPECT_NE(script.find("function StartHelloPlayer("), std::string::npos);
}

TEST(ButlerDemoData, ThePhoneCallsNameWindowsTextsAndScriptsThatExist)
{
    const std::string calls = demoFile("PhoneDialog.xml");
    for (const char* flavour : {"startSelf=\"true\"", "textWalkPhone=\"", "skip_by_click=\"true\"", "script=\"",
                                "Name=\"Example\""})
        EXPECT_NE(calls.find(flavour), std::string::npos) << flavour;
    const std::string texts = demoFile("texts/dialogs.xml") + demoFile("texts/velmer.xml");
    const std::string windows = demoFile("layers/dialogs.xml");
    const std::string script = demoFile("Velmer.lua");
    const std::regex named("(textId|textWalkPhone|nameWindow|script)=\"([^\"]+)\"");
    int references = 0;
    for (auto it = std::sregex_iterator(calls.begin(), calls.end(), named); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1];
        const std::string name = (*it)[2];
        ++references;
        if (kind == "nameWindow") {
            EXPECT_NE(windows.find("<Layer name=\"" + name + "\">"), std::string::npos) << name;
        } else if (kind == "script")
            EXPECT_NE(script.find("function " + name + "("), std::string::npos) << name;
        else
            EXPECT_NE(texts.find(">" + name + "<"), std::string::npos) << name;
    }
    EXPECT_GT(references, 0);
    // A click on the phone says one of ten.
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(texts.find(">TalkPhone" + std::to_string(n) + "<"), std::string::npos) << n;
}

// Every place of the butler's day where he stands shows him whole above the shop's bottom panels, in
// the estate row and in the design row: the places his settings and the hall's positions give, and
// the game's own places of his behaviours (the piano and the drums, the chairs, the fireplace's drop,
// the phone calls).
TEST(ButlerDemoData, EveryPlaceOfHisDayShowsHimAboveTheShopsPanels)
{
    ASSERT_EQ(demolayout::estatePanels().size(), 4u) << "the estate's four bottom panels with their pictures";
    ASSERT_EQ(demolayout::designPanels().size(), 5u) << "the design row's panel, its two tabs and the corners";
    const std::vector<demolayout::Box> panels = demolayout::allBottomPanels();
    std::vector<std::pair<int, int>> places = {{453, 95},  {311, 300}, {722, 496}, {695, 258}, {257, 308},
                                               {123, 474}, {713, 198}, {677, 411}, {746, 317}, {329, 292},
                                               {552, 242}};
    const std::regex point("<(IPoint|PosPeople|PosVelmer|Position|Point)\\b[^>]*?\\bx=\"(-?\\d+)\" y=\"(-?\\d+)\"");
    for (const char* file : {"Velmer_Settings.xml", "Hall_Positions.xml"}) {
        const std::string text = demoFile(file);
        std::size_t found = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it, ++found)
            places.emplace_back(std::stoi((*it)[2]), std::stoi((*it)[3]));
        EXPECT_GT(found, 0u) << file;
    }
    for (const auto& [x, y] : places)
        EXPECT_EQ(demolayout::panelOver(demolayout::butlerFigure(x, y), panels), "")
            << "the butler at " << x << "," << y << " stands behind a panel";
}
