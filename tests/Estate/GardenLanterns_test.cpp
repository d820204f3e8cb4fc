// The lanterns and the gnome: the light switched by clicks in the lamp's rectangle with the pressed
// cursor, the pendulums pushed near their hooks, the swing-out and the gnome's landing, the light
// drawn only while on, and what they write back.
#include "Estate/GardenGnome.h"
#include "Estate/GardenLantern.h"
#include "Estate/GardenOtherLantern.h"
#include "Estate/PlantTestSupport.h"

#include <gtest/gtest.h>

namespace {

using scenetest::written;

// Checks the garden's lamps: the lantern, the gnome that carries one, and the lantern of the other
// kind. The fixture gives the pictures fixed sizes and the objects fixed positions, from which
// click areas, hooks and stroke distances are worked out. Tests send mouse calls and time steps
// straight to an object, then read its light switch, pendulum and effects. Several set the
// pendulum or the progress by hand first, so that a single call accounts for the result.
class GardenLanternsTest : public planttest::PlantTest
{
protected:
    void SetUp() override
    {
        PlantTest::SetUp();
        textures.add("Lantern1Down", 20, 100);
        textures.add("Lantern1Up", 18, 30);
        textures.add("LanternAura", 30, 40, [](int, int) { return true; });
        textures.add("LanternAuraLamp", 22, 36, [](int, int) { return true; });
        textures.add("Gnome", 60, 70);
        textures.add("GnomeShade", 60, 10);
        textures.add("GnomeLamp", 18, 30);
        // No pixel of this aura counts, unlike the lantern's. The gnome's light still switches in
        // the click test, so it depends on the lamp's rectangle and not on the aura.
        textures.add("GnomeAura", 60, 70, [](int, int) { return false; });
        textures.add("GnomeAuraLamp", 18, 30);
    }

    // At (300, 100): the hook is (309, 183).
    GardenLantern& lantern()
    {
        GardenLantern& made =
            make<GardenLantern>("<Object texAuraID=\"LanternAura\"><posAura x=\"-5\" y=\"60\"/></Object>", "Lantern1");
        made.x = 300.0f;
        made.y = 100.0f;
        return made;
    }

    // At (500, 100): the hook is (547, 155); the lamp's rectangle is (538, 128) 18 × 30.
    GardenGnome& gnome()
    {
        GardenGnome& made = make<GardenGnome>("<Object texAuraID=\"GnomeAura\" buyPause=\"0.2\"/>", "Gnome");
        made.x = 500.0f;
        made.y = 100.0f;
        return made;
    }
};

TEST_F(GardenLanternsTest, AClickInTheLampsRectangleSwitchesTheLightAndShowsThePressedCursor)
{
    GardenLantern& lit = lantern();
    // The post is 20 × 100 at (300, 100), so (320, 200) lies exactly on its far corner and the
    // edge is included. MouseDown returns false although the light changes, so the result does not
    // tell whether the lamp was hit.
    EXPECT_FALSE(lit.MouseDown(IPoint(320, 200))) << "the far corner of the post counts; never handled";
    EXPECT_TRUE(lit.lights.lit);
    EXPECT_TRUE(cursor.isPressed());
    // Put back between clicks, so that isPressed() speaks for the next click alone.
    cursor.SetNormal();
    EXPECT_FALSE(lit.MouseDown(IPoint(310, 150)));
    EXPECT_FALSE(lit.lights.lit);
    EXPECT_TRUE(cursor.isPressed());
    cursor.SetNormal();
    // One unit past the right edge at 320: neither the light nor the cursor may change.
    lit.MouseDown(IPoint(321, 150));
    EXPECT_FALSE(lit.lights.lit);
    EXPECT_FALSE(cursor.isPressed());

    GardenGnome& gnomeLit = gnome();
    // Inside the 60 × 70 body but left of the lamp, which starts at x = 538.
    gnomeLit.MouseDown(IPoint(510, 110));
    EXPECT_FALSE(gnomeLit.lights.lit) << "the body outside the lamp";
    EXPECT_FALSE(gnomeLit.MouseDown(IPoint(540, 130)));
    EXPECT_TRUE(gnomeLit.lights.lit);

    GardenOtherLantern& other = make<GardenOtherLantern>(
        "<Object texID=\"#Lantern1Down\" x=\"10\" y=\"20\"><effPos x=\"3\" y=\"90\"/></Object>", "Lamp2");
    // Again the far corner: (10, 20) plus the 20 × 100 picture named by texID gives (30, 120).
    EXPECT_FALSE(other.MouseDown(IPoint(30, 120)));
    EXPECT_TRUE(other.lights.lit);
    EXPECT_EQ(other.effPos, IPoint(3, 90));
}

TEST_F(GardenLanternsTest, TheLightsAreDrawnOnlyWhileOn)
{
    // The effects advance only while drawn: their clocks tell whether they were.
    GardenLantern& lamp = lantern();
    // Both effects exist from the start, even with the light off; switching it decides only
    // whether they are drawn.
    ASSERT_TRUE(decorationtest::alive(lamp.lights.lightEffects, lamp.lights.light, "LanternLight"));
    ASSERT_TRUE(decorationtest::alive(lamp.lights.raysEffects, lamp.lights.rays, "LanternRays"));
    effectFrame(lamp, 0.1f);
    // The clock after one frame is the reference, so the test does not depend on where a new
    // effect starts counting.
    const float started = lamp.lights.light->time;
    for (int i = 0; i < 3; ++i)
        effectFrame(lamp, 0.1f);
    EXPECT_EQ(lamp.lights.light->time, started) << "off: not drawn";
    EXPECT_EQ(lamp.lights.rays->time, started);
    lamp.MouseDown(IPoint(310, 150));
    for (int i = 0; i < 3; ++i)
        effectFrame(lamp, 0.1f);
    // Three frames of 0.1 s add only 0.2, because the first drawn frame does not advance the
    // clock.
    EXPECT_NEAR(lamp.lights.light->time, started + 0.2f, 1e-4f) << "drawn from the first frame after the click";
    EXPECT_NEAR(lamp.lights.rays->time, started + 0.2f, 1e-4f);
    EXPECT_NEAR(lamp.lights.rays->y, -20.0f, 1e-4f) << "20 below the hook";
}

TEST_F(GardenLanternsTest, AStrokeNearTheHookPushesTheLampsUntilTheySwingFast)
{
    GardenLantern& lamp = lantern();
    lamp.MouseMove(IPoint(299, 170));
    // The first move only sets where the stroke begins. Any push it gave is wiped, so the next 10
    // units alone make the velocity.
    lamp.pendulum.velocity = 0.0f;
    lamp.MouseMove(IPoint(309, 170));
    EXPECT_NEAR(lamp.pendulum.velocity, 10.0f / 3.0f, 1e-5f);

    GardenGnome& garden = gnome();
    garden.MouseMove(IPoint(537, 140));
    garden.pendulum.velocity = 0.0f;
    garden.MouseMove(IPoint(547, 140));
    // The same stroke of 10 units gives the gnome's lamp 10 / 7, about 1.43, against 10 / 3, about
    // 3.33, for the lantern.
    EXPECT_NEAR(garden.pendulum.velocity, 10.0f / 7.0f, 1e-5f);

    struct Case
    {
        const char* what;
        IPoint to;
        float velocity;
        float pushed;
    };
    // The last field is the change in velocity, not its final value. The fast row starts at -5 and
    // must stay there, even though the stroke goes the other way. The last row is 10 off the hook,
    // where a stroke of -10 gives -0.75 × 10 / 3 = -2.5.
    const Case cases[] = {
        {"20 off the hook", {329, 170}, 0.0f, 0.0f},
        {"at the hook's y", {309, 183}, 0.0f, 0.0f},
        {"30 below it", {309, 153}, 0.0f, 0.0f},
        {"while fast", {309, 170}, -5.0f, 0.0f},
        {"to the left, 10 off", {299, 170}, 0.0f, -0.75f * 10.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GardenLantern& pushed = lantern();
        // Setting the last mouse position directly makes each stroke 10 units long without an
        // earlier move that could push the lamp. The row with a negative push comes from the
        // right, the others from the left.
        pushed.pendulum.lastMouse = IPoint(c.to.x + (c.pushed < 0.0f ? 10 : -10), c.to.y);
        pushed.pendulum.velocity = c.velocity;
        pushed.MouseMove(c.to);
        EXPECT_NEAR(pushed.pendulum.velocity - c.velocity, c.pushed, 1e-5f);
    }

    GardenLantern& longFrame = lantern();
    GardenLantern& capped = lantern();
    longFrame.pendulum.velocity = capped.pendulum.velocity = 2.0f;
    // A frame of 1 s must swing the lamp exactly as far as one of 0.3 s, so a long pause cannot
    // throw the pendulum about.
    longFrame.Update(1.0f);
    capped.Update(0.3f);
    EXPECT_EQ(longFrame.pendulum.angle, capped.pendulum.angle);
    EXPECT_EQ(longFrame.pendulum.velocity, capped.pendulum.velocity);
    run(capped, 30.0f);
    // The swing ends at exactly zero and does not fade for ever in tiny values.
    EXPECT_EQ(capped.pendulum.angle, 0.0f);
    EXPECT_EQ(capped.pendulum.velocity, 0.0f);
}

TEST_F(GardenLanternsTest, BoughtLampsSwingOutAndTheGnomeLandsWithASplash)
{
    GardenLantern& lamp = lantern();
    lamp.Reset(true, 0.0f);
    for (int i = 0; i < 20 && lamp.appearing; ++i)
        lamp.Update(0.1f);
    EXPECT_FALSE(lamp.appearing);
    // The loop stops on the step that ends the appearance, so this is the starting speed before
    // any later step can slow it.
    EXPECT_EQ(lamp.pendulum.velocity, 9.0f);

    GardenGnome& falling = gnome();
    falling.Reset(true, 0.0f);
    EXPECT_FLOAT_EQ(falling.appearDelay, 0.2f);
    // 0.3 s outlasts the delay of 0.2 s, so the gnome is already falling. The progress is then set
    // back to 0 to draw the very top of the fall.
    falling.Update(0.3f);
    falling.appearProgress = 0.0f;
    falling.Draw();
    ASSERT_FALSE(placing.of("Gnome").empty());
    // The gnome's place is y = 100, so a start 600 above it gives 700. Its shade is not drawn at
    // that height.
    EXPECT_NEAR(placing.of("Gnome")[0].bottom(), 700.0f, 1e-3f) << "600 above its place";
    EXPECT_TRUE(placing.of("GnomeShade").empty());
    for (int i = 0; i < 20 && falling.appearing; ++i)
        falling.Update(0.1f);
    EXPECT_FALSE(falling.appearing);
    EXPECT_EQ(falling.pendulum.velocity, 7.0f);
    EXPECT_TRUE(decorationtest::alive(falling.landingEffects, falling.landing, "Flamingo"));
}

TEST_F(GardenLanternsTest, TheyWriteTheirKindsBack)
{
    // Neither element gives a texID: the lantern writes it empty, while the gnome writes its own
    // name. The gnome also writes a posAura of zeros that it never read.
    EXPECT_EQ(written(lantern()),
              "<Object name=\"Lantern1\" x=\"300\" y=\"100\" yBound=\"0\" buyPause=\"0\" activeObject=\"true\" "
              "type=\"lantern\" texID=\"\" texAuraID=\"LanternAura\"><posAura x=\"-5\" y=\"60\" /></Object>");
    EXPECT_EQ(written(gnome()),
              "<Object name=\"Gnome\" x=\"500\" y=\"100\" yBound=\"0\" buyPause=\"0.2\" activeObject=\"true\" "
              "type=\"Gnome\" texID=\"Gnome\" texAuraID=\"GnomeAura\"><posAura x=\"0\" y=\"0\" /></Object>");
    GardenOtherLantern& other = make<GardenOtherLantern>(
        "<Object texID=\"#Lantern1Down\"><effPos x=\"3\" y=\"90\"/></Object>", "Lamp2");
    EXPECT_NE(written(other).find("type=\"OtherLantern\""), std::string::npos);
    EXPECT_NE(written(other).find("<effPos x=\"3\" y=\"90\" />"), std::string::npos);
}

} // namespace
