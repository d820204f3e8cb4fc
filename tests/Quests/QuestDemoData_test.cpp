// The demo quests read cleanly: every picture and sample they name is in data/, every effect the
// quests add is in the quests' effect file, every text line and tool tip is in the quests' texts,
// and the quests start without a complaint in the log, the second with its road to the butler, the
// third with its bird house for the garden's old tree, the fourth with its drawer for the fire and
// the dog.
#include "Quests/Support/QuestFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>
#include "Core/Resources/ResourceManagerImpl.h"
#include "Quests/QuestTextLine.h"
#include "Quests/Support/DemoDataText.h"

namespace {

using questtest::QuestTest;

TEST_F(QuestTest, DemoQuestsStartCleanWithTheirPicturesSamplesAndEffects)
{
    const std::string quests = demoText("GameQuests.xml");
    const std::set<std::string> pictures = matches(quests, "(?:texture|id)=\"([^\"]+\\.png)\"");
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(std::filesystem::exists(demoPath(picture))) << picture;
        textures.add(picture, 20, 20);
    }
    const std::string resources = demoText("resources/quests.xml");
    for (const std::string& sample : matches(resources, "path=\"(sounds/[^\"]+)\""))
        EXPECT_TRUE(std::filesystem::exists(demoPath(sample))) << sample;
    // The hint button's pictures and sounds, every text line the quests' scripts show and every tool tip.
    const std::set<std::string> ids = matches(resources, "id=\"([^\"]+)\"");
    for (const char* id : {"QuestRightPanel", "QuestHintBackground", "QuestHintFront", "HintFill", "ShowHint"})
        EXPECT_EQ(ids.count(id), 1u) << id;
    for (const std::string& picture : matches(resources, "path=\"([^\"/]+\\.png)\""))
        EXPECT_TRUE(std::filesystem::exists(demoPath("estate/quests/" + picture))) << picture;
    const std::string texts = demoText("texts/quests.xml");
    std::set<std::string> lines = matches(demoText("GameQuest1.lua"), "text = \"([^\"]+)\"");
    std::set<std::string> second = matches(demoText("GameQuest2.lua"), "text = \"([^\"]+)\"");
    EXPECT_EQ(second.size(), 4u);
    const std::set<std::string> third = matches(demoText("GameQuest3.lua"), "text = \"([^\"]+)\"");
    EXPECT_EQ(third.size(), 2u);
    second.insert(third.begin(), third.end());
    const std::set<std::string> fourth = matches(demoText("GameQuest4.lua"), "text = \"([^\"]+)\"");
    EXPECT_EQ(fourth.size(), 3u);
    second.insert(fourth.begin(), fourth.end());
    const std::set<std::string> tooltips = matches(quests, "tooltip=\"([^\"]+)\"");
    EXPECT_GE(tooltips.size(), 6u);
    lines.insert(second.begin(), second.end());
    lines.insert(tooltips.begin(), tooltips.end());
    for (const std::string& line : lines)
        EXPECT_NE(texts.find(">" + line + "<"), std::string::npos) << line;

    EffectsLibrary::Clear();
    ASSERT_TRUE(EffectsLibrary::Load(demoPath("effects/quests.xml"), "Common"));
    filetest::writeFile("GameQuests.xml", quests);
    Quest::LoadGlobalItems("GameQuests.xml");
    EXPECT_EQ(Quest::permanentItems().size(), 2u);
    Quest::StartQuest("Quest1");
    ASSERT_NE(Quest::runningQuest(), nullptr);
    Quest::Manager& quest = *Quest::runningQuest();
    EXPECT_EQ(quest.items.size(), 21u);
    // Every kind, and the effects the quest adds, are there.
    std::set<int> kinds;
    for (const auto& entry : quest.items)
        kinds.insert(entry.second->kind);
    EXPECT_EQ(kinds.size(), 5u);
    for (const char* effect : {"QuestPickItem", "QuestFlyEffect", "QuestUseFromArea", "QuestWrongUseFromArea",
                               "QuestHintEffect", "QuestHintEndEffect"})
        EXPECT_NE(quest.AddEffect(effect, 0.0f, 0.0f), nullptr) << effect;
    quest.find("Wrench")->UserGet();
    run(quest, 1.2f);
    Quest::StartQuest("Quest2");
    ASSERT_NE(Quest::runningQuest(), nullptr);
    Quest::Manager& flowers = *Quest::runningQuest();
    EXPECT_EQ(flowers.name, "Quest2");
    // The second quest's road: the scissors on the rose bush, its hidden rose, the ribbon tied onto
    // the rose into the bouquet, the bouquet to the butler; all in the hall.
    ASSERT_NE(flowers.find("RoseBush"), nullptr);
    EXPECT_EQ(flowers.find("RoseBush")->needs, std::vector<std::string>{"Scissors"});
    ASSERT_NE(flowers.find("Scissors"), nullptr);
    EXPECT_EQ(flowers.find("Scissors")->kind, Quest::Item::Means);
    ASSERT_NE(flowers.find("Rose"), nullptr);
    EXPECT_FALSE(flowers.find("Rose")->visible);
    ASSERT_NE(flowers.find("Ribbon"), nullptr);
    EXPECT_EQ(flowers.find("Ribbon")->mergeWith, "Rose");
    EXPECT_NE(flowers.find(flowers.find("Ribbon")->mergeResult), nullptr);
    EXPECT_EQ(flowers.velmerNeeds, std::vector<std::string>{flowers.find("Ribbon")->mergeResult});
    for (const auto& entry : flowers.items)
        EXPECT_EQ(entry.second->scene, "Hall") << entry.first;
    Quest::StartQuest("Quest3");
    ASSERT_NE(Quest::runningQuest(), nullptr);
    Quest::Manager& birdHouse = *Quest::runningQuest();
    EXPECT_EQ(birdHouse.name, "Quest3");
    // Three planks in the garden make the bird house, which the old tree takes.
    ASSERT_NE(birdHouse.find("BirdHouse"), nullptr);
    EXPECT_EQ(birdHouse.find("BirdHouse")->kind, Quest::Item::Collection);
    EXPECT_EQ(birdHouse.find("BirdHouse")->partNames.size(), 3u);
    for (const std::string& part : birdHouse.find("BirdHouse")->partNames) {
        ASSERT_NE(birdHouse.find(part), nullptr) << part;
        EXPECT_EQ(birdHouse.find(part)->scene, "Garden") << part;
    }
    ASSERT_NE(birdHouse.find("OldTree"), nullptr);
    EXPECT_EQ(birdHouse.find("OldTree")->needs, std::vector<std::string>{"BirdHouse"});
    EXPECT_EQ(birdHouse.find("OldTree")->scene, "Garden");
    Quest::StartQuest("Quest4");
    ASSERT_NE(Quest::runningQuest(), nullptr);
    Quest::Manager& fire = *Quest::runningQuest();
    EXPECT_EQ(fire.name, "Quest4");
    // The drawer holds the matches for the logs and the bone for the dog.
    ASSERT_NE(fire.find("Drawer"), nullptr);
    EXPECT_EQ(fire.find("Drawer")->kind, Quest::Item::Area);
    EXPECT_EQ(fire.find("Drawer")->insideNames, (std::vector<std::string>{"Matches", "DogBone"}));
    ASSERT_NE(fire.find("Logs"), nullptr);
    EXPECT_EQ(fire.find("Logs")->needs, std::vector<std::string>{"Matches"});
    EXPECT_EQ(fire.dogNeeds, std::vector<std::string>{"DogBone"});
    EXPECT_EQ(log.count("Quests"), 0u) << log.text();
}

TEST_F(QuestTest, QuestLinesFitThePanel)
{
    // Laid out in the quests' own font, every line the quests' scripts show is one row of the line's
    // width, and three of the tallest stacked from the first line's top end on the panel, above the
    // window's bottom (the third line ran below it).
    // The quests' fonts as their resources name them.
    const std::string resources = demoText("resources/quests.xml");
    std::string fonts;
    for (const std::string& name : matches(resources, "<font name=\"([^\"]+)\""))
        fonts += "<font name='" + name + "' path='" +
                 demoPath(*matches(resources, "<font name=\"" + name + "\" path=\"([^\"]+)\"").begin()) + "'/>";
    filetest::writeFile("fonts.xml", "<Resources><Fonts>" + fonts + "</Fonts></Resources>");
    Core::ResourceManagerImpl::instance().LoadResource("fonts.xml");
    const std::string texts = demoText("texts/quests.xml");
    std::set<std::string> ids;
    for (const char* script : {"GameQuest1.lua", "GameQuest2.lua", "GameQuest3.lua", "GameQuest4.lua"})
        ids.merge(matches(demoText(script), "text = \"([^\"]+)\""));
    ASSERT_GE(ids.size(), 12u);
    std::vector<int> heights;
    int row = 0;
    for (const std::string& id : ids) {
        const std::set<std::string> found =
            matches(texts, "<Data ss:Type=\"String\">" + id + "</Data></Cell><Cell><Data ss:Type=\"String\"></Data>"
                           "</Cell><Cell><Data ss:Type=\"String\">([^<]+)</Data>");
        ASSERT_EQ(found.size(), 1u) << id;
        const IPoint size = Quest::measureTextLine(*found.begin());
        EXPECT_LE(size.x, 132) << *found.begin();
        row = row == 0 ? size.y : std::min(row, size.y);
        heights.push_back(size.y);
    }
    ASSERT_GT(row, 0) << "the font laid the lines out";
    for (std::size_t i = 0; i < heights.size(); ++i)
        EXPECT_EQ(heights[i], row) << "a line wraps: " << *std::next(ids.begin(), static_cast<std::ptrdiff_t>(i));
    std::sort(heights.begin(), heights.end(), std::greater<int>());
    const float bottom = Quest::TextLine::kFirstTop - static_cast<float>(heights[0] + heights[1] + heights[2]);
    EXPECT_GE(bottom, 4.0f) << "the third line ends below the window";
    EXPECT_LE(Quest::TextLine::kFirstTop, 110.0f) << "the first line starts above the panel";
}

} // namespace
