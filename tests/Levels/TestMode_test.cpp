// The level list and the developer's test road through it: "StartTestMode", F8/F9, the wrap at
// both ends, "end level" and "LoadLevel" in test mode.
#include "Levels/ISpyWidget.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes three levels of one picture each and a list that names them, then drives an ISpyWidget by
// messages and tells the loaded level by the id of its only object. The flags and files have to be
// in place before "FirstStartLayer", because the list is read on that message. A test that needs
// another flag or another list changes it and sends the message again.
class TestMode : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        writeSettings();
        for (const char* id : {"a", "b", "c"})
            filetest::writeFile(std::string("lvl_") + id + ".xml",
                                std::string("<level><objects><picture textureId='none' x='0' y='0' objectId='") + id
                                    + "'/></objects></level>");
        // The order b, a, c is not alphabetical, so a list sorted by id would fail, and the
        // "other" element between the levels must be passed over.
        filetest::writeFile("Levels.xml", R"(<Levels><LevelMap>
            <level id="b" path="lvl_b.xml" count="4" customer="2" dialog="d"/>
            <level id="a" path="lvl_a.xml"/>
            <other id="x"/>
            <level id="c" path="lvl_c.xml"/>
          </LevelMap></Levels>)");
        gameInfo.setGlobalBool("TEST_ISPY_MODE", true);
        gameInfo.setGlobalBool("DevMode", true);
        // Position 0 makes "StartTestMode" begin with the first listed level, b.
        gameInfo.setGlobalInt("EditISpyLevel", 0);
        screen = std::make_unique<ISpyWidget>("ISpyField", nullptr);
        screen->AcceptMessage(Message("FirstStartLayer"));
    }
    void TearDown() override
    {
        screen.reset();
        leveltest::LevelTest::TearDown();
    }
    // The objectId of the loaded level's only object.
    std::string loaded()
    {
        // Any count but one comes back as text such as "(0 objects)", so a failed comparison shows
        // it and an empty list is not indexed.
        auto& items = screen->getField().getItems();
        return items.size() == 1 ? items[0]->getObjectId() : "(" + std::to_string(items.size()) + " objects)";
    }

    std::unique_ptr<ISpyWidget> screen;
};

} // namespace

TEST_F(TestMode, TheLevelListIsReadInFileOrder)
{
    EXPECT_EQ(screen->getTestLevels(), std::vector<std::string>({"b", "a", "c"}));
    const ISpyLevelInfo& b = screen->getLevelInfos()["b"];
    EXPECT_EQ(b.file, "lvl_b.xml");
    EXPECT_EQ(b.count, 4);
    // The file's customer 2 is stored one lower, as 1; level a names no customer and gets -1.
    EXPECT_EQ(b.customer, 1);
    EXPECT_EQ(b.dialog, "d");
    EXPECT_EQ(screen->getLevelInfos()["a"].customer, -1);
}

TEST_F(TestMode, StartsAndFlipsThroughTheLevelsWrappingAtBothEnds)
{
    screen->AcceptMessage(Message("StartTestMode"));
    EXPECT_EQ(loaded(), "b");
    EXPECT_EQ(screen->getLevelName(), "b");
    EXPECT_EQ(levelState, LevelDialogBefore); // "OnHideCrossISpy" starts the dialogue of level b

    const struct
    {
        const char* key;
        const char* level;
    } steps[] = {{"-120", "a"}, {"-120", "c"}, {"-120", "b"}, {"-119", "c"}, {"-119", "a"}};
    // By list position, b is 0, a is 1 and c is 2. Key -120 goes 0, 1, 2 and wraps to 0; key -119
    // wraps back to 2 and then goes to 1, the position checked below.
    for (const auto& step : steps)
    {
        screen->AcceptMessage(Message("KeyPress", step.key));
        EXPECT_EQ(loaded(), step.level) << step.key;
    }
    EXPECT_EQ(gameInfo.getGlobalInt("EditISpyLevel", -1), 1);

    screen->AcceptMessage(Message("end level")); // the next test level in place of the end
    EXPECT_EQ(loaded(), "c");
    screen->AcceptMessage(Message("LoadLevel", "b"));
    EXPECT_EQ(loaded(), "b");
    // Level b was started by "StartTestMode", by the wrap from c and by "LoadLevel".
    EXPECT_EQ(log.count("ISpy-level started: b"), 3u);
}

TEST_F(TestMode, WithoutTestModeThereIsNoTestList)
{
    // SetUp has already filled the list, so the second "FirstStartLayer" must also empty it.
    gameInfo.setGlobalBool("TEST_ISPY_MODE", false);
    screen->AcceptMessage(Message("FirstStartLayer"));
    EXPECT_TRUE(screen->getTestLevels().empty());
    screen->AcceptMessage(Message("StartTestMode"));
    screen->AcceptMessage(Message("KeyPress", "-120"));
    EXPECT_TRUE(screen->getField().getItems().empty());
}

TEST_F(TestMode, ANegativeCustomerCountIsRefusedWithALogLine)
{
    filetest::writeFile("Levels.xml", R"(<Levels><LevelMap>
        <level id="a" path="lvl_a.xml" count="-2147483648" customer="-2147483648"/>
        <level id="b" path="lvl_b.xml" count="-1"/>
        <level id="c" path="lvl_c.xml" count="0"/>
      </LevelMap></Levels>)");
    screen = std::make_unique<ISpyWidget>("ISpyField", nullptr);
    screen->AcceptMessage(Message("FirstStartLayer"));
    auto& infos = screen->getLevelInfos();
    EXPECT_EQ(infos["a"].count, 20);
    // The least int is written as a difference because 2147483648 does not fit an int. The value
    // is kept as it is, since one less would overflow.
    EXPECT_EQ(infos["a"].customer, -2147483647 - 1);
    EXPECT_EQ(infos["b"].count, 20);
    // Zero is a valid count; just the negative ones are replaced by 20.
    EXPECT_EQ(infos["c"].count, 0);
    EXPECT_EQ(log.count("level \"a\" in Levels.xml has a negative count (-2147483648)"), 1u);
    EXPECT_EQ(log.count("level \"b\" in Levels.xml has a negative count (-1)"), 1u);
}
