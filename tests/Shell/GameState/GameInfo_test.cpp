// Player profiles and the per-player progress operations of the game state.
#include "GameStateSupport.h"

using gamestate::GameStateTest;

// Profiles are made, renamed, restarted and deleted by name, and the tests watch which record is
// active afterwards. AddNewPlayer makes the new profile the active one, and the local getters and
// setters then work on that record, so the order of the calls decides whose values are read.
// Globals such as the id counter are shared by all the players.
class GameInfoProfiles : public GameStateTest {};

TEST_F(GameInfoProfiles, NewPlayersGetDefaultsUniqueIdsAndByteOrder)
{
    auto info = makeGameInfo();
    // Set before any player is added, because a new profile takes its Cash from this global when
    // it is made.
    info->setGlobalInt("StartCash", 150);
    EXPECT_TRUE(info->AddNewPlayer("b"));
    EXPECT_TRUE(info->AddNewPlayer("A"));
    EXPECT_EQ(info->getName(), "A");
    // Ids count from zero: "b" took the first one and "A" the second, which leaves nextUniqueId at
    // 2.
    EXPECT_EQ(info->getUniqueName(), "UN-1");
    EXPECT_EQ(info->getLocalInt("Cash", 0), 150);
    EXPECT_EQ(info->getLocalString("GardenProgress", ""), std::string(20, '0'));
    EXPECT_EQ(info->getLocalString("ActivePlayer", ""), "A");
    EXPECT_TRUE(info->getLocalBool("HintsEnabled", false));

    // An existing name changes nothing: not the profiles, the active player or the id counter.
    EXPECT_FALSE(info->AddNewPlayer("b"));
    EXPECT_EQ(info->getName(), "A");
    EXPECT_EQ(info->getGlobalInt("nextUniqueId", -1), 2);
    // Names are compared by exact bytes, so "a" is a new player beside "A" and uses up the next
    // id.
    EXPECT_TRUE(info->AddNewPlayer("a"));
    EXPECT_EQ(info->getUniqueName(), "UN-2");

    // Byte order puts capitals first: 'A' is 65, 'a' is 97, 'b' is 98. An index past the last
    // player gives an empty name, as does a negative one.
    const std::string expected[] = {"A", "a", "b", ""};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(info->getPlayerName(i), expected[i]) << i;
    EXPECT_EQ(info->getPlayerName(-1), "");
}

TEST_F(GameInfoProfiles, RenameCases)
{
    // names lists the profiles expected after the rename, in the sorted order in which getPlayers
    // yields them.
    struct Case { std::string newName, oldName; std::vector<std::string> names; std::string active; };
    const Case cases[] = {
        {"Anna", "Anna", {"Anna", "Bob"}, "Bob"},  // its own name
        {"", "Anna", {"Anna", "Bob"}, "Bob"},      // empty
        {"Carl", "Nobody", {"Anna", "Bob"}, "Bob"}, // unknown
        {"Bob", "Anna", {"Anna", "Bob"}, "Bob"},   // onto another profile: refused
        {"Ann", "Anna", {"Ann", "Bob"}, "Bob"},
        {"Rob", "Bob", {"Anna", "Rob"}, "Rob"},    // the active player: same record, new name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName + " <- " + c.oldName);
        auto info = makeGameInfo();
        info->AddNewPlayer("Anna");
        // Different amounts for Anna and Bob show later whose record is active.
        info->setLocalInt("Cash", 7);
        info->AddNewPlayer("Bob");
        info->setLocalInt("Cash", 9);
        // This copy of the shared pointer keeps Anna's record alive, so comparing pointers below
        // tells the same record from a new one with equal contents.
        const auto annaRecord = info->getPlayers().at("Anna");
        info->RenamePlayer(c.newName, c.oldName);
        std::vector<std::string> names;
        for (const auto& [name, record] : info->getPlayers())
            names.push_back(name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(info->getName(), c.active);
        // Bob's 9 is expected in every row: renaming either player must not switch or replace the
        // active record.
        EXPECT_EQ(info->getLocalInt("Cash", 0), 9);
        EXPECT_EQ(info->getLocalString("ActivePlayer", ""), c.active);
        bool annaKept = false;  // under its old or its new name
        for (const auto& [name, record] : info->getPlayers())
            annaKept = annaKept || record == annaRecord;
        EXPECT_TRUE(annaKept);
    }
    // The log gathers the lines of all the rows, so this shows that a refusal is reported, not
    // which row reported it.
    EXPECT_GE(log.count("is not renamed"), 1u);
}

TEST_F(GameInfoProfiles, RestartGivesAFreshProfileUnderTheSameName)
{
    auto info = makeGameInfo();
    info->AddNewPlayer("Anna");
    info->AddNewPlayer("Bob");
    info->setLocalInt("Cash", 500);
    info->ShowHint("hint");
    // Taken before the restart, because the profile that replaces this one gets a new id.
    const std::string oldUnique = info->getUniqueName();
    info->RestartGame();
    EXPECT_EQ(info->getName(), "Bob");
    EXPECT_EQ(info->getNumberOfPlayers(), 2);
    // The count stays at two and nothing remains under kRestartName, so the fresh profile has
    // fully taken the old one's place.
    EXPECT_FALSE(info->isPlayerExist(GameInfo::kRestartName));
    // StartCash is not set here, so the fresh profile stores 0; the default of -1 would show a
    // value that is missing.
    EXPECT_EQ(info->getLocalInt("Cash", -1), 0);
    EXPECT_FALSE(info->HintWasShowed("hint"));
    EXPECT_NE(info->getUniqueName(), oldUnique);
    // The active record and the one listed under "Bob" must be one object, or later changes would
    // miss the listed profile.
    EXPECT_EQ(&info->activePlayer(), info->getPlayers().at("Bob").get());
    EXPECT_EQ(info->getLocalString("ActivePlayer", ""), "Bob");
}

// Profiles are bounded: one more is refused with a log line, while a restart, which replaces the
// active profile, still works at the bound.
TEST_F(GameInfoProfiles, NoMoreThanTheMostPlayersAreMadeAndRestartStillWorks)
{
    auto info = makeGameInfo();
    // ASSERT stops at the first refusal, since the checks below mean nothing unless exactly
    // kMostPlayers profiles exist.
    for (std::size_t i = 0; i < GameInfo::kMostPlayers; ++i)
        ASSERT_TRUE(info->AddNewPlayer("P" + std::to_string(1000 + i)));
    EXPECT_FALSE(info->AddNewPlayer("One too many"));
    EXPECT_FALSE(info->isPlayerExist("One too many"));
    EXPECT_EQ(log.count("the most the game keeps; \"One too many\" is not made"), 1u);
    const std::string active = info->getName();
    info->RestartGame();
    EXPECT_EQ(info->getName(), active);
    EXPECT_EQ(info->getNumberOfPlayers(), static_cast<int>(GameInfo::kMostPlayers));
}

TEST_F(GameInfoProfiles, TheActiveRecordIsNeverNullAndTheScriptStoreOutlivesItsProfile)
{
    auto info = makeGameInfo();
    info->setLocalInt("early", 1);  // no profile yet: an anonymous record takes it
    EXPECT_EQ(info->getLocalInt("early", 0), 1);

    info->AddNewPlayer("Anna");
    // Holding the shared pointer keeps the store valid after its profile is deleted and after
    // another record becomes active.
    std::shared_ptr<MyDataStore> scripts = info->activeScriptStore();
    scripts->setInt("kept", 3);
    info->DeletePlayer("Anna");
    EXPECT_TRUE(info->NoPlayers());
    EXPECT_EQ(info->getLocalString("ActivePlayer", ""), "Anna");  // the deleted record is still usable
    EXPECT_EQ(scripts->getInt("kept", 0), 3);

    info->setActivePlayer("Nobody");
    // A new profile always has a Cash value, so getting the default back shows that the active
    // record is no longer Anna's.
    EXPECT_EQ(info->getLocalInt("Cash", -1), -1);
    info->setLocalInt("Cash", 4);
    EXPECT_EQ(scripts->getInt("kept", 0), 3);  // held by the script side alone now
}

TEST_F(GameInfoProfiles, GardenProgressCountsAndCaps)
{
    auto info = makeGameInfo();
    info->AddNewPlayer("Anna");
    // The stage rises when the first unbought index reaches 4, 8, 12 and 16; each pair of values
    // sits on the two sides of such a step.
    const int firstUnbought[] = {3, 4, 7, 8, 11, 12, 15, 16};
    const int stage[] = {1, 2, 2, 3, 3, 4, 4, 5};
    for (int i = 0; i < 8; ++i) {
        // With n ones followed by zeros, the first unbought place is index n, and the string keeps
        // its 20 digits.
        info->SetGardenProgress(std::string(firstUnbought[i], '1') + std::string(20 - firstUnbought[i], '0'));
        EXPECT_EQ(info->getGardenIter(), stage[i]) << firstUnbought[i];
    }
    info->SetGardenProgress(std::string(20, '1'));
    // With everything bought the result is the length, one past the last valid index, so it must
    // be checked before it is used as an index.
    EXPECT_EQ(info->GetFirstNotBuy(), 20);
    info->SetGardenProgress("01020300");
    // Any digit other than '0' counts as one purchase: the 1, 2 and 3 here make three, not their
    // sum of six.
    EXPECT_EQ(info->GetNumberOfPurchase(), 3);
    EXPECT_EQ(info->GetFirstNotBuy(), 0);

    EXPECT_EQ(info->NormaliseGardenProgress("31302987"), "31302987");  // no check string
    info->setGlobalString("progress_for_check", "22222");
    // Outside premium mode digits above 3 become 3 along the whole string, even past the five
    // characters of the check string.
    EXPECT_EQ(info->NormaliseGardenProgress("0123456789"), "0123333333");
    info->SetPremiumMode(true);
    // In premium mode each digit is capped by the check digit at its own place, so both 3s become
    // 2. The last two places lie beyond the five check digits and keep their 9s.
    EXPECT_EQ(info->NormaliseGardenProgress("3130299"), "2120299");
}

TEST_F(GameInfoProfiles, PurchaseLevelsKeepTheFirstPurchase)
{
    auto info = makeGameInfo();
    info->AddNewPlayer("Anna");
    EXPECT_EQ(info->GetLevelAfterPurchase("lamp"), -1);
    info->setLocalInt("AbsoluteLevelNumber", 7);
    info->SetPurchaseLevel("lamp");
    info->setLocalInt("AbsoluteLevelNumber", 9);
    info->SetPurchaseLevel("lamp");
    // The count runs from the first purchase: 9 - 7 = 2. Had the second call overwritten the
    // level, this would be 0.
    EXPECT_EQ(info->GetLevelAfterPurchase("lamp"), 2);
    // Level numbers from a saved game or a script at the int's ends: the difference saturates.
    info->setLocalInt("AbsoluteLevelNumber", 2147483647);
    info->SetPurchaseLevel("vase");
    info->setLocalInt("AbsoluteLevelNumber", -2);
    // The true difference, -2 - 2147483647 = -2147483649, is one below the smallest int and is
    // held at that limit. The limit is written as a subtraction because 2147483648 does not fit an
    // int literal.
    EXPECT_EQ(info->GetLevelAfterPurchase("vase"), -2147483647 - 1);
    info->SetNewPurchaseProgress("lamp", {{1, 2}, {3, 4}});
    EXPECT_EQ(info->GetNewPurchaseProgress("lamp"), (PlayerInfo::ProgressList{{1, 2}, {3, 4}}));
    EXPECT_TRUE(info->GetNewPurchaseProgress("chair").empty());
}

TEST_F(GameInfoProfiles, TimeCountsForGameAndPlayer)
{
    auto info = makeGameInfo();
    info->AddNewPlayer("Anna");
    info->AddTime(90.0f);
    // The same 90 seconds are read in two units: getGameTime gives minutes, 90 / 60 = 1.5, and
    // GetTotalTime gives seconds.
    EXPECT_FLOAT_EQ(info->getGameTime(), 1.5f);
    EXPECT_FLOAT_EQ(info->GetTotalTime(), 90.0f);
}
