// The picture object: pictures it asks for, hover from the aura's opaque pixels, the four ways of
// drawing as they land on the recording device, its effects around an appearance and its XML.
#include "Estate/GardenStaticTexture.h"

#include "Effects/ParticleEffect.h"
#include "Garden/Support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using scenetest::placedPictures;
using Pictures = std::vector<std::string>;

class GardenStaticTextureTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        textures.add("pic", 40, 30);
        textures.add("other", 8, 8);
        // Opaque but for one hole at (5, 4).
        textures.add("aura", 10, 8, [](int x, int y) { return !(x == 5 && y == 4); });
        textures.add("glow", 50, 40, [](int, int) { return true; });
    }

    GardenStaticTexture& picture(const std::string& attributes, const std::string& inner = "")
    {
        return make<GardenStaticTexture>("<Object" + attributes + ">" + inner + "</Object>", "pic");
    }
};

TEST_F(GardenStaticTextureTest, PicturesAndRectangles)
{
    GardenStaticTexture& byName = picture(" x=\"-2.7\" y=\"5.9\"");
    EXPECT_EQ(byName.texID, "pic");
    EXPECT_EQ(byName.texture->id, "pic");
    EXPECT_EQ(byName.texture->getAddressMode(), 1);
    EXPECT_EQ(byName.GetRect(), IRect(-2, 5, 40, 30));

    GardenStaticTexture& none = picture(" texID=\"\" x=\"7.5\" y=\"1\"");
    EXPECT_EQ(none.texture, nullptr);
    EXPECT_EQ(none.GetRect(), IRect(7, 1, 150, 150));
    none.Draw();
    EXPECT_TRUE(placedPictures(recorder).empty());

    // Positions beyond the int range (found by fuzzing) stop at its ends instead of overflowing.
    GardenStaticTexture& far = picture(" x=\"1e30\" y=\"-inf\" texAuraID=\"aura\"");
    EXPECT_EQ(far.GetRect(), IRect(2147483520, -2147483647 - 1, 40, 30));
    far.MouseMove(IPoint(2147483647, 0));
    EXPECT_FALSE(far.IsUnderMouse());

    GardenStaticTexture& other = picture(" texID=\"other\" activeObject=\"TRUE\"");
    EXPECT_EQ(other.texture->id, "other");
    EXPECT_FALSE(other.activeObject);   // only "true" itself
    EXPECT_EQ(textures.asked, (std::vector<std::string> {"pic", "pic", "aura", "other"}));

    // "SetTexture" with or without "#" picks the same picture; the saved id stays the read one.
    other.AcceptMessage(Message("SetTexture", "#pic"));
    EXPECT_EQ(other.texture->id, "pic");
    other.AcceptMessage(Message("SetTexture", "other"));
    EXPECT_EQ(other.texture->id, "other");
    other.AcceptMessage(Message("SetTexture", "#pic"));
    EXPECT_NE(scenetest::written(other).find("texID=\"other\""), std::string::npos);

    other.Draw();
    EXPECT_EQ(placedPictures(recorder), (Pictures {"pic (0 0) 255 0"}));
}

TEST_F(GardenStaticTextureTest, HoverNeedsAnOpaqueAuraPixelStrictlyInside)
{
    // ox = trunc(-0.5 + 0) = 0, oy = 10.
    GardenStaticTexture& object = picture(" x=\"-0.5\" y=\"10\" texAuraID=\"aura\" activeObject=\"true\"");
    const struct
    {
        IPoint pos;
        bool over;
    } cases[] = {{{0, 14}, false}, {{1, 14}, true},  {{5, 14}, false}, {{9, 14}, true},  {{10, 14}, false},
                 {{4, 10}, false}, {{4, 11}, true},  {{4, 17}, true},  {{4, 18}, false}, {{-1, 14}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos.x) + "," + std::to_string(c.pos.y));
        object.MouseMove(c.pos);
        EXPECT_EQ(object.IsUnderMouse(), c.over);
        EXPECT_EQ(object.IsActiveUnderMouse(), c.over);
    }

    // The aura's offset counts: ox = trunc(5 + 20.7) = 25, oy = trunc(-3 + 0) = -3.
    GardenStaticTexture& moved = picture(" x=\"20.7\" texAuraID=\"aura\"", "<posAura x=\"5\" y=\"-3\"/>");
    moved.MouseMove(IPoint(26, -2));
    EXPECT_TRUE(moved.IsUnderMouse());
    EXPECT_FALSE(moved.IsActiveUnderMouse());   // not active itself, no children
    moved.MouseMove(IPoint(25, -2));
    EXPECT_FALSE(moved.IsUnderMouse());

    // Without an aura nothing is ever under the mouse.
    GardenStaticTexture& bare = picture(" activeObject=\"true\"");
    bare.MouseMove(IPoint(5, 5));
    EXPECT_FALSE(bare.IsUnderMouse());
}

TEST_F(GardenStaticTextureTest, AnInactiveParentPassesOnItsChildsClickability)
{
    setHallObjectFactory(&factory);
    GardenStaticTexture& parent = picture(" texAuraID=\"aura\"",
                                          "<Children><Child name=\"c\" type=\"staticTexture\" texID=\"\""
                                          " texAuraID=\"glow\" activeObject=\"true\" x=\"100\"/></Children>");
    parent.MouseMove(IPoint(120, 20));
    EXPECT_FALSE(parent.IsUnderMouse());
    EXPECT_TRUE(parent.IsActiveUnderMouse());
    parent.MouseMove(IPoint(3, 3));
    EXPECT_TRUE(parent.IsUnderMouse());
    EXPECT_FALSE(parent.IsActiveUnderMouse());
}

TEST_F(GardenStaticTextureTest, HighlightGlowAndAuraFollowTheSceneTime)
{
    GardenStaticTexture& object =
        picture(" x=\"100\" y=\"200\" texAuraID=\"glow\" alphaAura=\"0.5\"", "<posAura x=\"-5\" y=\"-5\"/>");
    const float pi = 3.14159265f;
    const struct
    {
        float time;
        Pictures placed;
    } cases[] = {
        // Glow 0.1 of the picture, no aura.
        {0.0f, {"pic (100 200) 26 2"}},
        // No glow, the aura at 0.8 × alphaAura.
        {pi / 7.0f, {"glow (95 195) 102 2"}},
        // Half way: glow 0.05, aura 0.4 × alphaAura.
        {pi / 14.0f, {"pic (100 200) 13 2", "glow (95 195) 51 2"}},
    };
    const int depth = recorder.GetMatrixStackDepth(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        freshDrawing();
        object.DrawHighlighted(c.time);
        EXPECT_EQ(placedPictures(recorder), c.placed);
        EXPECT_EQ(recorder.GetBlendMode(), 0);
        EXPECT_EQ(recorder.GetMatrixStackDepth(1), depth);
    }

    // A pending trigger shows no highlight at all.
    GardenStaticTexture& waiting = picture(" trigger=\"Story9\" texAuraID=\"glow\"");
    freshDrawing();
    waiting.DrawHighlighted(pi / 7.0f);
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(GardenStaticTextureTest, BlinkingAndAppearingAlpha)
{
    setHallObjectFactory(&factory);
    GardenStaticTexture& object = picture(" x=\"3\" y=\"4\" texAuraID=\"glow\"",
                                          "<Children><Child name=\"other\" type=\"staticTexture\"/></Children>");
    const float pi = 3.14159265f;
    const struct
    {
        float time;
        Pictures placed;
    } blinks[] = {{0.0f, {"pic (3 4) 127 0"}},
                  {pi / 10.0f, {"pic (3 4) 255 0"}},
                  {3.0f * pi / 10.0f, {}},
                  // A time run to infinity or to no number shows nothing (and converts no NaN).
                  {std::numeric_limits<float>::infinity(), {}},
                  {std::numeric_limits<float>::quiet_NaN(), {}}};
    for (const auto& c : blinks) {
        SCOPED_TRACE(c.time);
        freshDrawing();
        object.time = c.time;
        object.DrawBlinking();   // the picture alone: no children, no aura
        EXPECT_EQ(placedPictures(recorder), c.placed);
    }

    // While appearing the plain kind shows its picture at alpha, which Reset set to 0 (the child's
    // too, as the reset reached it).
    object.Reset(true, 0.0f);
    freshDrawing();
    object.Draw();
    EXPECT_TRUE(placedPictures(recorder).empty());
    object.alpha = 0.5f;
    object.GetChildren()[0]->alpha = 1.0f;
    freshDrawing();
    object.Draw();
    EXPECT_EQ(placedPictures(recorder), (Pictures {"pic (3 4) 128 0", "other (0 0) 255 0"}));

    // use_alpha fades everything the object draws.
    GardenStaticTexture& faded = picture(" use_alpha=\"1\"");
    faded.alpha = 0.5f;
    freshDrawing();
    faded.Draw();
    EXPECT_EQ(placedPictures(recorder), (Pictures {"pic (0 0) 128 0"}));
}

TEST_F(GardenStaticTextureTest, GrowingUpShowsNothingWhileWaitingThenRisesFromTheBottom)
{
    GardenStaticTexture& bench = picture(" x=\"3\" y=\"4\" buyPause=\"1\"");
    bench.ResetTakingPause(true, GardenObject::kConfiguredPause);
    freshDrawing();
    bench.DrawGrowingUp();
    EXPECT_TRUE(recorder.calls().empty());
    bench.appearDelay = 0.0f;
    bench.appearProgress = 0.5f;
    bench.DrawGrowingUp();
    const Pictures placed = placedPictures(recorder);
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.front(), "pic (3 4) 255 0");
    // Nothing above half the picture plus the soft edge of 10.
    for (const Render::RecordedCall& call : recorder.calls())
        if (call.name == "DrawQuad") {
            float x = 0.0f;
            float top = 0.0f;
            std::sscanf(call.args[3].c_str(), "%f %f", &x, &top);
            EXPECT_LE(top, 15.0f + 10.0f + 0.001f) << call.text();
        }
}

TEST_F(GardenStaticTextureTest, IdleAndBuildEffectsAroundReset)
{
    GardenStaticTexture& object =
        picture(" x=\"10\" y=\"20\" effect=\"Idle\" buildEffect=\"Build\" buyPause=\"1\"",
                "<posEffect x=\"1\" y=\"2\"/><posBEffect x=\"3\" y=\"4\"/>");
    effectFrame(object, 0.1f);
    ParticleEffect* idle = object.idleEffectRunning;
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->name, "Idle");
    EXPECT_EQ(idle->x, 11.0f);
    EXPECT_EQ(idle->y, 22.0f);
    effectFrame(object, 0.1f);
    EXPECT_EQ(object.idleEffectRunning, idle);   // once per idle period

    // A reset without appearing kills the effect; the next update starts a new one.
    object.Reset(false, 0.0f);
    EXPECT_FALSE(object.effects.IsAlive(idle));
    EXPECT_EQ(object.idleEffectRunning, nullptr);
    effectFrame(object, 0.1f);
    ASSERT_NE(object.idleEffectRunning, nullptr);
    EXPECT_TRUE(object.effects.IsAlive(object.idleEffectRunning));

    // Appearing: the build effect starts on the first update, during the wait already.
    object.Reset(true, -1000.0f);
    effectFrame(object, 0.5f);
    EXPECT_GT(object.appearDelay, 0.0f);
    EXPECT_EQ(object.idleEffectRunning, nullptr);
    ParticleEffect* build = object.buildEffectRunning;
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->name, "Build");
    EXPECT_EQ(build->x, 13.0f);
    EXPECT_EQ(build->y, 24.0f);
    while (object.appearing)
        effectFrame(object, 0.25f);
    EXPECT_EQ(object.buildEffectRunning, build);
    EXPECT_EQ(object.idleEffectRunning, nullptr);
    // The next update forgets the build effect, which plays out, and starts the idle one again.
    effectFrame(object, 0.1f);
    EXPECT_EQ(object.buildEffectRunning, nullptr);
    EXPECT_TRUE(object.effects.IsAlive(build));
    ASSERT_NE(object.idleEffectRunning, nullptr);
    EXPECT_EQ(object.effects.size(), 2u);

    // A copy shares none of the effects.
    GardenStaticTexture copy(object);
    EXPECT_EQ(copy.idleEffectRunning, nullptr);
    EXPECT_EQ(copy.effects.size(), 0u);
    EXPECT_EQ(copy.effect, "Idle");
}

TEST_F(GardenStaticTextureTest, WriteXmlKeepsAlphaAura)
{
    GardenStaticTexture& object = picture(
        " type=\"staticTexture\" texID=\"other\" texAuraID=\"glow\" alphaAura=\"0.5\" use_alpha=\"true\""
        " effect=\"Idle\" buildEffect=\"Build\" activeObject=\"true\"",
        "<posAura x=\"-5\" y=\"6\"/><posBEffect x=\"3\" y=\"4\"/>");
    const std::string out = scenetest::written(object);
    EXPECT_EQ(out,
              "<Object name=\"pic\" x=\"0\" y=\"0\" yBound=\"0\" buyPause=\"0\" activeObject=\"true\""
              " type=\"staticTexture\" texID=\"other\" texAuraID=\"glow\" effect=\"Idle\" buildEffect=\"Build\""
              " use_alpha=\"true\" alphaAura=\"0.5\">"
              "<posAura x=\"-5\" y=\"6\" /><posEffect x=\"0\" y=\"0\" /><posBEffect x=\"3\" y=\"4\" /></Object>");
    GardenStaticTexture& again = make<GardenStaticTexture>(out, "pic");
    EXPECT_EQ(again.alphaAura, 0.5f);
    EXPECT_EQ(scenetest::written(again), out);

    // Without an aura picture nothing of it is written; the default alphaAura is not written.
    EXPECT_EQ(scenetest::written(picture(" texAuraID=\"missing\"")).find("texAuraID"), std::string::npos);
}

TEST_F(GardenStaticTextureTest, UndeclaredPicturesLoadOnlyFromInsideTheDataFolder)
{
    setSceneTextureSource(nullptr);
    for (const char* id : {"../secret", "#/etc/passwd", "pictures/../../x", "C:\\x"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(getSceneTexture(id), nullptr);
    }
    EXPECT_EQ(log.count("is not declared and is no path inside the data folder"), 4u);

    const struct
    {
        const char* path;
        bool inside;
    } paths[] = {{"garden/bench", true},  {"garden\\bench.png", true}, {"a..b", true},  {"", false},
                 {"..", false},           {"garden\\..\\x", false},    {"/x", false},   {"\\x", false},
                 {"d:x", false},          {"a\nb", false}};
    for (const auto& c : paths)
        EXPECT_EQ(isDataRelativePath(c.path), c.inside) << c.path;
}

} // namespace
