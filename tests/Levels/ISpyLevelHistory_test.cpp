// The per-player level history: its byte layout, aging at each save, the group age window, the
// file name and damaged files.
#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Levels/ISpyLevelHistory.h"
#include "Levels/LevelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the history file, with helpers that build a file image byte by byte and turn loaded
// records into one line of text. Expected files are made without the history class, so a layout
// error in its own save and load cannot cancel itself out.
class LevelHistory : public leveltest::LevelTest
{
protected:
    void TearDown() override
    {
        // The tests lower or raise these limits and save a group. Putting the values back keeps
        // one test's limits out of the next; -100 places the last group level far outside the age
        // window.
        for (const char* name : {"ISpyLimit_Purch", "ISpyLimit_Group", "ISpyLimitAbs_Group"})
            gameInfo.setGlobalInt(name, 3);
        gameInfo.setLocalInt("LastGroupLevel_spoons", -100);
        leveltest::LevelTest::TearDown();
    }

    // Builds a file image: the version, then for each record a token, a value and an age, then the
    // end marker. Integers take four bytes, and a string is its length as such an integer followed
    // by its characters. A value starting with "g:" makes a group record, so {"g:spoons", 1} is
    // written as "<group>", "spoons", 1. The last two parameters exist for the files with another
    // version or no end.
    static std::vector<std::uint8_t> bytes(std::initializer_list<std::pair<std::string, int>> records,
                                           int version = 5, bool end = true)
    {
        BinaryWriter writer;
        writer.writeInt32(version);
        for (const auto& [value, age] : records)
        {
            writer.writeString(value.rfind("g:", 0) == 0 ? "<group>" : "<purch>");
            writer.writeString(value.rfind("g:", 0) == 0 ? value.substr(2) : value);
            writer.writeInt32(age);
        }
        if (end)
            writer.writeString("<end>");
        return writer.getBuffer();
    }
    static std::string describe(const ISpyLevelHistory& history)
    {
        std::string text;
        for (const auto& r : history.getRecords())
            text += r.token + r.value + ":" + std::to_string(r.age) + " ";
        return text;
    }
    static void writeBytes(const std::string& path, const std::vector<std::uint8_t>& data)
    {
        filetest::writeFile(path, std::string(data.begin(), data.end()));
    }
};

// A new record starts at age 0 and Save adds one before it writes, so both records are expected
// with age 1 in the file and after loading.
TEST_F(LevelHistory, SavesTheByteLayoutAndReadsItBack)
{
    ISpyLevelHistory history;
    history.Load("h.dat", 5); // missing: empty, but the name is kept for the save
    EXPECT_TRUE(history.getRecords().empty());
    history.addPurchase("cup");
    history.addGroup("spoons");
    ASSERT_TRUE(history.Save());

    const std::string file = filetest::readFile("h.dat");
    const auto expected = bytes({{"cup", 1}, {"g:spoons", 1}});
    EXPECT_EQ(file, std::string(expected.begin(), expected.end()));
    // The length 8 is given because the text holds zero bytes and would otherwise end at the
    // first. The bytes are 5 for the version, then 7 for the length of "<purch>", lowest byte
    // first.
    EXPECT_EQ(file.substr(0, 8), std::string("\x05\0\0\0\x07\0\0\0", 8));

    ISpyLevelHistory again;
    again.Load("h.dat", 5);
    EXPECT_EQ(describe(again), "<purch>cup:1 <group>spoons:1 ");
    EXPECT_EQ(again.getPurchaseAge("cup"), 1);
    // A name without a record has age -1, which keeps it apart from a purchase just made.
    EXPECT_EQ(again.getPurchaseAge("plate"), -1);
}

// With the limit at 3 the cup is written with age 1, then 2, and is dropped by the third save,
// where it would reach 3. A record is kept while its new age is below the limit.
TEST_F(LevelHistory, ARecordSurvivesTwoSavesWithTheDefaultLimits)
{
    ISpyLevelHistory history;
    history.Load("h.dat", 5);
    history.addPurchase("cup");
    std::vector<std::string> seen;
    for (int level = 0; level < 3; ++level)
    {
        history.addPurchase("filler" + std::to_string(level)); // keeps the history from being empty
        ASSERT_TRUE(history.Save());
        history.Load("h.dat", 5);
        seen.push_back(std::to_string(history.getPurchaseAge("cup")));
    }
    EXPECT_EQ(seen, std::vector<std::string>({"1", "2", "-1"}));

    // With the purchase limit at 1 a fresh plate reaches the limit at its first save and goes, as
    // do the fillers. The group has a limit of its own, still 3, and stays.
    gameInfo.setGlobalInt("ISpyLimit_Purch", 1);
    history.addPurchase("plate");
    history.addGroup("spoons");
    history.Save();
    history.Load("h.dat", 5);
    EXPECT_EQ(describe(history), "<group>spoons:1 ");
}

// Saving a group also stores the current level number, here 10, under the group's name in the game
// info. While the level is less than 3 past it (10, 11, 12) the age reads 5 from any history
// object. At level 13 the window is over and the history's own record counts again: 1 where it was
// loaded, -1 where there is none.
TEST_F(LevelHistory, AGroupSavedLatelyReadsFiveInsideTheAbsoluteLimit)
{
    ISpyLevelHistory history;
    history.Load("h.dat", 5);
    history.addGroup("spoons");
    gameInfo.setLocalInt("AbsoluteLevelNumber", 10);
    history.Save();
    EXPECT_EQ(gameInfo.getLocalInt("LastGroupLevel_spoons", 0), 10);
    history.Load("h.dat", 5);

    ISpyLevelHistory otherLevel; // the window holds in every level
    std::string ages;
    for (int level : {10, 11, 12, 13})
    {
        gameInfo.setLocalInt("AbsoluteLevelNumber", level);
        ages += std::to_string(history.getGroupAge("spoons")) + "/" + std::to_string(otherLevel.getGroupAge("spoons")) + " ";
    }
    EXPECT_EQ(ages, "5/5 5/5 5/5 1/-1 ");
}

TEST_F(LevelHistory, UnknownTokensAreLoadedAndDroppedAtTheNextSave)
{
    BinaryWriter writer;
    writer.writeInt32(5);
    // Written by hand because the bytes() helper knows just the two regular tokens.
    for (const char* text : {"<hint>", "x"})
        writer.writeString(text);
    writer.writeInt32(0);
    writer.writeString("<end>");
    writeBytes("h.dat", writer.getBuffer());
    ISpyLevelHistory history;
    history.Load("h.dat", 5);
    EXPECT_EQ(describe(history), "<hint>x:0 ");
    history.addPurchase("cup");
    history.Save();
    history.Load("h.dat", 5);
    EXPECT_EQ(describe(history), "<purch>cup:1 ");
}

TEST_F(LevelHistory, DamagedFilesKeepTheWholeRecordsReadBeforeTheDamage)
{
    auto good = bytes({{"cup", 1}, {"plate", 2}});
    auto noEnd = bytes({{"cup", 1}, {"plate", 2}}, 5, false);
    auto cut = good;
    // The last 12 bytes are the 9 of the end marker with its length and three of the four bytes of
    // the second age, so the second record is incomplete and must not appear.
    cut.resize(good.size() - 12); // inside the second record's value
    auto longLength = bytes({{"cup", 1}});
    // Skips the version, the token's length and its 7 characters. The lowest length byte of "cup"
    // turns from 3 into 255, far more than the file has left.
    longLength[4 + 4 + 7 + 0] = 0xFF; // the value's length runs past the end
    auto negative = bytes({{"cup", 1}, {"plate", 2}});
    // The version takes 4 bytes and the first record 11 + 7 + 4, so the second token's length
    // starts at byte 26. Its highest byte is the fourth, and 0x80 there sets the sign.
    const std::size_t secondToken = 4 + (4 + 7) + (4 + 3) + 4;
    negative[secondToken + 3] = 0x80; // the second token's length is negative
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> data;
        const char* records;
    } cases[] = {
        {"whole", good, "<purch>cup:1 <purch>plate:2 "},
        {"no end marker", noEnd, "<purch>cup:1 <purch>plate:2 "},
        {"cut in a record", cut, "<purch>cup:1 "},
        {"length past the end", longLength, ""},
        {"negative length", negative, "<purch>cup:1 "},
        {"other version", bytes({{"cup", 1}}, 4), ""},
        {"only the version", {5, 0, 0, 0}, ""},
        {"three bytes", {5, 0, 0}, ""},
    };
    for (const auto& c : cases)
    {
        writeBytes("h.dat", c.data);
        ISpyLevelHistory history;
        // A load replaces what the object held, even when the file gives nothing, so this record
        // must be gone in every row.
        history.addPurchase("stale");
        history.Load("h.dat", 5);
        EXPECT_EQ(describe(history), c.records) << c.name;
    }
}

TEST_F(LevelHistory, NegativeAgesAreLeftOutAndAgesPastAnyLevelCountAreLogged)
{
    // A negative age read as "never ordered" and kept the record in the file for ever, silently.
    writeBytes("h.dat", bytes({{"cup", -5}, {"plate", 2147483647}, {"g:spoons", -2147483647 - 1}, {"bowl", 1}}));
    ISpyLevelHistory history;
    history.Load("h.dat", 5);
    EXPECT_EQ(describe(history), "<purch>plate:2147483647 <purch>bowl:1 ");
    EXPECT_EQ(log.count("Level history h.dat: the purchase \"cup\" has a negative age (-5); the record is left out"), 1u)
        << log.text();
    EXPECT_EQ(log.count("the group \"spoons\" has a negative age (-2147483648)"), 1u);
    EXPECT_EQ(log.count("\"plate\" has the age 2147483647, more than 1000000 levels; it ages out when the level is left"), 1u);
    // The plate is already past the limit and is dropped by this save, while the bowl goes from 1
    // to 2.
    ASSERT_TRUE(history.Save());
    history.Load("h.dat", 5);
    EXPECT_EQ(describe(history), "<purch>bowl:2 ");
}

TEST_F(LevelHistory, NothingIsWrittenWithoutRecordsOrWithoutAFileName)
{
    filetest::writeFile("h.dat", "old");
    ISpyLevelHistory history;
    // The three bytes "old" are too short for a version, so no record is loaded but the file name
    // is known. The refusal below therefore comes from the empty history.
    history.Load("h.dat", 5);
    EXPECT_FALSE(history.Save());
    EXPECT_EQ(filetest::readFile("h.dat"), "old");

    history.addPurchase("cup");
    history.Clear();
    history.addPurchase("cup");
    EXPECT_FALSE(history.Save()); // cleared by the edit and test load: no file to write
    EXPECT_EQ(filetest::readFile("h.dat"), "old");
}

// The name is the folder, "levels/", both names escaped and joined by "_", and ".dat". Letters,
// digits and "-" stay; a dot, slash or space becomes "%" and two hex digits, so a name with "../"
// cannot point to another folder.
TEST_F(LevelHistory, FileNamesKeepOnlySafeCharacters)
{
    EXPECT_EQ(ISpyLevelHistory::FileName("/u/", "UN-3", "bufet2"), "/u/levels/UN-3_bufet2.dat");
    EXPECT_EQ(ISpyLevelHistory::FileName("/u/", "../a/b", "x.y z"), "/u/levels/%2E%2E%2Fa%2Fb_x%2Ey%20z.dat");
    // The escape works on bytes, so one accented letter in UTF-8 gives two codes. The percent sign
    // is escaped as well, otherwise a name containing "%2E" and one containing a dot would give
    // the same file.
    EXPECT_EQ(ISpyLevelHistory::EscapeName("\xC3\xA9%"), "%C3%A9%25");
}

} // namespace

// With the limit at the largest int, the cup's age stays at that value instead of growing and the
// plate's reaches it by adding one. Both are then at the limit and dropped, and the bowl goes from
// 4 to 5.
TEST_F(LevelHistory, AnAgeAtTheIntLimitAgesOutWithoutWrapping)
{
    // Without saturation the age wrapped to the most negative int and the record never aged out.
    gameInfo.setGlobalInt("ISpyLimit_Purch", 2147483647);
    writeBytes("h.dat", bytes({{"cup", 2147483647}, {"plate", 2147483646}, {"bowl", 4}}));
    ISpyLevelHistory history;
    history.Load("h.dat", 5);
    ASSERT_TRUE(history.Save());
    history.Load("h.dat", 5);
    EXPECT_EQ(describe(history), "<purch>bowl:5 ");
}
