// The lawn's leaves, the house front's two-stage build and its light, and the garden wall's reveal
// with its jingle and path effect, read from "GardenControls.xml".
#include "Core/App/ControllerManager.h"
#include "Estate/GardenFront.h"
#include "Estate/GardenGazone.h"
#include "Estate/GardenWall.h"
#include "Estate/DecorationTestSupport.h"
#include "Shell/Transitions/JingleController.h"
#include "math/Random.h"

#include <gtest/gtest.h>

namespace {

using decorationtest::alive;
using decorationtest::drawnQuads;

class LawnFrontWallTest : public decorationtest::DecorationTest
{
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        math::srand(7);
        textures.add("Listik", 6, 4);
        textures.add("lawn", 200, 100, [](int, int) { return true; });
        textures.add("bare", 50, 40, [](int, int) { return false; });
        textures.add("front", 60, 80);
        textures.add("frontBuild", 60, 80);
        textures.add("frontLight", 60, 80);
        textures.add("wall", 400, 100);
        Core::controllerManager.clear();
    }

    void TearDown() override
    {
        Core::controllerManager.clear();
        JingleController::resetPhase();
        DecorationTest::TearDown();
    }

    // The jingles started so far.
    static std::size_t jingles()
    {
        Core::controllerManager.flushPending();
        return Core::controllerManager.activeCount();
    }
};

TEST_F(LawnFrontWallTest, LawnLeavesLandOnOpaquePixelsAndTheGrassFollows)
{
    auto& lawn = make<GardenGazone>("<Object texID=\"lawn\" x=\"10\" y=\"20\"/>", "lawn");
    lawn.Reset(true, 0.0f);
    // 200 × 100 × 0.013 = 260 tries, all on opaque pixels.
    EXPECT_EQ(lawn.leafCount, 260);
    EXPECT_EQ(lawn.leaves.size(), 260u);
    EXPECT_FLOAT_EQ(lawn.coverage, 0.0f);
    for (const GazoneLeaf& leaf : lawn.leaves) {
        EXPECT_LT(leaf.delay, 0.6f);
        EXPECT_GE(leaf.speed, 0.5f);
        EXPECT_LT(leaf.speed, 1.3f);
    }
    // Coverage is the landed share: 0.5 once 130 have landed.
    for (std::size_t i = 0; i < 130; ++i) {
        lawn.leaves[i].delay = 0.0f;
        lawn.leaves[i].progress = 1.0f;
    }
    for (std::size_t i = 130; i < lawn.leaves.size(); ++i)
        lawn.leaves[i].delay = 5.0f;
    lawn.UpdateAppearing(0.01f);
    EXPECT_EQ(lawn.leaves.size(), 130u);
    EXPECT_FLOAT_EQ(lawn.coverage, 0.5f);
    // Every leaf lands within its delay and flight; then the lawn stands.
    run(lawn, 10.0f);
    EXPECT_FALSE(lawn.appearing);
    EXPECT_FLOAT_EQ(lawn.coverage, 1.0f);
    EXPECT_EQ(textures.asked, (std::vector<std::string> {"lawn", "Listik"}));
}

TEST_F(LawnFrontWallTest, LeafIsDrawnTurnedAndScaledAboutItsCorner)
{
    auto& lawn = make<GardenGazone>("<Object texID=\"lawn\" x=\"100\" y=\"200\"/>", "lawn");
    lawn.Reset(true, 0.0f);
    lawn.leaves.resize(1);
    GazoneLeaf& leaf = lawn.leaves.front();
    leaf = GazoneLeaf();
    leaf.texture = textures.getTexture("Listik");
    leaf.scale = 0.5f;
    leaf.progress = 1.0f;
    for (SplinePath<float>* path : {&leaf.pathX, &leaf.pathY, &leaf.alphaCurve, &leaf.angleCurve}) {
        const float value = path == &leaf.pathX ? 10.0f : path == &leaf.pathY ? 20.0f : path == &leaf.alphaCurve ? 128.0f : 90.0f;
        path->addKey(value);
        path->addKey(value);
        path->CalculateGradient(false);
    }
    freshDrawing();
    lawn.DrawAppearing();
    const auto quads = drawnQuads(recorder);
    ASSERT_EQ(quads.size(), 1u);   // the grass at coverage 0 draws nothing
    const auto& drawn = quads.back();
    EXPECT_EQ(drawn.picture, "Listik");
    // A quarter turn anticlockwise at half size: the 6 × 4 leaf's far corner lands at (-2, 3).
    EXPECT_NEAR(drawn.x0, 110.0f, 1e-4f);
    EXPECT_NEAR(drawn.y0, 220.0f, 1e-4f);
    EXPECT_NEAR(drawn.x1, 108.0f, 1e-4f);
    EXPECT_NEAR(drawn.y1, 223.0f, 1e-4f);
    EXPECT_EQ(drawn.alpha[3], 128u);
}

TEST_F(LawnFrontWallTest, LawnWithoutOpaquePixelsGetsNoLeaves)
{
    auto& bare = make<GardenGazone>("<Object texID=\"bare\" buyPause=\"0.2\"/>", "bare");
    bare.Reset(true, -1000.0f);
    EXPECT_EQ(bare.leafCount, 0);
    run(bare, 0.15f);
    EXPECT_TRUE(bare.appearing);
    run(bare, 0.2f);
    EXPECT_FALSE(bare.appearing);

    // Not appearing: new leaves and no grass yet, but the picture is drawn as usual.
    auto& idle = make<GardenGazone>("<Object texID=\"lawn\"/>", "idle");
    idle.Reset(false, 0.0f);
    EXPECT_EQ(idle.leafCount, 260);
    idle.Draw();
    EXPECT_EQ(scenetest::placedPictures(recorder), (std::vector<std::string> {"lawn (0 0) 255 0"}));
}

TEST_F(LawnFrontWallTest, LawnHighlightPeaksAtSevenTenthsWhateverItsAuraSays)
{
    textures.add("glow", 10, 10, [](int, int) { return true; });
    auto& lawn = make<GardenGazone>("<Object texID=\"lawn\" texAuraID=\"glow\" alphaAura=\"0.2\" trigger=\"Untold\"/>",
                                    "lawn");
    lawn.DrawHighlighted(3.14159265f / 7.0f);
    // The aura at 0.7 × 0.8 (the base's curve with a peak factor of 0.7), even with a pending trigger.
    EXPECT_EQ(scenetest::placedPictures(recorder), (std::vector<std::string> {"glow (0 0) 143 2"}));
}

TEST_F(LawnFrontWallTest, FrontIsBuiltInTwoStagesAfterItsPause)
{
    auto& front = make<GardenFront>("<Object texID=\"front\" x=\"100\" effName=\"FrontBuild\" activeObject=\"true\">"
                                    "<effPos x=\"30\" y=\"5\"/></Object>",
                                    "front");
    EXPECT_FALSE(front.activeObject);
    EXPECT_EQ(front.buildTexture->id, "frontBuild");
    front.Reset(true, 2.0f);
    // The building effect starts when 0.3 s of the pause remain.
    run(front, 1.6f);
    EXPECT_EQ(front.effects.size(), 0u);
    run(front, 0.2f);
    ASSERT_TRUE(alive(front.effects, front.buildEffectRunning, "FrontBuild"));
    EXPECT_FLOAT_EQ(front.buildEffectRunning->x, 130.0f);
    run(front, 0.2f);
    // Past 2.5 s after the pause the building stage is whole; the white effect rises on the front.
    run(front, 2.7f);
    freshDrawing();
    front.DrawAppearing();
    auto quads = drawnQuads(recorder);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.front().picture, "frontBuild");
    EXPECT_FLOAT_EQ(quads.front().y1 - quads.front().y0, 80.0f);
    EXPECT_EQ(front.buildEffectRunning, nullptr);
    EXPECT_TRUE(alive(front.effects, front.whiteEffectRunning, "FrontBuildWhite"));
    // 5 s after the pause it stands.
    run(front, 2.4f);
    EXPECT_FALSE(front.appearing);
    EXPECT_EQ(front.whiteEffectRunning, nullptr);

    // Without "effName" a front never appears.
    auto& plain = make<GardenFront>("<Object texID=\"front\"/>", "plain");
    plain.Reset(true, 0.0f);
    EXPECT_FALSE(plain.appearing);
}

TEST_F(LawnFrontWallTest, FrontLightsUpASecondAfterSetOnUnlessSetOffComesFirst)
{
    auto& front = make<GardenFront>("<Object texID=\"front\"/>", "front");
    front.AcceptMessage(Message("SetOn"));
    run(front, 0.9f);
    EXPECT_TRUE(front.picture.getQueue().empty());
    run(front, 0.2f);
    run(front, 0.5f);
    EXPECT_EQ(front.picture.getTexture()->id, "frontLight");

    front.AcceptMessage(Message("SetOff"));
    run(front, 0.5f);
    EXPECT_EQ(front.picture.getTexture()->id, "front");
    front.AcceptMessage(Message("SetOn"));
    run(front, 0.5f);
    front.AcceptMessage(Message("SetOff"));
    run(front, 2.0f);
    EXPECT_EQ(front.picture.getTexture()->id, "front");
}

TEST_F(LawnFrontWallTest, WallRevealsWithOneJingleAndItsPathEffectAboveThePause)
{
    filetest::writeFile("GardenControls.xml",
                        "<Controls><Walls><Wall FromLeft=\"1\" buy_sound=\"BuyJingleLow\" pauseEff=\"0.3\""
                        " nameEff=\"WallPath\"><Key x=\"10\" y=\"20\"/><Key x=\"300\" y=\"40\"/></Wall>"
                        "<Wall FromLeft=\"0\" nameEff=\"Other\"/></Walls></Controls>");
    auto& wall = make<GardenWall>("<Object texID=\"wall\" x=\"50\"/>", "wall");
    EXPECT_TRUE(wall.fromLeft);
    EXPECT_FLOAT_EQ(wall.timeScale, 0.5f);   // 200 units of a 400-unit picture per second
    EXPECT_EQ(wall.nameEff, "WallPath");
    wall.Reset(true, 0.0f);
    // Scaled progress a = progress × 1.2 passes 0.3 at progress 0.25 (0.5 s).
    run(wall, 0.45f);
    EXPECT_EQ(wall.effects.size(), 0u);
    EXPECT_EQ(jingles(), 1u);
    run(wall, 0.1f);
    ASSERT_TRUE(alive(wall.effects, wall.pathEffectRunning, "WallPath"));
    EXPECT_GT(wall.pathEffectRunning->x, 10.0f);   // along the path, in scene units
    // The path effect ends at a = 1 (progress 1/1.2); the reveal takes 2 s in all.
    run(wall, 1.15f);
    EXPECT_EQ(wall.pathEffectRunning, nullptr);
    EXPECT_TRUE(wall.appearing);
    freshDrawing();
    wall.DrawAppearing();
    EXPECT_FLOAT_EQ(drawnQuads(recorder).front().x0, 50.0f);
    run(wall, 0.35f);
    EXPECT_FALSE(wall.appearing);
    EXPECT_EQ(jingles(), 1u);
    // A new appearance plays the jingle again, once.
    wall.Reset(true, 0.0f);
    run(wall, 2.1f);
    EXPECT_EQ(jingles(), 2u);
    EXPECT_EQ(scenetest::written(wall).find("nameEff"), std::string::npos);
}

TEST_F(LawnFrontWallTest, WallSettingsMissingOrPartial)
{
    // No settings file at all: one reveal per second, no jingle, no effect.
    auto& bare = make<GardenWall>("<Object texID=\"wall\"/>", "bare");
    EXPECT_FLOAT_EQ(bare.timeScale, 1.0f);
    EXPECT_EQ(bare.nameEff, "NoEff");
    EXPECT_TRUE(bare.buySound.empty());
    bare.Reset(true, 0.0f);
    run(bare, 1.1f);
    EXPECT_FALSE(bare.appearing);
    EXPECT_EQ(jingles(), 0u);
    EXPECT_EQ(bare.effects.size(), 0u);
    EXPECT_NE(log.text().find("GardenControls.xml"), std::string::npos);

    // A key without "x" counts as 0; no "timeScale" counts in the picture's width.
    filetest::writeFile("GardenControls.xml",
                        "<Controls><Walls><Wall timeScaleEff=\"x\"><Key y=\"5\"/><Key x=\"8\" y=\"9\"/></Wall>"
                        "</Walls></Controls>");
    auto& partial = make<GardenWall>("<Object texID=\"wall\"/>", "partial");
    ASSERT_EQ(partial.pathX.getKeys().size(), 2u);
    EXPECT_FLOAT_EQ(partial.pathX.getKeys()[0].value, 0.0f);
    EXPECT_FLOAT_EQ(partial.timeScale, 0.5f);
    EXPECT_FLOAT_EQ(partial.timeScaleEff, 0.0f);
    EXPECT_FALSE(partial.fromLeft);
}

} // namespace
