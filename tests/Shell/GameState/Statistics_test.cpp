// The statistics tables: what the game records, the files it writes (a golden file), reading them
// back at the next start, and the folder names that data and players cannot bend.
#include "GameStateSupport.h"

#include "Shell/GameState/StatisticsFiles.h"

#include <filesystem>
#include <functional>

using gamestate::GameStateTest;

namespace {

// Follows statistics from the calls that record them, through Save, to the text files below the
// user folder and back at the next start. These definitions hold one usable table, a second under
// the same nameStat and one whose file name climbs out of the folder. The fixture writes them to
// disk before each test and owns one StatisticsFiles, which each GameInfo from startGame is given.
// A second GameInfo therefore stands for the next start of the game. The last test calls the
// parsing functions directly.
const char* const kDefinitions = R"(<Stats>
    <StatInFile param="Level;Time;Click;CountClick;Note;" fileName="levels" typeFile=".txt" nameStat="Levels"/>
    <StatInFile param="Other;" fileName="other" typeFile=".txt" nameStat="Levels"/>
    <StatInFile param="Cash;" fileName="../../escape" typeFile=".txt" nameStat="Escape"/>
</Stats>)";

std::string golden()
{
    return filetest::readFile(std::filesystem::path(QD_TESTS_DIR) / "Shell/GameState/statistics_golden.txt");
}

} // namespace

class Statistics : public GameStateTest
{
protected:
    void SetUp() override
    {
        // The relative path puts the file in the working folder. Tests that want no definitions
        // delete it before they call startGame.
        filetest::writeFile("StatInfo.xml", kDefinitions);
        files.setUserFolder(userFolder());
    }
    std::string userFolder() const { return (folder.path() / "user").string() + "/"; }
    // Hands over the address of the fixture's files, which outlives the GameInfo a test holds
    // locally. IsSaveStat must be on, or the save calls record nothing.
    std::unique_ptr<GameInfo> startGame()
    {
        std::unique_ptr<GameInfo> info = makeGameInfo();
        info->setStatistics(&files);
        info->setGlobalBool("IsSaveStat", true);
        return info;
    }
    // StatNewRow comes first because the saves that follow fill the newest row. An empty time or
    // note is not saved at all, so its key stays absent from the row. CountClick is never passed
    // in: it is worked out from the Click values.
    void playLevel(GameInfo& info, const std::string& level, const std::string& time, int click, const std::string& note)
    {
        info.StatNewRow("Levels");
        info.saveStat("Levels", "Level", level);
        if (!time.empty())
            info.saveStat("Levels", "Time", time);
        info.SaveStat("Levels", "Click", click);
        if (!note.empty())
            info.saveStat("Levels", "Note", note);
    }
    StatisticsFiles files;
};

TEST_F(Statistics, TheFirstSaveMakesThePlayersFolderAndWritesTheGoldenFile)
{
    std::unique_ptr<GameInfo> info = startGame();
    info->AddNewPlayer("Ann");
    const std::string unique = info->getUniqueName();
    playLevel(*info, "1", "30", 5, "a;b");
    playLevel(*info, "2", "", 5, "");
    playLevel(*info, "3", "12", 7, "two\nlines");
    // The line break is kept in memory, and the same check after Load shows that it also survives
    // the file. For a key without a value the answer is "-1".
    EXPECT_EQ(info->GetStatValue("Levels", "Note"), "two\nlines");
    EXPECT_EQ(info->GetStatValue("Levels", "Missing"), "-1");
    ASSERT_TRUE(info->Save());

    const std::filesystem::path file = folder.path() / "user/Log" / unique / "levels.txt";
    EXPECT_EQ(filetest::readFile(file), golden());
    // The second definition of "Levels" and the one that would leave the folder made no file.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "user/Log" / unique / "other.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape.txt"));
    EXPECT_GT(log.count("the file name \"../../escape.txt\" is refused"), 0u);

    // The next start reads the rows back in order; a new row goes after them.
    std::unique_ptr<GameInfo> next = startGame();
    // Nobody calls AddNewPlayer here: Load brings back Ann, and the later Save goes to the same
    // file.
    next->Load();
    ASSERT_EQ(next->getName(), "Ann");
    EXPECT_EQ(next->GetStatValue("Levels", "Note"), "two\nlines");
    playLevel(*next, "4", "9", 7, "");
    ASSERT_TRUE(next->Save());
    std::string expected = golden();
    // The row goes in before the last three characters, so the end of the file stays last. An
    // absent Note is written as a single space.
    expected.insert(expected.size() - 3, "4;9;7;2; ;\r\n"); // now two rows with Click 7
    // CountClick is the number of rows with the same Click, so a new row with 7 also changes the
    // older row 3 from 1 to 2. Adding a line to the file would not be enough.
    expected.replace(expected.find("3;12;7;1;"), 9, "3;12;7;2;");
    EXPECT_EQ(filetest::readFile(file), expected);
}

TEST_F(Statistics, NothingIsRecordedOrWrittenWhileSwitchedOff)
{
    std::unique_ptr<GameInfo> info = startGame();
    info->AddNewPlayer("Ann");
    info->setGlobalBool("IsSaveStat", false);
    playLevel(*info, "1", "30", 5, "");
    // While recording is off the answer is an empty text, even for a defined table; "-1" is the
    // answer for a missing value while it is on.
    EXPECT_EQ(info->GetStatValue("Levels", "Level"), "");
    ASSERT_TRUE(info->Save());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "user/Log"));
    info->setGlobalBool("IsSaveStat", true);
    EXPECT_EQ(info->GetStatValue("Levels", "Level"), "-1"); // defined, no row
}

TEST_F(Statistics, TablesNobodyDefinedLiveInMemoryOnly)
{
    std::filesystem::remove("StatInfo.xml");
    std::unique_ptr<GameInfo> info = startGame();
    info->AddNewPlayer("Ann");
    EXPECT_EQ(info->GetStatValue("Levels", "Level"), "-1");
    // Saving to an unknown table creates it along with its first row, with no StatNewRow before
    // it. Save still succeeds, but writes no file for it.
    info->SaveStat("Free", "Count", 3);
    EXPECT_EQ(info->GetStatValue("Free", "Count"), "3");
    ASSERT_TRUE(info->Save());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "user/Log"));
}

TEST_F(Statistics, FloatsBoolsAndTextsAreStoredAsTextOnlyWhileSwitchedOn)
{
    std::filesystem::remove("StatInfo.xml");
    std::unique_ptr<GameInfo> info = startGame();
    info->AddNewPlayer("Ann");
    // Each lambda holds one call, so the loop runs every overload separately. A string literal
    // needs care because C++ prefers turning a pointer into bool over building a std::string from
    // it. A third is kept with six digits.
    const struct
    {
        const char* key;
        std::function<void()> save;
        const char* stored;
    } rows[] = {
        {"Time", [&] { info->SaveStat("HO", "Time", 12.5f); }, "12.5"},
        {"Third", [&] { info->SaveStat("HO", "Third", 1.0f / 3.0f); }, "0.333333"},
        {"Won", [&] { info->SaveStat("HO", "Won", true); }, "1"},
        {"Lost", [&] { info->SaveStat("HO", "Lost", false); }, "0"},
        {"Name", [&] { info->SaveStat("HO", "Name", std::string("Kitchen")); }, "Kitchen"},
        {"Literal", [&] { info->SaveStat("HO", "Literal", "Attic"); }, "Attic"}, // not taken for a bool
    };
    for (const auto& row : rows)
    {
        row.save();
        EXPECT_EQ(info->GetStatValue("HO", row.key), row.stored) << row.key;
    }
    info->setGlobalBool("IsSaveStat", false);
    // This value is dropped, not held back until recording resumes: 12.5 is still there
    // afterwards.
    info->SaveStat("HO", "Time", 99.0f);
    info->setGlobalBool("IsSaveStat", true);
    EXPECT_EQ(info->GetStatValue("HO", "Time"), "12.5");
}

TEST_F(Statistics, FolderNamesAndRowsReadBack)
{
    // A name with a refused character is replaced as a whole by "0", not stripped of that
    // character; so is an empty one.
    for (const auto& [unique, folderName] : std::vector<std::pair<std::string, std::string>> {
             {"UN-12", "UN-12"}, {"a_b-C9", "a_b-C9"}, {"", "0"}, {"..", "0"}, {"../x", "0"}, {"/etc", "0"}, {"a b", "0"}})
        EXPECT_EQ(StatisticsFiles::FolderName(unique), folderName) << unique;

    const auto tables = StatisticsFiles::ReadDefinitions(kDefinitions, "../../evil");
    ASSERT_EQ(tables.count("Levels"), 1u);
    // The unusable player name gives the folder 0, and the first definition of Levels wins over
    // the one for "other".
    EXPECT_EQ(tables.at("Levels").path, "Log\\0\\levels.txt");
    EXPECT_EQ(tables.at("Levels").header, "Level;Time;Click;CountClick;Note;\n");
    EXPECT_EQ(tables.count("Escape"), 0u);
    EXPECT_TRUE(StatisticsFiles::ReadDefinitions("<Stats><StatInFile", "1").empty());

    // A first value that is empty or starts with a sign reads back as it was written; a row cut
    // short leaves its last keys out.
    StatRecord table = tables.at("Levels");
    // The first line is skipped as a header and reading stops at "end", so 1;2;3 is never a row. A
    // lone space means no value, a doubled backslash becomes one, and the unknown escape \q stays
    // as it is.
    table.ParseRows("old header\r\n ;-5;x\\\\y;9;\\q;\r\n7;;\r\nend\r\n1;2;3;\r\n");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_FALSE(table.rows[0].hasKey("Level"));
    EXPECT_EQ(table.rows[0].getString("Time", ""), "-5");
    EXPECT_EQ(table.rows[0].getString("Click", ""), "x\\y");
    EXPECT_EQ(table.rows[0].getString("Note", ""), "\\q");
    EXPECT_EQ(table.rows[1].getString("Level", ""), "7");
    // GetValue looks at the last row, 7;;, which has no Note; the Note in the first row is not
    // used.
    EXPECT_EQ(table.GetValue("Note"), "-1");

    // The piece holding only a line break is passed over, but the empty piece after Level ends the
    // list, so Time is not reached.
    EXPECT_EQ(StatRecord::Keys("\n;Level;;Time;"), (std::vector<std::string> {"Level"}));
    EXPECT_EQ(StatRecord::Keys("Level;Time"), (std::vector<std::string> {"Level", "Time"}));
}
