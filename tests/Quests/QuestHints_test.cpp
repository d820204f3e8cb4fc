// The running quest's hint button (charge, tutorial offer, sparkles), its text lines and the
// script functions that reach its items.
#include "Core/Screens/ScreenImpl.h"
#include "Lua/Binding.h"
#include "Shell/ScriptInterface/QuestScriptLink.h"
#include "Shell/ScriptInterface/ScriptFunctions.h"
#include "Quests/QuestFlyHint.h"
#include "Quests/QuestTextLine.h"
#include "Quests/Support/QuestFixture.h"
#include "Shell/GameState/GameInfo.h"

#include <cmath>

namespace {

using questtest::QuestTest;
using Calls = std::vector<std::string>;

// "Key" is taken into the panel; the plain "Door" needs it; "Gem" lies inside the area "Chest".
const std::string kHintQuest =
    "<quest name=\"Quest1\">"
    "<item name=\"Key\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\"/>"
    "<item name=\"Door\" texture=\"vase\" x=\"300\" y=\"400\" need=\"Key\"/>"
    "</quest>";

// Adds to the quest fixture what hints and text lines need: a screen showing the hall, an effects
// library with the two sparkles, and the Lua functions linked to the running quest. The tests
// start a quest, step its time with run() and read the recorded callbacks and sounds; a bare
// calls() or soundCalls() empties the record so that the next check sees only what came after it.
class QuestHintTest : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        Core::screen->Clear();
        // The hint search looks at the scene on the screen. Items given without a scene belong to
        // the hall, so without this layer they would not be found.
        Core::screen->pushLayer("Hall");
        // The sparkle effects are not among the fixture's: a fresh library with them.
        filetest::writeFile("hint_fx.xml",
                            "<Effects version=\"2\">"
                            "<Effect name=\"QuestHintEffect\"><ParticleSystem numOfParticles=\"1\"/></Effect>"
                            "<Effect name=\"QuestHintEndEffect\"><ParticleSystem numOfParticles=\"1\"/></Effect>"
                            "</Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("hint_fx.xml", "Common"));
        // One function stands for the whole set: if it is already a global, the set was bound
        // earlier in this Lua state and is not bound again.
        lua_getglobal(Lua::mainState, "QuestAddText");
        const bool bound = !lua_isnil(Lua::mainState, -1);
        // Takes the looked-up value off again, so the Lua stack is as high as before. The nil test
        // has to come first.
        lua_pop(Lua::mainState, 1);
        if (!bound)
            Lua::module(Lua::mainState)[ScriptInterface::QuestFunctions()];
        // Outside the condition on purpose: TearDown cuts the link after each test, while bound
        // functions can stay in the Lua state.
        Quest::RegisterScriptLink();
        // vs{...} builds the VariableSet the quest functions take. It stores each value as a
        // string, so a script that needs a bool or an int must set it itself with setBool or
        // setInt. An empty result from runChunk means the chunk ran without an error.
        ASSERT_EQ(luatest::runChunk("function vs(t) local v = VariableSet(); for k, x in pairs(t) do v:setString(k, x) end; return v end"), "");
    }
    void TearDown() override
    {
        setQuestScriptLink(nullptr);
        Core::screen->Clear();
        QuestTest::TearDown();
    }

    // UserGet only starts the item's flight; the 1.2 s of updates let it land in the panel. The
    // name must exist in the quest, as the result of find is used unchecked. A failed ASSERT here
    // leaves this helper only, not the calling test.
    void takeIntoPanel(Quest::Manager& quest, const std::string& name)
    {
        quest.find(name)->UserGet();
        run(quest, 1.2f);
        ASSERT_EQ(quest.find(name)->state, Quest::Item::InPanel);
        calls();
        soundCalls();
    }
};

// The tolerance allows for rounding in float positions. Both coordinates are checked even if the
// first one fails.
void expectPoint(const FPoint& actual, float x, float y, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, y, 1e-3f) << what;
}

TEST_F(QuestHintTest, AFullChargeWithoutTargetEmptiesItSilentlyAndRefillsInThirtySeconds)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\"/>");
    soundCalls();
    quest.ShowHint();
    EXPECT_EQ(quest.hintCharge, 0.0f);
    EXPECT_EQ(quest.hintTimer, -15.0f);
    EXPECT_TRUE(quest.flyHints.empty());
    EXPECT_TRUE(soundCalls().empty()) << "no \"ShowHint\" without a target";
    // 59 steps of half a second stop just short of the 30 s refill, and the two steps of the next
    // run pass it, so the sound must fall between 29.5 and 30.5 s.
    run(quest, 29.5f, 0.5f);
    EXPECT_TRUE(soundCalls().empty());
    run(quest, 1.0f, 0.5f);
    EXPECT_EQ(soundCalls(), Calls {"Play(HintFill)"});
    EXPECT_GE(quest.hintCharge, 1.0f);
    run(quest, 5.0f, 0.5f);
    EXPECT_TRUE(soundCalls().empty()) << "a full charge plays nothing more";
}

TEST_F(QuestHintTest, ATwoLegHintFliesToThePanelItemThenToTheItemOneSecondEach)
{
    Quest::Manager& quest = start(kHintQuest);
    takeIntoPanel(quest, "Key");
    const Quest::Item& key = *quest.find("Key");
    // A copy of the place where the key landed, since the panel slot is not a fixed number in this
    // test.
    const FPoint slot(key.x, key.y);
    quest.ShowHint();
    EXPECT_EQ(soundCalls(), Calls {"Play(ShowHint)"});
    ASSERT_EQ(quest.flyHints.size(), 1u);
    // This reference holds only during the first leg. When the leg ends another flight takes its
    // place, so the front is read anew after each run.
    const Quest::FlyHint& first = *quest.flyHints.front();
    expectPoint(first.start, 745.0f, 20.0f, "from the hint button");
    expectPoint(first.target, slot.x, slot.y, "to the panel item");
    expectPoint(first.nextTarget, 300.0f, 400.0f, "then to the door");
    EXPECT_TRUE(first.chained);
    // Raised midpoint of the arc.
    expectPoint(first.path.getKeys()[1].value, (745.0f + slot.x) / 2, (20.0f + slot.y + 100.0f) / 2, "midpoint");
    run(quest, 0.9f, 0.1f);
    ASSERT_EQ(quest.flyHints.size(), 1u);
    EXPECT_EQ(quest.flyHints.front()->start.x, 745.0f) << "still the first leg at 0.9 s";
    // A single step from 0.9 to 1.05 s passes the end of the first leg, so the change to the
    // second leg happens within one update and the new flight is still in the list.
    run(quest, 0.15f, 0.15f);
    ASSERT_EQ(quest.flyHints.size(), 1u);
    const Quest::FlyHint& second = *quest.flyHints.front();
    expectPoint(second.start, slot.x, slot.y, "the second leg starts at the panel item");
    expectPoint(second.target, 300.0f, 400.0f, "and ends at the door");
    EXPECT_FALSE(second.chained);
    run(quest, 1.0f, 0.1f);
    EXPECT_TRUE(quest.flyHints.empty());
}

TEST_F(QuestHintTest, TheSearchPicksTheFirstTargetOfTheShownScene)
{
    // Each row gives the quest's items, the layer shown and the expected target. Where nothing is
    // to be found, x and y are not read.
    const struct
    {
        const char* quest;
        const char* layer;
        bool found;
        float x, y;
        const char* what;
    } cases[] = {
        {"<item name=\"Key\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\"/>", "Hall", true, 100, 300,
         "a means item in the hall"},
        {"<item name=\"Key\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\" scene=\"Garden\"/>", "Hall", false, 0,
         0, "an item of a scene not shown"},
        {"<item name=\"Key\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\" scene=\"Garden\"/>", "Garden", true,
         100, 300, "the garden when it is shown"},
        {"<item name=\"Key\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\" visible=\"false\"/>", "Hall", false, 0,
         0, "a hidden item"},
        {"<item name=\"Door\" texture=\"vase\" x=\"300\" y=\"400\"/>", "Hall", true, 300, 400,
         "a plain item needing nothing"},
        {"<item name=\"Door\" texture=\"vase\" x=\"300\" y=\"400\" work=\"false\"/>", "Hall", false, 0, 0,
         "a plain item not working"},
        {"<item name=\"Door\" texture=\"vase\" x=\"300\" y=\"400\" need=\"Key\"/>", "Hall", false, 0, 0,
         "a plain item whose need is not in the panel"},
    };
    for (const auto& c : cases) {
        Quest::Manager& quest = start(std::string("<quest name=\"Quest1\">") + c.quest + "</quest>");
        // Replaces the layer left by the row before; otherwise "Garden" would still be shown for
        // the hidden item's row.
        Core::screen->Clear();
        Core::screen->pushLayer(c.layer);
        quest.ShowHint();
        // Fatal, because the next step reads the front of the list, which must not be empty.
        ASSERT_EQ(quest.flyHints.size(), c.found ? 1u : 0u) << c.what;
        if (c.found)
            expectPoint(quest.flyHints.front()->target, c.x, c.y, c.what);
        Quest::EndRunningQuest();
    }
}

TEST_F(QuestHintTest, AnItemInAClosedAreaPointsTheSparkleToTheArea)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\">"
                                  "<item name=\"Chest\" type=\"area\" texture=\"box\" x=\"500\" y=\"200\">"
                                  "<subitem name=\"Gem\"/></item>"
                                  "<item name=\"Gem\" type=\"means\" texture=\"part\" x=\"50\" y=\"60\"/>"
                                  "</quest>");
    // Checked first because the same pointer is later made the open area; a null one would mean
    // that no area is open.
    ASSERT_NE(quest.find("Chest"), nullptr);
    quest.ShowHint();
    ASSERT_EQ(quest.flyHints.size(), 1u);
    expectPoint(quest.flyHints.front()->target, 500.0f, 200.0f, "closed: the area");
    quest.flyHints.clear();
    // Sets the area open directly, without the click and the opening time. No update runs between
    // the two hints, so only this pointer differs for the search.
    quest.openArea = quest.find("Chest");
    quest.ShowHint();
    ASSERT_EQ(quest.flyHints.size(), 1u);
    expectPoint(quest.flyHints.front()->target, 50.0f, 60.0f, "open: the item itself");
    quest.flyHints.clear();
    quest.openArea = nullptr;
}

TEST_F(QuestHintTest, TheButlersNeedOnlyCountsVisiblePanelItems)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\"><velmer_need name=\"Key\"/>"
                                  "<item name=\"Key\" type=\"means\" texture=\"tool\" x=\"100\" y=\"300\"/></quest>");
    takeIntoPanel(quest, "Key");
    Quest::Item& key = *quest.find("Key");
    // Only the flag changes: the key's state is still InPanel, so a search going by the state
    // alone would wrongly find it.
    key.visible = false;
    quest.ShowHint();
    EXPECT_TRUE(quest.flyHints.empty()) << "an item gone from the panel is no target";
}

TEST_F(QuestHintTest, TheTutorialOfferGoesOutOncePerChargeAndNeverWhenLocked)
{
    Quest::Manager& quest = start("<quest name=\"Quest1\"/>");
    calls();
    run(quest, 24.5f, 0.5f);
    EXPECT_TRUE(calls().empty()) << "the first offer comes 25 s after the start";
    // Goes on from 24.5 to 34.5 s, well past the offer at 25 s, so an offer repeated in each later
    // update would show up as further entries.
    run(quest, 10.0f, 0.5f);
    EXPECT_EQ(calls(), Calls {"Shop:ShowTutorialQuestHint"}) << "once, not every frame";
    quest.ShowHint();
    run(quest, 30.5f, 0.5f);
    EXPECT_EQ(calls(), Calls {"Shop:ShowTutorialQuestHint"}) << "again 30 s after a hint";

    // From here the new quest is the running one, and the reference to the first is not used
    // again.
    Quest::Manager& locked = start("<quest name=\"Quest1\"/>");
    EXPECT_EQ(luatest::runChunk("QuestLockHint()"), "");
    calls();
    soundCalls();
    // The charge is set to full so that only the lock can keep it at 1: an unlocked hint empties
    // it to 0 even without a target.
    locked.hintCharge = 1.0f;
    locked.ShowHint();
    EXPECT_EQ(locked.hintCharge, 1.0f) << "a locked button does nothing";
    // 40 s is longer than both the 25 s to a first offer and the 30 s after a hint.
    run(locked, 40.0f, 0.5f);
    EXPECT_TRUE(calls().empty());
}

TEST_F(QuestHintTest, ASparkleOfAnEndingQuestLeavesNoChainedFlight)
{
    Quest::Manager& quest = start(kHintQuest);
    takeIntoPanel(quest, "Key");
    quest.ShowHint();
    // No update has run since the hint, so this is still the chained first leg, the kind that is
    // followed by a second flight when it ends.
    ASSERT_EQ(quest.flyHints.size(), 1u);
    Quest::EndRunningQuest();   // under the sanitizers: no flight appended to a list being freed
    EXPECT_EQ(Quest::runningQuest(), nullptr);
}

// Needs no fixture: the layout gets the line sizes and the burst as callbacks, so it runs without
// a font, effects or a quest.
TEST(QuestTextLineLayout, LinesStackDownFromThePanelsTopAndBurstOnceWhenAdded)
{
    std::vector<Quest::TextLine> lines {{"a", "one"}, {"b", "two"}, {"c", "three"}};
    const std::map<std::string, IPoint> sizes {{"one", IPoint(60, 20)}, {"two", IPoint(31, 20)}, {"three", IPoint(100, 40)}};
    std::vector<FPoint> bursts;
    // at() throws for a text missing from the table, so each line laid out here needs an entry in
    // sizes.
    const auto sizeOf = [&](const Quest::TextLine& line) { return sizes.at(line.text); };
    const auto burst = [&](float x, float y) { bursts.emplace_back(x, y); };
    // The second argument is added to each line's alpha, here from 0 to 0.25.
    Quest::LayOutTextLines(lines, 0.25f, sizeOf, burst);
    // Y grows upwards: each top is the one above less that line's height, so 100, 100 - 20 = 80
    // and 80 - 20 = 60.
    const float tops[] = {100.0f, 80.0f, 60.0f};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].DrawY(), tops[i]) << lines[i].id;
        EXPECT_EQ(lines[i].alpha, 0.25f) << lines[i].id;
    }
    // (w / 2 + 20, 100 - offset - h / 2), halves by integer division: the third line's middle too is
    // on the panel (it was at -5, below the window).
    ASSERT_EQ(bursts.size(), 3u);
    expectPoint(bursts[0], 50.0f, 90.0f, "one");
    // The odd width shows the integer halving: 31 / 2 = 15, so x is 15 + 20 = 35, and y is 100 -
    // 20 - 10 = 70.
    expectPoint(bursts[1], 35.0f, 70.0f, "two");
    expectPoint(bursts[2], 70.0f, 40.0f, "three");
    Quest::LayOutTextLines(lines, 1.0f, sizeOf, burst);
    EXPECT_EQ(bursts.size(), 3u) << "a line bursts only when it is new";
    EXPECT_EQ(lines[2].alpha, 1.0f) << "clamped";
    // "two" is now first and goes from 80 to 100, as the tops are worked out from the order of the
    // lines on each call.
    lines.erase(lines.begin());
    Quest::LayOutTextLines(lines, 0.1f, sizeOf, burst);
    EXPECT_EQ(lines[0].DrawY(), 100.0f) << "the lines below move up";
}

TEST_F(QuestHintTest, TextScriptFunctionsKeepOneLinePerAddAndChangeEveryLineOfTheId)
{
    // Run before any quest starts: the add must be ignored without a Lua error. The answer goes
    // through tostring into a global, where globalString can read it.
    EXPECT_EQ(luatest::runChunk("QuestAddText(vs{id='a', text='t1'}); noQuest = tostring(QuestTextExist(vs{id='a'}))"), "");
    EXPECT_EQ(luatest::globalString("noQuest"), "false") << "nothing without a quest";
    Quest::Manager& quest = start("<quest name=\"Quest1\"/>");
    EXPECT_EQ(luatest::runChunk("QuestAddText(vs{id='a', text='t1'}); QuestAddText(vs{id='a', text='t2'})\n"
                                "QuestAddText(vs{id='b', text='t3'}); exists = tostring(QuestTextExist(vs{id='b'}))"),
              "");
    EXPECT_EQ(luatest::globalString("exists"), "true");
    ASSERT_EQ(quest.texts.size(), 2u) << "one line per id";
    // Two lines of one id can only come from the manager itself (an older file's script).
    quest.texts.emplace_back("a", "old");
    // A value between 0 and 1 that a restarted fade would overwrite. The lines are now a, b, a, so
    // indexes 0 and 2 share the id.
    quest.texts[0].alpha = 0.5f;
    EXPECT_EQ(luatest::runChunk("QuestChangeText(vs{id='a', text='t9'}); QuestChangeText(vs{id='zz', text='t9'})"), "");
    EXPECT_EQ(quest.texts[0].text, quest.texts[2].text) << "every line of the id changes";
    EXPECT_NE(quest.texts[2].text, "old");
    EXPECT_EQ(quest.texts[0].alpha, 0.5f) << "without fading in again";
    // Removing from a, b, a leaves b, a; the unknown id "zz" changes nothing and raises no error.
    EXPECT_EQ(luatest::runChunk("QuestRemoveText(vs{id='a'}); QuestRemoveText(vs{id='zz'})"), "");
    ASSERT_EQ(quest.texts.size(), 2u);
    EXPECT_EQ(quest.texts[0].id, "b");
    EXPECT_EQ(quest.texts[1].id, "a") << "only the first line of the id goes";
    // Lines of unknown texts lay out and draw as empty ones.
    quest.Update(0.1f);
    quest.Draw();
    // (Below the first line's height: an empty line is one row when the font is loaded, none without.)
    EXPECT_EQ(quest.texts[1].DrawY(), Quest::TextLine::kFirstTop - static_cast<float>(Quest::measureTextLine("").y));
}

// Without a quest every function does nothing and answers 0 or false; with one, a name the quest
// lacks does nothing and is logged once per name; "QuestCloseArea" with no open area is harmless.
TEST_F(QuestHintTest, ItemFunctionsIgnoreAMissingQuestOrItem)
{
    // One set carries the arguments of all the item functions, so the same chunk can run without a
    // quest and with one. "Ghost" is an item that kHintQuest does not have.
    const std::string everyCall =
        "local v = vs{name='Ghost', need='Key'}; v:setBool('visible', true); v:setBool('work', true)\n"
        "v:setInt('x', 5); v:setInt('y', 6)\n"
        "QuestItemSetVisible(v); QuestItemSetWork(v); QuestItemSetPosition(v); QuestItemAddNeed(v)\n"
        "QuestItemUserGet(v); QuestVelmerAddNeed(vs{need='Ghost'}); QuestLockHint()\n"
        "answers = QuestItemGetX(v) .. ' ' .. QuestItemGetY(v) .. ' ' .. tostring(QuestTextExist(vs{id='a'}))\n";
    ASSERT_EQ(luatest::runChunk(everyCall + "QuestCloseArea(1)"), "");
    EXPECT_EQ(luatest::globalString("answers"), "0 0 false");

    Quest::Manager& quest = start(kHintQuest);
    calls();
    // The calls run twice in one chunk, to show that a repeated miss is not logged again, while
    // the butler's needs do take the same name twice.
    ASSERT_EQ(luatest::runChunk(everyCall + everyCall + "QuestCloseArea(1)"), "");
    EXPECT_EQ(luatest::globalString("answers"), "0 0 false");
    EXPECT_EQ(calls(), Calls {});
    EXPECT_EQ(quest.openArea, nullptr);
    EXPECT_EQ(quest.velmerNeeds, (std::vector<std::string> {"Ghost", "Ghost"}));   // a need is only a name
    const std::string text = log.text();
    const std::string line = "has no item \"Ghost\"";
    const std::size_t first = text.find(line);
    // Must be fatal: with npos, first + 1 would wrap round to 0 and the second search would start
    // from the beginning.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "logged once";

    // The known item answers, rounded halves away from zero.
    quest.find("Key")->SetPosition(FPoint(10.5f, -10.5f));
    // 10.5 gives 11 and -10.5 gives -11. Cutting off the fraction would give 10 and -10, and
    // rounding halves upwards would give -10 for the second.
    ASSERT_EQ(luatest::runChunk("at = QuestItemGetX(vs{name='Key'}) .. ' ' .. QuestItemGetY(vs{name='Key'})"), "");
    EXPECT_EQ(luatest::globalString("at"), "11 -11");
}

} // namespace
