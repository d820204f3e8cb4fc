// Using quest items in the scene: a held item on a plain item, the done, begin and end effects with
// their delayed callbacks, the pipe that stops the water, and an open area's close-up.
#include "Effects/ParticleEffect.h"
#include "Lua/Binding.h"
#include "Quests/Support/QuestFixture.h"

namespace {

using questtest::QuestTest;
using Calls = std::vector<std::string>;
using Quest::Item;

class QuestItemUseTest : public QuestTest
{
protected:
    // Takes the item into the panel and then into the hand.
    void hold(Quest::Manager& quest, const std::string& name)
    {
        Item* item = quest.find(name);
        ASSERT_NE(item, nullptr) << name;
        item->UserGet();
        run(quest, 1.2f);
        ASSERT_TRUE(quest.MouseDown(IPoint(item->slotX, item->slotY)));
        ASSERT_EQ(quest.heldItem, item);
        calls();
        soundCalls();
    }

    // One frame as the game runs it: the quest's update, then the hall drawing the quest's objects.
    static void frame(Quest::Manager& quest, float dt)
    {
        quest.Update(dt);
        std::vector<GardenObject*> drawn;
        quest.GetHallItems(drawn);
        for (GardenObject* object : drawn)
            object->Draw();
    }

    static void frames(Quest::Manager& quest, float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            frame(quest, dt);
    }
};

// The door needs the tool; the lamp needs nothing. "Jar" is a collection of two.
std::string useQuest(const std::string& doorNeeds, const std::string& doorChildren = "")
{
    return "<quest name=\"Quest1\">"
           "<item name=\"Door\" texture=\"box\" x=\"300\" y=\"300\"" +
           doorNeeds + ">" + doorChildren +
           "</item>"
           "<item name=\"Tool\" type=\"means\" texture=\"tool\" x=\"100\" y=\"100\"/>"
           "<item name=\"Vase\" type=\"means\" texture=\"vase\" x=\"150\" y=\"100\"/>"
           "<item name=\"Jar\" type=\"collection\" texture=\"look0\" number=\"2\">"
           "<subitem name=\"Shard1\" type=\"means\" texture=\"part\" x=\"500\" y=\"100\"/>"
           "<subitem name=\"Shard2\" type=\"means\" texture=\"part\" x=\"550\" y=\"100\"/></item>"
           "</quest>";
}

TEST_F(QuestItemUseTest, PlainItemAnswersEachHandAsItsNeedsSay)
{
    const struct
    {
        const char* needs;
        const char* held;   // "" empty hand, "Jar" an incomplete collection
        bool taken;
        bool burst;   // a right or a wrong use bursts; a click that goes on leaves no effect
        Calls callbacks;
        Calls samples;
    } cases[] = {
        {" need=\"Tool\"", "", false, true,
         {"Quest1ItemMouseDown(Door)", "Quest1ItemWrongActivate({Door,})"}, {"Play(quest_item_wrong)"}},
        {" need=\"Tool\"", "Vase", false, true,
         {"Quest1ItemMouseDown(Door)", "Quest1ItemWrongActivate({Door,Vase})"}, {"Play(quest_item_wrong)"}},
        {" need=\"Jar\"", "Jar", false, true, {"Quest1ItemMouseDown(Door)", "Quest1ItemWrongNumberActivate({Door,Jar})"}, {}},
        {" need=\"Tool\"", "Tool", true, true,
         {"Quest1ItemMouseDown(Door)", "Quest1AtOnceItemActivate({Door,Tool})", "Quest1ItemActivate({Door,Tool})"},
         {"Play(quest_use)"}},
        {"", "", true, true,
         {"Quest1ItemMouseDown(Door)", "Quest1AtOnceItemActivate({Door,})", "Quest1ItemActivate({Door,})"}, {}},
        // A plain item without needs takes no held item: the click goes on.
        {"", "Tool", false, false, {"Quest1ItemMouseDown(Door)"}, {}},
    };
    for (const auto& c : cases) {
        const std::string row = std::string(c.needs) + " / " + c.held;
        Quest::Manager& quest = start(useQuest(c.needs));
        Item* held = nullptr;
        if (std::string(c.held) == "Jar") {
            held = quest.find("Jar");
            quest.heldItem = held;
            held->state = Item::Held;
        } else if (*c.held) {
            hold(quest, c.held);
            held = quest.heldItem;
        }
        calls();
        soundCalls();
        const std::size_t effectsBefore = quest.effects.size();
        Item& door = *quest.find("Door");
        EXPECT_EQ(door.SceneClick(IPoint(305, 295)), c.taken) << row;
        EXPECT_EQ(calls(), c.callbacks) << row;
        EXPECT_EQ(soundCalls(), c.samples) << row;
        EXPECT_EQ(door.working, !c.taken) << row;
        const bool wentToDoor = c.taken && held;
        EXPECT_EQ(quest.heldItem, wentToDoor ? nullptr : held) << row;
        EXPECT_EQ(door.usedItemName, wentToDoor ? held->name : "") << row;
        if (held && held->kind == Item::Means) {
            EXPECT_EQ(held->visible, !wentToDoor) << row;
        }   // a used item leaves the panel
        EXPECT_EQ(quest.effects.size(), effectsBefore + (c.burst ? 1u : 0u)) << row;
        // Used once, the door takes no further clicks.
        if (c.taken) {
            EXPECT_FALSE(door.SceneClick(IPoint(305, 295))) << row;
        }
        Quest::EndRunningQuest();
    }
}

// With done effects "ItemActivate" waits for the done time, for the first drawing after it ran out,
// and then for the quest's next update: the script never runs while the hall walks its objects.
TEST_F(QuestItemUseTest, DoneEffectsDelayItemActivateToTheUpdateAfterTheDrawing)
{
    Quest::Manager& quest = start(useQuest("", "<DoneEffect name=\"Sparkle\" y=\"20\" time=\"0.5\"/>"));
    calls();
    Item& door = *quest.find("Door");
    ASSERT_TRUE(door.SceneClick(IPoint(300, 300)));
    EXPECT_EQ(calls(), (Calls {"Quest1ItemMouseDown(Door)", "Quest1AtOnceItemActivate({Door,})"}));
    ASSERT_NE(door.doneEffect, nullptr);
    EXPECT_EQ(door.doneEffect->x, 300.0f);
    EXPECT_EQ(door.doneEffect->y, 320.0f);
    run(quest, 0.6f);   // the time has run out, but nothing drew the door
    EXPECT_EQ(calls(), Calls {});
    door.ward.Draw();
    EXPECT_EQ(calls(), Calls {});
    quest.Update(0.01f);
    EXPECT_EQ(calls(), Calls {"Quest1ItemActivate({Door,})"});
    frames(quest, 1.0f);   // once only
    EXPECT_EQ(calls(), Calls {});

    // Done effects the library lacks start nothing: the callback comes at once instead of never.
    Quest::EndRunningQuest();
    Quest::Manager& other = start(useQuest("", "<DoneEffect name=\"NoSuchEffect\" time=\"0.5\"/>"));
    calls();
    ASSERT_TRUE(other.find("Door")->SceneClick(IPoint(300, 300)));
    EXPECT_EQ(calls(), (Calls {"Quest1ItemMouseDown(Door)", "Quest1AtOnceItemActivate({Door,})",
                               "Quest1ItemActivate({Door,})"}));
}

TEST_F(QuestItemUseTest, HidingAndShowingWaitForTheirEffectsUnlessToldNow)
{
    const std::string effects = "<BeginEffect name=\"Sparkle\" time=\"0.5\"/><EndEffect name=\"Sparkle\" time=\"0.5\"/>";
    const struct
    {
        const char* children;
        bool show, now;
        Calls atOnce;      // the callbacks of the request itself
        bool visibleAtOnce;
        Calls later;       // the callbacks once the effect's time has passed (frames drawn)
    } cases[] = {
        {"", false, false, {"Quest1ItemEnd({Door})"}, false, {}},
        {effects.c_str(), false, false, {}, false, {"Quest1ItemEnd({Door})"}},
        {"", true, false, {}, true, {}},
        {effects.c_str(), true, false, {}, false, {}},
        {effects.c_str(), true, true, {}, true, {}},
    };
    for (const auto& c : cases) {
        const std::string row = std::string(c.children) + (c.show ? " show" : " hide") + (c.now ? " now" : "");
        Quest::Manager& quest = start(useQuest("", c.children));
        Item& door = *quest.find("Door");
        if (c.show)
            door.visible = false;
        calls();
        door.SetVisible(c.show, c.now);
        EXPECT_EQ(calls(), c.atOnce) << row;
        EXPECT_EQ(door.visible, c.visibleAtOnce) << row;
        frames(quest, 0.3f);
        EXPECT_EQ(door.visible, c.visibleAtOnce) << row;   // still within the effect's time
        frames(quest, 0.4f);
        EXPECT_EQ(calls(), c.later) << row;
        EXPECT_EQ(door.visible, c.show) << row;
        // Asking again for what already is changes nothing.
        door.SetVisible(c.show, false);
        frames(quest, 0.7f);
        EXPECT_EQ(calls(), Calls {}) << row;
        Quest::EndRunningQuest();
    }
}

// The water flows on through other uses and stops when the pipe is mended.
TEST_F(QuestItemUseTest, WaterFlowsUntilThePipeIsUsed)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Pipe\" texture=\"box\" x=\"300\" y=\"300\" need=\"Tool\">"
                                  "<FrontEffect name=\"Sparkle\" sound=\"WaterFlow\" sound_mode=\"1\" sound_pause0=\"0.1\" "
                                  "sound_pause1=\"0.1\"/></item>"
                                  "<item name=\"Lamp\" texture=\"vase\" x=\"500\" y=\"300\"/>"
                                  "<item name=\"Tool\" type=\"means\" texture=\"tool\" x=\"100\" y=\"100\"/>"
                                  "</quest>");
    frames(quest, 0.3f);
    const int water = Quest::loopingSound();
    ASSERT_GE(water, 0);
    ASSERT_TRUE(quest.find("Lamp")->SceneClick(IPoint(500, 300)));
    hold(quest, "Tool");
    EXPECT_EQ(Quest::loopingSound(), water);
    ASSERT_TRUE(quest.find("Pipe")->SceneClick(IPoint(300, 300)));
    EXPECT_EQ(Quest::loopingSound(), -1);
    EXPECT_EQ(soundCalls(), (Calls {"StopSample(" + std::to_string(water) + ")", "Play(quest_use)"}));
    frames(quest, 1.0f);
    EXPECT_EQ(soundCalls(), Calls {});
}

// A means item is not taken while another is held: the click goes on and, taken by nothing, sends
// the held item back to the panel.
TEST_F(QuestItemUseTest, MeansItemClickedWithAFullHandLetsTheClickGoOn)
{
    Quest::Manager& quest = start(useQuest(""));
    hold(quest, "Tool");
    Item& vase = *quest.find("Vase");
    EXPECT_FALSE(vase.SceneClick(IPoint(150, 100)));
    EXPECT_EQ(vase.scene, "Hall");
    EXPECT_EQ(vase.state, Item::InScene);
    EXPECT_EQ(calls(), Calls {"Quest1ItemMouseDown(Vase)"});
    EXPECT_FALSE(quest.MouseDown(IPoint(150, 100)));
    EXPECT_EQ(quest.heldItem, nullptr);
    EXPECT_EQ(quest.find("Tool")->state, Item::ReturningToPanel);
    EXPECT_EQ(vase.state, Item::InScene);
}

// The open area draws its inside items in its close-up: through its path's first key when it
// starts opening, its last key when open, at the key's scale; an inside name the quest lacks is
// skipped.
TEST_F(QuestItemUseTest, InsideItemsFollowTheAreasPath)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Box\" type=\"area\" texture=\"box\" x=\"300\" y=\"300\">"
                                  "<subitem name=\"Ring\"/><subitem name=\"Ghost\"/>"
                                  "<Spline offsetX=\"-5\" offsetY=\"-3\"><Node x=\"300\" y=\"300\" alpha=\"0.5\" scale=\"1\"/>"
                                  "<Node x=\"400\" y=\"200\" alpha=\"1\" scale=\"1\"/></Spline></item>"
                                  "<item name=\"Ring\" type=\"means\" texture=\"part\" x=\"10\" y=\"20\" base_x=\"0\" "
                                  "base_y=\"0\"/>"
                                  "</quest>");
    Item& box = *quest.find("Box");
    EXPECT_EQ(box.insideNames, (std::vector<std::string> {"Ring", "Ghost"}));   // each name once
    ASSERT_TRUE(box.SceneClick(IPoint(300, 300)));
    ASSERT_EQ(quest.openArea, &box);
    EXPECT_EQ(box.state, Item::Opening);
    freshDrawing();
    box.DrawArea();
    EXPECT_EQ(scenetest::placedPictures(recorder), Calls {"part (305 317) 128 0"});
    run(quest, 0.6f);
    EXPECT_EQ(box.areaProgress, 1.0f);
    freshDrawing();
    box.DrawArea();
    EXPECT_EQ(scenetest::placedPictures(recorder), Calls {"part (405 217) 255 0"});
}

// A plain item used inside the open area gets its delayed "ItemActivate" too, though it waits in
// neither the scene's nor the panel's list.
TEST_F(QuestItemUseTest, InsideItemUsedInTheOpenAreaReportsAfterItsDoneTime)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Box\" type=\"area\" texture=\"box\" x=\"300\" y=\"300\">"
                                  "<subitem name=\"Lamp\"/>"
                                  "<Spline><Node x=\"0\" y=\"0\" alpha=\"1\" scale=\"1\"/>"
                                  "<Node x=\"0\" y=\"0\" alpha=\"1\" scale=\"1\"/></Spline></item>"
                                  "<item name=\"Lamp\" texture=\"part\" x=\"500\" y=\"100\">"
                                  "<DoneEffect name=\"Sparkle\" time=\"0.3\"/></item>"
                                  "</quest>");
    Item& box = *quest.find("Box");
    ASSERT_TRUE(quest.MouseDown(IPoint(300, 300)));
    ASSERT_EQ(quest.openArea, &box);
    run(quest, 0.6f);
    calls();
    ASSERT_TRUE(quest.MouseDown(IPoint(500, 100)));
    EXPECT_EQ(calls(), (Calls {"Quest1ItemMouseDown(Lamp)", "Quest1AtOnceItemActivate({Lamp,})"}));
    for (int frame = 0; frame < 10; ++frame) {
        quest.Update(0.05f);
        box.DrawArea();
    }
    quest.Update(0.05f);
    EXPECT_EQ(calls(), Calls {"Quest1ItemActivate({Lamp,})"});
}

// An "ItemActivate" that starts the next quest runs from the old quest's update, after the hall has
// drawn; the old quest's remaining callbacks are dropped and it is freed at the new one's update.
TEST_F(QuestItemUseTest, ItemActivateThatStartsAQuestRunsCleanlyAfterTheDrawing)
{
    Lua::module(Lua::mainState)[Lua::def("questTestStart", [](const std::string& name) { Quest::StartQuest(name); })];
    ASSERT_EQ(luatest::runChunk("function Quest1ItemActivate(s) questRecord('Quest1ItemActivate', s); "
                                "questTestStart('Quest2') end"),
              "");
    const std::string done = "<DoneEffect name=\"Sparkle\" time=\"0.2\"/>";
    Quest::Manager& old = start("<quest name=\"Quest1\">"
                                "<item name=\"Door\" texture=\"box\" x=\"300\" y=\"300\">" + done + "</item>"
                                "<item name=\"Gate\" texture=\"box\" x=\"500\" y=\"300\">" + done + "</item></quest>"
                                "<quest name=\"Quest2\"><item name=\"Bell\" type=\"means\" texture=\"tool\"/></quest>");
    ASSERT_TRUE(old.find("Door")->SceneClick(IPoint(300, 300)));
    ASSERT_TRUE(old.find("Gate")->SceneClick(IPoint(500, 300)));
    run(old, 0.3f);
    std::vector<GardenObject*> drawn;
    old.GetHallItems(drawn);
    for (GardenObject* object : drawn)
        object->Draw();
    EXPECT_EQ(old.pendingCallbacks.size(), 2u);
    calls();
    old.Update(0.01f);
    ASSERT_NE(Quest::runningQuest(), nullptr);
    EXPECT_EQ(Quest::runningQuest()->name, "Quest2");
    EXPECT_EQ(calls(), (Calls {"Quest1ItemActivate({Door,})", "Quest1Finish()", "Shop:InitShopAfterQuest",
                               "Hall:EndQuestMode", "Garden:EndQuestMode", "Shop:EndQuestMode/Quest1", "Quest2Start()"}));
    frame(*Quest::runningQuest(), 0.05f);   // frees the old quest
    EXPECT_EQ(calls(), Calls {});
}

} // namespace
