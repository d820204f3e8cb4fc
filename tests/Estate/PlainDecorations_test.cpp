// The plain decoration kinds: how each one appears when bought, as it lands on the recording device,
// and the effects it starts; the script-driven picture object and its messages.
#include "Estate/GardenBench.h"
#include "Estate/GardenBridge.h"
#include "Estate/GardenFlamingo.h"
#include "Estate/GardenPergola.h"
#include "Estate/GardenPorch.h"
#include "Estate/GardenRoad.h"
#include "Estate/GardenSculpture.h"
#include "Estate/GardenStandartObject.h"
#include "Estate/LP_StaticTexture.h"
#include "Estate/DecorationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using decorationtest::alive;
using decorationtest::drawnQuads;

// Makes each decoration from a short XML, starts its appearance with Reset, and moves it on with
// run or by setting appearDelay and appearProgress directly. What the object draws is then read
// back as quads from the recording device, and its effects are looked up in its own effect list.
// The picture "pic" is 40 × 30 and y grows upwards, which most of the expected numbers rest on.
class PlainDecorationsTest : public decorationtest::DecorationTest
{
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        textures.add("SculptureMonolit", 20, 40);
    }

    // The attributes are pasted straight behind y="50", so a non-empty string has to begin with a
    // space.
    template <class Kind>
    Kind& kind(const std::string& attributes)
    {
        return make<Kind>("<Object texID=\"pic\" x=\"100\" y=\"50\"" + attributes + "/>", "deco");
    }

    // The first quad drawn by the object's appearing draw.
    decorationtest::Quad firstAppearingQuad(GardenObject& object)
    {
        // Clears what earlier draws recorded; otherwise the front quad could belong to one of
        // them.
        freshDrawing();
        object.DrawAppearing();
        const auto quads = drawnQuads(recorder);
        EXPECT_FALSE(quads.empty());
        // The ASSERT macros need a function that returns void, so an empty drawing is reported by
        // EXPECT and answered with a default quad instead of reading the front of an empty list.
        return quads.empty() ? decorationtest::Quad() : quads.front();
    }
};

TEST_F(PlainDecorationsTest, StandardObjectRevealsFromItsChosenEdgeAtItsOwnScale)
{
    // local_time_scale 2: complete at the middle of the appearance (progress 0.5 of 1 s).
    auto& fast = kind<GardenStandartObject>(" local_time_scale=\"2\"");
    fast.Reset(true, 0.0f);
    // Without a delay the progress starts with the first Update, so 0.5 s give exactly half of the
    // appearance.
    fast.appearDelay = 0.0f;
    run(fast, 0.5f);
    ASSERT_TRUE(fast.appearing);
    const auto whole = firstAppearingQuad(fast);
    EXPECT_FLOAT_EQ(whole.y0, 50.0f);
    EXPECT_FLOAT_EQ(whole.y1, 80.0f);

    // Only "true" reveals from the top down: at 0.25 the shown part is the top quarter.
    const struct
    {
        // The value is matched with its case: "TRUE" and "yes" both count as not set. A quarter of
        // the height of 30 is 7.5, so the visible strip is 72.5 to 80 from the top or 50 to 57.5
        // from the bottom.
        const char* fromTop;
        float bottom;
        float top;
    } cases[] = {{"true", 72.5f, 80.0f}, {"yes", 50.0f, 57.5f}, {"TRUE", 50.0f, 57.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromTop);
        auto& object = kind<GardenStandartObject>(std::string(" fromTop=\"") + c.fromTop + "\"");
        object.Reset(true, 0.0f);
        object.appearDelay = 0.0f;
        object.appearProgress = 0.25f;
        const auto shown = firstAppearingQuad(object);
        EXPECT_FLOAT_EQ(shown.y0, c.bottom);
        EXPECT_FLOAT_EQ(shown.y1, c.top);
    }
    EXPECT_NE(scenetest::written(fast).find("local_time_scale=\"2\""), std::string::npos);
}

TEST_F(PlainDecorationsTest, StandardObjectIsHiddenWhileItsTriggerIsPending)
{
    // The XML below contains a child object, so the factory is set before the parent is made.
    setHallObjectFactory(&factory);
    auto& object = make<GardenStandartObject>(
        "<Object texID=\"pic\" trigger=\"DecoStory\"><Children><Child name=\"c\" type=\"staticTexture\" texID=\"pic\"/>"
        "</Children></Object>",
        "deco");
    object.Draw();
    // Either no device calls at all or calls that draw no quad count as hidden.
    EXPECT_TRUE(recorder.calls().empty() || drawnQuads(recorder).empty());
    // The story is marked as shown before the message arrives; the object then starts its
    // appearance instead of just popping up.
    showHistory("DecoStory");
    object.AcceptMessage(Message("trigger2"));
    EXPECT_TRUE(object.appearing);
    freshDrawing();
    object.Update(0.5f);
    object.Draw();
    EXPECT_FALSE(drawnQuads(recorder).empty());
}

TEST_F(PlainDecorationsTest, SculptureFallsBouncesOnceWithDustAndIsCarved)
{
    auto& sculpture = kind<GardenSculpture>(" activeObject=\"false\"");
    // The sculpture is active even though its XML says "false".
    EXPECT_TRUE(sculpture.activeObject);
    sculpture.Reset(true, 0.0f);
    // Speed 0.3: progress 0.24 after 0.8 s, still falling (block drawn above its place).
    run(sculpture, 0.8f);
    auto falling = firstAppearingQuad(sculpture);
    EXPECT_EQ(falling.picture, "SculptureMonolit");
    EXPECT_GT(falling.y0, 50.0f);
    EXPECT_FALSE(sculpture.fallEffectStarted);
    // Past 0.25: the bounce, and the dust once however many frames it lasts.
    run(sculpture, 0.1f);
    // Five more draws during the bounce must not add dust: the effect count stays at 1.
    for (int frame = 0; frame < 5; ++frame)
        firstAppearingQuad(sculpture);
    EXPECT_TRUE(sculpture.fallEffectStarted);
    EXPECT_EQ(sculpture.effects.size(), 1u);
    EXPECT_TRUE(alive(sculpture.effects, sculpture.fallEffect, "MonolitFall"));
    // Second half: the block shrinks while the statue shows, the carving effect running.
    sculpture.appearProgress = 0.75f;
    freshDrawing();
    sculpture.DrawAppearing();
    const auto carving = drawnQuads(recorder);
    // The order matters: the block is drawn first and the statue last, so the statue lies on top.
    ASSERT_GE(carving.size(), 2u);
    EXPECT_EQ(carving.front().picture, "SculptureMonolit");
    EXPECT_EQ(carving.back().picture, "pic");
    EXPECT_TRUE(alive(sculpture.effects, sculpture.carvingEffect, "BuildFontanStatue"));
    // The end finishes the carving effect; a reset allows the dust again.
    run(sculpture, 1.0f);
    EXPECT_FALSE(sculpture.appearing);
    EXPECT_EQ(sculpture.carvingEffect, nullptr);
    sculpture.Reset(true, -1000.0f);
    EXPECT_FALSE(sculpture.fallEffectStarted);
    EXPECT_NE(scenetest::written(sculpture).find("type=\"Sculpture\""), std::string::npos);
}

TEST_F(PlainDecorationsTest, PergolaStartsItsEffectOnlyWhileAPauseRunsOut)
{
    auto& noPause = kind<GardenPergola>("");
    noPause.Reset(true, 0.0f);
    // The effect is started while a pause is counting down; with a pause of 0 there is no such
    // moment, so none appears in the whole run.
    run(noPause, 2.5f);
    EXPECT_FALSE(noPause.appearing);
    EXPECT_EQ(noPause.effects.size(), 0u);

    auto& shortPause = kind<GardenPergola>(" buyPause=\"0.1\"");
    shortPause.Reset(true, -1000.0f);
    // 0.05 s is inside the pause of 0.1 s, so the effect is already alive before the growth
    // begins.
    shortPause.Update(0.05f);
    EXPECT_TRUE(alive(shortPause.effects, shortPause.appearEffect, "Pergola"));
    // The effect sits 35 units left of the picture's right edge: 100 + 40 - 35 = 105.
    EXPECT_FLOAT_EQ(shortPause.appearEffect->x, 100.0f + 40.0f - 35.0f);
    // It rises with the growth and dies out at the end.
    run(shortPause, 1.05f);
    EXPECT_GT(shortPause.appearEffect->y, 70.0f);
    run(shortPause, 1.5f);
    EXPECT_FALSE(shortPause.appearing);
    EXPECT_EQ(shortPause.appearEffect, nullptr);

    auto& porch = kind<GardenPorch>(" effName=\"Pergola\"");
    porch.Reset(true, 0.0f);
    porch.Update(0.05f);
    // Unlike the pergola, the porch starts its effect without a pause, and at the middle of the
    // picture: 100 + 40 / 2 = 120.
    EXPECT_TRUE(alive(porch.effects, porch.appearEffect, "Pergola"));
    EXPECT_FLOAT_EQ(porch.appearEffect->x, 120.0f);
}

TEST_F(PlainDecorationsTest, FlamingoDropsSixHundredUnitsInASecondThenSplashes)
{
    auto& flamingo = kind<GardenFlamingo>(" buyPause=\"0.5\"");
    flamingo.Reset(true, -1000.0f);
    freshDrawing();
    flamingo.DrawAppearing();
    // During the pause nothing is drawn, not even at the starting height.
    EXPECT_TRUE(drawnQuads(recorder).empty());
    run(flamingo, 0.5f);
    EXPECT_FLOAT_EQ(firstAppearingQuad(flamingo).y0, 650.0f);
    run(flamingo, 0.5f);
    // The drop grows with the square of the time: after half a second it is 600 × 0.25 = 150
    // units, so the picture is at 500.
    EXPECT_FLOAT_EQ(firstAppearingQuad(flamingo).y0, 50.0f + 600.0f - 600.0f * 0.25f);
    EXPECT_EQ(flamingo.effects.size(), 0u);
    // 0.5 + 0.55 s pass the full second of the fall; the splash belongs to the landing and was
    // absent until then.
    run(flamingo, 0.55f);
    EXPECT_FALSE(flamingo.appearing);
    EXPECT_TRUE(alive(flamingo.effects, flamingo.appearEffect, "Flamingo"));
    EXPECT_FLOAT_EQ(flamingo.appearEffect->x, 120.0f);
}

TEST_F(PlainDecorationsTest, RoadSpreadsFromItsCornerThenFillsItsFade)
{
    // The picture of 40 × 30 lies in a larger texture of 64 × 32, so texture coordinates are
    // divided by 64 and not by the picture's width.
    textures.add("road", 40, 30, nullptr, 64, 32);
    auto& road = make<GardenRoad>("<Object texID=\"road\" x=\"100\" y=\"50\"/>", "road");
    road.Reset(true, 0.0f);
    road.appearProgress = 0.25f;
    const auto half = firstAppearingQuad(road);
    // The spreading takes the first half of the progress: at 0.25 it is half done, 20 of 40 and 15
    // of 30 units.
    EXPECT_FLOAT_EQ(half.x1 - half.x0, 20.0f);
    EXPECT_FLOAT_EQ(half.y1 - half.y0, 15.0f);
    EXPECT_EQ(half.alpha[0], 255u);
    EXPECT_EQ(half.alpha[3], 0u);
    EXPECT_FLOAT_EQ(half.u2, 20.0f / 64.0f);
    road.appearProgress = 0.75f;
    const auto full = firstAppearingQuad(road);
    EXPECT_FLOAT_EQ(full.x1 - full.x0, 40.0f);
    EXPECT_FLOAT_EQ(full.y1 - full.y0, 30.0f);
    // The second half raises the faded corners: at 0.75 they are halfway, and 127.5 is cut to 127.
    EXPECT_EQ(full.alpha[1], 127u);
    EXPECT_EQ(full.alpha[3], 127u);
    // The building effect starts at the scene's origin, not at the road.
    road.appearProgress = 0.0f;
    road.Update(0.05f);
    ASSERT_TRUE(alive(road.effects, road.appearEffect, "RoadBuild"));
    EXPECT_FLOAT_EQ(road.appearEffect->x, 0.0f);
    run(road, 2.6f);
    EXPECT_FALSE(road.appearing);
    EXPECT_EQ(road.appearEffect, nullptr);
}

TEST_F(PlainDecorationsTest, BenchAndBridgeGrowUpAtTheirSpeeds)
{
    auto& bench = kind<GardenBench>("");
    auto& bridge = kind<GardenBridge>("");
    // A braced list in a range loop needs elements of one type, hence the casts to the common
    // base.
    for (GardenObject* object : {static_cast<GardenObject*>(&bench), static_cast<GardenObject*>(&bridge)}) {
        object->Reset(true, 4.0f);
        // Here the pause given to Reset also replaces the stored buyPause; the script picture
        // further down keeps its own.
        EXPECT_FLOAT_EQ(object->buyPause, 4.0f);
        object->appearDelay = 0.0f;
    }
    run(bench, 1.0f);
    run(bridge, 1.0f);
    // The progress is summed over many small frames, so it is compared with a tolerance.
    EXPECT_NEAR(bench.appearProgress, 0.75f, 1e-4f);
    EXPECT_NEAR(bridge.appearProgress, 0.5f, 1e-4f);
    bridge.appearing = false;
    freshDrawing();
    bridge.Draw();
    // Once its appearance is over, the bridge's Draw puts no quad on the screen.
    EXPECT_TRUE(drawnQuads(recorder).empty());
}

TEST_F(PlainDecorationsTest, ScriptPictureFollowsItsMessages)
{
    auto& none = make<LP_StaticTexture>("<Object texID=\"NoTex\" x=\"3\" y=\"4\"/>", "lp");
    none.Draw();
    EXPECT_TRUE(drawnQuads(recorder).empty());
    none.AcceptMessage(Message("SetTexture", "pic", 7));
    // An object loaded with "NoTex" stays without a picture even when a message names one; its
    // rectangle falls back to 100 × 100.
    EXPECT_EQ(none.texture, nullptr);
    EXPECT_EQ(none.GetRect(), IRect(3, 4, 100, 100));

    auto& lp = make<LP_StaticTexture>("<Object texID=\"pic\" project=\"3\" buyPause=\"2\"/>", "lp");
    EXPECT_EQ(lp.QueryState(Message("GetProject")).getIntegerParam(), 3);
    Message project("SetProject");
    // The message carries the project number under the name "arrow".
    project.getVariables().setInt("arrow", 5);
    project.getVariables().setBool("mirror", true);
    lp.AcceptMessage(project);
    EXPECT_EQ(lp.project, 5);
    EXPECT_TRUE(lp.mirrored);
    lp.Reset(true, 3.0f);
    EXPECT_FLOAT_EQ(lp.appearDelay, 3.0f);
    // The pause given to Reset sets the delay of this appearance alone; -1000 then selects the
    // stored 2 s again.
    EXPECT_FLOAT_EQ(lp.buyPause, 2.0f);
    lp.Reset(true, -1000.0f);
    EXPECT_FLOAT_EQ(lp.appearDelay, 2.0f);

    // Near the shop's landing point (180, 460) it hides for ten seconds: centre 60 units away yes,
    // 80 units away no.
    const struct
    {
        float centreY;
        bool hides;
    } cases[] = {{520.0f, true}, {540.0f, false}};
    for (const auto& c : cases) {
        auto& near = make<LP_StaticTexture>("<Object texID=\"pic\"/>", "near");
        // Half the picture's size, 20 and 15, is taken off so that its centre lies at (180,
        // centreY), straight above the landing point.
        near.x = 180.0f - 20.0f;
        near.y = c.centreY - 15.0f;
        near.AcceptMessage(Message("SetBuyingFromStore"));
        EXPECT_EQ(near.appearing, c.hides);
        if (c.hides) {
            EXPECT_FLOAT_EQ(near.appearDelay, 10.0f);
            // Just past the ten seconds the object is fully there; no reveal follows the hiding.
            run(near, 10.05f);
            EXPECT_FALSE(near.appearing);
        }
    }
}

} // namespace
