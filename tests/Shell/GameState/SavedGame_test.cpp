// The saved game: a full round trip, the element order of the file, and the safe handling of
// broken files, failed writes and screensaver runs.
#include "GameStateSupport.h"

#include <tinyxml.h>

#include <algorithm>

using gamestate::GameStateTest;

namespace {

std::vector<std::string> childNames(const TiXmlElement* element)
{
    std::vector<std::string> names;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        names.push_back(child->ValueStr());
    return names;
}

// Two profiles with something in every collection; Bob is active.
void fillTwoPlayers(GameInfo& info)
{
    info.setGlobalInt("MusicVolume", 40);
    info.AddNewPlayer("Anna");
    info.ShowHint("zoom");
    info.AddShowLevel("L1", 0);
    info.setLocalFloat("Speed", 1.25f);
    info.activePlayer().scriptStore.setString("quest", "started");
    info.activePlayer().scriptStore.addArrayElem("items", "key");
    info.AddNewPlayer("Bob");
    info.ShowHint("shop");
    info.ShowHint("garden");
    info.SetShowHistory("FirstQuest");
    info.AddSceneInfo("Kitchen", "house");
    info.AddSceneInfo("Pond", "garden");
    for (const char* level : {"L1", "L2", "L3", "L4", "L5", "L6", "L2"})
        info.AddShowLevel(level, -1);
    info.setLocalInt("AbsoluteLevelNumber", 6);
    info.SetPurchaseLevel("lamp");
    info.SetNewPurchaseProgress("lamp", {{1, 2}, {-3, 4}});
    info.SetNewPurchaseProgress("bench", {});
    info.setLocalString("Note", "a \"quoted\" <text> & more");
    info.AddTime(12.5f);
}

} // namespace

class SavedGame : public GameStateTest {};

TEST_F(SavedGame, RoundTripRestoresEveryProfileAndTheActivePlayer)
{
    auto saved = makeGameInfo();
    fillTwoPlayers(*saved);
    ASSERT_TRUE(saved->Save());

    auto loaded = makeGameInfo();
    loaded->Load();
    EXPECT_EQ(loaded->getName(), "Bob");
    EXPECT_EQ(&loaded->activePlayer(), loaded->getPlayers().at("Bob").get());
    ASSERT_EQ(loaded->getNumberOfPlayers(), 2);
    for (const char* name : {"Anna", "Bob"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(*loaded->getPlayers().at(name), *saved->getPlayers().at(name));
    }
    EXPECT_EQ(loaded->getMusicVolume(), 40);
    EXPECT_FLOAT_EQ(loaded->getGameTime(), 12.5f / 60.0f);
    EXPECT_EQ(loaded->getGlobals().at("nextUniqueId").getInt(), 2);
}

TEST_F(SavedGame, ElementsAreWrittenInTheirOrder)
{
    auto info = makeGameInfo();
    fillTwoPlayers(*info);
    info->getPlayers().at("Anna")->totalTime = 1234567.0f;
    ASSERT_TRUE(info->Save());

    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(savePath().string().c_str()));
    const TiXmlElement* root = document.RootElement();
    EXPECT_EQ(root->ValueStr(), "root");
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"GameInfo", "Players", "ActivePlayer"}));
    EXPECT_STREQ(root->FirstChildElement("ActivePlayer")->Attribute("name"), "Bob");
    const TiXmlElement* anna = root->FirstChildElement("Players")->FirstChildElement("Player");
    EXPECT_STREQ(anna->Attribute("name"), "Anna");
    EXPECT_STREQ(anna->Attribute("TotalTime"), "1.23457e+06");
    const TiXmlElement* bob = anna->NextSiblingElement("Player");
    const std::vector<std::string> names = childNames(bob);
    const auto firstOther = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n != "DataElem"; });
    EXPECT_GT(firstOther - names.begin(), 5);  // the variables come first
    EXPECT_EQ(std::vector<std::string>(firstOther, names.end()),
              (std::vector<std::string>{"Lua_Info", "ShowedHints", "HistoryInfo", "ShowLevelInfo", "ScenesInfo",
                                        "PurchaseLevelInfo", "LastLevels", "NewPurchase", "NewPurchase"}));
    EXPECT_EQ(childNames(bob->FirstChildElement("LastLevels")).size(), 5u);
}

TEST_F(SavedGame, FileDetailsOnLoad)
{
    filetest::writeFile(savePath(), R"(<root>
  <GameInfo version="7"><DataElem name="StartCash" type="int" value="10"/></GameInfo>
  <Players>
    <Player name="Old" TotalTime="5">
      <LastLevels><level name="1"/><level name="2"/><level name="3"/><level name="4"/>
        <level name="5"/><level name="6"/><level name="7"/></LastLevels>
      <ShowedHints><Hint name="h"/><Hint name="h"/></ShowedHints>
    </Player>
    <Player name="Young"/>
  </Players>
  <ActivePlayer name="Gone"/>
</root>)");
    auto info = makeGameInfo();
    info->Load();
    // The saved active player names nobody: the first profile takes over.
    EXPECT_EQ(info->getName(), "Old");
    EXPECT_EQ(&info->activePlayer(), info->getPlayers().at("Old").get());
    EXPECT_EQ(info->activePlayer().lastLevels.size(), 7u);  // read whole; trimmed on the next level
    info->AddShowLevel("8", -1);
    EXPECT_EQ(info->activePlayer().lastLevels.size(), 5u);
    EXPECT_EQ(info->getPlayers().at("Young")->showLevelInfo, (std::map<std::string, int>{{"BayWindow", -1}}));
    EXPECT_FLOAT_EQ(info->GetTotalTime(), 5.0f);
    EXPECT_EQ(info->getGlobalInt("StartCash", 0), 10);
    ASSERT_TRUE(info->Save());
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(savePath().string().c_str()));
    EXPECT_STREQ(document.RootElement()->FirstChildElement("GameInfo")->Attribute("version"), "7");
}

// A saved game of a hundred thousand players took gigabytes to load and many seconds to save:
// the first ones are kept, the rest left out with one log line, and the save writes the kept ones.
TEST_F(SavedGame, PlayersPastTheMostAreLeftOutWithALogLine)
{
    std::string text = "<root><GameInfo version=\"1\"/><Players>";
    for (int i = 0; i < 20000; ++i)
        text += "<Player name=\"P" + std::to_string(100000 + i) + "\"/>";
    text += "</Players><ActivePlayer name=\"P119999\"/></root>";
    filetest::writeFile(savePath(), text);
    auto info = makeGameInfo();
    info->Load();
    EXPECT_EQ(info->getNumberOfPlayers(), static_cast<int>(GameInfo::kMostPlayers));
    EXPECT_TRUE(info->isPlayerExist("P100099"));
    EXPECT_FALSE(info->isPlayerExist("P100100"));
    EXPECT_EQ(info->getName(), "P100000"); // the saved active one was left out
    EXPECT_EQ(log.count("more than 100 players: \"P100100\""), 1u);
    ASSERT_TRUE(info->Save());
    auto again = makeGameInfo();
    again->Load();
    EXPECT_EQ(again->getNumberOfPlayers(), static_cast<int>(GameInfo::kMostPlayers));
}

TEST_F(SavedGame, UnreadableFilesAreKeptAsideAndTheGameStartsFresh)
{
    const std::string broken[] = {"<root><Players><Player name=\"A\"></Players>", "", "<other/>", "\xff\xfe garbage"};
    for (const std::string& content : broken) {
        SCOPED_TRACE(content);
        filetest::writeFile(savePath(), content);
        auto info = makeGameInfo();
        info->Load();
        EXPECT_TRUE(info->NoPlayers());
        info->setLocalInt("Cash", 1);  // an anonymous record is there to use
        EXPECT_FALSE(std::filesystem::exists(savePath()));
    }
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind("GameInfo.xml.corrupt-", 0) == 0) {
            ++kept;
            EXPECT_TRUE(entry.path().filename().string().size() >= 36);
        }
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(log.count("does not parse"), 4u);

    auto info = makeGameInfo();
    info->Load();  // no file at all: a fresh start, no error
    EXPECT_EQ(log.count("does not parse"), 4u);
    EXPECT_EQ(log.count("No saved game"), 1u);
}

TEST_F(SavedGame, ScreensaverRunsNeverWriteAndFailedWritesAreReported)
{
    auto info = makeGameInfo();
    info->AddNewPlayer("Anna");
    info->SetScreenSaverMode(true);
    EXPECT_TRUE(info->Save());
    EXPECT_FALSE(std::filesystem::exists(savePath()));

    info->SetScreenSaverMode(false);
    info->setSaveFolder((folder.path() / "missing-folder").string() + "/");
    EXPECT_FALSE(info->Save());
    EXPECT_EQ(log.count("Could not write"), 1u);
}

TEST_F(SavedGame, AnUnfinishedRestartIsNotSaved)
{
    auto info = makeGameInfo();
    info->AddNewPlayer(GameInfo::kRestartName);
    ASSERT_TRUE(info->Save());
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(savePath().string().c_str()));
    EXPECT_EQ(document.RootElement()->FirstChildElement("Players")->FirstChildElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->FirstChildElement("ActivePlayer")->Attribute("name"), "");
    EXPECT_EQ(info->getName(), "");

    info->AddNewPlayer("Zed");
    info->setActivePlayer(GameInfo::kRestartName);
    ASSERT_TRUE(info->Save());
    ASSERT_TRUE(document.LoadFile(savePath().string().c_str()));
    EXPECT_STREQ(document.RootElement()->FirstChildElement("ActivePlayer")->Attribute("name"), "Zed");
}

// A lesson that has begun counts as shown for this run, so that nobody queues it again, but the
// saved game keeps it only once it was shown to its end: one cut by a stop comes again.
TEST_F(SavedGame, ABegunLessonCountsForThisRunAndIsSavedOnlyOnceShownToItsEnd)
{
    auto info = makeGameInfo();
    info->AddNewPlayer("Anna");
    info->BeginHint("cut");
    info->BeginHint("ended");
    info->ShowHint("ended");
    EXPECT_TRUE(info->HintWasShowed("cut"));
    EXPECT_TRUE(info->HintWasShowed("ended"));
    ASSERT_TRUE(info->Save());
    auto next = makeGameInfo();
    next->Load();
    EXPECT_FALSE(next->HintWasShowed("cut"));
    EXPECT_TRUE(next->HintWasShowed("ended"));

    // Forgotten hints are forgotten whether begun or shown.
    info->HintClear("cut");
    EXPECT_FALSE(info->HintWasShowed("cut"));
    info->BeginHint("begun");
    info->ClearShowedHints();
    EXPECT_FALSE(info->HintWasShowed("begun"));
    EXPECT_FALSE(info->HintWasShowed("ended"));
}

// A mark is saved at once only where that save is what a stop at this moment would write: for a
// profile of the list, outside a running quest (the shut-down closes it before it saves), a
// restart half-way (its profile is never saved) and the screensaver.
TEST_F(SavedGame, MarksAreSavedAtOnceOnlyWhereAStopWouldSaveTheSame)
{
    struct Case {
        const char* what;
        bool player;
        void (*set)(GameInfo&);
        bool written;
    };
    const Case cases[] = {
        {"no profile", false, [](GameInfo&) {}, false},
        {"a running quest", true, [](GameInfo& info) { info.setLocalString("QuestName", "Quest1"); }, false},
        {"a restart half-way", true, [](GameInfo& info) { info.AddNewPlayer(GameInfo::kRestartName); }, false},
        {"the screensaver", true, [](GameInfo& info) { info.SetScreenSaverMode(true); }, false},
        {"a player", true, [](GameInfo&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(savePath());
        auto info = makeGameInfo();
        if (c.player)
            info->AddNewPlayer("Anna");
        c.set(*info);
        info->SetShowHistory("Letter1");
        EXPECT_EQ(info->SaveMarksNow(), c.written);
        ASSERT_EQ(std::filesystem::exists(savePath()), c.written);
        if (!c.written)
            continue;
        auto next = makeGameInfo();
        next->Load();
        EXPECT_TRUE(next->HistoryWasShow("Letter1"));
    }
}
