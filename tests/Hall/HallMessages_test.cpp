// The hall's message protocol: the shop's design phase, buying and selling (pieces included), what
// reaches the objects, the characters and the shop, bad input from the shop, and the developer keys
// with the reload.
#include "HallTestSupport.h"

#include "Core/App/InputState.h"
#include "Platform/KeyCodes.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using halltest::heardBy;
using halltest::object;
using halltest::ShopRecorder;
using Lines = std::vector<std::string>;
using Looks = std::vector<std::vector<std::string>>;

// The twenty purchases with some replaced by the looks given.
std::string purchasesWith(const std::map<std::string, Looks>& replaced)
{
    std::string text;
    for (const std::string& kind : halltest::kinds()) {
        const auto found = replaced.find(kind);
        text += found != replaced.end() ? halltest::purchase(kind, found->second)
                                        : halltest::purchase(kind, {{kind + "_0"}, {kind + "_1"}, {kind + "_2"}});
    }
    return text;
}

// Six furniture pieces per look: "Mebel_v_p".
Looks sixPieces()
{
    Looks looks;
    for (int v = 0; v < 3; ++v) {
        looks.emplace_back();
        for (int p = 0; p < 6; ++p)
            looks.back().push_back("Mebel_" + std::to_string(v) + "_" + std::to_string(p));
    }
    return looks;
}

// Listener objects for the names, side by side.
std::string listeners(const Lines& names)
{
    std::string text;
    int x = 0;
    for (const std::string& name : names)
        text += object(name, "Listener", x += 12, 500);
    return text;
}

class HallMessageTest : public halltest::HallTest
{
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        halltest::installShopRecorder();
        gameInfo.setBool("DevMode", false);
        gameInfo.setBool("IsSaveStat", false);
    }
    void TearDown() override
    {
        hall.reset();
        Core::GUIManager::clear();
        gameInfo.setBool("DevMode", false);
        ScriptCharacters::reset();
        HallTest::TearDown();
    }

    // The standard hall with listeners for the characters, the phone and the named objects.
    Hall& makeListeningHall(const Lines& more = {}, const std::map<std::string, Looks>& replaced = {})
    {
        Lines names = {"LittlePeople", "Dog", "Phone", "Chair1", "Drums_third", "Chimney_first", "Chimney_second",
                       "TV_1", "TV_2", "Kover_0", "Kover_1", "Kover_2", "Kennel_0", "Kennel_1", "Kennel_2"};
        names.insert(names.end(), more.begin(), more.end());
        std::map<std::string, Looks> looks = {{"Kamin", {{}, {"Chimney_first"}, {"Chimney_second"}}}};
        for (const auto& [kind, kindLooks] : replaced)
            looks[kind] = kindLooks;
        writePurchases(listeners(names), purchasesWith(looks));
        Hall& scene = makeHall();
        halltest::heard().clear();
        return scene;
    }

    void send(const std::string& publisher, const std::string& data = "") { hall->AcceptMessage(Message(publisher, data)); }
    Lines shop() const { return ShopRecorder::received(); }
    // What an object heard, without the copies of the shop's messages that every object gets.
    static Lines told(const std::string& name)
    {
        Lines lines;
        for (const std::string& line : heardBy(name)) {
            const std::string publisher = line.substr(0, line.find('/'));
            if (publisher != "SetActivePurchase" && publisher != "ChangeTexOfPurchase" && publisher != "Buy" &&
                publisher != "Sell" && publisher != "SetDisActivePurchase")
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(HallMessageTest, FirstPurchaseAndRedesignOfTheFireplace)
{
    Hall& scene = makeListeningHall();
    send("SetActivePurchase", "1");
    EXPECT_EQ(scene.designPurchase, 1);
    EXPECT_EQ(scene.savedPurchaseState, 0);
    send("ChangeTexOfPurchase", "0");
    EXPECT_TRUE(scene.previewTextureOn);
    EXPECT_EQ(scene.previewVariant, 1);
    EXPECT_EQ(scene.GetPurchaseState(1), 0);   // the look is shown, the state kept
    const std::vector<GardenObject*> shown = scene.CollectPurchaseObjects();
    EXPECT_NE(std::find(shown.begin(), shown.end(), find("Chimney_first")), shown.end());

    send("Buy", "1");
    EXPECT_EQ(scene.GetPurchaseState(1), 2);
    EXPECT_EQ(gameInfo.GetGardenProgress(), "02000000000000000000");
    EXPECT_EQ(gameInfo.getLocalString("LastBuying", ""), "Kamin");
    EXPECT_EQ(told("Chimney_first"), (Lines {"ResetForAlreadyBuying/"}));
    EXPECT_EQ(told("Chimney_second"), (Lines {"ResetForAlreadyBuying/", "Reset 1 -1000"}));
    EXPECT_EQ(told("LittlePeople"), (Lines {"BeginShopping/Kamin", "IsBuy/1.5", "BuyNewPurchase/Kamin"}));
    EXPECT_TRUE(told("Dog").empty());   // the kennel is not bought
    EXPECT_EQ(shop(), (Lines {"Shop BackUpPanel/1.5"}));
    EXPECT_NE(std::find(sounds.calls.begin(), sounds.calls.end(), "Play(BuyKamin)"), sounds.calls.end());
    EXPECT_EQ(scene.designPurchase, -1);
    EXPECT_FALSE(scene.previewTextureOn);
    EXPECT_EQ(scene.dogNameTimer, 0.0f);

    // A redesign: no "IsBuy", the panel after 2 s, the butler told of the design.
    halltest::heard().clear();
    ShopRecorder::received().clear();
    send("SetActivePurchase", "1");
    send("Buy", "0");
    EXPECT_EQ(scene.GetPurchaseState(1), 1);
    EXPECT_EQ(told("LittlePeople"), (Lines {"BeginShopping/Kamin", "DesignPurchase/Kamin"}));
    EXPECT_EQ(shop(), (Lines {"Shop BackUpPanel/2"}));
    EXPECT_EQ(gameInfo.GetGardenProgress(), "01000000000000000000");
}

TEST_F(HallMessageTest, KennelAsksForTheDogsNameOnlyOnItsFirstPurchase)
{
    Hall& scene = makeListeningHall({}, {{"Kennel", {{"Kennel_0"}, {"Kennel_1", "Dog"}, {"Kennel_2", "Dog"}}}});
    send("SetActivePurchase", "3");
    send("Buy", "0");
    EXPECT_EQ(scene.dogNameTimer, 12.0f);
    // Shown bought by now, the kennel lets the dog hear "IsBuy"; the dog is in both bought looks.
    EXPECT_EQ(told("Dog"), (Lines {"IsBuy/1.5", "ResetForAlreadyBuying/", "ResetForAlreadyBuying/", "Reset 1 -1000"}));
    scene.Update(11.9f);
    EXPECT_TRUE(scenetest::takeQueuedMessages().empty());
    scene.Update(0.2f);
    EXPECT_EQ(scenetest::takeQueuedMessages(), (Lines {"PushDogName/"}));

    // The redesign leaves the dog where it is; now that the kennel shows, the dog hears the notices.
    halltest::heard().clear();
    send("SetActivePurchase", "3");
    send("Buy", "1");
    EXPECT_LT(scene.dogNameTimer, 0.0f);   // run out before, not set again
    EXPECT_EQ(told("Dog"), (Lines {"BeginShopping/Kennel", "ResetForAlreadyBuying/", "ResetForAlreadyBuying/"}));
    EXPECT_EQ(told("Kennel_2"), (Lines {"ResetForAlreadyBuying/", "Reset 1 -1000"}));
}

TEST_F(HallMessageTest, SellAndCancelEndTheDesignPhase)
{
    gameInfo.SetGardenProgress("00000020000020000000");
    Hall& scene = makeListeningHall({"Chair_0", "Chair_2"});
    find("Chair1")->x = 10.0f;

    // Put back: the state of the start, the preview gone, the characters told.
    send("SetActivePurchase", "6");
    send("ChangeTexOfPurchase", "0");
    send("SetDisActivePurchase");
    EXPECT_EQ(scene.GetPurchaseState(6), 2);
    EXPECT_FALSE(scene.previewTextureOn);
    EXPECT_EQ(scene.designPurchase, -1);
    EXPECT_EQ(scene.savedPurchaseState, -1);
    EXPECT_EQ(told("LittlePeople"), (Lines {"BeginShopping/Kover", "EndBuy/"}));

    // Sold: state 0 in the room, and the game is saved at once (the hall's digits with it).
    send("SetActivePurchase", "12");
    send("Sell");
    EXPECT_EQ(scene.GetPurchaseState(12), 0);
    EXPECT_EQ(gameInfo.getLocalString("KresloState", ""), "Normal");
    EXPECT_EQ(find("Chair1")->x, 256.0f);
    EXPECT_EQ(gameInfo.GetGardenProgress(), "00000020000000000000");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "GameInfo.xml"));

    // Outside the design phase nothing is sold or bought.
    send("Sell");
    send("Buy", "1");
    send("SetDisActivePurchase");
    EXPECT_EQ(scene.GetPurchaseState(6), 2);
    EXPECT_EQ(log.count("\"Sell\" outside the design phase; ignored"), 1u);
    EXPECT_EQ(log.count("\"Buy\" outside the design phase; ignored"), 1u);
    EXPECT_TRUE(shop().empty());
}

TEST_F(HallMessageTest, FurniturePiecesBoughtWithTheirCoupledPieces)
{
    const struct
    {
        int chosen;
        std::vector<int> variants;   // of the six pieces after buying look 2
        Lines appeared;
    } cases[] = {
        {1, {1, 2, 2, 1, 1, 1}, {"Mebel_2_1", "Mebel_2_2"}},
        {3, {1, 1, 1, 2, 2, 2}, {"Mebel_2_3", "Mebel_2_4", "Mebel_2_5"}},
        {0, {2, 1, 1, 1, 1, 1}, {"Mebel_2_0"}},
        {-1, {2, 2, 2, 2, 2, 2}, {"Mebel_2_0", "Mebel_2_1", "Mebel_2_2", "Mebel_2_3", "Mebel_2_4", "Mebel_2_5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Lines names;
        for (const Lines& look : sixPieces())
            names.insert(names.end(), look.begin(), look.end());
        gameInfo.SetGardenProgress("10000000000000000000");
        gameInfo.SetNewPurchaseProgress("Mebel", {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
        Hall& scene = makeListeningHall(names, {{"Mebel", sixPieces()}});
        scene.chosenPiece = c.chosen < 0 ? Hall::Piece(-1, -1) : Hall::Piece(1, c.chosen);
        send("SetActivePurchase", "0");
        EXPECT_EQ(scene.hoveredPiece, scene.chosenPiece);
        send("Buy", "1");
        std::vector<int> variants;
        for (const Hall::Piece& piece : scene.newPurchases["Mebel"])
            variants.push_back(piece.first);
        EXPECT_EQ(variants, c.variants);
        Lines appeared;
        for (const std::string& line : halltest::heard())
            if (line.find(" Reset 1 ") != std::string::npos)
                appeared.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(appeared, c.appeared);
        EXPECT_EQ(gameInfo.GetNewPurchaseProgress("Mebel").size(), 6u);
        hall.reset();
    }
}

TEST_F(HallMessageTest, FirstPiecewisePurchaseGetsOnePiecePerObject)
{
    Hall& scene = makeListeningHall({}, {{"Mebel", sixPieces()}});
    send("SetActivePurchase", "0");
    send("Buy", "0");
    EXPECT_EQ(scene.newPurchases["Mebel"],
              (std::vector<Hall::Piece> {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}));
    // Selling a chosen piece puts only that piece back.
    scene.chosenPiece = Hall::Piece(1, 4);
    send("SetActivePurchase", "0");
    send("Sell");
    EXPECT_EQ(scene.newPurchases["Mebel"], (std::vector<Hall::Piece> {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 4}, {1, 5}}));
    // A chosen piece outside the list changes no piece.
    scene.chosenPiece = Hall::Piece(1, 9);
    send("SetActivePurchase", "0");
    send("Buy", "1");
    EXPECT_EQ(scene.newPurchases["Mebel"].size(), 6u);
    EXPECT_EQ(log.count("piece 9 is outside the purchase's pieces"), 1u);
}

TEST_F(HallMessageTest, BadInputFromTheShop)
{
    Hall& scene = makeListeningHall({"Piano_3"}, {{"Clock", {{"Clock_0"}}},
                                                   {"Piano", {{"Piano_0"}, {"Piano_1"}, {"Piano_2"}, {"Piano_3"}}}});
    const struct
    {
        int purchase;
        const char* data;
        int state;
        const char* logged;
    } buys[] = {
        {6, "x", 1, "\"Buy\" \"x\" is not a look number; read as 0"},
        {17, "-1", 3, "\"Buy\" \"-1\" is beyond the looks of \"Piano\"; the last look is bought"},
        {17, "7", 3, "\"Buy\" \"7\" is beyond the looks"},
    };
    for (const auto& b : buys) {
        SCOPED_TRACE(b.data);
        send("SetActivePurchase", std::to_string(b.purchase));
        send("Buy", b.data);
        EXPECT_EQ(scene.GetPurchaseState(b.purchase), b.state);
        EXPECT_GE(log.count(b.logged), 1u);
    }

    // A purchase with no bought look: nothing stored, nobody told.
    const std::string progress = gameInfo.GetGardenProgress();
    halltest::heard().clear();
    ShopRecorder::received().clear();
    send("SetActivePurchase", "11");
    send("Buy", "0");
    EXPECT_EQ(scene.GetPurchaseState(11), 0);
    EXPECT_EQ(gameInfo.GetGardenProgress(), progress);
    EXPECT_EQ(told("LittlePeople"), (Lines {"BeginShopping/Clock"}));
    EXPECT_TRUE(shop().empty());
    EXPECT_EQ(log.count("\"Buy\" of \"Clock\", which has no bought look; ignored"), 1u);
    send("SetDisActivePurchase");

    // No purchase 20; no look 3 of the rug; the design phase stays as it was.
    send("SetActivePurchase", "20");
    EXPECT_EQ(scene.designPurchase, -1);
    send("SetActivePurchase", "6");
    send("ChangeTexOfPurchase", "2");
    EXPECT_FALSE(scene.previewTextureOn);
    EXPECT_EQ(log.count("\"SetActivePurchase\" 20 names no purchase; ignored"), 1u);
    EXPECT_EQ(log.count("\"ChangeTexOfPurchase\" \"2\" names no look"), 1u);
    // The preview ends 0.3 s after "-1".
    send("ChangeTexOfPurchase", "1");
    send("ChangeTexOfPurchase", "-1");
    scene.Update(0.2f);
    EXPECT_TRUE(scene.previewTextureOn);
    scene.Update(0.2f);
    EXPECT_FALSE(scene.previewTextureOn);

    // Named values left out read as defaults, logged.
    send("ToDog_SitWithMan");
    EXPECT_EQ(heardBy("Dog").back(), "SitWithMan/");
    EXPECT_EQ(log.count("Message \"ToDog_SitWithMan\": no point value \"pos\"; read as point default"), 1u);
}

TEST_F(HallMessageTest, WhatReachesTheObjects)
{
    Hall& scene = makeListeningHall();
    const auto count = [](const std::string& name) {
        const Lines all = heardBy("Kover_1");
        return std::count(all.begin(), all.end(), name + "/");
    };
    send("NoSuchMessage");
    send("SetDesignMode");     // group B: every object first
    send("SkipPhrase");        // group A: only its own row
    send("ShowChairInBalkon"); // group A, then through
    EXPECT_EQ(count("NoSuchMessage"), 2);
    EXPECT_EQ(count("SetDesignMode"), 1);
    EXPECT_EQ(count("SkipPhrase"), 0);
    EXPECT_EQ(count("ShowChairInBalkon"), 2);
    EXPECT_EQ(find("Chair1")->x, 667.0f);
    EXPECT_EQ(scene.mode, 1);

    halltest::heard().clear();
    scene.editorMode = 2;
    send("NoSuchMessage");
    send("SetNormalMode");
    EXPECT_EQ(count("NoSuchMessage"), 1);
    EXPECT_EQ(count("SetNormalMode"), 0);
    EXPECT_EQ(scene.mode, 0);
    EXPECT_EQ(scene.characterAlpha, 0.001f);
}

TEST_F(HallMessageTest, CharacterObjectAndShopRows)
{
    gameInfo.SetGardenProgress("02000000000000000000");
    makeListeningHall({"Lantern1_second"}, {{"Lantern", {{"Lantern1_0"}, {"Lantern1_first"}, {"Lantern1_second"}}}});
    hall->newPurchases["Lantern"] = {{2, 0}};
    const struct
    {
        const char* message;
        const char* target;
        Lines expected;
    } rows[] = {
        {"SkipDialog", "LittlePeople", {"ResetDialog/"}},
        {"LP_EndMultMode", "LittlePeople", {"EndMultMode/"}},
        {"PhoneCall", "Phone", {"StartDzin/"}},
        {"TakePhone", "Phone", {"StartDisappear/"}},
        {"EndDzin", "Phone", {"EndDzin/"}},
        {"ToAllClearAction", "Dog", {"ClearAction/"}},
        {"ToAllClearAction", "LittlePeople", {"ClearAction/"}},
        {"TalkWithDog", "Dog", {"TalkWithDog/"}},
        {"SitDrums", "Drums_third", {"SitDrums/"}},
        {"StandChair", "Chair1", {"StandChair/"}},
        {"StartKaminFire", "Chimney_second", {"StartKaminFire/"}},
        {"TVOn", "TV_1", {}},   // not bought: no TV addressed
        {"trigger", "Kover_0", {"trigger2/"}},
        {"LightOn", "Lantern1_second", {"LightOn/Lantern1"}},
        {"ToLittlePeople_EndTutorial", "LittlePeople", {"EndTutorial/"}},
        {"QuestMode", "Dog", {"QuestMode/", "QuestMode/"}},   // every object, then its row
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        halltest::heard().clear();
        send(row.message, row.message == std::string("LightOn") ? "Lantern1" : "");
        EXPECT_EQ(heardBy(row.target), row.expected);
    }
    // A second "QuestMode" only reaches every object; "EndQuestMode" always both characters.
    halltest::heard().clear();
    send("QuestMode");
    EXPECT_EQ(heardBy("Dog"), (Lines {"QuestMode/"}));
    send("EndQuestMode");
    EXPECT_EQ(heardBy("Dog"), (Lines {"QuestMode/", "EndQuestMode/", "EndQuestMode/"}));

    // A lamp that is not there is reported; the phone put down tells the shop.
    hall->newPurchases["Lantern"] = {{1, 0}};
    send("LightOff", "Lantern1");
    EXPECT_EQ(log.count("No such lantern for LightOn: Lantern1_first"), 1u);
    send("DropPhone");
    EXPECT_EQ(shop(), (Lines {"Shop EndHistoryMode/"}));

    // The bone and the stick: made, replaced, deleted.
    send("ToDog_GoEat");
    ASSERT_NE(hall->bone, nullptr);
    EXPECT_EQ(hall->bone->x, 482.0f);
    Message stick("GoToPalka");
    stick.getVariables().setPoint("posPalka", IPoint(5, 6));
    stick.getVariables().setPoint("startPosPalka", IPoint(7, 8));
    stick.getVariables().setInt("yBound", 9);
    hall->AcceptMessage(stick);
    ASSERT_NE(hall->stick, nullptr);
    EXPECT_EQ(hall->stick->yBound, 9.0f);
    send("InitHall");
    EXPECT_EQ(hall->bone, nullptr);
    EXPECT_EQ(hall->stick, nullptr);
    EXPECT_EQ(heardBy("Dog").back(), "ClearAllActions/");

    // The end of the game and its reset.
    hall->endGameObjects = {"Kover_2"};
    halltest::heard().clear();
    send("StartCloseEyes");
    EXPECT_EQ(hall->endGameState, 1);
    send("DestroyHall");
    EXPECT_EQ(hall->endGameState, 0);
    EXPECT_EQ(heardBy("Kover_2"), (Lines {"Start0/", "DestroyHall/", "Finish/", "triggerSet/"}));
    EXPECT_EQ(shop().back(), "Shop ClearShop/");
}

TEST_F(HallMessageTest, DeveloperKeys)
{
    Hall& scene = makeListeningHall();
    const auto key = [&](int code) { send("KeyPress", std::to_string(code)); };
    key('e');
    EXPECT_EQ(scene.editorMode, 0);   // no DevMode, no keys

    gameInfo.setBool("DevMode", true);
    Core::InputState::setKeyDown(Platform::VirtualKey::Shift, true);
    key('e');
    EXPECT_EQ(scene.editorMode, 1);
    Core::InputState::setKeyDown(Platform::VirtualKey::Shift, false);
    key('e');
    EXPECT_EQ(scene.editorMode, 0);
    key('e');
    EXPECT_EQ(scene.editorMode, 2);
    key('e');
    key(-120);
    EXPECT_EQ(shop(), (Lines {"DialogList SwitchMode/"}));

    scenetest::LuaCallRecorder lua({"PlayGardenTrackOnKey", "GoToGardenRightNow", "HotFinishLevel"});
    key('v');
    key('x');
    key('n');
    EXPECT_EQ(lua.calls(), (Lines {"PlayGardenTrackOnKey(v/)", "GoToGardenRightNow()", "HotFinishLevel()"}));

    // In screensaver mode every key ends it.
    gameInfo.SetScreenSaverMode(true);
    key('e');
    EXPECT_EQ(scene.editorMode, 0);
    EXPECT_EQ(scenetest::takeQueuedMessages(), (Lines {"CloseWindow/"}));
    gameInfo.setBool("ScreensaverFromGame", true);
    key(-Platform::VirtualKey::F9);
    EXPECT_EQ(scenetest::takeQueuedMessages(), (Lines {"ExitScreenSaverPreview/"}));
}

TEST_F(HallMessageTest, ReloadKeepsTheCharactersTheScriptsHold)
{
    writePurchases(object("LittlePeople", "littlePeople", 100, 50, 0, " texID=\"pic\"") +
                       object("Dog", "Dog", 200, 50, 0, " texID=\"pic\"") + object("Kover_1", "Probe", 1, 1),
                   purchasesWith({}));
    Hall& scene = makeHall();
    GardenObject* dog = find("Dog");
    GardenObject* rug = find("Kover_1");
    ScriptCharacters::SelectHall();
    scene.editorSelection = {dog, rug};
    scene.purchases[6].state = 2;
    gameInfo.setBool("DevMode", true);

    // The file changed under the running game: the rug moved, the dog's element too.
    writePurchases(object("LittlePeople", "littlePeople", 100, 50, 0, " texID=\"pic\"") +
                       object("Dog", "Dog", 300, 50, 0, " texID=\"pic\"") + object("Kover_1", "Probe", 40, 1),
                   purchasesWith({}));
    send("KeyPress", "117");
    EXPECT_EQ(find("Dog"), dog);
    EXPECT_EQ(static_cast<GardenObject*>(ScriptCharacters::currentDog()), dog);
    EXPECT_EQ(static_cast<GardenObject*>(scene.persController.dog), dog);
    EXPECT_TRUE(scene.editorSelection.empty());
    EXPECT_EQ(find("Kover_1")->x, 40.0f);
    EXPECT_EQ(scene.GetPurchaseState(6), 2);   // saved before the reload, restored after it
    EXPECT_EQ(gameInfo.GetGardenProgress(), "00000020000000000000");

    // The story step back forgets the newest shown step and reloads; a missing file changes nothing.
    showHistory("Collector2Before");
    showHistory("Collector3After");
    send("KeyPress", "112");
    EXPECT_FALSE(gameInfo.HistoryWasShow("Collector3After"));
    EXPECT_TRUE(gameInfo.HistoryWasShow("Collector2Before"));
    std::filesystem::remove("Hall_Purchases.xml");
    send("KeyPress", "112");
    EXPECT_FALSE(gameInfo.HistoryWasShow("Collector2Before"));
    EXPECT_EQ(find("Dog"), dog);
    EXPECT_EQ(log.count("\"Hall_Purchases.xml\" could not be read; the room is not reloaded"), 1u);

    // Without DevMode the reload does not run and nothing is written.
    gameInfo.setBool("DevMode", false);
    scene.purchases[6].state = 1;
    send("KeyPress", "117");
    EXPECT_EQ(gameInfo.GetGardenProgress(), "00000020000000000000");
}

} // namespace
