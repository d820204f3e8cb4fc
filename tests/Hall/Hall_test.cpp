// The hall scene: what its factory makes, the saved progress it restores and stores (bad digits
// included), pieces bought one by one, its queries, the order of its update, and where its clicks
// and the screensaver's mouse go.
#include "HallTestSupport.h"

#include "Characters/LittlePeople.h"
#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Characters/Dog.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using halltest::events;
using halltest::object;
using Events = std::vector<std::string>;

// Adds nothing to the shared fixture; it gives the scene tests their suite name and is the base of
// the click tests below. A test first writes the purchases file and the player's variables, since
// the Hall constructor reads both, then calls makeHall and works on the scene's fields directly.
// Purchases are addressed by their place in kinds(): 0 is Mebel, 1 Kamin, 6 Kover, 12 Chair, 14
// Lantern, 19 Tree. That place is also the index of the purchase's digit in the progress string.
class HallSceneTest : public halltest::HallTest
{
};

TEST_F(HallSceneTest, FactoryMakesKindsCagePairsAndSkipsTheRest)
{
    // Ten elements become seven objects: Swan, Loose and Odd give nothing, the second "Twice" is
    // dropped, and the Cage adds a front half of its own.
    writePurchases(object("Ground", "staticTexture", 0, 0, 1000, " texID=\"pic\"") +
                   object("LittlePeople", "littlePeople", 100, 50, 0, " texID=\"pic\"") +
                   object("Dog", "Dog", 200, 50, 0, " texID=\"pic\"") + object("Birds", "Cage", 5, 6) +
                   object("Swan", "Swan", 0, 0) + object("Loose", "CageFront", 0, 0) + object("Odd", "NoSuchKind", 0, 0) +
                   object("Twice", "Probe", 1, 2) + object("Twice", "Probe", 30, 40) + object("Far", "Probe", 7, 8, 25));
    Hall& scene = makeHall();

    std::vector<std::string> names;
    for (const auto& entry : scene.objects)
        names.push_back(entry.first);
    // The names come out in the map's key order, not in the order of the file.
    EXPECT_EQ(names, (std::vector<std::string> {"Birds", "BirdsFront", "Dog", "Far", "Ground", "LittlePeople", "Twice"}));
    EXPECT_NE(dynamic_cast<LittlePeople*>(find("LittlePeople")), nullptr);
    EXPECT_NE(dynamic_cast<Dog*>(find("Dog")), nullptr);
    // The cage list holds the object under the element's own name; "BirdsFront" is in the object
    // map but not here.
    EXPECT_EQ(scene.cages, (std::vector<GardenObject*> {find("Birds")}));
    EXPECT_EQ(find("Twice")->x, 1.0f);   // the first keeps the name
    EXPECT_EQ(log.count("a second object is named \"Twice\""), 1u);
    EXPECT_EQ(find("Far")->yBound, 25.0f);
    ASSERT_EQ(scene.purchases.size(), 20u);
    EXPECT_EQ(scene.purchases[0].name, "Mebel");
    EXPECT_EQ(scene.purchases[0].buyPause, 1.5f);
    // A look without objects still takes its slot, so a purchase's state can index its looks
    // directly: state 1 of Kamin is "Chimney_first", state 0 shows nothing.
    EXPECT_EQ(scene.purchases[1].specimens, (std::vector<Specimen> {{}, {"Chimney_first"}, {"Chimney_second"}}));
    // Making a hall registers it in three places: as the current hall, as the scripts' link and as
    // the object factory. Destroying it has to undo this, or the pointers would dangle; two of the
    // three are checked after the reset below.
    EXPECT_EQ(currentHall(), &scene);
    EXPECT_EQ(&hallScriptLink(), &scene);
    EXPECT_EQ(hallObjectFactory(), &scene);

    // The hall's characters go to the scripts.
    ScriptCharacters::SelectHall();
    EXPECT_EQ(ScriptCharacters::currentButler(), find("LittlePeople"));
    EXPECT_EQ(ScriptCharacters::currentDog(), find("Dog"));
    EXPECT_EQ(static_cast<GardenObject*>(scene.persController.butler), find("LittlePeople"));

    hall.reset();
    EXPECT_EQ(currentHall(), nullptr);
    EXPECT_EQ(hallObjectFactory(), nullptr);
    EXPECT_EQ(ScriptCharacters::currentButler(), nullptr);
    // The scripts' characters are static, so the selection made here is cleared before another
    // test runs.
    ScriptCharacters::reset();
}

TEST_F(HallSceneTest, InterruptedQuestIsClosed)
{
    // The started flag and the quest's name must be set before makeHall, because the constructor
    // is what closes the quest.
    writePurchases("");
    gameInfo.setBool("Quest2IsStarted", true);
    gameInfo.setLocalString("QuestName", "Quest2");
    makeHall();
    EXPECT_FALSE(gameInfo.getBool("Quest2IsStarted"));
    // "Quest2" is matched to the history entry "SecondQuest"; the check on "FirstQuest" shows that
    // earlier quests are not marked along with it.
    EXPECT_TRUE(gameInfo.HistoryWasShow("SecondQuest"));
    EXPECT_FALSE(gameInfo.HistoryWasShow("FirstQuest"));
    EXPECT_EQ(gameInfo.getLocalString("QuestName", "?"), "");
    // The history belongs to the player, not to the hall, so the entry is removed by hand to keep
    // it out of later tests.
    gameInfo.KillSomeHistory("SecondQuest");
}

TEST_F(HallSceneTest, ProgressRestoresStatesArmchairAndDrawnFlags)
{
    // Chair1 starts at 5, 5 so that the move to its fixed place at 256, 291 can be seen.
    writePurchases(object("Chair1", "Probe", 5, 5) + object("Chair_0", "Probe", 0, 0) + object("Chair_2", "Probe", 0, 0) +
                   object("Kover_0", "Probe", 0, 0) + object("Kover_1", "Probe", 0, 0));
    gameInfo.setLocalString("KresloState", "Broken");
    Hall& scene = makeHall();
    // With the chair unbought, a broken armchair is put back to "Normal" on loading; once it is
    // bought, the same "Broken" becomes "NoDraw", as checked further down.
    EXPECT_EQ(scene.GetPurchaseState(12), 0);
    EXPECT_EQ(gameInfo.getLocalString("KresloState", ""), "Normal");
    EXPECT_EQ(find("Chair1")->x, 256.0f);
    EXPECT_EQ(find("Chair1")->y, 291.0f);
    EXPECT_TRUE(find("Chair_0")->IsDrawn());
    EXPECT_TRUE(find("Kover_0")->IsDrawn());
    EXPECT_FALSE(find("Kover_1")->IsDrawn());

    // A bought broken chair is replaced; other purchases show their state's look.
    gameInfo.setLocalString("KresloState", "Broken");
    // The digit at index 6 is 1 and the one at index 12 is 2, so Kover shows look 1, Chair shows
    // look 2, and two purchases count as bought.
    gameInfo.SetGardenProgress("00000010000020000000");
    // Loading again into the same hall must also hide the looks drawn before: Kover_0 goes off as
    // Kover_1 comes on.
    scene.LoadHall();
    EXPECT_EQ(scene.GetPurchaseState(6), 1);
    EXPECT_EQ(scene.GetPurchaseState(12), 2);
    EXPECT_EQ(PersParent::GetHallPurchaseState(12), 2) << "the characters ask the current hall";
    EXPECT_EQ(scene.CountBoughtPurchases(), 2);
    EXPECT_EQ(gameInfo.getLocalString("KresloState", ""), "NoDraw");
    EXPECT_TRUE(find("Kover_1")->IsDrawn());
    EXPECT_FALSE(find("Kover_0")->IsDrawn());
    EXPECT_TRUE(find("Chair_2")->IsDrawn());
}

TEST_F(HallSceneTest, BadProgressIsCheckedAndLogged)
{
    writePurchases("");
    // Letters load as state 0. The 19-digit string stops short of purchase 19. In the 25-digit one
    // the late 2 sits at index 20, just past the last purchase, so purchase 19 still reads 0. The
    // 9 is cut to 2, the last of three looks.
    const struct
    {
        std::string progress;
        std::vector<int> firstStates;   // purchases 0, 1, 19
        const char* logged;
    } cases[] = {
        {"abcdefghijklmnopqrst", {0, 0, 0}, "is not a digit"},
        {"1200000000000000000", {1, 2, 7}, "has 19 digits for 20 purchases"},   // purchase 19 keeps its state
        {"2100000000000000000020000", {2, 1, 0}, "has 25 digits for 20 purchases"},
        {"90000000000000000000", {2, 0, 0}, "is beyond its last look; 2 is shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        Hall& scene = makeHall();
        // No standard purchase has a look 7, so finding it after the load proves that the purchase
        // was left untouched.
        scene.purchases[19].state = 7;
        gameInfo.setLocalString("GardenProgress", c.progress);
        scene.LoadHall();
        EXPECT_EQ((std::vector<int> {scene.GetPurchaseState(0), scene.GetPurchaseState(1), scene.GetPurchaseState(19)}),
                  c.firstStates);
        EXPECT_GE(log.count(c.logged), 1u);
        hall.reset();
    }
}

TEST_F(HallSceneTest, LooksBeyondOneDigitAreReportedAndSavedWithin)
{
    // Twelve looks give states 0 to 11, but a state is saved as one digit. State 11 is therefore
    // stored as 9, and Kamin's 1 follows it, which makes the "91" expected below.
    std::vector<std::vector<std::string>> looks(12, std::vector<std::string>());
    writePurchases("", halltest::purchase("Mebel", looks) + halltest::purchase("Kamin", {{}, {}}));
    Hall& scene = makeHall();
    EXPECT_EQ(log.count("Hall purchase \"Mebel\" has 12 looks; only the first 10 can be saved"), 1u);
    scene.purchases[0].state = 11;
    scene.purchases[1].state = 1;
    scene.SaveHall();
    // The fixture's progress has twenty digits: those the two purchases do not reach are kept.
    EXPECT_EQ(gameInfo.GetGardenProgress(), "91" + std::string(18, '0'));
}

TEST_F(HallSceneTest, NoPurchasesFileGivesAnEmptyHall)
{
    // The fixture's SetUp writes the settings but no purchases file. The calls at the end of the
    // test have no expectations of their own: they must simply cope with a hall that has no
    // objects.
    Hall& scene = makeHall();
    EXPECT_TRUE(scene.objects.empty());
    EXPECT_TRUE(scene.purchases.empty());
    EXPECT_EQ(log.count("\"Hall_Purchases.xml\" could not be read; the hall is empty"), 1u);
    scene.Update(0.1f);
    scene.Draw();
    scene.MouseMove(IPoint(3, 3));
    scene.MouseDown(IPoint(3, 3));
}

// A purchases file that is missing, unreadable or shorter than the player's progress: the digits
// the hall could not place are saved as they were, behind the digits of the purchases it has.
TEST_F(HallSceneTest, DigitsTheHallCannotPlaceSurviveTheNextSave)
{
    // The last digit, 3, is beyond the looks of a standard purchase. A hall that has purchase 19
    // would cut it to 2, so its survival shows that unplaced digits are copied and not
    // interpreted.
    const std::string saved = "21000000000000000003";
    const struct
    {
        const char* file;
        std::function<void()> write;
        // With two purchases the hall loads states 2 and 1; raising the second to 2 changes just
        // the second digit, and the eighteen behind it stay.
        std::string afterBuying;
    } cases[] = {
        {"missing", [] { std::filesystem::remove("Hall_Purchases.xml"); }, saved},
        {"empty", [] { filetest::writeFile("Hall_Purchases.xml", ""); }, saved},
        {"not XML", [] { filetest::writeFile("Hall_Purchases.xml", "<Hall><Purchases>"); }, saved},
        {"two purchases", [this] { writePurchases("", halltest::purchase("Mebel", {{}, {}, {}}) +
                                                        halltest::purchase("Kamin", {{}, {}, {}})); },
         "22000000000000000003"},
    };
    for (const auto& c : cases) {
        c.write();
        // Set anew for each case and before makeHall, which loads it; otherwise a case would start
        // from what the previous one saved.
        gameInfo.SetGardenProgress(saved);
        Hall& scene = makeHall();
        // The first three cases give a hall without purchases, where indexing purchases[1] would
        // be out of range.
        if (scene.purchases.size() == 2) {
            EXPECT_EQ(scene.GetPurchaseState(0), 2) << c.file;
            scene.purchases[1].state = 2;
        }
        scene.SaveHall();
        EXPECT_EQ(gameInfo.GetGardenProgress(), c.afterBuying) << c.file;
        // Saved twice (at a level's end and at exit), nothing more is lost.
        makeHall().SaveHall();
        EXPECT_EQ(gameInfo.GetGardenProgress(), c.afterBuying) << c.file;
    }
}

TEST_F(HallSceneTest, WithoutSettingsTheProgressStillAppliesAndSurvivesTheNextSave)
{
    writePurchases("");
    // SetUp has already written this file, so it has to be removed here.
    std::filesystem::remove("Hall_Settings.xml");
    gameInfo.SetGardenProgress("01200000000000000003");
    Hall& scene = makeHall();
    EXPECT_TRUE(scene.lanternPoints.empty());
    EXPECT_EQ(log.count("\"Hall_Settings.xml\" could not be read; the lanterns have no light points"), 1u);
    EXPECT_EQ(scene.GetPurchaseState(2), 2);
    scene.SaveHall();
    EXPECT_EQ(gameInfo.GetGardenProgress(), "01200000000000000002");   // 3 was beyond the looks
}

TEST_F(HallSceneTest, SaveHallRoundTripsStatesAndPieces)
{
    writePurchases("");
    Hall& scene = makeHall();
    ASSERT_EQ(scene.lanternPoints.count("Lantern1"), 1u);
    EXPECT_EQ(scene.lanternPoints["Lantern1"].points, (std::vector<IPoint> {IPoint(3, 4)}));
    scene.purchases[1].state = 2;
    scene.purchases[0].state = 1;
    // A piece is a pair of look and piece number: {2, 1} puts look 2 on piece 1. The pieces are
    // kept apart from the purchase's own state, which is 1 here.
    scene.newPurchases["Mebel"] = {{1, 0}, {2, 1}, {1, 2}};
    scene.SaveHall();
    EXPECT_EQ(gameInfo.GetGardenProgress(), "12000000000000000000");

    // The first hall is destroyed before the second is made, so the states and pieces below can
    // come only from the saved progress.
    hall.reset();
    Hall& again = makeHall();
    EXPECT_EQ(again.GetPurchaseState(0), 1);
    EXPECT_EQ(again.GetPurchaseState(1), 2);
    EXPECT_EQ(again.newPurchases["Mebel"], (std::vector<Hall::Piece> {{1, 0}, {2, 1}, {1, 2}}));

    // A new profile gets its own hall at once: what that player buys is saved into their progress,
    // and a change back to a player shows that player's hall again.
    ASSERT_TRUE(gameInfo.AddNewPlayer("Other"));
    // Adding a player also makes it the active one, and the existing hall reloads without a
    // LoadHall call from the test.
    EXPECT_EQ(again.GetPurchaseState(0), 0);
    again.purchases[19].state = 2;
    again.SaveHall();
    EXPECT_EQ(gameInfo.GetGardenProgress(), "00000000000000000002");
    // No such message means the hall followed the change of player by itself, so the save went to
    // the right one.
    EXPECT_EQ(log.count("the active player changed since the hall was loaded"), 0u);
    ASSERT_TRUE(gameInfo.AddNewPlayer("Third"));
    EXPECT_EQ(again.GetPurchaseState(19), 0);
    gameInfo.setActivePlayer("Other");
    EXPECT_EQ(again.GetPurchaseState(19), 2);
    // Players outlive the hall, so the two extra ones are deleted and the unnamed player is made
    // active again.
    gameInfo.DeletePlayer("Other");
    gameInfo.DeletePlayer("Third");
    gameInfo.setActivePlayer("");

    again.SetNewPurchases(0);
    // The player's list now has look 0 on the three pieces instead of the 1, 2, 1 saved earlier,
    // and no SaveHall was needed for that.
    EXPECT_EQ(gameInfo.GetNewPurchaseProgress("Mebel"), (PlayerInfo::ProgressList {{0, 0}, {0, 1}, {0, 2}}));
}

TEST_F(HallSceneTest, PieceListsChooseWhatIsUpdatedAndSnapshotted)
{
    std::string objects;
    for (int v = 0; v < 3; ++v)
        for (int p = 0; p < 3; ++p)
            objects += object("Mebel_" + std::to_string(v) + "_" + std::to_string(p), "Probe", 10 * p, 100 - v);
    writePurchases(objects);
    // The saved pairs pick one object per piece: {2, 0} is Mebel_2_0, {1, 1} is Mebel_1_1 and {0,
    // 2} is Mebel_0_2. They win over the purchase's state 1, which alone would show Mebel_1_0 to
    // Mebel_1_2.
    gameInfo.SetNewPurchaseProgress("Mebel", {{2, 0}, {1, 1}, {0, 2}});
    gameInfo.SetGardenProgress("10000000000000000000");
    Hall& scene = makeHall();
    ASSERT_EQ(scene.newPurchases["Mebel"], (std::vector<Hall::Piece> {{2, 0}, {1, 1}, {0, 2}}));
    events().clear();
    scene.Update(0.1f);
    EXPECT_EQ(events(), (Events {"Update Mebel_2_0", "Update Mebel_1_1", "Update Mebel_0_2"}));

    // The design preview shows the previewed look on the chosen piece only.
    scene.designPurchase = 0;
    scene.previewTextureOn = true;
    scene.previewVariant = 2;
    // Piece 1 is the chosen one, so Mebel_1_1 gives way to Mebel_2_1 while pieces 0 and 2 keep
    // their saved looks.
    scene.chosenPiece = {1, 1};
    events().clear();
    scene.Update(0.0f);
    EXPECT_EQ(events(), (Events {"Update Mebel_2_0", "Update Mebel_2_1", "Update Mebel_0_2"}));
    std::vector<std::string> snapshot;
    // The snapshot must pick the same objects as the update does, preview included, or it would
    // show another look than the screen.
    for (GardenObject* each : scene.CollectPurchaseObjects())
        snapshot.push_back(each->GetName());
    EXPECT_EQ(snapshot, (std::vector<std::string> {"Mebel_2_0", "Mebel_2_1", "Mebel_0_2"}));

    // "Unvisible" ends a purchase's pieces.
    scene.purchases[0].specimens[1][1] = "Unvisible";
    // With the preview still on, piece 1 would be looked up in look 2 and the marker in look 1
    // would not be met.
    scene.previewTextureOn = false;
    events().clear();
    scene.Update(0.0f);
    EXPECT_EQ(events(), (Events {"Update Mebel_2_0"}));
}

TEST_F(HallSceneTest, QueriesOfPurchasesLanternsAndFireplace)
{
    // Just the second chimney answers "Yes", so the result shows which look was asked: state 2
    // gives true and state 1 false.
    writePurchases(object("Chimney_first", "Probe", 0, 0) + object("Chimney_second", "Probe", 0, 0, 0, " on=\"true\""));
    Hall& scene = makeHall();
    EXPECT_FALSE(scene.IsKaminOn());
    EXPECT_TRUE(events().empty());   // state 0 asks nothing
    scene.purchases[1].state = 2;
    EXPECT_TRUE(scene.IsKaminOn());
    EXPECT_EQ(events(), (Events {"IsOn Chimney_second"}));
    scene.purchases[1].state = 1;
    EXPECT_FALSE(scene.IsKaminOn());

    scene.purchases[14].state = 2;
    // The number in a lantern's name, less one, is its place in the list: Lantern2 reads the pair
    // at index 1 and gets look 3. A name without a number falls back to the purchase's state, 2.
    scene.newPurchases["Lantern"] = {{1, 0}, {3, 1}};
    EXPECT_EQ(scene.GetLanternVariant("Lantern2"), 3);
    EXPECT_EQ(scene.GetLanternVariant("Lantern3"), 2);   // beyond the pairs: the purchase's state
    EXPECT_EQ(scene.GetLanternVariant("LanternX"), 2);
    scene.newPurchases["Lantern"].push_back({1, 2});
    EXPECT_EQ(scene.GetLanternVariant("Lantern3"), 1);

    EXPECT_EQ(scene.GetShownPurchaseState(5), 0);
    // A hovered look replaces the state that is shown, here 3 for a purchase in state 0. A look of
    // -1 means nothing is hovered, and the purchase's own state is returned.
    scene.hoveredPiece = {3, 1};
    EXPECT_EQ(scene.GetShownPurchaseState(5), 3);
    scene.hoveredPiece = {-1, 1};
    EXPECT_EQ(scene.GetShownPurchaseState(14), 2);

    EXPECT_EQ(scene.GetPurchaseStateByName("Kamin"), 1);
    // An unknown name gives the same 0 as an unbought purchase; the log line is what tells the two
    // apart.
    EXPECT_EQ(scene.GetPurchaseStateByName("Attic"), 0);   // no purchase 20
    EXPECT_EQ(log.count("No such purchase: Attic"), 1u);
}

TEST_F(HallSceneTest, UpdateRunsInOrderFreezesInHelpModeAndPausedCharactersWait)
{
    writePurchases(object("HallRain", "Probe", 0, 0) + object("Kover_0", "Probe", 0, 0) + object("Phone", "Probe", 0, 0) +
                   object("Ender", "Probe", 0, 0) + object("After", "Probe", 0, 0));
    Hall& scene = makeHall();
    // The end-game lists and state are filled in by hand, so no end game has to be played. The
    // expected order is rain, end-game objects, after-end objects, purchases, then the remaining
    // objects, which follows neither the file nor the alphabet.
    scene.endGameObjects = {"Ender"};
    scene.afterEndGameObjects = {"After"};
    scene.endGameState = 4;
    scene.rainOn = true;
    gameInfo.setLocalInt("LevelAfterEndGame", 1);
    events().clear();
    scene.Update(0.1f);
    EXPECT_EQ(events(), (Events {"Update HallRain", "Update Ender", "Update After", "Update Kover_0", "Update Phone"}));

    scene.helpMode = true;
    // The timer is shorter than the 0.1 step, so it would run out if help mode let it count. It
    // does run out in the first update after help mode, which sends "PushDogName".
    scene.dogNameTimer = 0.05f;
    events().clear();
    scene.Update(0.1f);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(scene.dogNameTimer, 0.05f);

    scene.helpMode = false;
    scene.PauseCharacters();
    events().clear();
    scene.Update(0.1f);
    // Pausing the characters holds back Phone as well, while rain, end-game objects and purchases
    // go on.
    EXPECT_EQ(events(), (Events {"Update HallRain", "Update Ender", "Update After", "Update Kover_0"}));
    EXPECT_EQ(scenetest::takeQueuedMessages(), (std::vector<std::string> {"PushDogName/"}));
    gameInfo.setLocalInt("LevelAfterEndGame", 0);
}

TEST_F(HallSceneTest, EndGameCurtainStatesAndDeveloperQuestKeys)
{
    writePurchases(object("Ender", "Probe", 0, 0));
    Hall& scene = makeHall();
    scene.endGameObjects = {"Ender"};
    scene.endGameState = 1;
    // The curtain moves at 1.5 per second: 0.7 × 1.5 = 1.05 completes it. The long step of 3.1
    // then ends the wait, and another 0.7 the last movement; an update advances the state by one
    // at most here.
    scene.Update(0.7f);   // 1.05 > 1
    EXPECT_EQ(scene.endGameState, 2);
    scene.Update(3.1f);
    EXPECT_EQ(scene.endGameState, 3);
    scene.Update(0.7f);
    EXPECT_EQ(scene.endGameState, 4);

    Core::InputState::setKeyDown('Q', true);
    Core::InputState::setKeyDown('2', true);
    Core::InputState::setKeyDown('4', true);
    // No time passes, so the keys are handled whatever the step is. With 2 and 4 both down, Quest4
    // is chosen.
    scene.Update(0.0f);
    EXPECT_EQ(gameInfo.getLocalString("QuestName", ""), "Quest4");
    // The hall lifts the Q key itself, so holding it down does not choose the quest again on the
    // next update.
    EXPECT_FALSE(Core::InputState::isKeyDown('Q'));
    Core::InputState::reset();
}

// Adds a recorder of script calls and a small hall whose targets stand 100 or more pixels apart,
// so that a click can meet one of them at a time.
class HallClickTest : public HallSceneTest
{
protected:
    void SetUp() override
    {
        HallSceneTest::SetUp();
        // ClickOnObject is replaced below; named here so that it goes with the recorder.
        lua = std::make_unique<scenetest::LuaCallRecorder>(std::vector<std::string> {"OnClickHall", "ClickOnObject"});
        // The replacement unpacks the message's variables, so a recorded call shows purchase,
        // state and object name. An empty result from runChunk means the chunk ran without an
        // error.
        EXPECT_EQ(luatest::runChunk("function ClickOnObject(m)\n"
                                    "  local v = m:getVariables()\n"
                                    "  sceneTestRecord('ClickOnObject', v:getString('name'), v:getInt('progress'),"
                                    " v:getString('nameObject'))\n"
                                    "end\n"),
                  "");
        writePurchases(object("Ground", "Probe", 0, 0, 1000) + object("Kover_1", "Probe", 100, 100) +
                       object("LittlePeople", "littlePeople", 300, 100, 0, " texID=\"pic\" texAuraID=\"pic\"") +
                       object("Dog", "Dog", 400, 100, 0, " texID=\"pic\" texAuraID=\"pic\""));
        gameInfo.SetGardenProgress("00000010000000000000");
        showHistory("FirstQuest");
    }

    // Moves, draws and presses at one point in that order, so the press meets the hover state
    // worked out for the same place.
    void clickAt(Hall& scene, const IPoint& pos)
    {
        scene.MouseMove(pos);
        scene.Draw();
        scene.MouseDown(pos);
    }

    // Lives until the fixture itself is destroyed, which is after TearDown has destroyed the hall.
    std::unique_ptr<scenetest::LuaCallRecorder> lua;
};

TEST_F(HallClickTest, ClicksGoToTheObjectAndTheScripts)
{
    Hall& scene = makeHall();
    clickAt(scene, IPoint(105, 105));
    EXPECT_EQ(scene.hoverName, "Kover_1");
    // Kover_1 is reported under its purchase's name, "Kover", with state 1, and the general click
    // handler is called after that.
    EXPECT_EQ(lua->calls(), (std::vector<std::string> {"ClickOnObject(Kover,1,Kover_1)", "OnClickHall(Kover_1)"}));
    EXPECT_NE(std::find(events().begin(), events().end(), "MouseDown Kover_1"), events().end());

    // The dog takes the mouse only when it has not been clicked for two seconds.
    ScriptCharacters::currentDog()->clickTimer = 3.0f;
    clickAt(scene, IPoint(405, 105));
    EXPECT_EQ(scene.hoverName, "Dog");
    EXPECT_EQ(lua->calls().back(), "ClickOnObject(Dog,1,Dog)");
    // Three calls, not four: a click on the dog reaches ClickOnObject but not OnClickHall.
    EXPECT_EQ(lua->calls().size(), 3u);

    clickAt(scene, IPoint(305, 105));   // the butler: no script call
    EXPECT_EQ(lua->calls().size(), 3u);

    clickAt(scene, IPoint(700, 500));   // the floor is no target: over nothing
    EXPECT_EQ(scene.hoverName, "");
    EXPECT_EQ(lua->calls().back(), "OnClickHall()");

    // In design mode a click only chooses the hovered piece.
    scene.mode = 1;
    scene.hoveredPiece = {2, 1};
    scene.ClickObjects(IPoint(105, 105));
    EXPECT_EQ(scene.chosenPiece, (Hall::Piece {2, 1}));
    // The fourth call was the click on nothing; the click in design mode has added none.
    EXPECT_EQ(lua->calls().size(), 4u);
}

TEST_F(HallClickTest, ScreensaverEndsOnAFastMoveOrAPress)
{
    Hall& scene = makeHall();
    gameInfo.SetScreenSaverMode(true);
    // Speed is judged as squared distance over the time since the last move, and that time comes
    // from Update. The limit lies between the 50000 that is ignored and the 100000 that ends the
    // screensaver.
    scene.MouseMove(IPoint(100, 100));   // the first move never ends it
    scene.Update(0.2f);
    scene.MouseMove(IPoint(200, 100));   // 100² / 0.2 = 50000
    EXPECT_TRUE(scenetest::takeQueuedMessages().empty());
    scene.Update(0.1f);
    scene.MouseMove(IPoint(300, 100));   // 100² / 0.1 = 100000
    EXPECT_EQ(scenetest::takeQueuedMessages(), (std::vector<std::string> {"CloseWindow/"}));
    EXPECT_EQ(log.count("Hall Mouse Move"), 1u);

    // This flag decides which message ends the screensaver: "CloseWindow" without it,
    // "ExitScreenSaverPreview" with it.
    gameInfo.setBool("ScreensaverFromGame", true);
    // The press is reported as handled and goes no further, so no script hears of a click.
    EXPECT_TRUE(scene.MouseDown(IPoint(5, 5)));
    EXPECT_EQ(scenetest::takeQueuedMessages(), (std::vector<std::string> {"ExitScreenSaverPreview/"}));
    EXPECT_TRUE(lua->calls().empty());
}

} // namespace
