// What the game state refuses or repairs in profiles and options: a profile without a name, two
// profiles of one name, a profile counter that cannot go up, and volumes outside 0 ... 100.
#include "GameStateSupport.h"

#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

using gamestate::GameStateTest;

class ProfileChecks : public GameStateTest
{
protected:
    void writeSave(const std::string& text) const { std::ofstream(savePath()) << text; }
};

TEST_F(ProfileChecks, AnEmptyNameMakesNoProfile)
{
    auto info = makeGameInfo();
    ASSERT_TRUE(info->AddNewPlayer("Anna"));
    EXPECT_FALSE(info->AddNewPlayer(""));
    EXPECT_EQ(info->getNumberOfPlayers(), 1);
    EXPECT_FALSE(info->isPlayerExist(""));
    EXPECT_EQ(info->getName(), "Anna");
    EXPECT_EQ(info->getGlobalInt("nextUniqueId", -1), 1); // no number was used up
}

// Profiles read from the saved game: a nameless one (no attribute or an empty one) is left out and
// cannot become active, the second of two of one name is left out, each with a log line.
TEST_F(ProfileChecks, NamelessAndRepeatedPlayersAreLeftOutOnLoad)
{
    struct Case {
        const char* name;
        const char* players;
        const char* active;
        std::vector<std::string> kept;
        std::string activeAfter;
        int cash; // of the kept "Anna", or of the active one
        const char* logged;
    };
    const Case cases[] = {
        {"no name", "<Player><DataElem name='Cash' type='int' value='5'/></Player><Player name='Anna'/>", "", {"Anna"},
         "Anna", 0, "A player without a name (line 1) is left out"},
        {"empty name active", "<Player name=''><DataElem name='Cash' type='int' value='5'/></Player><Player name='Bob'/>",
         "", {"Bob"}, "Bob", 0, "A player without a name"},
        {"the same name twice",
         "<Player name='Anna'><DataElem name='Cash' type='int' value='7'/></Player>"
         "<Player name='Anna'><DataElem name='Cash' type='int' value='9'/></Player>",
         "Anna", {"Anna"}, "Anna", 7, "A second player \"Anna\" (line 1) is left out; the first one is kept"},
    };
    for (const Case& c : cases) {
        writeSave(std::string("<root><GameInfo version='1'/><Players>") + c.players
                  + "</Players><ActivePlayer name='" + c.active + "'/></root>");
        const std::size_t before = log.count(c.logged);
        auto info = makeGameInfo();
        info->Load();
        EXPECT_EQ(info->getNumberOfPlayers(), static_cast<int>(c.kept.size())) << c.name;
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(info->getPlayerName(static_cast<int>(i)), c.kept[i]) << c.name;
        EXPECT_FALSE(info->isPlayerExist("")) << c.name;
        EXPECT_EQ(info->getName(), c.activeAfter) << c.name;
        EXPECT_EQ(info->getLocalInt("Cash", 0), c.cash) << c.name;
        EXPECT_EQ(log.count(c.logged), before + 1) << c.name << "\n" << log.text();
    }
}

// A saved counter at the largest int (or below 0) would overflow or repeat on the next profile: it
// is replaced on load by one past the largest number in use, and a script that sets it later is
// caught by the next profile.
TEST_F(ProfileChecks, AProfileCounterThatCannotGoUpIsReplaced)
{
    struct Case {
        const char* name;
        std::string counter;
        const char* uniqueNames; // of the saved players
        std::string next;        // the new profile's "uniqueName"
        bool logged;
    };
    const Case cases[] = {
        {"largest int", "2147483647", "UN-4 UN-17", "UN-18", true},
        {"negative", "-5", "UN-3", "UN-4", true},
        {"largest int, no players", "2147483647", "", "UN-0", true},
        {"the largest number is taken", "2147483647", "UN-2147483646 UN-0 UN-1", "UN-2", true},
        {"in range", "2147483646", "UN-3", "UN-2147483646", false},
        {"absent", "", "UN-3", "UN-0", false},
    };
    for (const Case& c : cases) {
        std::string players;
        std::istringstream names(c.uniqueNames);
        int n = 0;
        for (std::string unique; names >> unique; ++n)
            players += "<Player name='P" + std::to_string(n) + "'><DataElem name='uniqueName' type='string' value='"
                       + unique + "'/></Player>";
        const std::string counter =
            c.counter.empty() ? "" : "<DataElem name='nextUniqueId' type='int' value='" + c.counter + "'/>";
        writeSave("<root><GameInfo version='1'>" + counter + "</GameInfo><Players>" + players
                  + "</Players><ActivePlayer name='P0'/></root>");
        const std::size_t before = log.count("is out of range");
        auto info = makeGameInfo();
        info->Load();
        EXPECT_EQ(log.count("is out of range"), before + (c.logged ? 1 : 0)) << c.name << "\n" << log.text();
        ASSERT_TRUE(info->AddNewPlayer("New")) << c.name;
        EXPECT_EQ(info->getUniqueName(), c.next) << c.name;
        EXPECT_GT(info->getGlobalInt("nextUniqueId", 0), 0) << c.name;
    }

    // Set from a script after loading: the next profile repairs it before counting.
    auto info = makeGameInfo();
    ASSERT_TRUE(info->AddNewPlayer("Anna")); // UN-0
    info->setGlobalInt("nextUniqueId", INT_MAX);
    ASSERT_TRUE(info->AddNewPlayer("Bob"));
    EXPECT_EQ(info->getUniqueName(), "UN-1");
    EXPECT_EQ(info->getGlobalInt("nextUniqueId", 0), 2);
}

TEST_F(ProfileChecks, VolumesStayWithinZeroToAHundred)
{
    auto info = makeGameInfo();
    struct Case {
        int set, stored;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {55, 55}, {100, 100}, {101, 100}, {INT_MAX, 100}, {INT_MIN, 0}};
    for (const Case& c : cases) {
        info->setMusicVolume(c.set);
        info->setSoundVolume(c.set);
        info->setEnvVolume(c.set);
        info->setMusicVolumeInScreenSaver(c.set);
        info->setSoundVolumeInScreenSaver(c.set);
        info->setEnvVolumeInScreenSaver(c.set);
        EXPECT_EQ(info->getMusicVolume(), c.stored) << c.set;
        EXPECT_EQ(info->getSoundVolume(), c.stored) << c.set;
        EXPECT_EQ(info->getEnvVolume(), c.stored) << c.set;
        EXPECT_EQ(info->getMusicVolumeInScreenSaver(), c.stored) << c.set;
        EXPECT_EQ(info->getSoundVolumeInScreenSaver(), c.stored) << c.set;
        EXPECT_EQ(info->getEnvVolumeInScreenSaver(), c.stored) << c.set;
    }
}
