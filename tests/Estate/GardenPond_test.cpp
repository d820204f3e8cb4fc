// The pond with its water surface and ripple trail, and the lotus leaves on it.
#include "Core/App/InputState.h"
#include "Estate/GardenLotos.h"
#include "Estate/GardenPond.h"
#include "GardenWaterTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {


// Both ponds use the same pictures and offsets, so differences between them come from the name
// "PondD" or from the missing h. The five lotus leaves are 40 apart and 20 wide, so they do not
// overlap.
constexpr const char* kPondEntries =
    "<Ponds texID=\"P1\" texBack=\"pondBack\" texWater=\"pondWater\" texBottom=\"pondBottom\" h=\"0\">"
    "<posWater x=\"5\" y=\"7\"/><posBottom x=\"0\" y=\"0\"/></Ponds>"
    "<Ponds texID=\"PondD\" texBack=\"pondBack\" texWater=\"pondWater\" texBottom=\"pondBottom\">"
    "<posWater x=\"5\" y=\"7\"/><posBottom x=\"0\" y=\"0\"/></Ponds>"
    "<Lotos texID=\"L1\"><Lotos tex=\"leaf\"><Pos x=\"0\" y=\"0\"/></Lotos><Lotos tex=\"leaf\"><Pos x=\"40\" y=\"0\"/></Lotos>"
    "<Lotos tex=\"leaf\"><Pos x=\"80\" y=\"0\"/></Lotos><Lotos tex=\"leaf\"><Pos x=\"120\" y=\"0\"/></Lotos>"
    "<Lotos tex=\"leaf\"><Pos x=\"160\" y=\"0\"/></Lotos></Lotos>";
// The scroll speeds differ from layer to layer, so swapped layers show up. The colour leaves out
// b, which is then expected to read 255.
constexpr const char* kPondWaterSettings =
    "<WaterSettings><Water tex=\"surface\" Alpha=\"150\" sX1=\"0.5\" sY1=\"0.25\" sX2=\"-0.5\" sY2=\"1\" sX3=\"2\" "
    "sY3=\"-1\" Scale=\"2\" Speed=\"1\"><Color r=\"60\" g=\"80\"/><Point1 x=\"-10\" y=\"-10\"/>"
    "<Point2 x=\"10\" y=\"-10\"/><Point3 x=\"-10\" y=\"10\"/><Point4 x=\"10\" y=\"10\"/></Water></WaterSettings>";
constexpr const char* kPondRippleSettings =
    "<SwanAnimConst><MouseShleif tex=\"ripple\" minSize=\"1\" maxSize=\"2\" minTimeScale=\"1\" maxTimeScale=\"2\" "
    "alpha=\"0.8\" minSpeed=\"5\" maxSpeed=\"10\" ampAngle=\"10\" ampY=\"2\" startPos=\"6\"/></SwanAnimConst>";
// The pond at (100, 100): its aura (a 200 × 100 box from (105, 107)) is water in its middle only, from
// 30 to 170 across and 30 to 70 up, so that the ±20 probes leave it near those edges.
constexpr const char* kPondElement = "<Object texAuraID=\"pondAura\" buyPause=\"2\"><posAura x=\"5\" y=\"7\"/></Object>";
// The middle of the aura's box: 105 + 100 and 107 + 50.
const IPoint kAuraMiddle {205, 157};

// The water settings with one piece of their text replaced.
std::string waterWith(const std::string& piece, const std::string& replacement)
{
    // Only the first occurrence is replaced. The piece must be present: otherwise find gives npos
    // and replace throws std::out_of_range.
    std::string text = kPondWaterSettings;
    return text.replace(text.find(piece), piece.size(), replacement);
}

class GardenPondTest : public watertest::WaterTest
{
protected:
    void SetUp() override
    {
        watertest::WaterTest::SetUp();
        textures.add("pondBack", 210, 110);
        textures.add("pondWater", 200, 100, [](int, int) { return true; });
        textures.add("pondBottom", 210, 10);
        // Both limits are inclusive, so a probe that lands exactly on 30 or 170 across still finds
        // water.
        textures.add("pondAura", 200, 100, [](int x, int y) { return x >= 30 && x <= 170 && y >= 30 && y <= 70; });
        textures.add("surface", 64, 64);
        textures.add("ripple", 24, 12);
        textures.add("leaf", 20, 10);
        controls(kPondEntries);
        // The settings files must be written before a pond is made, since a pond takes them in
        // when it is built.
        filetest::writeFile("water.xml", kPondWaterSettings);
        filetest::writeFile("SwanAnimConst.xml", kPondRippleSettings);
        // The button state is static and outlives a test. It is cleared here and again in
        // TearDown, so a button left down by drag() cannot reach another test.
        Core::InputState::reset();
    }
    void TearDown() override
    {
        Core::InputState::reset();
        watertest::WaterTest::TearDown();
    }

    GardenPond& pond(const std::string& name = "P1", const std::string& element = kPondElement)
    {
        GardenPond& made = make<GardenPond>(element, name);
        made.x = 100.0f;
        made.y = 100.0f;
        return made;
    }

    // A drag move: the left button held.
    static void drag(GardenPond& p, const IPoint& at)
    {
        // The button is pressed only if it is not down yet, so a row of drags is one long press.
        // It stays down until a test releases it.
        if (!Core::InputState::isLeftButtonDown())
            Core::InputState::leftPressed();
        p.MouseMove(at);
    }
};

// Each layer's offset is its speed times the 2 seconds plus a fixed start: (0.7, 3.5), (2.6, 1)
// and none for the third. The first layer is thus at (1.7, 4) and the third at (4, -2).
TEST_F(GardenPondTest, TheWaterIsThreeQuadsScrolledByTheTextureMatrix)
{
    GardenPond& p = pond();
    ASSERT_TRUE(p.IsReady());
    p.Update(2.0f);
    freshDrawing();
    p.Draw();
    // Translations while the texture matrix of stage 0 is selected, and the quads drawn then.
    std::vector<std::pair<float, float>> offsets;
    std::vector<std::string> scales;
    int quads = 0;
    bool textureMode = false;
    // Translate calls also place things on the screen, so only those made while the texture matrix
    // is selected count. The quads must be drawn before the mode is switched back, or they are not
    // counted.
    for (const Render::RecordedCall& call : recorder.calls()) {
        if (call.name == "SetMatrixMode")
            textureMode = call.args[0] == std::to_string(Render::MATRIX_TEXTURE0);
        else if (textureMode && call.name == "Translate")
            offsets.emplace_back(std::stof(call.args[0]), std::stof(call.args[1]));
        else if (textureMode && call.name == "ScaleUniform")
            scales.push_back(call.args[0]);
        else if (textureMode && call.name == "DrawQuadUV4")
            ++quads;
    }
    EXPECT_EQ(quads, 3);
    EXPECT_EQ(scales, (std::vector<std::string> {"2", "2", "2"}));
    const std::vector<std::pair<float, float>> expected {{0.5f * 2 + 0.7f, 0.25f * 2 + 3.5f},
                                                         {-0.5f * 2 + 2.6f, 1.0f * 2 + 1.0f},
                                                         {2.0f * 2, -1.0f * 2}};
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(offsets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(offsets[i].first, expected[i].first, 1e-4f) << "layer " << i;
        EXPECT_NEAR(offsets[i].second, expected[i].second, 1e-4f) << "layer " << i;
    }
    // The layers are added over the pond, placed at (127, 64), in the water's colour; the picture wraps.
    int added = 0;
    scenetest::walkDrawing(recorder, [&](const Render::RecordedCall& call, const std::string& bound,
                                         const std::string& blend, const std::pair<float, float>&) {
        // The colour reads alpha first: 150 is 0x96, 60 is 0x3C, 80 is 0x50, and the missing blue
        // gives FF.
        if (call.name == "DrawQuadUV4" && bound == "surface" && blend == std::to_string(Render::BLEND_ADD) &&
            call.args[4] == "0x963C50FF")
            ++added;
    });
    EXPECT_EQ(added, 3);
    const std::vector<std::string> texts = recorder.callTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Translate(127, 64, 0)"), texts.end());
    // Offsets such as 4 lie far outside 0 to 1, so the scrolling shows only if the picture
    // repeats.
    EXPECT_NE(p.water.texture->getAddressMode(), 1);
}

// A drag move is valid when the probes 20 units around it find water too. Ten valid moves only
// count up; the next one starts the trail.
TEST_F(GardenPondTest, TheEleventhValidDragMoveStartsTheTrailAndAnInvalidOneStopsIt)
{
    GardenPond& p = pond();
    ASSERT_EQ(p.ripples.size(), 70u);
    // Kept to show at the end that the pool was neither moved nor reallocated: ripples are reused
    // in place.
    const PondRipple* pool = p.ripples.data();
    for (int move = 1; move <= 10; ++move)
        drag(p, {kAuraMiddle.x + move, kAuraMiddle.y});
    EXPECT_FALSE(p.trailActive);
    drag(p, {kAuraMiddle.x + 11, kAuraMiddle.y});
    EXPECT_TRUE(p.trailActive);
    // The trail reuses the finished ripples of its pool, drifting to both sides of the motion.
    for (int frame = 0; frame < 40; ++frame) {
        // The last of these moves is at x 255, which is 150 across the aura. Its probe at 170 is
        // just still water, so a longer loop would stop the trail.
        drag(p, {kAuraMiddle.x + 11 + frame, kAuraMiddle.y});
        p.Update(0.05f);
    }
    int shown = 0;
    for (const PondRipple& ripple : p.ripples)
        if (!ripple.finished && !ripple.hidden) {
            ++shown;
            // The sign tells the side of the motion, so only the size of the angle is compared.
            EXPECT_NEAR(std::fabs(ripple.direction), 80.0f, 1e-3f);
        }
    // Without a shown ripple the check inside the loop would never have run.
    EXPECT_GT(shown, 0);
    EXPECT_EQ(p.ripples.size(), 70u);
    EXPECT_EQ(p.ripples.data(), pool);
    // 15 units from the aura's edge one probe falls on clear aura: the move stops the trail.
    drag(p, {105 + 30 + 15, kAuraMiddle.y});
    // The point is 45 across the aura, so its left probe falls at 25, short of the water's edge at
    // 30.
    EXPECT_FALSE(p.trailActive);
    // The count starts over as well, so a new trail needs the full eleven moves again.
    EXPECT_EQ(p.trailMoves, 0);
    // Moves without the button are not drag moves.
    Core::InputState::leftReleased();
    // Twelve moves would be enough for a trail if the button were down.
    for (int move = 0; move < 12; ++move)
        p.MouseMove({kAuraMiddle.x + move, kAuraMiddle.y});
    EXPECT_FALSE(p.trailActive);
}

// At 50 across, the left probe lands on 30, which is still water, and the click is taken. At 45 it
// lands on 25 and the click is refused, although the point itself is on water.
TEST_F(GardenPondTest, AClickIsTakenWhereTheAuraIsWaterTwentyUnitsAround)
{
    GardenPond& p = pond();
    const struct
    {
        IPoint at;
        bool taken;
        const char* why;
    } clicks[] = {
        {kAuraMiddle, true, "the middle"},
        {{105 + 50, kAuraMiddle.y}, true, "20 units from the left edge"},
        {{105 + 45, kAuraMiddle.y}, false, "15 units from the left edge"},
        {{kAuraMiddle.x, 107 + 45}, false, "15 units from the bottom edge"},
        {{105 + 10, 107 + 10}, false, "on clear aura"},
    };
    for (const auto& click : clicks) {
        // The recorded sounds pile up over clicks, so each case starts with an empty list.
        sounds.calls.clear();
        p.MouseMove(click.at);
        EXPECT_EQ(p.MouseDown(click.at), click.taken) << click.why;
        EXPECT_EQ(sounds.calls, click.taken ? std::vector<std::string> {"Play(ClickOnWater)"} : std::vector<std::string> {})
            << click.why;
    }
    EXPECT_GT(p.effects.size(), 0u);
}

// For this name the speed is 0.02 in place of the 1 in the water settings. Twenty valid drags,
// well over eleven, start no trail, and the pond does not count as active under the mouse, yet it
// still takes a click.
TEST_F(GardenPondTest, PondDScrollsSlowlyLeavesNoTrailButSplashes)
{
    GardenPond& p = pond("PondD");
    ASSERT_TRUE(p.IsReady());
    EXPECT_FLOAT_EQ(p.water.speed, 0.02f);
    for (int move = 0; move < 20; ++move)
        drag(p, {kAuraMiddle.x + move, kAuraMiddle.y});
    EXPECT_FALSE(p.trailActive);
    EXPECT_FALSE(p.activeUnderMouse);
    EXPECT_TRUE(p.MouseDown(kAuraMiddle));
    EXPECT_EQ(sounds.calls, (std::vector<std::string> {"Play(ClickOnWater)"}));
}

// Each case spoils one thing in otherwise whole settings, or leaves the Water element out. The
// pond must then draw nothing, take no click and play no sound, and the log must name the settings
// file.
TEST_F(GardenPondTest, WithIncompleteWaterSettingsThePondIsInert)
{
    const struct
    {
        std::string water;
        const char* why;
    } cases[] = {
        {"<WaterSettings/>", "no Water"},
        {waterWith("<Point4 x=\"10\" y=\"10\"/>", ""), "no Point4"},
        {waterWith("Alpha", "Alfa"), "no Alpha"},
        {waterWith("Scale", "Scala"), "no Scale"},
        {waterWith("\"surface\"", "\"nothing\""), "no picture"},
    };
    for (const auto& c : cases) {
        // The file is replaced before the pond is made, so each pond is built from its own case's
        // settings.
        filetest::writeFile("water.xml", c.water);
        GardenPond& p = pond();
        EXPECT_FALSE(p.IsReady()) << c.why;
        EXPECT_TRUE(drawnPictures(p).empty()) << c.why;
        p.MouseMove(kAuraMiddle);
        // The same point is taken by a whole pond, so the refusal is due to the settings.
        EXPECT_FALSE(p.MouseDown(kAuraMiddle)) << c.why;
    }
    EXPECT_TRUE(sounds.calls.empty());
    EXPECT_NE(log.text().find("water.xml"), std::string::npos);
    // Without the entry's "waterV" values (never used) the pond is whole.
    filetest::writeFile("water.xml", kPondWaterSettings);
    // With the good file back a new pond is ready, so nothing of the failed ones is carried over.
    EXPECT_TRUE(pond().IsReady());
}

TEST_F(GardenPondTest, ResetKeepsOrSetsTheDelayAndTheSaveCarriesIt)
{
    GardenPond& p = pond();
    p.Reset(true, GardenObject::kConfiguredPause);
    // The constant asks for the pause from the element, whose buyPause is 2.
    EXPECT_FLOAT_EQ(p.appearDelay, 2.0f);
    p.Reset(true, 3.0f);
    EXPECT_FLOAT_EQ(p.appearDelay, 3.0f);
    const std::string saved = scenetest::written(p);
    // The save carries the 3 given to the last reset, not the 2 that was read.
    EXPECT_NE(saved.find("buyPause=\"3\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("type=\"Pond\" texID=\"P1\" texAuraID=\"pondAura\""), std::string::npos) << saved;
}

// Derived only to reuse the pond's pictures and the "L1" entry under a separate test name.
class GardenLotosTest : public GardenPondTest
{
};

TEST_F(GardenLotosTest, LeafIGrowsAfterItsStaggeredWait)
{
    GardenLotos& lotus = make<GardenLotos>("<Object texID=\"L1\"/>", "Lotus");
    ASSERT_EQ(lotus.leaves.size(), 5u);
    lotus.Reset(true, 1.0f);
    // Leaf 4 starts at (1 + 0.6) / 0.7 ≈ 2.29 s and is whole 1 / 0.7 s later.
    auto drawnLeaves = [&] {
        // Starting a new record here makes each count cover a single Draw.
        freshDrawing();
        lotus.Draw();
        return decorationtest::drawnQuads(recorder).size();
    };
    run(lotus, 2.25f);
    EXPECT_LT(lotus.leaves[4].appearProgress, 0.0f);
    EXPECT_EQ(drawnLeaves(), 4u);
    run(lotus, 0.1f);
    EXPECT_GE(lotus.leaves[4].appearProgress, 0.0f);
    EXPECT_EQ(drawnLeaves(), 5u);
    // A full growing time on top of the 2.35 seconds brings the progress to about 1.045, past its
    // end.
    run(lotus, 1.0f / 0.7f);
    EXPECT_FALSE(lotus.leaves[4].appearing);
}

TEST_F(GardenLotosTest, AClickDipsTheLeafBlueAndRingsTheWater)
{
    GardenLotos& lotus = make<GardenLotos>("<Object texID=\"L1\"/>", "Lotus");
    LotosLeaf& leaf = lotus.leaves[1];
    // Phase and speed are zeroed so that the leaf holds still, and the update of no time comes
    // before the centre is read, so the clicks below aim at where the leaf really is.
    leaf.phase = 0.0f;
    leaf.phaseSpeed = 0.0f;
    leaf.Update(0.0f);
    const IPoint centre = leaf.Centre();
    lotus.MouseMove(centre);
    EXPECT_TRUE(lotus.underMouse);
    ASSERT_TRUE(lotus.MouseDown(centre));
    EXPECT_FLOAT_EQ(leaf.dip, 0.9f);
    EXPECT_EQ(lotus.effects.size(), 1u);
    freshDrawing();
    leaf.Draw();
    // The expected colour is nine tenths of the way from white to a clear blue: red, green and
    // alpha fall to about a tenth while blue stays 255. No update runs after the click, so the dip
    // is still 0.9 when drawn.
    const Color dipped = math::lerpColor(Color(255, 255, 255, 255), Color(0, 0, 255, 0), 0.9f);
    bool coloured = false;
    // Each DrawQuad overwrites the flag, so the last one decides. Base 16 lets stoul accept the
    // recorded "0x" prefix.
    for (const Render::RecordedCall& call : recorder.calls())
        if (call.name == "DrawQuad")
            coloured = std::stoul(call.args[4], nullptr, 16) == dipped.toARGB();
    EXPECT_TRUE(coloured);
    lotus.MouseMove({0, 0});
    EXPECT_FALSE(lotus.MouseDown({0, 0}));
}

} // namespace
