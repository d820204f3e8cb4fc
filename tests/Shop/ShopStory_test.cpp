// The shop's story pop-ups: the story after a level of each kind, the newspaper and the phone call
// started by scripts, skipping and ending a story (with quests, quest starts and twice), the
// end-game dialogue's end, scripted dialogues, and the stories that cannot run (an unknown issue,
// no butler).
#include "Garden/Support/SceneTestSupport.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/Shop.h"
#include "Shop/ShopPanelSet.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"
#include "RecordingShopHall.h"
#include "ShopTestAccess.h"

#include <gtest/gtest.h>

namespace {

// Builds one panel set's settings: it starts out, and its path runs from y 0 to y -120. With time
// 0.5, the 12 updates of 0.05 s that some tests make (0.6 s) carry a slide past its end.
std::string storyPanel(const std::string& name)
{
    return "<" + name + " time='0.5' state='out'><path><key time='0' x='0' y='0'/><key time='1' x='0' y='-120'/></path></"
           + name + ">";
}

// Each test gets a new shop on recording services, with the script calls and the log captured, so
// a story's end can be checked by which script functions ran and in which order.
class ShopStory : public widgettest::WidgetFixture
{
protected:
    // Pictures and settings files are put in place before the shop is made, and the player is made
    // active before the save folder is set, so a test can start a story at once.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (const char* id : {"LeftPanel", "RightPanel", "TopPanel", "BottomPanel", "CE_texture", "ShadowSlot",
                               "ShadowDesignSlot", "SignMoney"})
            widgettest::declareTexture(id, 40, 40);
        widgettest::declareTexture("Newspaper", 100, 80);
        widgettest::declareTexture("HintMarket", 120, 120);
        widgettest::declareTexture("Cell", 98, 78);
        std::string settings = "<Settings>";
        // The same 17 sets that ShopTestAccess::panelButtons() walks; a panel added to the shop
        // belongs in both lists.
        for (const char* name : {"ExtrasPanel", "MorePanel", "MainMenuPanel", "UsersPanel", "BannerPanel",
                                 "MenuPanel", "MoneyPanel", "ShopPanel", "EndGamePanel", "ShopPanelRight",
                                 "ShopPanelRight2", "SkipHistoryPanel", "QuestPanel", "QuestLeftPanel",
                                 "QuestRightPanel", "ShopPanelLeft", "designPanel"})
            settings += storyPanel(name);
        filetest::writeFile("Shop_Settings.xml", settings + "</Settings>");
        filetest::writeFile("SlotIcons.xml", "<Purchases/>");
        // News1 is the one issue that exists, so the tests can use another name as an unknown
        // issue.
        filetest::writeFile("Newspaper_Settings.xml", "<Newspapers><Appear timeScale='2'/><Close timeScale='2'/>"
                                                      "<Newspaper name='News1'><PosFoto x='0' y='0'/></Newspaper>"
                                                      "</Newspapers>");
        shop = std::make_unique<Shop>("Shop", nullptr, fakes.services());
        access = std::make_unique<ShopTestAccess>(*shop);
        gameInfo.AddNewPlayer("StoryReader");
        gameInfo.setActivePlayer("StoryReader");
        // A story's start saves the game: into this test's folder.
        gameInfo.setSaveFolder(folder.path().string() + "/");
    }
    // The save folder is cleared so that gameInfo does not go on pointing into this test's folder.
    // The access object goes before the shop because it holds a reference to it.
    void TearDown() override
    {
        gameInfo.setSaveFolder("");
        access.reset();
        shop.reset();
        WidgetFixture::TearDown();
    }

    // The name has to be set first: StartStoryAfterLevel takes only the kind, and the story's name
    // is read from the shop's own state.
    void startAfterLevel(const std::string& kind, const std::string& story)
    {
        access->storyName() = story;
        shop->StartStoryAfterLevel(kind);
    }

    // Gives the names of the messages the hall has received since the test began. The recorded
    // calls are not cleared, so later checks in a test see the earlier messages too.
    std::vector<std::string> hallMessages() const
    {
        std::vector<std::string> messages;
        // Only calls that begin with the prefix count; "AcceptMessage " is 14 characters long, so
        // "AcceptMessage StartNewspaper" gives "StartNewspaper".
        for (const std::string& call : fakes.hall.calls)
            if (call.rfind("AcceptMessage ", 0) == 0)
                messages.push_back(call.substr(14));
        return messages;
    }

    shoptest::RecordingShopServices fakes;
    // Records calls to these three script functions as "Function(story)", for example
    // "AfterHistory(News1)".
    scenetest::LuaCallRecorder scripts {{"AfterHistory", "SkipHistory", "AfterHistoryToQuest"}};
    filetest::LogCapture log {folder.path() / "log.htm"};
    std::unique_ptr<Shop> shop;
    // Refers to *shop, so it is made after the shop and released before it.
    std::unique_ptr<ShopTestAccess> access;
};

// Follows a newspaper from its start to its end, with the test sending the messages the page would
// send.
TEST_F(ShopStory, ANewspaperAfterALevelDimsWaitsAndEndsWithTheScripts)
{
    startAfterLevel("newspaper", "News1");
    EXPECT_EQ(access->mode(), Shop::PopupMode);
    EXPECT_EQ(access->popupKind(), 1);
    EXPECT_FLOAT_EQ(access->fade(), -5.0f); // dims after the same 5 s the page waits
    EXPECT_TRUE(access->fadeIn());
    EXPECT_EQ(hallMessages(), (std::vector<std::string> {"StartNewspaper"}));
    // The issue counts as shown from the story's start, not from its end.
    EXPECT_FALSE(gameInfo.HistoryWasNotShow("News1"));
    EXPECT_NE(log.text().find("GetNewspaper News1"), std::string::npos);

    // The page's own messages at its click and after its flight out.
    for (const char* sent : {"UnFadeGarden", "EndHistoryToQuest", "EndHistory"})
        shop->AcceptMessage(Message(sent));
    EXPECT_FALSE(access->fadeIn());
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->popupKind(), 0);
    // AfterHistoryToQuest runs twice: once for "EndHistoryToQuest" and once more because
    // "EndHistory" calls it before AfterHistory.
    EXPECT_EQ(scripts.calls(), (std::vector<std::string> {"AfterHistoryToQuest(News1)", "AfterHistoryToQuest(News1)",
                                                          "AfterHistory(News1)"}));
    // The emptied name marks the story as over; a later end message then has nothing to report to
    // the scripts.
    EXPECT_EQ(access->storyName(), "");
}

// Runs both ways to open a newspaper, after a level and from a script, with an issue the settings
// lack. Each has to leave the estate as it was and still tell the scripts, or whatever waits for
// the story's end would not go on.
TEST_F(ShopStory, AnUnknownNewspaperUndoesTheDimAndEndsTheStoryAtOnce)
{
    for (const bool afterLevel : {true, false}) {
        access->mode() = Shop::EstateMode;
        if (afterLevel)
            startAfterLevel("newspaper", "NoSuchIssue");
        else {
            // Emptied so that the name in the script calls can come only from the message.
            access->storyName() = "";
            shop->AcceptMessage(Message("ShowNewspaperNow", "NoSuchIssue"));
        }
        EXPECT_EQ(access->mode(), Shop::EstateMode) << afterLevel;
        EXPECT_EQ(access->popupKind(), 0);
        EXPECT_FALSE(access->fadeIn());
        // The hall is not told "StartNewspaper" for an issue that cannot be shown.
        EXPECT_EQ(hallMessages(), std::vector<std::string>());
    }
    // The recorder keeps the calls of both passes: two per pass, four in all.
    EXPECT_EQ(scripts.calls(), (std::vector<std::string> {"AfterHistoryToQuest(NoSuchIssue)", "AfterHistory(NoSuchIssue)",
                                                          "AfterHistoryToQuest(NoSuchIssue)",
                                                          "AfterHistory(NoSuchIssue)"}));
    EXPECT_EQ(log.count("No newspaper: "), 2u);
}

// Both ways of starting a call open the same pop-up of kind 2; they differ only in what the butler
// is told.
TEST_F(ShopStory, OnlyThePhoneStoryAfterALevelSendsTheButlerToAPhonePoint)
{
    startAfterLevel("phone", "Call1");
    EXPECT_EQ(access->popupKind(), 2);
    EXPECT_EQ(access->skipHistoryPanel()->GetStateName(), "go in");
    // The first call has not ended, so the mode is put back by hand; otherwise the check for
    // PopupMode would pass without the second call doing anything.
    access->mode() = Shop::EstateMode;
    shop->AcceptMessage(Message("ShowPhoneNow", "Call2"));
    EXPECT_EQ(access->mode(), Shop::PopupMode);
    EXPECT_EQ(access->popupKind(), 2);
    // Only the call after a level carries "random"; the one started by a script names no such
    // point.
    EXPECT_EQ(fakes.butler.calls,
              (std::vector<std::string> {"StartPhoneDialog Call1 1.000000 random", "StartPhoneDialog Call2 1.000000"}));
}

// The story ends inside its own start, with no end message from outside, and the skip panel is
// left out.
TEST_F(ShopStory, ACallWithoutAButlerEndsAtOnce)
{
    fakes.butler.exists = false;
    startAfterLevel("phone", "Call1");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->popupKind(), 0);
    EXPECT_EQ(access->skipHistoryPanel()->GetStateName(), "out");
    EXPECT_EQ(scripts.calls(), (std::vector<std::string> {"AfterHistoryToQuest(Call1)", "AfterHistory(Call1)"}));
}

// A call the dialogue file lacks ends as a call without a butler does, with a log line: the pop-up
// waited for ever before.
TEST_F(ShopStory, ACallTheDialogueFileLacksEndsAtOnce)
{
    fakes.butler.unknownCall = "NoSuchCall";
    // Set by hand so that the call starts from the estate and the check below shows that the shop
    // came back to it.
    access->mode() = Shop::EstateMode;
    shop->AcceptMessage(Message("ShowPhoneNow", "NoSuchCall"));
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->popupKind(), 0);
    EXPECT_EQ(scripts.calls(), (std::vector<std::string> {"AfterHistoryToQuest(NoSuchCall)", "AfterHistory(NoSuchCall)"}));
    EXPECT_EQ(log.count("\"PhoneDialog.xml\" has no call \"NoSuchCall\""), 1u);
}

TEST_F(ShopStory, SkippingActsOnlyOnAPhoneCallOrAStoryMovie)
{
    startAfterLevel("newspaper", "News1");
    // A newspaper (kind 1) ignores the skip: the pop-up stays, and neither the butler nor the
    // scripts hear of it.
    shop->AcceptMessage(Message("SkipHistoryButtonPress"));
    EXPECT_EQ(access->popupKind(), 1);
    EXPECT_TRUE(fakes.butler.calls.empty());
    EXPECT_TRUE(scripts.calls().empty());

    // A skipped call: the butler hangs up, reporting the call's end at once as he does, and the
    // panel's end message skips the story.
    fakes.butler.answer = [this](const Message& m) {
        // The answer comes while the shop is still handling the skip, so an ordinary end arrives
        // in the middle of a skipped one. The story must still count as skipped.
        if (m.is("ResetDialog"))
            shop->AcceptMessage(Message("EndHistoryMode"));
    };
    startAfterLevel("phone", "Call1");
    // Puts the panel fully in, so that the skip has a whole slide out to make before its end
    // message.
    access->skipHistoryPanel()->SetState("in");
    shop->AcceptMessage(Message("SkipHistoryButtonPress"));
    EXPECT_EQ(fakes.butler.calls.back(), "AcceptMessage ResetDialog");
    for (int i = 0; i < 12; ++i)
        access->skipHistoryPanel()->Update(0.05f);
    // SkipHistory takes the place of AfterHistory, and the butler's own report adds no second end.
    // News1 does not appear because Call1 replaced it before it ended.
    EXPECT_EQ(scripts.calls(), (std::vector<std::string> {"AfterHistoryToQuest(Call1)", "SkipHistory(Call1)"}));
    EXPECT_EQ(access->mode(), Shop::EstateMode);
}

// An end with the skip panel already out (the shop's clearing sends one) must not stay with the
// panel: the next story's panel coming in would end that story at once.
TEST_F(ShopStory, AnEndWithTheSkipPanelOutLeavesNothingForTheNextStory)
{
    shop->AcceptMessage(Message("EndHistoryMode"));
    startAfterLevel("mult", "Movie1");
    // 30 updates of 0.05 s make 1.5 s, well past the 0.5 s slide, so an end message left with the
    // panel would have been sent by now.
    for (int i = 0; i < 30; ++i)
        access->skipHistoryPanel()->Update(0.05f);
    EXPECT_EQ(access->skipHistoryPanel()->GetStateName(), "in");
    EXPECT_EQ(access->popupKind(), 3);
    EXPECT_TRUE(scripts.calls().empty());

    // A skipped quest start's movie has no panel to slide: the skip ends it at once, and again
    // nothing is left for the next story.
    access->skipHistoryPanel()->SetState("out");
    startAfterLevel("mult", "Quest1Start");
    EXPECT_EQ(access->skipHistoryPanel()->GetStateName(), "out");
    shop->AcceptMessage(Message("SkipHistoryButtonPress"));
    // Movie1 was replaced without being ended, so these two calls are the first ones recorded.
    EXPECT_EQ(scripts.calls(), (std::vector<std::string> {"AfterHistoryToQuest(Quest1Start)", "SkipHistory(Quest1Start)"}));
    startAfterLevel("phone", "Call1");
    for (int i = 0; i < 30; ++i)
        access->skipHistoryPanel()->Update(0.05f);
    EXPECT_EQ(access->popupKind(), 2);
    // Still the two calls of Quest1Start: the panel came in without ending Call1.
    EXPECT_EQ(scripts.calls().size(), 2u);
}

// The state is set by hand instead of starting a story, so only the handling of "EndHistory" is
// tested.
TEST_F(ShopStory, AQuestStartEndsInItsModeAndAQuestIsNotLeft)
{
    access->mode() = Shop::PopupMode;
    access->popupKindRef() = 3;
    access->storyName() = "Quest2Start";
    // The data "skip" is what selects SkipHistory instead of AfterHistory.
    shop->AcceptMessage(Message("EndHistory", "skip"));
    // The pop-up kind is cleared but the mode stays, unlike the other stories, which go back to
    // the estate.
    EXPECT_EQ(access->mode(), Shop::PopupMode);
    EXPECT_EQ(access->popupKind(), 0);
    EXPECT_EQ(access->storyName(), "");
    EXPECT_EQ(scripts.calls(), (std::vector<std::string> {"AfterHistoryToQuest(Quest2Start)", "SkipHistory(Quest2Start)"}));

    access->mode() = Shop::QuestMode;
    access->storyName() = "Letter7";
    shop->AcceptMessage(Message("EndHistory"));
    EXPECT_EQ(access->mode(), Shop::QuestMode);
    EXPECT_EQ(scripts.calls().back(), "AfterHistory(Letter7)");
    // Two calls came from Quest2Start, so Letter7 added just one: in quest mode AfterHistory runs
    // without AfterHistoryToQuest before it.
    EXPECT_EQ(scripts.calls().size(), 3u);
}

// Two end messages can reach the shop for one story; the first empties the story's name, so the
// second must add no script call.
TEST_F(ShopStory, AStoryEndedTwiceGoesToTheScriptsOnce)
{
    startAfterLevel("phone", "Call1");
    // The call's own end, then the skip panel's end message when its slide is over.
    shop->AcceptMessage(Message("EndHistoryMode"));
    for (int i = 0; i < 30; ++i)
        access->skipHistoryPanel()->Update(0.05f);
    shop->AcceptMessage(Message("EndHistory"));
    EXPECT_EQ(scripts.calls(), (std::vector<std::string> {"AfterHistoryToQuest(Call1)", "AfterHistory(Call1)"}));
    EXPECT_EQ(access->mode(), Shop::EstateMode);
}

TEST_F(ShopStory, AMovieAfterALevelAndTheHiddenObjectMovie)
{
    startAfterLevel("mult", "Movie1");
    EXPECT_EQ(access->popupKind(), 3);
    EXPECT_EQ(access->skipHistoryPanel()->GetStateName(), "go in");
    shop->AcceptMessage(Message("EndHistoryMode"));
    // "EndHistoryMode" only sends the panel out; the story itself ends when that slide is over.
    EXPECT_EQ(access->skipHistoryPanel()->GetStateName(), "go out");

    // Movie1 is still open because its panel was not updated, so its name is cleared by hand.
    access->storyName() = "";
    // This movie has its own kind, 4, and goes back to the estate on "FromMultToShop" instead of
    // "EndHistory".
    shop->StartStoryAfterLevel("ISpyMult");
    EXPECT_EQ(access->mode(), Shop::PopupMode);
    EXPECT_EQ(access->popupKind(), 4);
    shop->AcceptMessage(Message("FromMultToShop"));
    EXPECT_EQ(access->mode(), Shop::EstateMode);

    // A letter only waits for its task; an unknown kind does nothing.
    startAfterLevel("letter", "Collector1");
    startAfterLevel("postcard", "Card1");
    // The unknown kind that came after it has not replaced the waiting letter.
    EXPECT_EQ(shop->GetLetterStory(), "Collector1");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
}

// "StartMult" sets no story name, so the end closes the pop-up as usual but has nothing to give
// the scripts.
TEST_F(ShopStory, AMovieWithoutANameEndsWithoutScripts)
{
    shop->AcceptMessage(Message("StartMult"));
    EXPECT_EQ(access->popupKind(), 3);
    shop->AcceptMessage(Message("EndHistoryMode"));
    for (int i = 0; i < 12; ++i)
        access->skipHistoryPanel()->Update(0.05f);
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->popupKind(), 0);
    EXPECT_TRUE(scripts.calls().empty());
}

TEST_F(ShopStory, DialoguesEndTheGameOnlyInItsModeAndStartFromScripts)
{
    // Outside EndGameMode a closed dialogue must not start the closing of the eyes.
    shop->AcceptMessage(Message("OnKillDialog"));
    EXPECT_EQ(hallMessages(), std::vector<std::string>());
    access->mode() = Shop::EndGameMode;
    shop->AcceptMessage(Message("OnKillDialog"));
    EXPECT_EQ(hallMessages(), (std::vector<std::string> {"StartCloseEyes"}));

    Message start("StartDialog", "Talk1");
    start.getVariables().setString("EndHandler", "OnTalk1End");
    start.getVariables().setInt("Fade", 120);
    shop->AcceptMessage(start);
    Message wrong("StartDialog", "Talk2");
    // A fade that is not a number refuses the whole dialogue with a log line; it does not start
    // with a default fade.
    wrong.getVariables().setString("Fade", "dark");
    shop->AcceptMessage(wrong);
    // The last call is still Talk1, so Talk2 did not reach the dialogue window.
    EXPECT_EQ(fakes.dialogueCalls.back(), "DialogWindowQuest.xml StartDialog Talk1 OnTalk1End 120");
    EXPECT_EQ(log.count("the dialogue is not started"), 1u);
}

} // namespace
