// The level start: a golden order list from a fixed level, map, parameter set, history and seed,
// and a table of the choice's rules (pairs, collector, tutorials, pickups, the complexity window,
// the count, groups used lately, the fallback that must end); the level-end save.
#include "Core/Files/BinaryWriter.h"
#include "Editors/AttributePanel.h"
#include "Editors/EditorCell.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelTimer.h"
#include "Quests/Support/TutorialFixture.h"
#include "Quests/TaskTutorial.h"
#include "SceneObjects/SceneObjectTestSupport.h"
#include "Shell/UserFolder.h"
#include "Support/StopSignalTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>

namespace {

// One picture of a test level. start() puts its attributes and children into the level file and
// its complexity into the map, so a single entry keeps the two files in step.
struct Pic
{
    Pic(std::string id, float complexity = 0.5f, std::string extra = "", std::string body = "")
        : id(std::move(id)), complexity(complexity), extra(std::move(extra)), body(std::move(body))
    {
    }
    std::string id;
    float complexity; // < 0: missing from the map
    std::string extra; // more attributes of the picture element
    std::string body;  // children; "" one English name (the id), "-" none
};

// Tests set the parameters, history or seed first, then call start(), and read the outcome from
// the field and from info. A test may start several levels in a row; each start overwrites the
// files of the one before.
class LevelStart : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        // The global points at a member of this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        levelTutorial = &tutorial;
        writePicture("levels/pics/p.png", 20, 20);
        params().reset();
        // The defaults for tests that set none: a complexity window from 0.3 to 0.7, four orders,
        // no group and no interesting object. A change must come before start(), since the choice
        // is made there.
        setParams(0.3f, 0.7f, 4, 0, 0);
        // The history files of these tests are written and loaded with the same number 5, and the
        // levels stored for groups are measured against it.
        gameInfo.setLocalInt("AbsoluteLevelNumber", 5);
        gameInfo.setLocalInt("HintsCount", 5);
        info.id = "start";
        info.file = "levels/start.xml";
    }
    void TearDown() override
    {
        levelTutorial = nullptr;
        gameInfo.setLocalString("CollectorLevel", "");
        // A last use at level -100 lies 105 levels before level 5, so a group used in one test
        // does not count as used lately in the next.
        for (const char* group : {"LastGroupLevel_g1", "LastGroupLevel_g2"})
            gameInfo.setLocalInt(group, -100);
        params().reset();
        // The history's file name depends only on the player and the level id, so a file left here
        // would be read by the next test as its own past.
        std::filesystem::remove_all(GetUserDataFolder() + "levels");
        scenetest::SceneTest::TearDown();
    }

    static VariableSet& params() { return gameInfo.getISpyParameters(); }
    static void setParams(float min, float max, int customers, int groups, int interesting)
    {
        params().setFloat("complexMin", min);
        params().setFloat("complexMax", max);
        params().setInt("customerAtLevel", customers);
        params().setInt("groupCustomer", groups);
        params().setInt("interestingCount", interesting);
    }
    // Writes the level, its map and starts it.
    void start(const std::vector<Pic>& pics, const std::string& sections = "")
    {
        std::string objects, map;
        for (const Pic& p : pics)
        {
            // An empty body becomes one name equal to the id, which lets orders() show the id. The
            // members of a group pass "-", as they are ordered under the group's name.
            const std::string body = p.body.empty() ? "<text1 value=\"" + p.id + "\"/>" : (p.body == "-" ? "" : p.body);
            // The pictures all share one texture and one place: the choice of orders is tested
            // here, not the layout.
            objects += "<picture textureId=\"p\" x=\"10\" y=\"10\" objectId=\"" + p.id + "\" " + p.extra + ">" + body + "</picture>\n";
            // A negative complexity leaves the picture in the level but out of the map, the case
            // of an object the map does not know.
            if (p.complexity >= 0.0f)
                map += "<picture complex=\"" + std::to_string(p.complexity) + "\" name=\"" + p.id
                       + "\"><PointInTex x=\"3\" y=\"4\"/></picture>\n";
        }
        // The sections stand before the objects, so groups and pairs precede the pictures that
        // refer to them.
        filetest::writeFile("levels/start.xml", "<level><Resources><texture2D id=\"p\" path=\"levels/pics/p.png\"/></Resources>"
                                                    + sections + "<objects>" + objects + "</objects></level>");
        filetest::writeFile("levels/complex/start_complex.xml", "<root>" + map + "</root>");
        // The start also writes the number of orders into info.count, which several tests check
        // afterwards.
        field->StartLevel(info);
    }
    // Gives each order as its name and a space, with the number of objects in brackets for a
    // group: "plate g1[2] ". Expected strings therefore end in a space.
    std::string orders() const
    {
        std::string text;
        for (const ISpyOrder& order : field->getOrders())
        {
            text += order.name;
            if (!order.group.empty())
                text += "[" + std::to_string(order.objects.size()) + "]";
            text += " ";
        }
        return text;
    }
    // Searches the objects of the orders, not their names: an order for mug may be called beaker,
    // and a group's order carries the group's name.
    bool ordered(const std::string& id) const
    {
        for (const ISpyOrder& order : field->getOrders())
            for (const ISpyItem* item : order.objects)
                if (item->getObjectId() == id)
                    return true;
        return false;
    }
    static std::string ids(const std::vector<ISpyItem*>& list)
    {
        std::string text;
        for (const ISpyItem* item : list)
            text += item->getObjectId() + " ";
        return text;
    }
    static std::vector<Pic> plain(const std::vector<std::string>& names, float complexity = 0.5f)
    {
        std::vector<Pic> pics;
        for (const auto& name : names)
            pics.push_back({name, complexity});
        return pics;
    }
    std::string historyFile() const { return GetUserDataFolder() + "levels/" + gameInfo.getUniqueName() + "_start.dat"; }
    // Writes the binary history by hand: the level number, then a tag, a name and an age for each
    // entry, then the end mark. A "g:" prefix makes a group entry, so {"g:g1", 3} gives "<group>",
    // "g1", 3, while {"cup", 1} gives "<purch>", "cup", 1.
    void writeHistory(const std::vector<std::pair<std::string, int>>& purchases)
    {
        BinaryWriter writer;
        writer.writeInt32(5);
        for (const auto& [id, age] : purchases)
        {
            writer.writeString(id.rfind("g:", 0) == 0 ? "<group>" : "<purch>");
            writer.writeString(id.rfind("g:", 0) == 0 ? id.substr(2) : id);
            writer.writeInt32(age);
        }
        writer.writeString("<end>");
        std::filesystem::create_directories(GetUserDataFolder() + "levels");
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // runs on without its history.
        ASSERT_TRUE(writer.writeToFile(historyFile()));
    }

    TaskTutorial tutorial {nullptr, nullptr};
    ISpyLevelInfo info;
};

const char* const kGroups = R"(<groups>
  <group name="g1"><numeral value="Gabel" value2="fork"/><numeral value="Gabeln" value2="forks"/></group>
  <group name="g2"><numeral value="Loeffel" value2="spoon"/><numeral value="Loeffel" value2="spoons"/></group>
</groups>)";

// The test sets no seed itself, so the list rests on the one left by the set-up and on the
// sequence of random draws. One more draw before or during the choice can change the list although
// the rules still hold.
TEST_F(LevelStart, AFixedLevelMapParametersHistoryAndSeedGiveOneOrderList)
{
    // Six orders fit exactly: plate, box, tent, mug and one of the pair make five, and the group
    // g1 is the sixth. The fallback is not needed.
    setParams(0.3f, 0.7f, 6, 1, 1);
    // Both have a complexity inside the window (0.5 and 0.6), so only their history can keep them
    // out.
    writeHistory({{"cup", 1}, {"old", 2}});
    start({{"cup", 0.5f}, {"plate", 0.5f}, {"box", 0.45f}, {"pear", 0.9f}, {"old", 0.6f}, {"tent", 0.31f},
           {"mug", 0.5f, "", "<text1 value=\"mug\"/><text1 value=\"beaker\"/><text1 value=\"tankard\"/>"},
           {"fork1", 0.5f, "group=\"g1\"", "-"}, {"fork2", 0.5f, "group=\"g1\"", "-"},
           {"lamp", 0.5f}, {"lantern", 0.5f}, {"far", -1.0f}},
          kGroups + std::string("<pairs><pair objectId1=\"lamp\" objectId2=\"lantern\"/></pairs>"));
    EXPECT_EQ(info.count, 6);
    // In the window and new: plate, box, tent, mug and one of the pair; cup and old are in the
    // history, pear outside the window, far missing from the map. The interesting mug shows an
    // alternative name; the group g1 has its two forks.
    EXPECT_EQ(orders(), "lantern plate beaker g1[2] tent box ");
    // The twelve pictures all become items, also those that cannot be ordered and the one the map
    // lacks.
    EXPECT_EQ(field->getItems().size(), 12u);
    // The point comes from the map file, which shows that the map's data reach the item and not
    // only the choice.
    EXPECT_EQ(field->findItem("plate")->getPointsInTexture(), std::vector<IPoint>({IPoint(3, 4)}));
}

TEST_F(LevelStart, OfTwoPairedObjectsOnlyOneCanBeOrdered)
{
    // Ten orders are asked of three objects, so the count cannot be why one is missing; only the
    // pair can.
    setParams(0.3f, 0.7f, 10, 0, 0);
    std::set<std::string> seen;
    // Twelve seeds give the coin room to fall on both sides, which the check of seen after the
    // loop requires.
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        math::srand(seed);
        start(plain({"a", "b", "c"}), "<pairs><pair objectId1=\"a\" objectId2=\"b\"/></pairs>");
        // Two unequal booleans mean exactly one of the pair is ordered: both or neither would
        // fail.
        EXPECT_NE(ordered("a"), ordered("b")) << seed;
        EXPECT_TRUE(ordered("c"));
        seen.insert(ordered("a") ? "a" : "b");
    }
    EXPECT_EQ(seen.size(), 2u) << "the coin decides which one";

    // A pair naming an object the level lacks sets nothing aside: its object is ordered whatever
    // the coin says (it was set aside for a partner that is not there, and never ordered).
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        math::srand(seed);
        start(plain({"a", "c"}), "<pairs><pair objectId1=\"a\" objectId2=\"b\"/></pairs>");
        EXPECT_TRUE(ordered("a")) << seed;
        EXPECT_TRUE(ordered("c")) << seed;
    }
    // One line for each of the twelve starts with the broken pair. The first loop adds none,
    // because its level has both objects.
    EXPECT_EQ(log.count("the pair a/b names an object the level lacks"), 12u);
}

TEST_F(LevelStart, ACollectorLevelHasOneCustomerOneGroupAndNoCoins)
{
    // With this set, the start must override the four orders and no groups that SetUp asked for.
    gameInfo.setLocalString("CollectorLevel", "shelf");
    // Five coins are allowed and two exist, so an empty coin list can only come from the collector
    // rule.
    params().setInt("countCoins", 5);
    std::vector<Pic> pics = plain({"a", "b"});
    pics.push_back({"fork1", 0.5f, "group=\"g1\"", "-"});
    pics.push_back({"coin1", 0.5f, "", "<attributes type=\"Coin\"/>"});
    pics.push_back({"coin2", 0.5f, "", "<attributes type=\"Coin\"/>"});
    start(pics, kGroups);
    EXPECT_EQ(info.count, 1);
    EXPECT_EQ(orders(), "g1[1] ");
    EXPECT_TRUE(field->getCoins().empty());

    // CollectorLevel stays set, so the second start differs from the first only in the bonus name.
    bonusLevelName = "bonus"; // a bonus level is never a collector level
    start(pics, kGroups);
    bonusLevelName.clear();
    // The count is back to the parameter from SetUp, and both coins are there again.
    EXPECT_EQ(info.count, 4);
    EXPECT_EQ(ids(field->getCoins()), "coin1 coin2 ");
}

TEST_F(LevelStart, TutorialsKeepTheirObjectAndTheirPickup)
{
    // Four ordinary objects for four orders: "0052" is ordered in the first row as well, only
    // without a fixed place.
    std::vector<Pic> pics = plain({"a", "b", "c", "0052"});
    for (const char* id : {"F1", "F2", "F3"})
        pics.push_back({id, 0.5f, "", "<attributes type=\"PhotoHint\"/>"});
    for (const char* id : {"5012", "T2"})
        pics.push_back({id, 0.5f, "", "<attributes type=\"TermoHint\"/>"});
    // The limits equal the numbers of pickups made above, so a shorter list can only come from the
    // tutorial step.
    params().setInt("countPhotoHint", 3);
    params().setInt("countTermoHint", 2);
    // Each row queues one step. The photo step empties the photo list alone and the termo step the
    // termo list alone, while the hello and termo steps move "0052" to the end.
    const struct
    {
        const char* step;
        const char* lastOrder; // "" when "0052" is an ordinary object
        const char* photo;
        const char* termo;
    } cases[] = {
        {"", "", "F1 F2 F3 ", "5012 T2 "},
        {"TrainISpyHello1", "0052", "F1 F2 F3 ", "5012 T2 "},
        {"TrainISpyPhoto1", "", "", "5012 T2 "},
        {"TrainISpyTermo1", "0052", "F1 F2 F3 ", ""},
    };
    for (const auto& c : cases)
    {
        queueTutorialStep(tutorial, c.step);
        start(pics);
        ASSERT_FALSE(field->getOrders().empty()) << c.step;
        if (*c.lastOrder)
        {
            EXPECT_EQ(field->getOrders().back().name, "0052") << c.step;
            // "0052 " takes five characters, so the first match at size - 5 means that the name
            // stands last and nowhere earlier.
            EXPECT_EQ(orders().find("0052"), orders().size() - 5) << "only last: " << c.step;
        }
        EXPECT_EQ(ids(field->getPhotoHintPickups()), c.photo) << c.step;
        EXPECT_EQ(ids(field->getTermoHintPickups()), c.termo) << c.step;
        // Matters most for the photo step, where the pickup list is empty but the picture must
        // still be found among the items.
        EXPECT_NE(field->findItem("F1"), nullptr) << "the kept pickup stays in the scene";
    }
}

TEST_F(LevelStart, ShowHintPickupsFollowTheHintsThePlayerHas)
{
    std::vector<Pic> pics = plain({"a"});
    for (const char* id : {"h1", "h2", "h3", "h4"})
        pics.push_back({id, 0.5f, "", "<attributes type=\"ShowHint\"/>"});
    // At level 3 the pickups left are five less the hints owned, never below zero: 5 - 1 = 4, 5 -
    // 4 = 1, and 7 hints leave none. An absent count is taken as 3, which leaves 2. At level 0
    // none stay.
    const struct
    {
        int level;
        int hints; // -1: absent (any negative)
        std::size_t left;
    } cases[] = {{0, 1, 0}, {3, 1, 4}, {3, 4, 1}, {3, 7, 0}, {3, -1, 2}};
    for (const auto& c : cases)
    {
        gameInfo.setLocalInt("AbsoluteLevelNumber", c.level);
        gameInfo.setLocalInt("HintsCount", c.hints); // negative reads as absent
        start(pics);
        EXPECT_EQ(field->getShowHintPickups().size(), c.left) << c.level << " " << c.hints;
    }
    // Reads what the last row left behind, so the row with the absent count must remain last.
    EXPECT_EQ(gameInfo.getLocalInt("HintsCount", 0), 3) << "an absent count becomes 3";
}

TEST_F(LevelStart, TheComplexityWindowIsStrictAndTheCountShrinksToTheCandidates)
{
    // Two orders for the two objects inside the window. The other two sit exactly on its bounds,
    // 0.3 and 0.7, and would be candidates if the bounds were included.
    setParams(0.3f, 0.7f, 2, 0, 0);
    // Several seeds, since one run could leave out the bounds by chance.
    for (unsigned seed = 1; seed <= 8; ++seed)
    {
        math::srand(seed);
        start({{"in1", 0.5f}, {"in2", 0.6f}, {"low", 0.3f}, {"high", 0.7f}});
        EXPECT_TRUE(ordered("in1") && ordered("in2") && !ordered("low") && !ordered("high")) << orders();
    }
    setParams(0.3f, 0.7f, 10, 0, 0);
    // Only in1 lies inside the window. With ten orders asked, the fallback also takes low on the
    // bound and far beyond it.
    start({{"in1", 0.5f}, {"low", 0.3f}, {"far", 2.0f}});
    EXPECT_EQ(info.count, 10) << "the level record keeps the parameter";
    // Three orders against a count of 10: code that reads info.count must not use it as the length
    // of the order list.
    EXPECT_EQ(field->getOrders().size(), 3u) << "the fallback fills up to what exists";
}

TEST_F(LevelStart, GroupsUsedLatelyGiveWayWhileOthersRemain)
{
    // Three orders with one group among them: a, b and either g1 or g2.
    setParams(0.3f, 0.7f, 3, 1, 0);
    gameInfo.setLocalInt("LastGroupLevel_g1", 4); // saved a level ago: age 5 for three levels
    std::vector<Pic> pics = plain({"a", "b"});
    // Each group gets two members of equal complexity, so only the last use tells the groups
    // apart.
    for (const char* group : {"g1", "g2"})
        for (int k = 0; k < 2; ++k)
            pics.push_back({std::string(group) + "m" + std::to_string(k), 0.5f, std::string("group=\"") + group + "\"", "-"});
    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        math::srand(seed);
        start(pics, kGroups);
        EXPECT_NE(orders().find("g2[2]"), std::string::npos) << orders();
        EXPECT_EQ(orders().find("g1"), std::string::npos) << orders();
    }
}

TEST_F(LevelStart, TheFallbackEndsWhenNoRecordScoresBelowTheStart)
{
    // Every candidate was ordered 600 levels ago: each scores over 500, which would never move
    // a record as written. The first one moves instead.
    setParams(0.3f, 0.7f, 2, 0, 0);
    // All three objects are in the history and none counts as new, so both orders have to come
    // from the fallback.
    writeHistory({{"a", 600}, {"b", 700}, {"c", 800}});
    start(plain({"a", "b", "c"}));
    EXPECT_EQ(field->getOrders().size(), 2u);
    // Two orders without c means that a and b were taken, the two with the lower ages.
    EXPECT_FALSE(ordered("c"));
}

TEST_F(LevelStart, WithoutItsLevelFileOrComplexityFileTheLevelStaysEmpty)
{
    // A complete level comes first, so the empty lists below prove that the failed start cleared
    // it.
    start(plain({"a"}));
    std::filesystem::remove("levels/complex/start_complex.xml");
    // The level made by start() logs what the test data lacks (the first of the process the
    // money's pictures, each the tutorials' settings): only this start's lines count. Its one
    // complaint is the map's, titled by the field.
    const std::size_t errorsBefore = log.count("ERROR");
    // Called directly, because start() would write the missing map again.
    field->StartLevel(info);
    EXPECT_TRUE(field->getItems().empty());
    EXPECT_TRUE(field->getOrders().empty());
    EXPECT_FALSE(field->getHistory().Save()) << "the last level's history is not saved again";
    EXPECT_EQ(log.count("ERROR"), errorsBefore) << log.text();
    EXPECT_EQ(log.count("its complexity map levels/complex/start_complex.xml is missing"), 1u)
        << "a level without its map was lost with nothing logged";

    // Puts the map back, so the next failure can come only from the level file.
    start(plain({"a"}));
    // Only the path changes; the id stays "start", and the log line counted below still names it.
    info.file = "levels/missing.xml";
    field->StartLevel(info);
    EXPECT_TRUE(field->getItems().empty());
    EXPECT_TRUE(field->getOrders().empty());
    // Two starts through start() and two direct ones: the line is written for the failed starts
    // too.
    EXPECT_EQ(log.count("ISpy-level started: start"), 4u);
    EXPECT_EQ(log.count("its level file levels/missing.xml is missing"), 1u);
}

// A stop signal that came during the frame the level starts in (here before it) leaves the level
// unstarted, as one that cannot start, for the main loop to take the request at once.
TEST_F(LevelStart, AStopRequestLeavesTheLevelUnstarted)
{
    // Gives the stopped start something to clear, both in the field and in the history.
    start(plain({"a"}));
    ASSERT_FALSE(field->getItems().empty());
    // Must stand before the raise: the default action of SIGTERM would end the whole test process.
    const stoptest::StopSignalsOfTheRunningGame signals;
    std::raise(SIGTERM);
    // The start above may already have logged errors for missing test data, so only the difference
    // counts.
    const std::size_t errorsBefore = log.count("ERROR");
    field->StartLevel(info);
    EXPECT_TRUE(field->getItems().empty());
    EXPECT_TRUE(field->getOrders().empty());
    EXPECT_FALSE(field->getHistory().Save()) << "the last level's history is not saved again";
    EXPECT_EQ(log.count("The level start is not started: the game is asked to stop"), 1u);
    EXPECT_EQ(log.count("ERROR"), errorsBefore) << log.text();
    EXPECT_TRUE(Platform::isStopRequested()) << "the request waits for the main loop";
}

TEST_F(LevelStart, WithDevModeEveryObjectGetsItsPanelAndTheEditorListShowsTheLevel)
{
    for (const bool dev : {false, true})
    {
        SCOPED_TRACE(dev);
        gameInfo.setGlobalBool("DevMode", dev);
        // Set again in each round, so the list begins with "other" chosen and a move to "start"
        // comes from this start alone.
        field->getLevelList().setItems("other", {"other", "start"});
        start(plain({"a", "b", "c"}));
        // Without the mode there must be no panel at all; with it, one for each item.
        EXPECT_EQ(field->getAttributePanels().size(), dev ? field->getItems().size() : 0u);
        const std::vector<EditorCell>& buttons = field->getLevelList().getButtons();
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[1].current, dev) << "the started level is the list's chosen one";
        EXPECT_EQ(buttons[0].current, !dev);
    }
    gameInfo.setGlobalBool("DevMode", false);
}

// The hints used are begin + found - left, each from the player's saved counters or a script.
TEST_F(LevelStart, HintsUsedAtTheIntEndsStayThere)
{
    gameInfo.setGlobalBool("IsSaveStat", true);
    // Each row passes the end of int by one. 2147483647 + 1 - 0 and 0 + 0 - (-2147483648) both
    // give 2147483648 and stay at the maximum; 0 - 2147483648 - 1 gives -2147483649 and stays at
    // the minimum.
    const struct
    {
        int begin;
        const char* found;
        int left;
        const char* used;
    } cases[] = {{2147483647, "1", 0, "2147483647"}, {0, "0", -2147483647 - 1, "2147483647"},
                 {0, "-2147483648", 1, "-2147483648"}};
    for (const auto& c : cases)
    {
        // The count held when the level starts is the "begin" of the sum, so it is set before
        // start(), and the found and left values after it.
        gameInfo.setLocalInt("HintsCount", c.begin);
        start(plain({"a"}));
        gameInfo.saveStat("HO", "hint_find", c.found);
        gameInfo.setLocalInt("HintsCount", c.left);
        field->SaveLevelResult();
        levelState = LevelIdle;
        EXPECT_EQ(gameInfo.GetStatValue("HO", "hint_used"), c.used) << c.begin << " " << c.found << " " << c.left;
    }
}

TEST_F(LevelStart, TheLevelEndSavesTheHistoryAndTheHintsUsed)
{
    gameInfo.setGlobalBool("IsSaveStat", true);
    // The hints used come to 4 at the start + 2 found - 1 left = 5.
    gameInfo.setLocalInt("HintsCount", 4);
    start(plain({"a"}));
    field->RememberFind(Message("OnFindISpyItem", "a"));
    // The number 1 marks the find that completes the group, and only then is the group remembered.
    // The message for g2 below carries 0 and must leave no record.
    Message group("OnFindISpyItem", 1);
    group.getVariables().setString("group_name", "g1");
    field->RememberFind(group);
    Message notLast("OnFindISpyItem", 0);
    notLast.getVariables().setString("group_name", "g2");
    field->RememberFind(notLast);
    gameInfo.saveStat("HO", "hint_find", "2");
    gameInfo.setLocalInt("HintsCount", 1);
    // Three frames of a second: the first in the intro's second half counts, the one that ends
    // the intro does not, the third counts: two seconds on the clock.
    LevelTimer& clock = field->getDesk().getLevelTimer();
    // Outside the playing state the clock would not count the third frame.
    levelState = LevelPlaying;
    for (int i = 0; i < 3; ++i)
        clock.Update(1.0f);
    field->SaveLevelResult();
    levelState = LevelIdle;
    EXPECT_TRUE(clock.isStopped()) << "the desk's clock closes with the level";
    EXPECT_FLOAT_EQ(std::stof(gameInfo.GetStatValue("HO", "time")), 2.0f);
    EXPECT_EQ(gameInfo.GetStatValue("HO", "hint_used"), "5");
    EXPECT_EQ(gameInfo.GetStatValue("HO", "costumer"), "1");
    EXPECT_EQ(gameInfo.GetStatValue("HO", "name"), "start");

    // A separate history reads the file back, so the checks cover what was written and not what
    // the field still holds in memory.
    ISpyLevelHistory saved;
    saved.Load(historyFile(), 5);
    // Two records from three messages: the object a and the group g1, in the order they were
    // remembered.
    ASSERT_EQ(saved.getRecords().size(), 2u);
    // An object found in the level just ended comes back with age 1, the same age the golden test
    // gives to cup.
    EXPECT_EQ(saved.getPurchaseAge("a"), 1);
    EXPECT_EQ(saved.getRecords()[1].value, "g1");
}

} // namespace
