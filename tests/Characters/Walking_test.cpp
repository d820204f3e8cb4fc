// Walking: the walker along a fixture path (straight motion, the corner blends, zero-length
// segments, a list cut short), the speed factor's ramp and the walk's start and end through the
// runner on a small map, and the queues that walks to places, taking and putting down make.
#include <gtest/gtest.h>

#include <cmath>

#include "Characters/CharacterHall.h"
#include "Shell/GameState/GameInfo.h"
#include "Support/PathMapFixture.h"
#include "Support/QueueRows.h"
#include "Support/TestCharacter.h"
#include "Support/WalkingFigure.h"
#include "math/Random.h"

using QueueRows::rows;

namespace {

PathPoint point(int x, int y, int direction, float length)
{
    PathPoint p;
    p.x = x;
    p.y = y;
    p.direction = direction;
    p.length = length;
    p.rate = length < 0.001f ? (length < 0.0f ? 1.0f : 10.0f) : 75.0f / length;
    return p;
}

// Right 100 units (rate 0.75), then up 75 (rate 1): a corner at (200, 100).
std::vector<PathPoint> cornerPath()
{
    return {point(100, 100, 6, 100.0f), point(200, 100, 4, 75.0f), point(200, 175, -1, -1.0f)};
}

// A figure walking the path at the progress, placed by one walker step of no time.
void placeAt(WalkingFigure& figure, std::vector<PathPoint> path, float progress)
{
    figure.pathPoints = std::move(path);
    figure.walking = true;
    figure.moveMode = 2;
    figure.segmentProgress = progress;
    figure.FollowPath(0.0f);
}

class Walking : public pathtest::PathMapTest
{
protected:
    Walking()
    {
        writeGarden(std::vector<std::string>(10, std::string(10, '.')));
        filetest::writeFile("Hall_PathMap.xml", pathtest::mapXml({"..", ".."}));
    }
};

class FixedHall : public CharacterTestHall
{
public:
    HallWalkPoint GetHallPosition(const std::string& position, const std::string& points) override
    {
        asked.push_back(position + "/" + points);
        if (position == "Nowhere")
            return HallWalkPoint{417, 256, 0, false};
        return HallWalkPoint{321, 123, 3, true};
    }
    std::vector<std::string> asked;
};

} // namespace

// Straight motion is the segment at the progress; within 0.07 s of travel of a corner the position
// blends the two segments, both sides meeting at the corner's middle.
TEST_F(Walking, PositionsFollowTheStraightAndCornerFormulas)
{
    struct Case
    {
        const char* what;
        float progress;
        bool leftCorner;   // on the second segment, the corner just passed
        float x, y;
    };
    // O = 0.07 x 0.75 = 0.0525 on the first segment, 0.07 on the second.
    const std::vector<Case> cases = {
        {"straight", 0.5f, false, 150.0f, 100.0f},
        {"before the blend", 0.9f, false, 190.0f, 100.0f},
        // t = 1 - O/2: w = 0.25, Q1 = (196.0625, 100), Q2 = (200, 101.3125).
        {"approaching", 1.0f - 0.02625f, false, 197.046875f, 100.328125f},
        // w = 0.5 on both sides: Q1 = (197.375, 100), Q2 = (200, 102.625).
        {"at the corner from before", 1.0f, false, 198.6875f, 101.3125f},
        {"at the corner from after", 0.0f, true, 198.6875f, 101.3125f},
        // t = O/2: w = 0.75, Q1 = (198.6875, 100), Q2 = (200, 103.9375).
        {"leaving", 0.035f, true, 199.671875f, 102.953125f},
        {"straight again", 0.5f, true, 200.0f, 137.5f},
    };
    for (const Case& entry : cases) {
        WalkingFigure figure;
        std::vector<PathPoint> path = cornerPath();
        if (entry.leftCorner) {
            figure.lastPassedPoint = path.front();
            figure.previousDirection = 6;
            path.erase(path.begin());
        }
        placeAt(figure, path, entry.progress);
        EXPECT_NEAR(figure.x, entry.x, 1e-3f) << entry.what;
        EXPECT_NEAR(figure.y, entry.y, 1e-3f) << entry.what;
        EXPECT_TRUE(figure.walking) << entry.what;
    }
}

// One frame passes at most one point; the rest of the progress carries over, except past a
// zero-length segment. The last point is reached exactly and ends the walk without a walk
// animation in that frame.
TEST_F(Walking, PointsArePassedOneAFrameAndTheEndIsExact)
{
    WalkingFigure figure;
    placeAt(figure, cornerPath(), 0.9f);
    figure.FollowPath(0.2f);   // 0.9 + 0.15: the corner is passed, 0.05 carried
    EXPECT_EQ(figure.pathPoints.size(), 2u);
    EXPECT_NEAR(figure.segmentProgress, 0.05f, 1e-5f);
    EXPECT_EQ(figure.previousDirection, 6);
    EXPECT_EQ(figure.currentDirection, 4);
    EXPECT_EQ(figure.standDirection, 4);
    EXPECT_EQ(figure.walkCalls.back(), 4);
    const std::size_t calls = figure.walkCalls.size();
    figure.FollowPath(5.0f);
    EXPECT_FALSE(figure.walking);
    EXPECT_EQ(figure.x, 200.0f);
    EXPECT_EQ(figure.y, 175.0f);
    EXPECT_EQ(figure.currentDirection, -1);
    EXPECT_EQ(figure.walkCalls.size(), calls);

    WalkingFigure standing;
    placeAt(standing, {point(100, 100, 6, 0.0f), point(100, 100, 6, 100.0f), point(200, 100, -1, -1.0f)}, 0.0f);
    standing.FollowPath(0.3f);   // 10 x 0.3 = 3 segments' worth, only the zero-length one passes
    EXPECT_EQ(standing.segmentProgress, 0.0f);
    EXPECT_EQ(standing.pathPoints.size(), 2u);
    standing.FollowPath(0.1f);
    EXPECT_NEAR(standing.segmentProgress, 0.075f, 1e-5f);

    // A list cut to two points whose end has a direction: put on the end 0.07 s early, with no
    // walk animation in that frame; the next point passed ends the walk there.
    WalkingFigure cut;
    placeAt(cut, {point(100, 100, 6, 100.0f), point(200, 100, 4, 75.0f)}, 0.9f);
    const std::size_t before = cut.walkCalls.size();
    cut.FollowPath(0.07f);
    EXPECT_EQ(cut.x, 200.0f);
    EXPECT_EQ(cut.currentDirection, 4);
    EXPECT_EQ(cut.walkCalls.size(), before);
    cut.FollowPath(0.1f);
    EXPECT_FALSE(cut.walking);
    EXPECT_EQ(cut.x, 200.0f);

    WalkingFigure noPath;
    placeAt(noPath, {point(100, 100, 6, 100.0f)}, 0.0f);
    EXPECT_FALSE(noPath.walking);
    EXPECT_EQ(noPath.previousDirection, -1);
}

// The move modes scale the progress; the walk animation's advance is the distance at the walk
// speed without them.
TEST_F(Walking, MoveModesScaleTheProgressButNotTheWalkAnimation)
{
    for (const auto& [mode, factor] : std::vector<std::pair<int, float>>{{2, 1.0f}, {3, 3.0f}, {4, 3.0f}, {5, 0.3f}}) {
        WalkingFigure figure;
        placeAt(figure, cornerPath(), 0.2f);
        figure.moveMode = mode;
        figure.FollowPath(0.1f);
        EXPECT_NEAR(figure.segmentProgress, 0.2f + 0.075f * factor, 1e-5f) << "mode " << mode;
    }
}

// Through the runner on a map: a walk from a character never placed starts at (7, 77); the speed
// factor 0.5 is reached from 1 within half a second; the walk ends on the exact target.
TEST_F(Walking, AWalkRampsItsSpeedAndEndsOnTheTarget)
{
    WalkingFigure figure;
    figure.x = -1000.0f;
    figure.y = -1000.0f;
    const IPoint target = pathtest::at(9, 0);
    figure.AddWalkAction(target, 2, 0.5f);
    figure.Update(0.01f);
    ASSERT_TRUE(figure.walking);
    EXPECT_EQ(figure.pathPoints.front().x, 7);
    EXPECT_EQ(figure.pathPoints.front().y + figure.pathPoints.front().height, 77);
    EXPECT_EQ(figure.speedFactor, 1.0f);
    EXPECT_EQ(figure.targetSpeedFactor, 0.5f);
    figure.Run(0.25f);
    EXPECT_NEAR(figure.speedFactor, 0.75f, 1e-3f);
    figure.Run(0.3f);
    EXPECT_EQ(figure.speedFactor, 0.5f);
    EXPECT_TRUE(figure.walking);

    figure.Run(10.0f);
    EXPECT_TRUE(figure.actions.empty());
    EXPECT_EQ(figure.x, static_cast<float>(target.x));
    EXPECT_EQ(figure.y, static_cast<float>(target.y));
    EXPECT_EQ(figure.standDirection, 2);
    EXPECT_EQ(figure.speedFactor, 1.0f) << "a walk started from standing begins at factor 1";
}

TEST_F(Walking, DeveloperModeLogsATargetOffTheMap)
{
    filetest::LogCapture log(folder.path() / "log.html");
    WalkingFigure figure;
    gameInfo.setGlobalBool("DevMode", true);
    figure.AddWalkAction(IPoint(5000, 5000), -1, 1.0f);
    gameInfo.setGlobalBool("DevMode", false);
    figure.AddWalkAction(IPoint(5000, 5000), -1, 1.0f);
    EXPECT_EQ(log.count("Ne transparent point: 5000 5000"), 1u);
    EXPECT_EQ(figure.actions.size(), 2u);
    EXPECT_EQ(figure.talkHoldCount, -2);
}

// A walk to a place of the hall takes the hall's point, and its facing when none is given; a place
// the hall lacks leaves the character where it is.
TEST_F(Walking, WalksToPlacesOfTheHall)
{
    TestCharacter character;
    character.AddWalkToObjectAction("Sofa", "A", -1, 1.0f);
    EXPECT_TRUE(character.actions.empty()) << "no hall: nothing to walk to";

    FixedHall hall;
    setCharacterHall(&hall);
    character.AddWalkToObjectAction("Sofa", "A", -1, 1.0f);
    character.AddWalkToObjectAction("Sofa", "", 6, 2.0f);
    character.AddWalkToObjectAction("Nowhere", "A", 6, 1.0f);
    EXPECT_EQ(hall.asked, (std::vector<std::string>{"Sofa/A", "Sofa/", "Nowhere/A"}));
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{"2 - 1 1 (321 123) 3 | | | ",
                                                                  "2 - 1 1 (321 123) 6 | | | "}));
    EXPECT_EQ(character.actions.back().speed, 2.0f);
}

TEST_F(Walking, TakingQueuesTheWalkToTheObject)
{
    filetest::LogCapture log(folder.path() / "log.html");

    TestCharacter umbrella;
    umbrella.AddTakeAction("Zont");
    EXPECT_EQ(rows(umbrella.actions), std::vector<std::string>{"6 ToZont 1 1 (-500 -500) -1 | TakeSimpleObject/Zont | | "});
    EXPECT_TRUE(umbrella.received.empty());

    TestCharacter idle;
    idle.carriedObjects["Broom"];
    idle.AddTakeAction("Broom");
    EXPECT_EQ(idle.Publishers(), std::vector<std::string>{"AddWalkToObjectAction/Broom"}) << "at once";
    EXPECT_EQ(rows(idle.actions), std::vector<std::string>{"6 TakeBroom 1 1 (-500 -500) -1 | TakeObject/Broom | | "});

    TestCharacter busy;
    busy.carriedObjects["Cup"];
    busy.Wait(2.0f);
    busy.AddTakeAction("Cup");
    EXPECT_TRUE(busy.received.empty());
    EXPECT_EQ(rows(busy.actions), std::vector<std::string>{"0 - 1 2 (-500 -500) -1 | | | AddWalkToObjectAction/Cup "});
    EXPECT_EQ(log.count("hasn't such object to take"), 0u);

    TestCharacter unknown;
    unknown.AddTakeAction("Vase");
    EXPECT_EQ(log.count("LittlePeople hasn't such object to take: Vase"), 1u);
    EXPECT_EQ(unknown.Publishers(), std::vector<std::string>{"AddWalkToObjectAction/Vase"}) << "and goes on";
}

// Putting down always walks to (203, 455), facing 1, and drops there; a random pause of half a
// second or more may follow.
TEST_F(Walking, DroppingWalksToTheDropPoint)
{
    filetest::LogCapture log(folder.path() / "log.html");
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        math::srand(seed);
        const float pause = static_cast<float>(math::rand()) / 32768.0f;
        math::srand(seed);
        TestCharacter character;
        character.carriedObjects["Bone"];
        character.AddDropAction("Bone");
        ASSERT_FALSE(character.actions.empty());
        const PeopleParent::Action& walk = character.actions.front();
        EXPECT_EQ(QueueRows::row(walk), "2 - 1 1 (203 455) 1 | | | DropObject/Bone ");
        VariableSet drop = walk.endMessages.front().message.getVariables();
        EXPECT_EQ(drop.getPoint("pos"), IPoint(-500, 0));
        EXPECT_EQ(drop.getPoint("posObj"), IPoint(-500, -95));
        EXPECT_EQ(drop.getInt("arrow"), 1);
        EXPECT_EQ(character.carriedObjects["Bone"].point, IPoint(203, 455));
        EXPECT_EQ(character.carriedObjects["Bone"].direction, 1);
        if (pause >= 0.5f) {
            ASSERT_EQ(character.actions.size(), 2u) << "seed " << seed;
            EXPECT_FLOAT_EQ(character.actions.back().time, pause);
        } else {
            EXPECT_EQ(character.actions.size(), 1u) << "seed " << seed;
        }
    }
    EXPECT_EQ(log.count("has't Such Object"), 0u);
    TestCharacter unknown;
    unknown.AddDropActionInPoint("Stick", "Anywhere", 2.0f);
    EXPECT_EQ(log.count("LittlePeople has't Such Object: Stick"), 1u);
    EXPECT_EQ(unknown.actions.front().speed, 2.0f);
}

TEST_F(Walking, EditModeStopsTheCharacterInALongWait)
{
    TestCharacter character;
    character.Wait(3.0f);
    character.SetEditMode(true);
    EXPECT_TRUE(character.editMode);
    EXPECT_EQ(rows(character.actions), std::vector<std::string>{"0 - 1 100 (-500 -500) -1 | | | "});
    character.SetEditMode(false);
    EXPECT_FALSE(character.editMode);
    EXPECT_TRUE(character.actions.empty());
}
