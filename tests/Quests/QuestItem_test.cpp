// Quest items: reading, taking one into the panel, the panel's slots, merging, collections,
// mosaics and an item's ambient sound.
#include "Quests/Support/QuestFixture.h"

#include <cmath>

namespace {

using questtest::QuestTest;
using Calls = std::vector<std::string>;
using Quest::Item;

// Each test builds a quest from XML text, drives it by taking items, clicking and running frames,
// then checks item state, recorded script calls, sounds and drawn pictures. Reading calls() or
// soundCalls() also empties that record, so a bare call just before an action drops what came
// earlier and the next check sees that action alone. Times passed to run() add up over a test, and
// the expected states depend on those sums. Slot positions in the checks, such as (210, 45) for
// the first slot, double as click positions.
class QuestItemTest : public QuestTest
{
protected:
    // Takes the item and lets it land in the panel.
    void take(Quest::Manager& quest, const std::string& name)
    {
        Item* item = quest.find(name);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and may then dereference a missing item.
        ASSERT_NE(item, nullptr) << name;
        item->UserGet();
        // Half a second of wobble and half a second of flight make one second; the extra 0.2 makes
        // sure that the landing has happened.
        run(quest, 1.2f);
    }
};

// One quest holds all the cases, so the test also shows that a bad element does not stop the items
// after it from being read.
TEST_F(QuestItemTest, ReadingGivesKindsDefaultsAndLogsBadInput)
{
    Quest::Manager& quest = start(
        "<quest name=\"Quest1\"><velmer_need name=\"Nothing\"/>"
        "<item name=\"Means\" type=\"means\" texture=\"tool\" x=\"10\" y=\"20\" panelResize=\"0.5\"/>"
        "<item name=\"Plain\" texture=\"vase\" work=\"false\" visible=\"false\" scene=\"Garden\" base_x=\"3\"/>"
        "<item name=\"Wand\" type=\"wand\" texture=\"vase\" y=\"40\"/>"
        "<item name=\"Bare\" type=\"means\"/>"
        "<item name=\"Chest\" type=\"area\" texture=\"box\"><subitem name=\"Inside\"/></item>"
        "<item name=\"Inside\" type=\"means\" texture=\"part\"/>"
        "<item name=\"Jar\" type=\"collection\" texture=\"look0\" number=\"2\">"
        "<subitem name=\"Shard\" type=\"means\"/><subitem name=\"Shard2\" type=\"means\" texture=\"part\"/></item>"
        "</quest>");
    const struct
    {
        const char* name;
        int kind;
        const char* scene;
        bool visible, working;
        // Without "base_x" and "base_y" the pivot is (20, 10). Giving one of them drops both
        // defaults: "Plain" has only base_x 3 and gets (3, 0), not (3, 10). The position works in
        // a similar way: "Wand" gives y 40 but no x, and stays at (0, 0).
        float x, y, baseX, baseY;
        // "Inside" is kept out because its area holds it, and "Jar" because a collection starts
        // hidden in the shop. The parts of "Jar" do lie in the scene, each to be found on its own.
        bool waiting;   // in sceneItems
    } cases[] = {
        {"Means", Item::Means, "Hall", true, true, 10, 20, 20, 10, true},
        {"Plain", Item::Plain, "Garden", false, false, 0, 0, 3, 0, true},
        {"Wand", Item::Plain, "Hall", true, true, 0, 0, 20, 10, true},   // unknown kind; "y" without "x"
        {"Chest", Item::Area, "Hall", true, true, 0, 0, 20, 10, true},
        {"Inside", Item::Means, "Hall", true, true, 0, 0, 20, 10, false},
        {"Jar", Item::Collection, "Shop", false, true, 0, 0, 20, 10, false},
        {"Shard", Item::Part, "Hall", true, true, 0, 0, 20, 10, true},   // the collection's picture
        {"Shard2", Item::Part, "Hall", true, true, 0, 0, 20, 10, true},
    };
    for (const auto& c : cases) {
        Item* item = quest.find(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->kind, c.kind) << c.name;
        EXPECT_EQ(item->scene, c.scene) << c.name;
        EXPECT_EQ(item->visible, c.visible) << c.name;
        EXPECT_EQ(item->working, c.working) << c.name;
        EXPECT_EQ(FPoint(item->x, item->y), FPoint(c.x, c.y)) << c.name;
        EXPECT_EQ(FPoint(item->baseX, item->baseY), FPoint(c.baseX, c.baseY)) << c.name;
        const bool waiting = std::find(quest.sceneItems.begin(), quest.sceneItems.end(), item) != quest.sceneItems.end();
        EXPECT_EQ(waiting, c.waiting) << c.name;
        // No item here sets a sound mode, so this is the default, under which an ambient sound
        // plays once.
        EXPECT_EQ(item->soundMode, 3) << c.name;
        EXPECT_EQ(item->frontEffectEndTime, -1.0f) << c.name;
    }
    EXPECT_EQ(quest.find("Means")->panelResize, 0.5f);
    EXPECT_EQ(quest.find("Shard")->texture, textures.getTexture("look0"));
    EXPECT_EQ(quest.find("Shard")->collectionName, "Jar");
    EXPECT_EQ(quest.find("Jar")->partNames, (std::vector<std::string> {"Shard", "Shard2"}));
    EXPECT_EQ(quest.find("Inside")->areaName, "Chest");
    EXPECT_EQ(quest.find("Chest")->insideNames, std::vector<std::string> {"Inside"});
    // An item without a texture is never entered, so looking it up gives null and not a half-read
    // item.
    EXPECT_EQ(quest.find("Bare"), nullptr);
    // Each message must come exactly once: a count of 2 would mean that the same element was
    // reported twice.
    for (const char* line : {"unknown \"type\" \"wand\"", "\"y\" without \"x\"", "\"Bare\": no texture; the item is skipped",
                             "a need names no item: \"Nothing\""})
        EXPECT_EQ(log.count(line), 1u) << line;
}

// Half a second of wobble where it lies (a tilt within 30 degrees, 0.5 more scale at the middle),
// then half a second of flight along a raised arc with a full turn to its slot at its panel size.
TEST_F(QuestItemTest, TakenItemIsPresentedThenFliesIntoItsSlot)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Tool\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\" angle=\"10\""
                                  " panelResize=\"0.5\"/></quest>");
    calls();
    Item& tool = *quest.find("Tool");
    tool.UserGet();
    // UserGet is called directly, so no "ItemMouseDown" comes first, as it does when the item is
    // taken by a click.
    EXPECT_EQ(calls(), Calls {"Quest1ItemUserGet(Tool)"});
    EXPECT_EQ(soundCalls(), Calls {"Play(quest_item_found)"});
    EXPECT_EQ(tool.state, Item::Presenting);
    // The move to the shop and into the panel list happens at once, before any frame runs; only
    // the picture lags behind. Code that looks for the item in the scene must not find it during
    // the animation.
    EXPECT_EQ(tool.scene, "Shop");
    EXPECT_TRUE(quest.sceneItems.empty());
    EXPECT_EQ(quest.panelItems, std::vector<Item*> {&tool});
    // A quarter second is the middle of the wobble, where the scale peaks at 1 + 0.5 = 1.5.
    run(quest, 0.25f);
    EXPECT_NEAR(tool.scale, 1.5f, 0.01f);
    EXPECT_LE(std::fabs(tool.angle - 10.0f), 30.0f);
    EXPECT_NEAR(tool.x, 100.0f, 0.01f);
    // 0.55 seconds in all, just past the end of the wobble.
    run(quest, 0.3f);
    EXPECT_EQ(tool.state, Item::FlyingToPanel);
    // Halfway, the arc passes 50 above the middle of the straight way to the slot.
    EXPECT_NEAR(tool.moveX.getGlobalFrame(0.5f), (100.0f + 210.0f) / 2.0f, 0.01f);
    // The straight middle is (155, 172.5), so the arc stands at y 222.5 there.
    EXPECT_NEAR(tool.moveY.getGlobalFrame(0.5f), (300.0f + 45.0f) / 2.0f + 50.0f, 0.01f);
    // 1.15 seconds in all, past the end of the flight.
    run(quest, 0.6f);
    EXPECT_EQ(tool.state, Item::InPanel);
    EXPECT_EQ(FPoint(tool.x, tool.y), FPoint(210.0f, 45.0f));
    // The starting angle of 10 plus one full turn; the angle is not wrapped back to 10.
    EXPECT_NEAR(tool.angle, 370.0f, 0.01f);
    EXPECT_EQ(tool.scale, 0.5f);
    EXPECT_EQ(tool.flyEffect, nullptr);
    calls();
    tool.UserGet();   // already taken: nothing changes
    EXPECT_EQ(quest.panelItems, std::vector<Item*> {&tool});
    EXPECT_EQ(tool.state, Item::InPanel);
    EXPECT_EQ(calls(), Calls {});
}

// Slots start at x 210 and lie 80 apart, and an item's panel margin is added to its own slot only.
TEST_F(QuestItemTest, PanelSlotsRunFromTheLeftAndCloseTheGapWhenOneLeaves)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"A\" type=\"means\" texture=\"tool\"/>"
                                  "<item name=\"B\" type=\"means\" texture=\"tool\"/>"
                                  "<item name=\"C\" type=\"means\" texture=\"tool\" panelMarginX=\"5\" panelMarginY=\"-3.5\"/>"
                                  "</quest>");
    for (const char* name : {"A", "B", "C"})
        take(quest, name);
    // A removed item can still be found by name, so visibility decides which slots are listed.
    const auto slots = [&] {
        std::vector<IPoint> at;
        for (const char* name : {"A", "B", "C"})
            if (quest.find(name)->visible)
                at.push_back(IPoint(quest.find(name)->slotX, quest.find(name)->slotY));
        return at;
    };
    // "C" is third: 210 + 2 * 80 + 5 = 375, and 45 - 3.5 = 41.5 is cut to 41.
    EXPECT_EQ(slots(), (std::vector<IPoint> {{210, 45}, {290, 45}, {375, 41}}));
    soundCalls();
    quest.find("A")->RemoveFromPanel();
    // Two sounds, matching the two items left, "B" and "C", which both shift.
    EXPECT_EQ(soundCalls(), (Calls {"Play(quest_item_found)", "Play(quest_item_found)"}));
    run(quest, 0.6f);
    // "C" is now second: 210 + 80 + 5 = 295. Its margin moves along with it.
    EXPECT_EQ(slots(), (std::vector<IPoint> {{210, 45}, {295, 41}}));
    EXPECT_EQ(quest.find("C")->x, 295.0f);
}

// Only "Line" carries the merge attribute, and here it is the clicked item while "Rod" is in the
// hand.
TEST_F(QuestItemTest, HeldItemMergesWithTheItemThatNamesIt)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Rod\" type=\"means\" texture=\"tool\"/>"
                                  "<item name=\"Line\" type=\"means\" texture=\"part\" merge=\"Rod\" result=\"FishingRod\"/>"
                                  "<item name=\"Hook\" type=\"means\" texture=\"part\"/>"
                                  "<item name=\"FishingRod\" type=\"means\" texture=\"result\" visible=\"false\"/>"
                                  "</quest>");
    for (const char* name : {"Rod", "Line", "Hook"})
        take(quest, name);
    Item& rod = *quest.find("Rod");
    Item& line = *quest.find("Line");
    ASSERT_TRUE(quest.MouseDown(IPoint(210, 45)));
    ASSERT_EQ(quest.heldItem, &rod);
    calls();
    // The click counts as handled even though nothing merges, and the held item stays in the hand
    // instead of going back.
    EXPECT_TRUE(quest.MouseDown(IPoint(370, 45)));   // "Hook" does not merge: nothing happens
    EXPECT_EQ(quest.heldItem, &rod);
    EXPECT_EQ(calls(), Calls {});
    // "Line" is still at 290: holding "Rod" does not close the gap at 210.
    EXPECT_TRUE(quest.MouseDown(IPoint(290, 45)));
    EXPECT_EQ(quest.heldItem, nullptr);
    EXPECT_FALSE(rod.visible);
    EXPECT_FALSE(line.visible);
    Item& result = *quest.find("FishingRod");
    EXPECT_TRUE(result.visible);
    EXPECT_EQ(result.state, Item::Presenting);
    // The result appears at the clicked item's slot, 20 below its y of 45, and is presented from
    // there like any taken item.
    EXPECT_EQ(FPoint(result.x, result.y), FPoint(290.0f, 65.0f));
    // The result is taken first, so its "UserGet" callback runs before the merge callback.
    EXPECT_EQ(calls(), (Calls {"Quest1ItemUserGet(FishingRod)", "Quest1ItemMerge({Line,Rod})"}));
}

// Three parts and three looks: the collection comes in with its first part, changes its look as
// the next parts land, counts them, and goes into the hand only when complete.
TEST_F(QuestItemTest, CollectionGrowsWithItsPartsAndIsHeldOnlyWhenComplete)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Jar\" type=\"collection\" texture=\"box\" number=\"3\">"
                                  "<Texture id=\"look0\"/><Texture id=\"look1\"/><Texture id=\"look2\"/>"
                                  "<subitem name=\"P1\" type=\"means\"/><subitem name=\"P2\" type=\"means\"/>"
                                  "<subitem name=\"P3\" type=\"means\"/></item></quest>");
    Item& jar = *quest.find("Jar");
    const char* looks[] = {"look0", "look1", "look2"};
    int part = 0;
    for (const char* name : {"P1", "P2", "P3"}) {
        EXPECT_EQ(jar.collected, part) << name;
        quest.find(name)->UserGet();
        // The collection shows as soon as its first part is taken, before that part lands.
        EXPECT_TRUE(jar.visible);
        EXPECT_EQ(jar.slotX, 210);
        // A part gets the collection's slot and none of its own, so later parts do not widen the
        // panel.
        EXPECT_EQ(quest.find(name)->slotX, 210) << name;
        run(quest, 1.2f);
        ++part;
        EXPECT_EQ(jar.collected, part) << name;
        // The look follows the count less one: the first part gives look0, the third look2.
        EXPECT_EQ(jar.texture, textures.getTexture(looks[part - 1])) << name;
        EXPECT_FALSE(quest.find(name)->visible) << name;
        EXPECT_EQ(jar.alpha, 1.0f);
        const bool complete = part == 3;
        // An incomplete collection still takes the click; it just does not go into the hand.
        EXPECT_TRUE(quest.MouseDown(IPoint(210, 45))) << name;
        EXPECT_EQ(quest.heldItem == &jar, complete) << name;
        // The look's cross-fade ends within a second; the drawing then forgets the old look.
        run(quest, 1.0f);
        quest.Draw();
        EXPECT_EQ(jar.previousTexture, nullptr);
    }
}

// Unlike a plain collection, a mosaic draws its landed parts with their own pictures, each shifted
// by its margin.
TEST_F(QuestItemTest, CompletedMosaicPlaysItsSoundAndDoneEffectBeforeItCanBeHeld)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Tile\" type=\"mosaic_collection\" texture=\"box\" number=\"2\""
                                  " sound_on_collect=\"mosaic_done\"><DoneEffect name=\"Sparkle\" time=\"2\"/>"
                                  "<subitem name=\"T1\" type=\"means\" texture=\"part\" panelMarginX=\"-10\"/>"
                                  "<subitem name=\"T2\" type=\"means\" texture=\"part\" panelMarginX=\"10\"/></item>"
                                  "</quest>");
    Item& tile = *quest.find("Tile");
    take(quest, "T1");
    EXPECT_EQ(quest.find("T1")->slotX, 210 - 10 + 20);   // its margin and its pivot
    freshDrawing();
    quest.Draw();
    Calls parts;
    // The drawing holds other pictures too, so only those of the parts are compared.
    for (const std::string& placed : scenetest::placedPictures(recorder))
        if (placed.rfind("part ", 0) == 0)
            parts.push_back(placed);
    // Drawing takes the pivot off again: 220 - 20 = 200.
    EXPECT_EQ(parts, Calls {"part (200 45) 255 0"});
    soundCalls();
    calls();
    // The part lands after about one second of the 1.2, so the two-second effect has only just
    // begun at the click below.
    take(quest, "T2");
    EXPECT_EQ(tile.collected, 2);
    Calls played = soundCalls();
    EXPECT_NE(std::find(played.begin(), played.end(), "Play(mosaic_done)"), played.end());
    EXPECT_NE(tile.doneEffect, nullptr);
    EXPECT_TRUE(quest.MouseDown(IPoint(210, 45)));
    EXPECT_EQ(quest.heldItem, nullptr);   // the done effect still shows
    // About 2.2 seconds after the landing, the effect has run out.
    run(quest, 2.0f);
    quest.Draw();
    EXPECT_EQ(calls(), Calls {"Quest1ItemUserGet(T2)"});   // no "ItemActivate"
    EXPECT_EQ(tile.doneEffect, nullptr);
    EXPECT_TRUE(quest.MouseDown(IPoint(210, 45)));
    EXPECT_EQ(quest.heldItem, &tile);
}

// The looping sound is kept outside the item, so ending the quest has to stop it, and the looping
// sound id goes back to -1.
TEST_F(QuestItemTest, AmbientSoundRepeatsOnlyInModeZeroAndWaterFlowEndsWithTheQuest)
{
    const struct
    {
        const char* front;
        // With both pauses at 1, the windows end at 1.05 and 2.15 seconds, so a repeating sound is
        // heard once in each. The water sound loops by itself and must be started only once, even
        // in mode 0.
        Calls firstSecond, secondSecond;
    } cases[] = {
        {"sound=\"Ding\" sound_mode=\"0\"", {"Play(Ding)"}, {"Play(Ding)"}},
        {"sound=\"Ding\" sound_mode=\"1\"", {"Play(Ding)"}, {}},
        {"sound=\"Ding\"", {"Play(Ding)"}, {}},
        {"sound=\"WaterFlow\" sound_mode=\"0\"", {"Play(WaterFlow,loop)"}, {}},
    };
    for (const auto& c : cases) {
        Quest::Manager& quest =
            start(std::string("<quest name=\"Quest1\"><item name=\"Tap\" texture=\"tool\"><FrontEffect name=\"Sparkle\" ") +
                  c.front + " sound_pause0=\"1\" sound_pause1=\"1\"/></item></quest>");
        soundCalls();
        run(quest, 1.05f);
        EXPECT_EQ(soundCalls(), c.firstSecond) << c.front;
        run(quest, 1.1f);
        EXPECT_EQ(soundCalls(), c.secondSecond) << c.front;
        const bool water = std::string(c.front).find("WaterFlow") != std::string::npos;
        EXPECT_EQ(Quest::loopingSound() >= 0, water);
        // Ended inside the loop, so that the next case starts with no quest running and no loop
        // left playing.
        Quest::EndRunningQuest();
        Calls stopped;
        for (const std::string& s : soundCalls())
            if (s.rfind("StopSample", 0) == 0)
                stopped.push_back(s);
        EXPECT_EQ(stopped.size(), water ? 1u : 0u) << c.front;
        EXPECT_EQ(Quest::loopingSound(), -1);
    }
}

TEST_F(QuestItemTest, SceneObjectDrawsThePictureOnItsPivot)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Tool\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\" base_x=\"5\" base_y=\"4\"/>"
                                  "<item name=\"Far\" type=\"means\" texture=\"tool\" scene=\"Garden\"/></quest>");
    std::vector<GardenObject*> list;
    quest.GetHallItems(list);
    // Must be fatal, because front() on an empty list is undefined. The count of 1 also shows that
    // "Far", in the garden, is left out of the hall's list.
    ASSERT_EQ(list.size(), 1u);
    freshDrawing();
    list.front()->Draw();
    // The picture's corner is the position less the pivot: 100 - 5 = 95 and 300 - 4 = 296.
    EXPECT_EQ(scenetest::placedPictures(recorder), Calls {"tool (95 296) 255 0"});
}

} // namespace
