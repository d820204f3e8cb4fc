// The hall's walk positions by the look of their purchase, and its lanterns: placed with the
// balustrade, asked whether they are lit.
#include "Hall/HallLamp.h"
#include "Hall/HallTestSupport.h"

#include <limits>
#include <set>

namespace {

using halltest::HallTest;

// Purchase digits: TV (5) and Kover (6) as given, the rest 0.
std::string progressWith(const std::map<int, int>& states)
{
    // The string has twenty digits, so an index must lie in 0 to 19, and a state in 0 to 9 to stay
    // a single digit. For example {{14, 1}} gives zeros with a '1' at index 14.
    std::string digits(20, '0');
    for (const auto& [index, state] : states)
        digits[static_cast<std::size_t>(index)] = static_cast<char>('0' + state);
    return digits;
}

// The TV variants stand in the order 2, 0, 1, and their sofa points encode the progress as x = 10
// * progress, y = x + 1. A lookup that went by file order instead of progress would therefore show
// up as a wrong coordinate. "Door" is listed twice, first without a point.
constexpr const char* kPositions =
    "<Positions>"
    "<Position name='TV'>"
    "<Variant progress='2'><Points name='Sofa'><Point x='20' y='21' arrow='2'/></Points></Variant>"
    "<Variant progress='0'><Points name='Sofa'><Point x='0' y='1' arrow='5'/></Points>"
    "<Points name='Door'/><Points name='Door'><Point x='7' y='8'/></Points></Variant>"
    "<Variant progress='1'><Points name='Sofa'><Point x='10' y='11'/></Points></Variant>"
    "</Position>"
    "<Position name='Kover'><Variant progress='0'><Points name='A'><Point x='1' y='1'/></Points>"
    "<Points name='B'><Point x='2' y='2'/></Points><Points name='C'><Point x='3' y='3'/></Points></Variant>"
    "<Variant progress='1'><Points name='A'><Point x='9' y='9'/></Points></Variant></Position>"
    "<Position name='Empty'><Variant><Points name='Nothing'/></Variant></Position>"
    "</Positions>";

class HallPositionsTest : public HallTest
{
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        // Has to be on disk before a test calls makeHall(), which is why the hall is not made
        // here.
        filetest::writeFile("Hall_Positions.xml", kPositions);
    }

    HallWalkPoint ask(const std::string& position, const std::string& points)
    {
        return hall->GetHallPosition(position, points);
    }
};

TEST_F(HallPositionsTest, TheVariantFollowsThePurchasesLookInProgressOrder)
{
    writePurchases("");
    for (int state : {0, 1, 2}) {
        // Set before makeHall() so that each new hall starts with this look of the TV. Kover stays
        // at 2 throughout, one past its last variant.
        gameInfo.SetGardenProgress(progressWith({{5, state}, {6, 2}}));
        makeHall();
        const HallWalkPoint sofa = ask("TV", "Sofa");
        EXPECT_EQ(sofa.x, 10 * state) << "state " << state;
        EXPECT_EQ(sofa.y, 10 * state + 1);
        EXPECT_EQ(sofa.arrow, state == 0 ? 5 : state == 2 ? 2 : 0) << "a point without arrow faces 0";
    }
    // Two looks only: the rug's state 2 answers from the first.
    const HallWalkPoint rug = ask("Kover", "A");
    // Variant 0 has x = 1 for group "A" and variant 1 has x = 9, so the value tells which one
    // answered.
    EXPECT_EQ(rug.x, 1);
}

TEST_F(HallPositionsTest, AnEmptyNamedGroupIsReportedAndTheNextOneAnswers)
{
    writePurchases("");
    makeHall();
    const HallWalkPoint door = ask("TV", "Door");
    EXPECT_EQ(door.x, 7);
    EXPECT_TRUE(door.found);
    EXPECT_NE(log.text().find("No any point in tarnel position TV namePoints: Door"), std::string::npos);
    // Four ways to find no point: an unknown position, an unknown group, a named group without
    // points, and any group of a position whose only group is empty.
    for (const auto& [position, points] : std::vector<std::pair<std::string, std::string>> {
             {"Nowhere", ""}, {"TV", "Window"}, {"Empty", "Nothing"}, {"Empty", ""}}) {
        const HallWalkPoint fallback = ask(position, points);
        EXPECT_EQ(fallback.x, 417) << position << "/" << points;
        EXPECT_EQ(fallback.y, 256);
        EXPECT_EQ(fallback.arrow, 0);
        EXPECT_FALSE(fallback.found) << "a character sent there stays";
    }
    EXPECT_NE(log.text().find("No tarnel position with name = Nowhere"), std::string::npos);
    EXPECT_NE(log.text().find("No any point in tarnel position Empty namePoints: Nothing"), std::string::npos);
}

TEST_F(HallPositionsTest, AnyGroupComesFromAShuffleBag)
{
    writePurchases("");
    makeHall();
    // A fresh bag: the tests before may have left a round half drawn. A draw over a range too
    // wide for a bag empties it, and the next draw starts a new round.
    gameInfo.getRandom("GetHallPosition", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // A set drops repeats, so three draws can only equal {1, 2, 3} if no group came twice.
    std::set<int> round;
    for (int draw = 0; draw < 3; ++draw)
        round.insert(ask("Kover", "").x);
    EXPECT_EQ(round, (std::set<int> {1, 2, 3})) << "each group once before any comes again";
}

TEST_F(HallPositionsTest, AMissingFileLeavesThePositionsAsTheyWere)
{
    writePurchases("");
    makeHall();
    std::filesystem::remove("Hall_Positions.xml");
    hall->LoadPositions();
    // The sofa of variant 0, still there from the load in makeHall() although the second load
    // failed.
    EXPECT_EQ(ask("TV", "Sofa").y, 1);
    EXPECT_NE(log.text().find("\"Hall_Positions.xml\" could not be read"), std::string::npos);

    hall->positions.clear();
    const HallWalkPoint fallback = characterHall()->GetHallPosition("TV", "Sofa");
    EXPECT_EQ(fallback.x, 417) << "the characters ask through their interface";
}

// Lanterns 1 to 6 of the first look are hall lamps; the balustrade's looks 0 to 2 give each
// moving lantern a point.
class HallLanternsTest : public HallTest
{
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        std::string settings = "<Settings>";
        for (const char* name : {"Lantern1", "Lantern3", "Lantern4", "Lantern6"}) {
            settings += std::string("<LanternPoints name='") + name + "'><Positions>";
            // x is 100 * look plus the lantern's digit, which is name[7], and y is 50 + look.
            // Lantern4 at look 2 thus gets (204, 52).
            for (int look = 0; look < 3; ++look)
                settings += "<Pos x='" + std::to_string(100 * look + name[7] - '0') + "' y='" + std::to_string(50 + look) + "'/>";
            settings += "</Positions></LanternPoints>";
        }
        filetest::writeFile("Hall_Settings.xml", settings + "</Settings>");
        std::string lamps;
        // Lamps 1 to 5 all start at (5, 5), a place that no settings point uses. Lantern6 has
        // points but no lamp, while 2 and 5 have lamps but no points.
        for (int n = 1; n <= 5; ++n)
            lamps += halltest::object("Lantern" + std::to_string(n) + "_first", "HallLamp", 5, 5, 0, " texID='pic'");
        writePurchases(lamps);
    }

    // Only for n from 1 to 5, since no sixth lamp is written. The reference cast throws if the
    // object is not a HallLamp.
    HallLamp& lamp(int n) { return dynamic_cast<HallLamp&>(*find("Lantern" + std::to_string(n) + "_first")); }
};

TEST_F(HallLanternsTest, BoughtLanternsJumpToTheirPointsAndHopWithTheBalustrade)
{
    // Digit 14 marks the lanterns as bought. Digit 10, the balustrade, stays 0, so the points of
    // look 0 apply: x is the lantern's number and y is 50.
    gameInfo.SetGardenProgress(progressWith({{14, 1}}));
    makeHall();
    EXPECT_FLOAT_EQ(lamp(1).x, 1.0f);
    EXPECT_FLOAT_EQ(lamp(3).y, 50.0f);
    EXPECT_FLOAT_EQ(lamp(2).x, 5.0f) << "lanterns 2 and 5 do not move";
    EXPECT_NE(log.text().find("no lantern \"Lantern6_first\""), std::string::npos) << "a missing lantern is skipped";

    // The state is changed in the living hall, so the lamps go from their look 0 points to those
    // of look 2 rather than being placed afresh.
    hall->purchases[10].state = 2;
    hall->SetupLanterns("Ballustrada");
    lamp(4).Update(1.0f);
    EXPECT_FLOAT_EQ(lamp(4).x, 4.0f) << "a 2 s wait first";
    // Another 2.5 s after the first 1 s makes 3.5 s, enough for the wait and the whole hop.
    for (int step = 0; step < 25; ++step)
        lamp(4).Update(0.1f);
    EXPECT_FLOAT_EQ(lamp(4).x, 204.0f);
    EXPECT_FLOAT_EQ(lamp(4).y, 52.0f);
}

TEST_F(HallLanternsTest, NothingMovesBeforeTheLanternsAreBought)
{
    // The balustrade has look 1 but digit 14 is 0, so lamp 1 keeps its x of 5 instead of going to
    // 101.
    gameInfo.SetGardenProgress(progressWith({{10, 1}}));
    makeHall();
    hall->SetupLanterns("Ballustrada");
    EXPECT_FLOAT_EQ(lamp(1).x, 5.0f);
    EXPECT_FALSE(hall->IsLanternOn("Lantern3"));
    // Before the purchase the question is answered with false silently; the report is for a bought
    // lantern whose lamp is missing.
    EXPECT_EQ(log.text().find("No such lantern"), std::string::npos);
}

TEST_F(HallLanternsTest, IsLanternOnAsksTheLampAndReportsAMissingOne)
{
    gameInfo.SetGardenProgress(progressWith({{14, 1}}));
    makeHall();
    EXPECT_FALSE(hall->IsLanternOn("Lantern3"));
    // Message and question use the bare name; the lamp object itself carries the suffix "_first",
    // as the logged name below shows.
    hall->AcceptMessage(Message("LightOn", "Lantern3"));
    EXPECT_TRUE(lamp(3).lit);
    EXPECT_TRUE(hallScriptLink().IsLanternOn("Lantern3"));
    EXPECT_FALSE(hall->IsLanternOn("Lantern6"));
    EXPECT_NE(log.text().find("No such lantern for LightOn: Lantern6_first"), std::string::npos);
}

} // namespace
