// The running quest: starting and ending in order, a quest started from the end callbacks, and the
// clicks on the butler, the dog and an open area.
#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Lua/Binding.h"
#include "Quests/Support/QuestFixture.h"

#include <memory>

namespace {

using questtest::QuestTest;
using Calls = std::vector<std::string>;

// A means item "Tool", a plain "Vase" and a means "Vase2"; the butler takes "Tool", the dog "Bone".
const std::string kQuest1 =
    "<quest name=\"Quest1\">"
    "<velmer_need name=\"Tool\"/><dog_need name=\"Tool\"/>"
    "<item name=\"Tool\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\"/>"
    "<item name=\"Vase\" type=\"means\" texture=\"vase\" x=\"200\" y=\"300\"/>"
    "</quest>";

std::string namedQuest(const std::string& name)
{
    return "<quest name=\"" + name + "\"><item name=\"" + name + "Thing\" type=\"means\" texture=\"box\"/></quest>";
}

class QuestManagerTest : public QuestTest
{
protected:
    // Takes the item into the panel (a second of frames) and then into the hand.
    void holdItem(Quest::Manager& quest, const std::string& name)
    {
        Quest::Item* item = quest.find(name);
        ASSERT_NE(item, nullptr);
        item->UserGet();
        run(quest, 1.2f);
        ASSERT_EQ(item->state, Quest::Item::InPanel);
        ASSERT_TRUE(quest.MouseDown(IPoint(item->slotX, item->slotY)));
        ASSERT_EQ(quest.heldItem, item);
        calls();
        soundCalls();
    }
};

TEST_F(QuestManagerTest, StartingAQuestEndsTheRunningOneFirstAndInOrder)
{
    const struct
    {
        std::string old;
        bool garden;
    } cases[] = {{"Quest1", true}, {"Quest2", false}, {"Quest3", true}, {"Quest4", false}};
    for (const auto& c : cases) {
        const std::string next = c.old == "Quest1" ? "Quest2" : "Quest1";
        start(namedQuest(c.old) + namedQuest(next), c.old);
        calls();
        Quest::StartQuest(next);
        Calls expected = {c.old + "Finish()", "Shop:InitShopAfterQuest", "Hall:EndQuestMode"};
        if (c.garden)
            expected.push_back("Garden:EndQuestMode");
        expected.push_back("Shop:EndQuestMode/" + c.old);
        expected.push_back(next + "Start()");
        EXPECT_EQ(calls(), expected) << c.old;
        ASSERT_NE(Quest::runningQuest(), nullptr);
        EXPECT_EQ(Quest::runningQuest()->name, next);
        // The new quest's items were read after the old one's were freed.
        EXPECT_NE(Quest::runningQuest()->find(next + "Thing"), nullptr);
        EXPECT_EQ(Quest::runningQuest()->find(c.old + "Thing"), nullptr);
        Quest::EndRunningQuest();
    }
}

TEST_F(QuestManagerTest, UnknownQuestOrBrokenFileStartsNothing)
{
    Quest::Manager& running = start(kQuest1);
    calls();
    Quest::StartQuest("Quest9");
    EXPECT_EQ(Quest::runningQuest(), &running);
    filetest::writeFile("GameQuests.xml", "<Quests><quest name=\"Quest2\">");
    Quest::StartQuest("Quest2");
    EXPECT_EQ(Quest::runningQuest(), &running);
    EXPECT_EQ(calls(), Calls {});
    EXPECT_NE(log.text().find("no quest \"Quest9\""), std::string::npos);
}

// A script that starts the next quest from "…Finish" gets a clean new quest, both when the shop
// ends the finished quest and when a third quest is started over it.
TEST_F(QuestManagerTest, QuestStartedFromFinishIsACleanNewQuest)
{
    // A name of the test's own: the game's "StartQuest" stays as other suites registered it.
    Lua::module(Lua::mainState)[Lua::def("questTestStart", [](const std::string& name) { Quest::StartQuest(name); })];
    ASSERT_EQ(luatest::runChunk("function Quest1Finish() questRecord('Quest1Finish'); questTestStart('Quest2') end"), "");
    start(kQuest1 + namedQuest("Quest2") + namedQuest("Quest3"));
    Quest::FinishQuest();
    EXPECT_TRUE(Quest::runningQuest()->IsFinished());
    calls();
    Quest::EndRunningQuest();
    ASSERT_NE(Quest::runningQuest(), nullptr);
    EXPECT_EQ(Quest::runningQuest()->name, "Quest2");
    EXPECT_NE(Quest::runningQuest()->find("Quest2Thing"), nullptr);
    EXPECT_EQ(calls(), (Calls {"Quest1Finish()", "Quest2Start()", "Shop:InitShopAfterQuest", "Hall:EndQuestMode",
                               "Garden:EndQuestMode", "Shop:EndQuestMode/Quest1"}));
    run(*Quest::runningQuest(), 0.2f);

    Quest::EndRunningQuest();
    start(kQuest1 + namedQuest("Quest2") + namedQuest("Quest3"));
    calls();
    Quest::StartQuest("Quest3");
    ASSERT_NE(Quest::runningQuest(), nullptr);
    EXPECT_EQ(Quest::runningQuest()->name, "Quest3");
    const Calls order = calls();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), "Quest3Start()");
    // Replaced by a third quest, "Quest1Finish" may not start "Quest2" in between.
    EXPECT_EQ(std::find(order.begin(), order.end(), "Quest2Start()"), order.end());
    EXPECT_EQ(log.count("StartQuest(\"Quest2\") came from the end of the quest that \"Quest3\" replaces"), 1u);
}

// A quest replaced by another whose "…Finish" starts a quest (here its own again): that start is
// refused with a log line and the replacing quest runs. Repeating the end for each such start never
// ended.
TEST_F(QuestManagerTest, AStartFromTheEndOfAReplacedQuestIsRefused)
{
    Lua::module(Lua::mainState)[Lua::def("questTestStart", [](const std::string& name) { Quest::StartQuest(name); })];
    ASSERT_EQ(luatest::runChunk("function Quest2Finish() questRecord('Quest2Finish'); questTestStart('Quest2') end"), "");
    start(kQuest1 + namedQuest("Quest2"), "Quest2");
    calls();
    Quest::StartQuest("Quest1");
    ASSERT_NE(Quest::runningQuest(), nullptr);
    EXPECT_EQ(Quest::runningQuest()->name, "Quest1");
    EXPECT_EQ(calls(), (Calls {"Quest2Finish()", "Shop:InitShopAfterQuest", "Hall:EndQuestMode",
                               "Shop:EndQuestMode/Quest2", "Quest1Start()"}));
    EXPECT_EQ(log.count("StartQuest(\"Quest2\") came from the end of the quest that \"Quest1\" replaces"), 1u);

    // Ended by the shop, a quest's "…Finish" still starts the next quest at once.
    Quest::EndRunningQuest();
    start(namedQuest("Quest2"), "Quest2");
    calls();
    Quest::FinishQuest();
    Quest::EndRunningQuest();
    ASSERT_NE(Quest::runningQuest(), nullptr);
    EXPECT_EQ(Quest::runningQuest()->name, "Quest2");
    ASSERT_EQ(luatest::runChunk("function Quest2Finish() end"), "");
    Quest::EndRunningQuest();
}

// An item's callback that starts the next quest ends the old one at once (its end runs in order),
// while the click that ran the callback finishes on the old quest's items; the old quest is freed
// at the new one's first update.
TEST_F(QuestManagerTest, QuestStartedFromAnItemCallbackEndsTheOldOneSafely)
{
    Lua::module(Lua::mainState)[Lua::def("questTestStart", [](const std::string& name) { Quest::StartQuest(name); })];
    ASSERT_EQ(luatest::runChunk("function Quest1ItemUserGet(n) questRecord('Quest1ItemUserGet', n); "
                                "questTestStart('Quest2') end"),
              "");
    Quest::Manager& old = start(kQuest1 + namedQuest("Quest2"));
    calls();
    EXPECT_TRUE(old.MouseDown(IPoint(100, 300)));
    ASSERT_NE(Quest::runningQuest(), nullptr);
    EXPECT_EQ(Quest::runningQuest()->name, "Quest2");
    EXPECT_EQ(calls(), (Calls {"Quest1ItemMouseDown(Tool)", "Quest1ItemUserGet(Tool)", "Quest1Finish()",
                               "Shop:InitShopAfterQuest", "Hall:EndQuestMode", "Garden:EndQuestMode",
                               "Shop:EndQuestMode/Quest1", "Quest2Start()"}));
    run(*Quest::runningQuest(), 0.1f);
    EXPECT_EQ(calls(), Calls {});
}

class QuestCharacterTest : public QuestManagerTest
{
protected:
    void SetUp() override
    {
        QuestManagerTest::SetUp();
        butler = std::make_unique<LittlePeople>("LittlePeople");
        dog = std::make_unique<Dog>("Dog");
        butler->x = 400.0f;
        butler->y = 100.0f;
        dog->x = 600.0f;
        dog->y = 100.0f;
        ScriptCharacters::RecordGardenCharacters(butler.get(), dog.get());
    }
    void TearDown() override
    {
        ScriptCharacters::reset();
        butler.reset();
        dog.reset();
        QuestManagerTest::TearDown();
    }

    const IPoint onButler {405, 140};
    const IPoint onDog {590, 120};
    std::unique_ptr<LittlePeople> butler;
    std::unique_ptr<Dog> dog;
};

TEST_F(QuestCharacterTest, ButlerAndDogTakeOnlyWhatTheyNeed)
{
    const struct
    {
        const char* held;        // "" for an empty hand
        bool incomplete;         // the held item posing as an incomplete collection
        bool onTheButler;
        bool result;
        Calls script;
        Calls sound;
        bool stillHeld;
    } cases[] = {
        {"", false, true, false, {"Quest1ClickOnVelmer()"}, {}, false},
        {"Vase", false, true, true, {"Quest1VelmerWrongItemActivate(Vase)"}, {"Play(quest_item_wrong)"}, true},
        {"Tool", true, true, true, {"Quest1VelmerWrongNumberItem(Tool)"}, {"Play(quest_item_wrong)"}, true},
        {"Tool", false, true, true, {"Quest1VelmerUseItem(Tool)"}, {"Play(quest_use)"}, false},
        {"", false, false, false, {"Quest1ClickOnDog()"}, {}, false},
        {"Vase", false, false, false, {"Quest1DogWrongItemActivate(Vase)"}, {}, true},
        {"Tool", true, false, false, {"Quest1DogWrongNumberItem(Tool)"}, {}, true},
        {"Tool", false, false, false, {"Quest1DogUseItem(Tool)"}, {}, false},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.held) + (c.incomplete ? " incomplete" : "") + (c.onTheButler ? " butler" : " dog");
        Quest::Manager& quest = start(kQuest1);
        Quest::Item* held = nullptr;
        if (*c.held) {
            holdItem(quest, c.held);
            held = quest.heldItem;
            if (c.incomplete) {
                held->kind = Quest::Item::Collection;
                held->number = 3;
            }
        }
        calls();
        soundCalls();
        EXPECT_EQ(quest.MouseDown(c.onTheButler ? onButler : onDog), c.result) << label;
        EXPECT_EQ(calls(), c.script) << label;
        Calls played;
        for (const std::string& s : soundCalls())
            if (s != "Play(quest_item_found)")
                played.push_back(s);
        EXPECT_EQ(played, c.sound) << label;
        EXPECT_EQ(quest.heldItem != nullptr, c.stillHeld) << label;
        if (held && !c.stillHeld) {
            EXPECT_FALSE(held->visible) << label;
        }
        Quest::EndRunningQuest();
    }
}

TEST_F(QuestCharacterTest, RightClickOrEmptySpaceSendsTheHeldItemBack)
{
    Quest::Manager& quest = start(kQuest1);
    holdItem(quest, "Tool");
    Quest::Item& tool = *quest.find("Tool");
    quest.hintTimer = 5.0f;
    Core::InputState::rightPressed();
    EXPECT_TRUE(quest.MouseDown(onButler));
    EXPECT_EQ(quest.heldItem, nullptr);
    EXPECT_EQ(tool.state, Quest::Item::ReturningToPanel);
    EXPECT_EQ(quest.hintTimer, 0.0f);
    EXPECT_EQ(calls(), Calls {});
    EXPECT_EQ(soundCalls(), Calls {"Play(quest_item_wrong)"});
    Core::InputState::reset();

    run(quest, 0.6f);
    ASSERT_TRUE(quest.MouseDown(IPoint(tool.slotX, tool.slotY)));
    quest.hintTimer = -3.0f;
    EXPECT_FALSE(quest.MouseDown(IPoint(700, 500)));
    EXPECT_EQ(quest.heldItem, nullptr);
    EXPECT_EQ(tool.state, Quest::Item::ReturningToPanel);
    EXPECT_EQ(quest.hintTimer, -3.0f);
}

// An area at (300, 300) of 40 × 20 with two items inside; the rectangle test comes after both.
TEST_F(QuestManagerTest, OpenAreaTakesInsideClicksAndClosesOnClicksOutside)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Box\" type=\"area\" texture=\"box\" x=\"300\" y=\"300\">"
                                  "<subitem name=\"Ring\"/><subitem name=\"Coin\"/>"
                                  "<Spline offsetX=\"0\" offsetY=\"0\"><Node x=\"0\" y=\"0\" alpha=\"1\" scale=\"1\"/>"
                                  "<Node x=\"10\" y=\"10\" alpha=\"1\" scale=\"2\"/></Spline></item>"
                                  "<item name=\"Ring\" type=\"means\" texture=\"part\" x=\"305\" y=\"305\"/>"
                                  "<item name=\"Coin\" type=\"means\" texture=\"part\" x=\"330\" y=\"305\"/>"
                                  "<item name=\"Tool\" type=\"means\" texture=\"tool\" x=\"100\" y=\"100\"/>"
                                  "</quest>");
    Quest::Item& box = *quest.find("Box");
    EXPECT_EQ(box.insideNames, (std::vector<std::string> {"Ring", "Coin"}));
    EXPECT_EQ(quest.sceneItems.size(), 2u);   // the area and the tool; the inside items wait in the area
    ASSERT_TRUE(quest.MouseDown(IPoint(300, 300)));
    EXPECT_EQ(quest.openArea, &box);
    run(quest, 0.6f);
    EXPECT_EQ(box.state, Quest::Item::InScene);
    calls();

    EXPECT_TRUE(quest.MouseDown(IPoint(331, 305)));   // the second inside item is offered the click too
    Quest::Item& coin = *quest.find("Coin");
    EXPECT_EQ(coin.scene, "Shop");
    EXPECT_TRUE(quest.MouseDown(IPoint(335, 318)));   // inside the rectangle, on no item: kept open
    EXPECT_EQ(quest.openArea, &box);
    EXPECT_EQ(box.state, Quest::Item::InScene);

    run(quest, 1.2f);
    ASSERT_TRUE(quest.MouseDown(IPoint(coin.slotX, coin.slotY)));
    ASSERT_EQ(quest.heldItem, &coin);
    EXPECT_FALSE(quest.MouseDown(IPoint(600, 500)));   // with an item in hand: the item goes back
    EXPECT_EQ(quest.heldItem, nullptr);
    EXPECT_EQ(box.state, Quest::Item::InScene);
    EXPECT_EQ(quest.openArea, &box);
    soundCalls();
    EXPECT_FALSE(quest.MouseDown(IPoint(600, 500)));   // with an empty hand: the area closes
    EXPECT_EQ(box.state, Quest::Item::Closing);
    EXPECT_EQ(soundCalls(), Calls {"Play(DisappearQuestGame3)"});
    run(quest, 0.6f);
    EXPECT_EQ(quest.openArea, nullptr);
    EXPECT_TRUE(quest.MouseDown(IPoint(300, 300)));    // closed with lock 0: it opens again
    EXPECT_EQ(quest.openArea, &box);
    // Closed while still opening (its items taken at once): it closes from there, and for good.
    run(quest, 0.2f);
    ASSERT_EQ(box.state, Quest::Item::Opening);
    quest.CloseArea(1);
    EXPECT_EQ(box.state, Quest::Item::Closing);
    run(quest, 0.6f);
    EXPECT_EQ(quest.openArea, nullptr);
    EXPECT_FALSE(quest.MouseDown(IPoint(300, 300)));   // locked
}

// A quest's collection parts leave entries in the item table; a later quest's item of that name
// is read as what its own element says.
TEST_F(QuestManagerTest, ItemTableForgetsAQuestsEntriesWhenItEnds)
{
    start("<quest name=\"Quest1\"><item name=\"Jar\" type=\"collection\" texture=\"look0\" number=\"1\">"
          "<subitem name=\"Gear\" type=\"means\"/></item></quest>"
          "<quest name=\"Quest2\"><item name=\"Gear\" type=\"means\" texture=\"tool\"/></quest>");
    EXPECT_TRUE(Quest::itemTable().at("Gear").part);
    Quest::StartQuest("Quest2");
    EXPECT_EQ(Quest::itemTable().count("Gear"), 0u);
    Quest::Item* gear = Quest::runningQuest()->find("Gear");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->kind, Quest::Item::Means);
    EXPECT_EQ(gear->texture, textures.getTexture("tool"));
}

TEST_F(QuestManagerTest, KeyPTakesTheFirstItemOfTheSceneWithoutDevMode)
{
    Quest::Manager& quest = start(kQuest1);
    Core::InputState::setKeyDown('P', true);
    quest.Update(0.01f);
    EXPECT_FALSE(Core::InputState::isKeyDown('P'));
    EXPECT_EQ(quest.find("Tool")->scene, "Shop");
    EXPECT_EQ(quest.find("Vase")->scene, "Hall");
    EXPECT_EQ(calls(), (Calls {"Quest1Start()", "Quest1ItemMouseDown(Tool)", "Quest1ItemUserGet(Tool)"}));
}

} // namespace
