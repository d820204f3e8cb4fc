// The house plan's animation: the start, the room chosen by "Init", the fly-in's timing and fades,
// the freeze, the board's stretch, and settings it cannot use.
#include "Hall/HouseFade.h"

#include "Core/App/Message.h"
#include "Shell/GameState/GameInfo.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Builds the text of a plan file. The largest scale is spliced in as text, not as a number, so
// that a test can also pass a value that does not parse, such as "x".
std::string houseFile(const std::string& maxScale, const std::string& rooms)
{
    return "<HouseFade><Options><attributes N=\"3\" maxscale=\"" + maxScale + "\"/></Options>" + rooms + "</HouseFade>";
}

// Makes one complete room element. Only the id and the point vary, since these are what the tests
// look up afterwards.
std::string room(const std::string& id, int x, int y)
{
    return "<room id=\"" + id + "\"><attributes x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" resource=\"#r\" fon=\"#f\" fonClose=\"#c\"/><woods texture=\"#b\" nameLevel=\"n\"/></room>";
}

// The order matters: it gives Buffet index 0, Kitchen 1 and Greenhouse 2 in the state's room list,
// and it makes Greenhouse's point the one left over after reading.
const std::string kThreeRooms = room("Buffet", 250, 360) + room("Kitchen", 550, 360) + room("Greenhouse", 400, 190);

class HouseFadeTest : public ::testing::Test
{
protected:
    // The plan file and the log are written into a temporary folder, never where the tests start.
    filetest::TempWorkingFolder folder;

    // The animation's state is reached through a static accessor and outlives each HouseFade, and
    // the level names sit in the global game info. Both are therefore reset before and after each
    // test, or a room chosen in one test would carry over into the next.
    void SetUp() override
    {
        HouseFade::state() = HouseFade::State();
        gameInfo.setLocalString("CollectorLevel", "");
        gameInfo.setLocalString("LevelName", "");
    }
    void TearDown() override
    {
        HouseFade::state() = HouseFade::State();
        gameInfo.setLocalString("CollectorLevel", "");
        gameInfo.setLocalString("LevelName", "");
    }

    // Writes the plan file first, because the constructor reads it: the state is already filled
    // when this returns. A second call builds the new plan before the old one is destroyed.
    HouseFade& make(const std::string& maxScale = "8", const std::string& rooms = kThreeRooms)
    {
        filetest::writeFile("HouseFade.xml", houseFile(maxScale, rooms));
        fade = std::make_unique<HouseFade>("HouseFade");
        return *fade;
    }

    // Updates of 10 ms for the given seconds.
    void run(float seconds)
    {
        // The added half rounds to the nearest count, so a product just under a whole number does
        // not lose a step: 0.45 s gives 45 updates.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            fade->Update(0.01f);
    }

    HouseFade::State& s() { return HouseFade::state(); }
    std::unique_ptr<HouseFade> fade;
};

TEST_F(HouseFadeTest, WithoutMessagesThePlanOpensAfterHalfASecond)
{
    make();
    EXPECT_TRUE(s().usable);
    EXPECT_EQ(s().state, 1);
    // After reading, the room point is the last room's.
    EXPECT_EQ(s().roomX, 400.0f);
    EXPECT_EQ(s().roomY, 190.0f);
    // The two runs stop at 0.45 s and 0.55 s, on either side of the half second, so rounding in
    // the summed frame times cannot decide the result.
    run(0.45f);
    EXPECT_EQ(s().state, 1);
    run(0.1f);
    EXPECT_EQ(s().state, 2);
}

TEST_F(HouseFadeTest, InitChoosesTheCollectorsRoomThenTheLevelsAndKeepsItForAnUnknownName)
{
    HouseFade& plan = make();
    gameInfo.setLocalString("LevelName", "Buffet");
    // Both names are rooms of the plan, so choosing index 1 shows that the collector's level goes
    // before the level name.
    gameInfo.setLocalString("CollectorLevel", "Kitchen");
    plan.AcceptMessage(Message("Init"));
    EXPECT_EQ(s().state, 2);
    EXPECT_EQ(s().currentRoom, 1);
    EXPECT_EQ(s().roomX, 550.0f);
    EXPECT_TRUE(s().rooms[1].available);
    EXPECT_FALSE(s().rooms[0].available);   // never played

    // With the collector's name empty the level name decides. The same plan takes "Init" again
    // without being rebuilt.
    gameInfo.setLocalString("CollectorLevel", "");
    plan.AcceptMessage(Message("Init"));
    EXPECT_EQ(s().currentRoom, 0);
    // No room is called Attic, so the room from the previous "Init" stays, along with its point at
    // x 250.
    gameInfo.setLocalString("LevelName", "Attic");
    plan.AcceptMessage(Message("Init"));
    EXPECT_EQ(s().currentRoom, 0);
    EXPECT_EQ(s().roomX, 250.0f);

    // The plan opens over a second: faded in after 0.3 s, the large picture popped to 1.
    run(0.3f);
    EXPECT_NEAR(s().planAlpha, 255.0f, 1.0f);
    run(0.8f);
    EXPECT_FLOAT_EQ(s().scale, 1.0f);
    EXPECT_NEAR(s().popScale, 1.0f, 0.02f);
    EXPECT_GT(s().roomLightTimer, 0.95f);
}

TEST_F(HouseFadeTest, TheFlyInReachesMaxScaleAfterOnePointThreeSecondsFadingEverything)
{
    HouseFade& plan = make();
    gameInfo.setLocalString("LevelName", "Kitchen");
    plan.AcceptMessage(Message("Init"));
    run(1.0f);
    plan.AcceptMessage(Message("ToScale"));
    EXPECT_EQ(s().state, 3);
    // After 1.0 s of 1.3 s an even flight would stand at 0.77. The expected 0.4 shows that it
    // starts slowly and speeds up towards the end.
    run(1.0f);
    EXPECT_NEAR(s().flyProgress, 0.4f, 0.02f);
    EXPECT_LT(s().scale, 8.0f);
    // The checks at 1.25 s and 1.35 s enclose the end at 1.3 s.
    run(0.25f);
    EXPECT_LT(s().scale, 8.0f);
    run(0.1f);
    EXPECT_FLOAT_EQ(s().scale, 8.0f);
    EXPECT_EQ(s().bigRoomAlpha, 0.0f);
    EXPECT_EQ(s().planAlpha, 0.0f);
    EXPECT_EQ(s().smallRoomAlpha, 0.0f);
    // At full scale the room's point has moved from Kitchen's own (550, 360) to (480, 300).
    EXPECT_EQ(HouseFade::RoomPoint().x, 480.0f);
    EXPECT_EQ(HouseFade::RoomPoint().y, 300.0f);
}

TEST_F(HouseFadeTest, UploadingFreezesTheFlyIn)
{
    HouseFade& plan = make();
    plan.AcceptMessage(Message("Init"));
    plan.AcceptMessage(Message("ToScale"));
    // Stops at 1.1 s, before the end at 1.3 s, so that scale and progress would still change if
    // the freeze did not hold.
    run(1.1f);
    const float scale = s().scale;
    const float progress = s().flyProgress;
    plan.AcceptMessage(Message("UPLOADING"));
    run(0.5f);
    EXPECT_EQ(s().state, 4);
    EXPECT_EQ(s().scale, scale);
    EXPECT_EQ(s().flyProgress, progress);
}

TEST_F(HouseFadeTest, ABoardNarrowerThanItsTextIsStretched)
{
    struct Case
    {
        int texture, text, drawn;
    };
    // The drawn width is the larger of the texture and the text plus 40. A text of 120 needs just
    // 160 and fits, 121 gives 161, and 300 gives 340.
    for (const Case& c : {Case {160, 100, 160}, Case {160, 120, 160}, Case {160, 121, 161}, Case {160, 300, 340}})
        EXPECT_EQ(HouseFade::BoardWidth(c.texture, c.text), c.drawn) << c.texture << " " << c.text;
}

TEST_F(HouseFadeTest, SettingsItCannotUseMakeAPlainCut)
{
    filetest::LogCapture log("house_fade_log.txt");
    // Three kinds of unusable value: 5 is the limit itself and does not count as above it, -1 is
    // below it, and "x" is no number. Each must log its own line, hence the count of 3.
    for (const char* maxScale : {"5", "-1", "x"}) {
        make(maxScale);
        EXPECT_FALSE(s().usable) << maxScale;
    }
    EXPECT_EQ(log.count("above 5; levels start without the house plan"), 3u);
    // A room without "attributes" is left out; the others stay.
    make("8", "<room id=\"Broken\"/>" + room("Buffet", 1, 2));
    EXPECT_TRUE(s().usable);
    ASSERT_EQ(s().rooms.size(), 1u);
    EXPECT_EQ(s().rooms[0].id, "Buffet");
    // The quotes may stand in the log as they are or escaped, so both spellings are counted and
    // the sum must be one.
    EXPECT_EQ(log.count("attributes&quot;; it is left out") + log.count("attributes\"; it is left out"), 1u);
    // Without a file nothing is drawn, and "Init" is harmless.
    std::remove("HouseFade.xml");
    // The previous plan left the shared state usable, so the final check also shows that a plan
    // without its file sets this back.
    fade = std::make_unique<HouseFade>("HouseFade");
    fade->AcceptMessage(Message("Init"));
    fade->AcceptMessage(Message("ToScale"));
    run(2.0f);
    fade->Draw();
    EXPECT_FALSE(s().usable);
}

} // namespace
