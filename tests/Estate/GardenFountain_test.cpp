// The garden fountain: its six build stages, its idle effect, the click on its water and its save.
#include "Estate/GardenFountain.h"
#include "GardenWaterTestSupport.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace {


// Checks a garden fountain made at (200, 100) from one scene element and one placement entry that
// names its pictures. The fixture registers the pictures and the entry first, because a fountain
// finds its pictures through the entry when it is made. Tests either set the build progress by
// hand and collect the names of the drawn pictures, or let Reset, Update and Draw carry the build
// to its end. Clicks, effects, the log and the written XML are then compared with positions worked
// out from the entry.
constexpr const char* kFountainEntry =
    "<Fountains texID=\"F1\" texBack=\"back\" texBackWater=\"backWater\" texBottom=\"bottom\" texStatue=\"statue\" "
    "texWater=\"water\" texTopWater=\"topWater\" texShade=\"shade\" h=\"-8\">"
    "<posWater x=\"5\" y=\"14\"/><posTopWater x=\"30\" y=\"62\"/><posStatue x=\"38\" y=\"22\"/>"
    "<posBack x=\"4\" y=\"10\"/><posShade x=\"-5\" y=\"-6\"/></Fountains>";
constexpr const char* kFountainElement =
    "<Object texAuraID=\"aura\" effName=\"FountainIdle\" buyPause=\"0\"><posAura x=\"0\" y=\"0\"/>"
    "<effPos x=\"50\" y=\"80\"/></Object>";

class GardenFountainTest : public watertest::WaterTest
{
protected:
    void SetUp() override
    {
        watertest::WaterTest::SetUp();
        textures.add("back", 100, 40, [](int, int) { return true; });
        // The back water is water only in its left 20 units.
        textures.add("backWater", 90, 20, [](int x, int) { return x < 20; });
        textures.add("statue", 24, 50);
        textures.add("water", 40, 20, [](int, int) { return true; });
        textures.add("topWater", 40, 20);
        textures.add("bottom", 100, 24);
        textures.add("shade", 110, 12);
        textures.add("aura", 100, 90, [](int, int) { return true; });
        controls(kFountainEntry);
    }

    // The element holds no x or y, so the position is set here. Expected screen coordinates build
    // on it: the entry's posWater (5, 14) puts the water's corner at (205, 114).
    GardenFountain& fountain(const std::string& name = "F1", const std::string& element = kFountainElement)
    {
        GardenFountain& made = make<GardenFountain>(element, name);
        made.x = 200.0f;
        made.y = 100.0f;
        return made;
    }

    // The building drawn at stage k (0 to 6).
    std::set<std::string> drawnAtStage(GardenFountain& f, float k)
    {
        f.appearing = true;
        // Stages run from 0 to 6 while the progress runs from 0 to 1, so k = 1.5 is stored as
        // 0.25. For k = 3 the quotient is exactly 0.5 in a float, so the row that tests the
        // boundary between two stages is not moved off it by rounding.
        f.appearProgress = k / 6.0f;
        return drawnPictures(f);
    }
};

TEST_F(GardenFountainTest, EachBuildStageDrawsItsPictures)
{
    GardenFountain& f = fountain();
    ASSERT_TRUE(f.IsReady());
    const struct
    {
        float k;
        std::set<std::string> pictures;
    } stages[] = {
        {0.25f, {"back", "bottom"}},
        {1.0f, {"back", "bottom", "statue"}},
        {1.5f, {"shade", "back", "bottom"}},
        {2.5f, {"shade", "back", "statue", "topWater", "bottom"}},
        // Exactly at 3 the top water is neither revealed nor whole.
        {3.0f, {"shade", "back", "statue", "bottom"}},
        {4.0f, {"shade", "back", "statue", "water", "topWater", "bottom"}},
        {5.5f, {"shade", "back", "backWater", "statue", "water", "topWater", "bottom"}},
    };
    // One fountain goes through the rows with no Update between them, so the set of pictures
    // follows from the progress alone.
    for (const auto& stage : stages)
        EXPECT_EQ(drawnAtStage(f, stage.k), stage.pictures) << "k = " << stage.k;
}

TEST_F(GardenFountainTest, QuarterBuiltRevealsAQuarterWithTheBottomEffectAlongIt)
{
    GardenFountain& f = fountain();
    drawnAtStage(f, 0.25f);
    ASSERT_TRUE(decorationtest::alive(f.effects, f.bottomBuildEffect, "BuildFontanBottom"));
    // The first drawing only creates the effect, at its starting x of 20. The second drawing, at
    // the same progress, is the one that moves it along the reveal.
    EXPECT_FLOAT_EQ(f.bottomBuildEffect->x, 20.0f);
    drawnAtStage(f, 0.25f);
    // A quarter of the way from 20 to 110 is 42.5, and the offset of 4 makes 46.5.
    EXPECT_FLOAT_EQ(f.bottomBuildEffect->x, lerp(20.0f, 100.0f + 10.0f, 0.25f) + 4.0f);
    EXPECT_FLOAT_EQ(f.bottomBuildEffect->y, 50.0f);
    // The back's reveal reaches a quarter of its width (then its soft edge).
    float right = 0.0f;
    for (const decorationtest::Quad& quad : decorationtest::drawnQuads(recorder))
        if (quad.picture == "back")
            right = std::max(right, quad.x1 - 200.0f - 4.0f);
    EXPECT_GE(right, 25.0f);
    // The back is 100 wide, so the full reveal ends at 25. The soft edge may add up to 30, with
    // 0.5 left for rounding.
    EXPECT_LE(right, 25.0f + 30.0f + 0.5f);
    // Past the first stage the bottom effect is let go.
    drawnAtStage(f, 1.2f);
    EXPECT_EQ(f.bottomBuildEffect, nullptr);
}

TEST_F(GardenFountainTest, TheIdleEffectRestartsDuringTheBuildAndTimeCountsFromItsEnd)
{
    GardenFountain& f = fountain();
    ASSERT_TRUE(decorationtest::alive(f.effects, f.idleEffect, "FountainIdle"));
    // A value other than zero, so that the zero expected in the loop proves that the reset build
    // holds the clock at its start.
    f.time = 9.0f;
    f.Reset(true, 0.0f);
    EXPECT_EQ(f.idleEffect, nullptr);
    float restartedAt = -1.0f;
    // The limit of 200 frames ends the loop even if the build never does; the check after it then
    // fails instead of hanging.
    for (int frame = 0; frame < 200 && f.appearing; ++frame) {
        f.Update(0.05f);
        EXPECT_EQ(f.time, 0.0f);
        f.Draw();
        // Only the first frame with a new effect is recorded, as a stage number from 0 to 6; -1
        // means that none was seen yet.
        if (f.idleEffect && restartedAt < 0.0f)
            restartedAt = 6.0f * f.appearProgress;
    }
    EXPECT_FALSE(f.appearing);
    EXPECT_GT(restartedAt, 2.0f);
    EXPECT_LT(restartedAt, 3.0f);
    EXPECT_TRUE(decorationtest::alive(f.effects, f.idleEffect, "FountainIdle"));
    f.Update(0.05f);
    // The first step after the build counts in full, and nothing of the build time is carried
    // over.
    EXPECT_FLOAT_EQ(f.time, 0.05f);
}

TEST_F(GardenFountainTest, AClickSplashesOnTheWaterElseOnTheBackWater)
{
    GardenFountain& f = fountain();
    // The water's corner is at (205, 114); the back water is water in its left 20 units.
    const struct
    {
        IPoint at;
        bool taken;
        const char* why;
    } clicks[] = {
        {{225, 124}, true, "the middle of the water"},
        {{208, 124}, true, "3 units inside the water's left edge: a probe is outside, the back water takes it"},
        {{242, 124}, false, "3 units inside the right edge, where the back water is clear"},
        {{300, 124}, false, "outside both"},
    };
    for (const auto& click : clicks) {
        f.MouseMove(click.at);
        // Cleared before the click, so a splash left by the previous row cannot satisfy the check
        // below.
        f.splashEffect = nullptr;
        EXPECT_EQ(f.MouseDown(click.at), click.taken) << click.why;
        if (click.taken) {
            ASSERT_TRUE(decorationtest::alive(f.effects, f.splashEffect, "ClickOnWater")) << click.why;
            // The splash is placed relative to the fountain's corner: a click at (225, 124) gives
            // (25, 24).
            EXPECT_FLOAT_EQ(f.splashEffect->x, static_cast<float>(click.at.x) - 200.0f);
            EXPECT_FLOAT_EQ(f.splashEffect->y, static_cast<float>(click.at.y) - 100.0f);
        }
    }
    // The fountain plays no sound of its own.
    EXPECT_TRUE(sounds.calls.empty());
    // No click is taken while it builds.
    f.Reset(true, 0.0f);
    // The same point was taken in the first row above, so only the running build can explain the
    // refusal.
    f.MouseMove({225, 124});
    EXPECT_FALSE(f.MouseDown({225, 124}));
}

TEST_F(GardenFountainTest, ItsSaveKeepsEffectAuraAndATextureIdApartFromItsName)
{
    // The name equals the entry's id here, and no texID is written.
    EXPECT_EQ(scenetest::written(fountain()),
              "<Object name=\"F1\" x=\"200\" y=\"100\" yBound=\"0\" buyPause=\"0\" activeObject=\"true\" "
              "type=\"Fountain\" effName=\"FountainIdle\" texAuraID=\"aura\"><effPos x=\"50\" y=\"80\" />"
              "<posAura x=\"0\" y=\"0\" /></Object>");
    // The name differs from the entry's id, so texID has to survive the save or the fountain would
    // lose its entry on reading. An aura that was not given is left out altogether, not written as
    // empty.
    const std::string renamed = scenetest::written(
        fountain("Fountain2", "<Object texID=\"F1\" effName=\"FountainIdle\"><effPos x=\"1\" y=\"2\"/></Object>"));
    EXPECT_NE(renamed.find("texID=\"F1\""), std::string::npos) << renamed;
    EXPECT_EQ(renamed.find("texAuraID"), std::string::npos) << renamed;
}

TEST_F(GardenFountainTest, WithoutItsEntryOrAPictureItIsInert)
{
    const struct
    {
        const char* entries;
        const char* why;
    } cases[] = {
        {"", "no entry"},
        {"<Fountains texID=\"F1\" texBack=\"back\" texBackWater=\"backWater\" texBottom=\"bottom\" "
         "texStatue=\"statue\" texTopWater=\"topWater\"/>",
         "no shade"},
        {"<Fountains texID=\"F1\" texBack=\"none\" texBackWater=\"backWater\" texBottom=\"bottom\" "
         "texStatue=\"statue\" texTopWater=\"topWater\" texShade=\"shade\"/>",
         "a picture that does not exist"},
    };
    for (const auto& c : cases) {
        // Replaces the entry from SetUp, and must come before fountain(), which looks the entry up
        // while the object is made.
        controls(c.entries);
        GardenFountain& f = fountain();
        EXPECT_FALSE(f.IsReady()) << c.why;
        EXPECT_TRUE(drawnPictures(f).empty()) << c.why;
        // This point lies in the middle of the water of a working fountain, so the refused click
        // comes from the missing set-up and not from a miss.
        f.MouseMove({225, 124});
        EXPECT_FALSE(f.MouseDown({225, 124})) << c.why;
        EXPECT_EQ(f.idleEffect, nullptr) << c.why;
    }
    EXPECT_NE(log.text().find("Fountain \"F1\""), std::string::npos);
}

} // namespace
