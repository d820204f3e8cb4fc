// The demo quests read cleanly: every picture and sample they name is in data/, every effect the
// quests add is in the quests' effect file, and both quests start without a complaint in the log.
#include "Quests/Support/QuestFixture.h"

#include <filesystem>
#include <set>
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
    // The hint button's pictures and sounds, and every text line the first quest's script shows.
    const std::set<std::string> ids = matches(resources, "id=\"([^\"]+)\"");
    for (const char* id : {"QuestRightPanel", "QuestHintBackground", "QuestHintFront", "HintFill", "ShowHint"})
        EXPECT_EQ(ids.count(id), 1u) << id;
    for (const std::string& picture : matches(resources, "path=\"([^\"/]+\\.png)\""))
        EXPECT_TRUE(std::filesystem::exists(demoPath("estate/quests/" + picture))) << picture;
    const std::string texts = demoText("texts/quests.xml");
    const std::set<std::string> lines = matches(demoText("GameQuest1.lua"), "text = \"([^\"]+)\"");
    EXPECT_GE(lines.size(), 3u);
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
    EXPECT_EQ(Quest::runningQuest()->name, "Quest2");
    EXPECT_EQ(log.count("Quests"), 0u) << log.text();
}

} // namespace
