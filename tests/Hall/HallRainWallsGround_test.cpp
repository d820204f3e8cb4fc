// The hall's background objects: the rain behind the windows and its messages, the wall that is
// revealed with its settings in its own element, the wall that fades in with a glow, and the floor.
#include "Estate/DecorationTestSupport.h"
#include "Hall/HallGround.h"
#include "Hall/HallRain.h"
#include "Hall/HallWall.h"
#include "Hall/HallWall2.h"

#include <gtest/gtest.h>

namespace {

using decorationtest::alive;
using decorationtest::drawnQuads;

class HallBackgroundTest : public decorationtest::DecorationTest
{
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        textures.add("wall", 400, 100);
        // Opaque but for its left half.
        textures.add("wall2", 20, 10, [](int x, int) { return x >= 10; });
    }
};

TEST_F(HallBackgroundTest, RainStartsTwoSecondsAfterStartEvenWhenFinishComesBetween)
{
    auto& rain = make<HallRain>("<Object texID=\"pic\" x=\"5\" y=\"6\"/>", "HallRain");
    rain.AcceptMessage(Message("Start"));
    run(rain, 1.0f);
    rain.AcceptMessage(Message("Finish"));
    EXPECT_EQ(rain.rainEffects.size(), 0u);
    run(rain, 0.95f);
    EXPECT_EQ(rain.rainEffects.size(), 0u);
    run(rain, 0.1f);
    ASSERT_TRUE(alive(rain.rainEffects, rain.rainEffect, "HallRain"));
    EXPECT_FLOAT_EQ(rain.rainEffect->x, 5.0f);
    // Its picture is never drawn, only the rain.
    rain.Draw();
    EXPECT_TRUE(drawnQuads(recorder).empty());
    // "FastStart" replaces the running rain at once; "Finish" lets it die out.
    ParticleEffect* first = rain.rainEffect;
    rain.AcceptMessage(Message("FastStart"));
    EXPECT_NE(rain.rainEffect, first);
    EXPECT_TRUE(alive(rain.rainEffects, rain.rainEffect, "HallRain"));
    rain.AcceptMessage(Message("Finish"));
    EXPECT_EQ(rain.rainEffect, nullptr);
}

TEST_F(HallBackgroundTest, HallWallReadsAndWritesItsOwnSettings)
{
    auto& wall = make<HallWall>("<Object texID=\"wall\" x=\"30\"><AddParameters FromLeft=\"0\" pauseEff=\"0.25\""
                                " nameEff=\"WallPath\"><Key x=\"10.5\" y=\"2\"/><Key y=\"7.75\"/></AddParameters>"
                                "</Object>",
                                "wall");
    EXPECT_FALSE(wall.fromLeft);
    EXPECT_FLOAT_EQ(wall.timeScale, 0.5f);
    EXPECT_FLOAT_EQ(wall.pathX.getKeys()[1].value, 0.0f);
    // A reset with a pause keeps it as the pause of later resets.
    wall.Reset(true, 3.5f);
    EXPECT_FLOAT_EQ(wall.buyPause, 3.5f);
    run(wall, 3.5f);
    run(wall, 0.6f);
    EXPECT_TRUE(alive(wall.effects, wall.pathEffectRunning, "WallPath"));
    // From the right: the shown part begins at the picture's right side.
    freshDrawing();
    wall.DrawAppearing();
    EXPECT_GT(drawnQuads(recorder).front().x0, 300.0f);
    wall.Reset(false, -1000.0f);
    EXPECT_FLOAT_EQ(wall.appearDelay, 3.5f);
    EXPECT_EQ(wall.pathEffectRunning, nullptr);
    // Keys keep their fractions.
    const std::string saved = scenetest::written(wall);
    EXPECT_NE(saved.find("<AddParameters FromLeft=\"0\" timeScale=\"0.5\" pauseEff=\"0.25\" nameEff=\"WallPath\">"
                         "<Key x=\"10.5\" y=\"2\" /><Key x=\"0\" y=\"7.75\" /></AddParameters>"),
              std::string::npos)
        << saved;
}

TEST_F(HallBackgroundTest, SecondWallFadesInWithAGlowAndIsHoveredOnItsPicture)
{
    auto& wall = make<HallWall2>("<Object texID=\"wall2\" x=\"100.7\" y=\"50\" activeObject=\"true\"/>", "wall2");
    wall.Reset(true, 0.0f);
    wall.appearDelay = 0.0f;
    wall.appearProgress = 0.5f;
    wall.DrawAppearing();
    // 0.75 of the picture, then an additive glow of 0.3 at the middle.
    EXPECT_EQ(scenetest::placedPictures(recorder),
              (std::vector<std::string> {"wall2 (100 50) 191 0", "wall2 (100 50) 77 2"}));
    wall.MouseMove(IPoint(105, 55));
    EXPECT_FALSE(wall.IsUnderMouse());
    wall.MouseMove(IPoint(115, 55));
    EXPECT_TRUE(wall.IsUnderMouse());
    EXPECT_TRUE(wall.IsActiveUnderMouse());
}

TEST_F(HallBackgroundTest, FloorIsUnderTheMouseEverywhereAndTurnsAboutItsPivot)
{
    auto& floor = make<HallGround>("<Object texID=\"wall\" x=\"400\" y=\"10\"><AddParameters/></Object>", "Ground");
    EXPECT_EQ(floor.orient, "toBottom");
    const struct
    {
        IPoint pos;
        bool under;
    } cases[] = {{{1, 1}, true}, {{799, 599}, true}, {{0, 5}, false}, {{5, 0}, false}, {{-3, 7}, false}};
    for (const auto& c : cases) {
        floor.MouseMove(c.pos);
        EXPECT_EQ(floor.IsUnderMouse(), c.under);
    }
    // Without "rotate" it is revealed from the top down.
    floor.Reset(true, 0.0f);
    floor.appearProgress = 0.25f;
    floor.DrawAppearing();
    EXPECT_FLOAT_EQ(drawnQuads(recorder).front().y0, 10.0f + 75.0f);

    auto& turned = make<HallGround>("<Object texID=\"wall\" x=\"400\" y=\"10\"><AddParameters/>"
                                    "<rotate x=\"20\" y=\"30\" angle=\"15\" orient=\"toLeft\"/></Object>",
                                    "Ground2");
    freshDrawing();
    turned.Draw();
    bool turnedBack = false;
    for (const Render::RecordedCall& call : recorder.calls())
        turnedBack = turnedBack || (call.name == "Rotate" && call.args[1] == "-15");
    EXPECT_TRUE(turnedBack);
    EXPECT_NE(scenetest::written(turned).find("<rotate x=\"20\" y=\"30\" angle=\"15\" orient=\"toLeft\" />"),
              std::string::npos);
    EXPECT_NE(scenetest::written(turned).find("type=\"HallGround\""), std::string::npos);
}

} // namespace
