// The character's body: animations found by name and facing (fallbacks, mirroring, a held object),
// the stay pose's fade and the walk animations' cross-fade at a corner with their alphas, the door
// zone's depth and text cut, the body offsets, and the animation lists of the settings.
#include <gtest/gtest.h>

#include <rapidxml.hpp>

#include "Support/FakeAnimation.h"
#include "Support/FileTestSupport.h"
#include "Support/PathMapFixture.h"
#include "Support/WalkingFigure.h"

namespace {

using Drawn = WalkingFigure::Drawn;

class CharacterDrawing : public pathtest::PathMapTest
{
protected:
    CharacterDrawing() { writeGarden({"..", ".."}); }

    // A figure whose stay animations are exactly the names given.
    static void onlyAnimations(WalkingFigure& figure, const std::vector<std::string>& names)
    {
        figure.animations.clear();
        for (const std::string& animation : names)
            figure.animations[animation] = std::make_shared<FakeAnimation>(1.0f);
    }
};

// Alphas as the colour stack stores them: round(a x 255). The fade of b = 0.5: the old pose
// 1 - easeIn(easeIn(0.5)) = 0.896, the new one easeOut(0.5) = 0.707.
constexpr int kOldAtHalf = 228;
constexpr int kNewAtHalf = 180;

} // namespace

TEST_F(CharacterDrawing, DirectionalAnimationsFallBackAndMirror)
{
    filetest::LogCapture log(folder.path() / "log.html");
    struct Case
    {
        const char* what;
        std::vector<std::string> present;
        int direction;
        bool mirrored;
        std::string held;
        std::string expected;
        bool expectMirrored;
    };
    const std::vector<std::string> zeroToFour = {"Sit0", "Sit1", "Sit2", "Sit3", "Sit4"};
    const std::vector<std::string> all = {"Sit0", "Sit1", "Sit2", "Sit3", "Sit4", "Sit5", "Sit6", "Sit7"};
    const std::vector<Case> cases = {
        {"5 to 7 missing: the mirrored 2", zeroToFour, 6, false, "", "Sit2", true},
        {"below first", {"Sit0", "Sit2", "Sit6"}, 1, false, "", "Sit0", false},
        {"its own", {"Sit0", "Sit2", "Sit6"}, 3, false, "", "Sit2", false},
        {"above 4 first", {"Sit0", "Sit2", "Sit6"}, 5, false, "", "Sit6", false},
        {"own 6 unmirrored", all, 6, false, "", "Sit6", false},
        {"mirrored asks for 2", all, 6, true, "", "Sit2", true},
        {"a box may be mirrored", all, 6, true, "Box", "Sit2", true},
        {"another object forbids it", all, 6, true, "Cup", "Sit6", false},
        {"but without 5 to 7 it is mirrored still", zeroToFour, 6, true, "Cup", "Sit2", true},
        {"no such base: the default stay base", {"Neytral0", "Neytral2"}, 6, false, "", "Neytral2", true},
    };
    for (const Case& entry : cases) {
        WalkingFigure figure;
        onlyAnimations(figure, entry.present);
        figure.standDirection = entry.direction;
        figure.mirrored = entry.mirrored;
        figure.heldObject = entry.held;
        figure.SetDirectionalAnimation("Sit");
        EXPECT_EQ(figure.currentAnimation, entry.expected) << entry.what;
        EXPECT_EQ(figure.mirrored, entry.expectMirrored) << entry.what;
    }
    EXPECT_EQ(log.count("No such animation us: Sit2"), 1u);

    // A default stay base without animations names itself rather than asking for ever.
    WalkingFigure bare;
    onlyAnimations(bare, {});
    EXPECT_EQ(bare.FindAnimationName("Sit", 3), "Neytral3");
    EXPECT_EQ(log.count("No such animation us: Neytral3"), 1u);
}

TEST_F(CharacterDrawing, InvertedMirrorAnimationsAndBodyOffsets)
{
    filetest::LogCapture log(folder.path() / "log.html");
    WalkingFigure figure;
    figure.invertedMirrorAnimations = {"Broom2"};
    figure.mirrored = true;
    EXPECT_FALSE(figure.IsInvertedMirror("Broom2"));
    EXPECT_TRUE(figure.IsInvertedMirror("Broom3"));

    EXPECT_EQ(figure.PersonDrawOffset("Neytral0", false), IPoint(-135, -108));
    figure.personName = "Dog";
    EXPECT_EQ(figure.PersonDrawOffset("Neytral0", true), IPoint(-32, -18));
    figure.personName = "Cat";
    EXPECT_EQ(figure.PersonDrawOffset("Sit1", false), IPoint(0, 0));
    EXPECT_EQ(log.count("No offset anim: Sit1 for person: Cat"), 1u);
}

// Turning, the old pose fades out under the new one; without a turn (or once the fade is over, or
// with the old pose gone) only the current pose is drawn, at the butler's body offset and with the
// mirror flag the name asks for.
TEST_F(CharacterDrawing, TheStayPoseFadesWhenTheCharacterTurns)
{
    WalkingFigure figure;
    std::vector<std::pair<std::string, int>> drawn;
    figure.MakeAnimations([&drawn](const std::string& name) {
        auto animation = std::make_shared<FakeAnimation>(1.0f);
        animation->onDraw = [&drawn, name] { drawn.push_back({name, Render::currentStackColor().alpha}); };
        return animation;
    });
    figure.previousAnimation = "Neytral0";
    figure.currentAnimation = "Neytral2";
    figure.mirrored = true;
    figure.stayBlend = 0.5f;
    figure.DrawStayAnimation();
    EXPECT_EQ(drawn, (std::vector<std::pair<std::string, int>>{{"Neytral0", kOldAtHalf}, {"Neytral2", kNewAtHalf}}));
    auto& current = static_cast<FakeAnimation&>(*figure.animations["Neytral2"]);
    EXPECT_EQ(current.drawnAt.back(), IPoint(-135, -108));
    EXPECT_TRUE(current.mirrored);

    for (const float blend : {-1.0f, 0.0f}) {
        drawn.clear();
        figure.stayBlend = blend;
        figure.previousAnimation = blend < 0.0f ? "Neytral0" : "Neytral2";
        figure.DrawStayAnimation();
        EXPECT_EQ(drawn, (std::vector<std::pair<std::string, int>>{{"Neytral2", 255}})) << blend;
    }
    drawn.clear();
    figure.currentAnimation = "Dance3";
    figure.DrawStayAnimation();
    EXPECT_TRUE(drawn.empty());

    // Through the frame: a pose that turns the character fades in for a quarter of a second.
    WalkingFigure turning;
    turning.MakeAnimations([](const std::string&) { return std::make_shared<FakeAnimation>(1.0f); });
    turning.AddAnimByCountAction("Neytral2", 1.0f, 1, false);
    turning.Update(0.01f);
    EXPECT_EQ(turning.stayBlend, 0.0f);
    turning.Update(0.125f);
    EXPECT_FLOAT_EQ(turning.stayBlend, 0.5f);
    turning.Update(0.125f);
    EXPECT_EQ(turning.stayBlend, -1.0f);
}

// Near a segment's ends the walk animations of the two directions cross-fade over the part of the
// segment covered in 0.055 s; in between one direction is drawn at full alpha.
TEST_F(CharacterDrawing, WalkAnimationsCrossFadeRoundACorner)
{
    struct Case
    {
        const char* what;
        float progress;
        int previous, current, next;
        std::vector<Drawn> drawn;
    };
    // rate 0.5: c = 0.0275.
    const std::vector<Case> cases = {
        {"straight", 0.5f, 4, 2, 0, {{2, 255}}},
        {"just past the blend", 0.0275f, 4, 2, 0, {{2, 255}}},
        {"at the corner ahead", 1.0f, 4, 2, 0, {{2, kOldAtHalf}, {0, kNewAtHalf}}},
        {"at the corner behind", 0.0f, 4, 2, 0, {{4, kOldAtHalf}, {2, kNewAtHalf}}},
        {"first segment", 0.0f, -1, 2, 0, {{2, 255}}},
        {"last segment", 1.0f, 4, 2, -1, {{2, 255}}},
        {"where the blend begins", 1.0f - 0.0275f, 4, 2, 0, {{2, 255}}},
        {"beyond the end is clamped", 1.5f, 4, 2, 6, {{2, kOldAtHalf}, {6, kNewAtHalf}}},
    };
    for (const Case& entry : cases) {
        WalkingFigure figure;
        PathPoint first;
        first.rate = 0.5f;
        figure.pathPoints = {first, PathPoint()};
        figure.segmentProgress = entry.progress;
        figure.previousDirection = entry.previous;
        figure.currentDirection = entry.current;
        figure.nextDirection = entry.next;
        figure.DrawWalking();
        EXPECT_EQ(figure.drawnWalks, entry.drawn) << entry.what;
        EXPECT_LE(figure.segmentProgress, 1.0f);
    }
}

// In the door zone (630 < x < 707, 285 < y < 317) the depth follows x from 0 to 600; past x 670 a
// shown text is cut; leaving, the standing depth comes back.
TEST_F(CharacterDrawing, TheDoorZoneMovesTheDepthAndCutsTexts)
{
    struct Case
    {
        float x, y;
        bool inZone;
        float yBound;
        bool cut;
    };
    const std::vector<Case> cases = {
        {630.0f, 300.0f, false, 250.0f, false}, {630.5f, 300.0f, true, 600.0f * 0.5f / 77.0f, false},
        {668.5f, 300.0f, true, 300.0f, false},  {670.0f, 300.0f, true, 600.0f * 40.0f / 77.0f, false},
        {671.0f, 300.0f, true, 600.0f * 41.0f / 77.0f, true}, {706.9f, 316.9f, true, 600.0f * 76.9f / 77.0f, true},
        {707.0f, 300.0f, false, 250.0f, false}, {680.0f, 285.0f, false, 250.0f, false},
    };
    for (const Case& entry : cases) {
        WalkingFigure figure;
        figure.standYBound = 250.0f;
        figure.yBound = 250.0f;
        figure.talkQueue.push_back(TalkItem());
        figure.x = entry.x;
        figure.y = entry.y;
        figure.UpdateDoorDepth();
        EXPECT_EQ(figure.inDoorZone, entry.inZone) << entry.x << "," << entry.y;
        EXPECT_NEAR(figure.yBound, entry.yBound, 1e-3f) << entry.x << "," << entry.y;
        EXPECT_EQ(figure.cutTexts, entry.cut ? std::vector<float>{0.5f} : std::vector<float>{}) << entry.x;
    }
    WalkingFigure leaving;
    leaving.standYBound = 250.0f;
    leaving.x = 700.0f;
    leaving.y = 300.0f;
    leaving.UpdateDoorDepth();
    leaving.x = 720.0f;
    leaving.UpdateDoorDepth();
    EXPECT_FALSE(leaving.inDoorZone);
    EXPECT_EQ(leaving.yBound, 250.0f);
    leaving.yBound = 40.0f;
    leaving.UpdateDoorDepth();
    EXPECT_EQ(leaving.yBound, 40.0f) << "outside the zone the depth is the scene's";
}

TEST_F(CharacterDrawing, AnimationListsAreReadAnewInDocumentOrder)
{
    std::string xml = "<ContinueAnimForText><ContinueAnim name=\"Talk1\"/><IdleAnim name=\"Idle2\"/>"
                      "<ContinueAnim/><TutorialAnim name=\"Tutorial1\"/><Other name=\"X\"/>"
                      "<ContinueAnim name=\"Talk3\"/></ContinueAnimForText>";
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    WalkingFigure figure;
    figure.idleAnimations = {"Old"};
    figure.ReadAnimationLists(*document.first_node());
    EXPECT_EQ(figure.continueAnimations, (std::vector<std::string>{"Talk1", "Talk3"}));
    EXPECT_EQ(figure.idleAnimations, std::vector<std::string>{"Idle2"});
    EXPECT_EQ(figure.tutorialAnimations, std::vector<std::string>{"Tutorial1"});
}
