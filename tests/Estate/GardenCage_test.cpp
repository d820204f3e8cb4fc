// The bird cage on its spring (the settling, the longest step, pointer strokes, birds' pushes, its
// appearance and hover), its front, and the dog's bone.
#include "Estate/GardenCage.h"
#include "Estate/GardenCageFront.h"
#include "Estate/GardenKost.h"
#include "Garden/Support/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using scenetest::placedPictures;
using scenetest::written;

// The cage at (100, 200): body at +(10, 0), hanging point 20 units right of the body's origin and
// 60 up; the hanging point is (130, 260).
constexpr const char* kCageXml =
    "<Object type=\"Cage\" x=\"100\" y=\"200\" yBound=\"40\" texID=\"body\" texAuraID=\"aura\" buyPause=\"0.5\">"
    "<posAura x=\"0\" y=\"50\"/>"
    "<AddParameters><PosCenter x=\"20\" y=\"60\"/><PosCenterShade x=\"4\" y=\"2\"/><PosCage x=\"10\" y=\"0\"/>"
    "<PosShade x=\"-5\" y=\"-20\"/><PosAura x=\"1\" y=\"2\"/></AddParameters></Object>";

// Supplies the pictures a cage asks for, with sizes and opaque areas chosen so that pushes and
// hover results can be worked out by hand. The tests set the spring's angle and velocity directly,
// then drive the cage through Update, the pointer or the birds' interface.
class GardenCageTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        // The body's width of 40 is the divisor in the stroke test's 35 / 40.
        textures.add("body", 40, 60, [](int, int) { return true; });
        textures.add("Cage1Up", 20, 10, [](int, int) { return true; });
        textures.add("Cage1Shade", 30, 8);
        // The top picture is opaque only on its left half.
        textures.add("auraTop", 20, 10, [](int px, int) { return px < 10; });
        // An aura that is clear everywhere can never cause a hover, so a hover seen in a test must
        // come from the top picture.
        textures.add("aura", 40, 60, [](int, int) { return false; });
        textures.add("Cage1Front", 40, 60);
    }

    GardenCage& cage(const std::string& xml = kCageXml) { return make<GardenCage>(xml, "Cage1"); }

    // Steps of dt for about `seconds`. Rounding in t may add or drop a step, which does no harm
    // where the tests use it: they only look at a cage that should be at rest by then.
    static void settle(GardenCage& target, float seconds, float dt = 0.02f)
    {
        for (float t = 0.0f; t < seconds; t += dt)
            target.Update(dt);
    }
};

TEST_F(GardenCageTest, TheSpringComesExactlyToRestAndAFrameCountsAtMostThreeTenths)
{
    GardenCage& resting = cage();
    // A cage nobody has touched must not start to move by itself.
    settle(resting, 1.0f);
    EXPECT_EQ(resting.swingAngle, 0.0f);
    EXPECT_EQ(resting.swingVelocity, 0.0f);

    resting.swingVelocity = 3.0f;
    resting.Update(0.02f);
    EXPECT_NE(resting.swingAngle, 0.0f);
    // A decaying swing by itself only gets closer to zero, so the comparisons below ask for exact
    // zeros: the cage must really be brought to rest.
    settle(resting, 60.0f);
    EXPECT_EQ(resting.swingAngle, 0.0f) << "exactly at rest, not nearly";
    EXPECT_EQ(resting.swingVelocity, 0.0f);

    GardenCage& longFrame = make<GardenCage>(kCageXml, "Cage1");
    GardenCage& capped = make<GardenCage>(kCageXml, "Cage1");
    // Both cages start alike, one gets a frame of 1.0 and the other 0.3. Equal angles and
    // velocities show that the longer frame was cut to 0.3 before the spring was stepped.
    longFrame.swingVelocity = capped.swingVelocity = 3.0f;
    longFrame.Update(1.0f);
    capped.Update(0.3f);
    EXPECT_EQ(longFrame.swingAngle, capped.swingAngle);
    EXPECT_EQ(longFrame.swingVelocity, capped.swingVelocity);
}

TEST_F(GardenCageTest, ASidewaysStrokeBelowTheHangingPointPushesTheCageUnlessItSwingsFar)
{
    GardenCage& swinging = cage();
    EXPECT_EQ(swinging.GetPivot(), IPoint(110, 200));
    EXPECT_EQ(swinging.GetSwayPivot().x, 130.0f);
    EXPECT_EQ(swinging.GetSwayPivot().y, 260.0f);

    // From 25 right of the hanging point to 5 right of it, 10 below: (35 / 40) · 1.
    swinging.MouseMove(IPoint(155, 250));
    // The first move only sets lastMouse for the stroke, and since it may itself push the cage,
    // the velocity is cleared before the stroke that is measured. That one ends 5 from the hanging
    // point, which gives (40 - 5) / 40 = 0.875, negative because it goes left.
    swinging.swingVelocity = 0.0f;
    swinging.MouseMove(IPoint(135, 250));
    EXPECT_FLOAT_EQ(swinging.swingVelocity, -0.875f);

    // Already swinging by 20 degrees: the same stroke does nothing.
    swinging.swingVelocity = 0.0f;
    swinging.swingAngle = 20.0f;
    // Neither move may push at this angle, so unlike above the velocity needs no clearing between
    // them.
    swinging.MouseMove(IPoint(155, 250));
    swinging.MouseMove(IPoint(135, 250));
    EXPECT_EQ(swinging.swingVelocity, 0.0f);

    // Above the hanging point, or off the screen (lastMouse kept): nothing.
    swinging.swingAngle = 0.0f;
    // The angle is back at zero, so only the height can stop the push: y grows upwards, and 262 is
    // above the hanging point's 260.
    swinging.MouseMove(IPoint(155, 262));
    swinging.MouseMove(IPoint(135, 262));
    EXPECT_EQ(swinging.swingVelocity, 0.0f);
    // lastMouse does follow the strokes that push nothing, as (135, 262) shows, but a position off
    // the 800 wide screen is not stored.
    swinging.MouseMove(IPoint(900, 250));
    EXPECT_EQ(swinging.lastMouse, IPoint(135, 262));
}

TEST_F(GardenCageTest, BirdsPushTheCageAwayFromTheirSideOfTheHangingPoint)
{
    GardenCage& pushed = cage();
    // Birds know the cage only as a PerchHost, so the push and the angle are asked for through
    // that interface.
    PerchHost& host = pushed;
    host.PushByBird(FPoint(110.0f, 250.0f), 1.0f);   // 20 left of the hanging point, body 40 wide
    EXPECT_FLOAT_EQ(pushed.swingVelocity, 5.0f);
    // The point is 20 to the right of the hanging point, as far as the bird was to the left. Swing
    // gives the opposite push of the same size, and 5 - 5 leaves zero.
    pushed.Swing(IPoint(150, 250));
    EXPECT_FLOAT_EQ(pushed.swingVelocity, 0.0f);
    pushed.swingAngle = 12.0f;
    EXPECT_EQ(host.GetSwayAngle(), 12.0f);
}

TEST_F(GardenCageTest, TheAppearanceWaitsGrowsAtThreeQuartersPerSecondAndEndsSwinging)
{
    GardenCage& growing = cage();
    // kConfiguredPause takes the wait from the XML, here buyPause 0.5.
    growing.Reset(true, GardenObject::kConfiguredPause);
    EXPECT_TRUE(growing.appearing);
    growing.Update(0.3f);
    // The pause runs out inside this step, at 0.6 of 0.5 seconds, but the 0.1 left over is not
    // spent on growing. Growth starts with the next Update: 0.2 · 0.75 = 0.15.
    growing.Update(0.3f);
    EXPECT_EQ(growing.appearProgress, 0.0f) << "the buy pause first";
    growing.Update(0.2f);
    EXPECT_FLOAT_EQ(growing.appearProgress, 0.15f);
    EXPECT_EQ(growing.swingVelocity, 0.0f);
    // Eleven steps add 11 · 0.075 = 0.825, which makes 0.975 and is still short of 1; the twelfth
    // passes 1 and ends the appearance.
    for (int step = 0; step < 11; ++step)
        growing.Update(0.1f);
    EXPECT_TRUE(growing.appearing);
    growing.Update(0.1f);
    EXPECT_FALSE(growing.appearing);
    EXPECT_EQ(growing.swingVelocity, 3.0f) << "pushed as it ended";
    // The push was given at the end of the last step without moving the spring, so the velocity
    // was exactly 3 there and the angle changes only now.
    growing.Update(0.02f);
    EXPECT_NE(growing.swingAngle, 0.0f);
}

TEST_F(GardenCageTest, HoverComesFromTheTopPictureOrTheAuraAndNeverWithoutAnAura)
{
    // The top picture lies at (100, 250): its left half is opaque.
    GardenCage& withAura = cage();
    EXPECT_TRUE(withAura.activeObject);
    // This is 5 pixels into the top picture, in its opaque half; x = 115 below is 15 pixels in, in
    // the clear half.
    withAura.MouseMove(IPoint(105, 255));
    EXPECT_TRUE(withAura.IsUnderMouse());
    EXPECT_TRUE(withAura.IsActiveUnderMouse());
    withAura.MouseMove(IPoint(115, 255));
    EXPECT_FALSE(withAura.IsUnderMouse()) << "clear there, and the aura is clear everywhere";

    std::string plain = kCageXml;
    // The 17 characters are the whole attribute with its leading space, so the XML stays well
    // formed.
    plain.replace(plain.find(" texAuraID=\"aura\""), 17, "");
    // Forgets what the first cage asked for, so that the list checked below holds this cage's
    // requests alone. "auraTop" must not be among them.
    textures.asked.clear();
    GardenCage& withoutAura = cage(plain);
    EXPECT_EQ(withoutAura.top, nullptr);
    EXPECT_EQ(textures.asked, (std::vector<std::string> {"body", "Cage1Up", "Cage1Shade"}));
    withoutAura.MouseMove(IPoint(105, 255));
    // The first point would hit the top picture if there were one, and this one lies on the opaque
    // body. Without an aura neither may count as a hover.
    withoutAura.MouseMove(IPoint(120, 230));
    EXPECT_FALSE(withoutAura.IsUnderMouse());
    EXPECT_FALSE(withoutAura.IsActiveUnderMouse());
}

TEST_F(GardenCageTest, TheCageDrawsHookShadowAndBodyAndItsFrontSortsInFrontOfIt)
{
    GardenCage& drawnCage = cage();
    // Each draw starts from an empty recording, so every list below belongs to one call and also
    // fixes the drawing order: the shadow goes under the body.
    freshDrawing();
    drawnCage.Draw();
    EXPECT_EQ(placedPictures(recorder),
              (std::vector<std::string> {"Cage1Up (100 200) 255 0", "Cage1Shade (95 180) 255 0",
                                         "body (110 200) 255 0"}));
    freshDrawing();
    drawnCage.DrawHighlighted(0.5f);
    EXPECT_TRUE(placedPictures(recorder).empty()) << "a positive time draws nothing";
    freshDrawing();
    // Blinking leaves out the shadow, and both pictures get alpha 128 instead of 255.
    drawnCage.DrawBlinking();
    EXPECT_EQ(placedPictures(recorder),
              (std::vector<std::string> {"Cage1Up (100 200) 128 0", "body (110 200) 128 0"}))
        << "half alpha: the phase never moves";

    GardenCageFront front("Cage1Front", drawnCage);
    // 40 - 150 = -110. A smaller y plus yBound comes later in the depth order, which puts the
    // front before the cage.
    EXPECT_EQ(front.yBound, drawnCage.yBound - 150.0f);
    EXPECT_EQ(front.x, 100.0f);
    EXPECT_TRUE(front.activeObject);
    // Only the cage hears of the pointer; the front has no hover state to update here and answers
    // with the cage's.
    drawnCage.MouseMove(IPoint(105, 255));
    EXPECT_TRUE(front.IsUnderMouse());
    freshDrawing();
    front.Draw();
    // The front is drawn where the cage's body is, at x = 110, and not at its own x of 100.
    EXPECT_EQ(placedPictures(recorder), (std::vector<std::string> {"Cage1Front (110 200) 255 0"}));
    freshDrawing();
    front.DrawHighlighted(0.5f);
    EXPECT_FALSE(placedPictures(recorder).empty()) << "the front draws the cage's highlight";

    EXPECT_NE(written(front).find("type=\"CageFront\""), std::string::npos);
    EXPECT_NE(written(front).find("texID=\"Cage1Front\""), std::string::npos);
    const std::string cageXml = written(drawnCage);
    // The anchors must be written back unchanged and in this order, as the text is compared as one
    // piece.
    EXPECT_NE(cageXml.find("<AddParameters><PosCenter x=\"20\" y=\"60\" /><PosCenterShade x=\"4\" y=\"2\" />"
                           "<PosCage x=\"10\" y=\"0\" /><PosShade x=\"-5\" y=\"-20\" /><PosAura x=\"1\" y=\"2\" />"
                           "</AddParameters>"),
              std::string::npos)
        << cageXml;
}

TEST_F(GardenCageTest, ACageWithoutAnchorsIsReportedAndHangsAtItsOrigin)
{
    // With no anchors the offsets count as zero, so the hanging point falls on the object's own
    // place. Loading goes on and the lack is logged exactly once.
    GardenCage& bare = cage("<Object x=\"5\" y=\"6\" texID=\"body\"/>");
    EXPECT_EQ(bare.GetSwayPivot().x, 5.0f);
    EXPECT_EQ(log.count("has no \"AddParameters\""), 1u);
}

// --- The bone ----------------------------------------------------------------------------------------

class GardenKostTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        textures.add("DogMeat", 16, 8);
        // The bone is a member and already exists when SetUp runs, so its owner is set here. The
        // callback keeps each message's publisher text, which lets a test count the requests.
        bone.owner = [this](const Message& message) { told.push_back(message.getPublisher()); };
    }

    // The small tolerance keeps rounding in t from adding a step, so 1.5 seconds are 30 steps of
    // 0.05. The fade and clock checks rely on that.
    void run(float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            bone.Update(dt);
    }

    // The third argument is the delay before the bone shows; zero lets it fade in from the first
    // Update.
    GardenKost bone {482.0f, 310.0f, 0.0f};
    std::vector<std::string> told;
};

TEST_F(GardenKostTest, TheBoneFadesInThenIsEatenInThreeSecondsAndAsksToBeDeletedOnce)
{
    EXPECT_EQ(bone.GetName(), "Kost");
    EXPECT_FALSE(bone.activeObject);
    // Two steps of 0.02 take the fade from 0 to 1, after which it stays at 1 until the eating
    // starts.
    bone.Update(0.02f);
    EXPECT_FLOAT_EQ(bone.fade, 0.5f);
    bone.Update(0.02f);
    EXPECT_FLOAT_EQ(bone.fade, 1.0f);
    run(2.0f);
    EXPECT_EQ(bone.fade, 1.0f);

    bone.AcceptMessage(Message("StartEat"));
    // Half of the three seconds is gone, so the fade is 1 - 1.5 / 3 = 0.5. The next run reaches
    // 3.1 seconds, just past the end.
    run(1.5f);
    EXPECT_NEAR(bone.fade, 0.5f, 1e-4f);
    EXPECT_FALSE(bone.IsFinished());
    run(1.6f);
    EXPECT_TRUE(bone.IsFinished());
    EXPECT_EQ(bone.fade, 0.0f);
    // Goes on updating a finished bone: the request to delete it must not be sent a second time.
    run(2.0f);
    EXPECT_EQ(told, (std::vector<std::string> {"DeleteKost"}));
    EXPECT_TRUE(scenetest::written(bone).find("name") == std::string::npos) << "never saved";
    EXPECT_EQ(bone.QueryState(Message("Anything")).getPublisher(), "");
}

TEST_F(GardenKostTest, PauseFreezesOnlyTheEatingAndADelayedBoneStaysHidden)
{
    bone.AcceptMessage(Message("Pause"));
    EXPECT_FALSE(bone.paused) << "no effect before the eating";
    bone.AcceptMessage(Message("StartEat"));
    run(1.0f);
    bone.AcceptMessage(Message("Pause"));
    // Five seconds would be more than enough to finish the bone if the pause did not hold the
    // clock.
    run(5.0f);
    EXPECT_FALSE(bone.IsFinished());
    // StartEat both starts and resumes the eating. The clock keeps its 1.0, so the 2.1 seconds
    // that follow make 3.1 and finish the bone.
    bone.AcceptMessage(Message("StartEat"));
    EXPECT_NEAR(bone.clock, 1.0f, 1e-4f) << "a second StartEat goes on where it stopped";
    run(2.1f);
    EXPECT_TRUE(bone.IsFinished());

    GardenKost later(0.0f, 0.0f, 1.0f);
    later.Update(0.5f);
    freshDrawing();
    later.Draw();
    EXPECT_TRUE(placedPictures(recorder).empty());
    // 0.5 + 0.6 = 1.1 seconds, past the delay of 1.0. The earlier Draw recorded nothing, so the
    // recording needs no clearing before this one.
    later.Update(0.6f);
    later.Draw();
    EXPECT_EQ(placedPictures(recorder), (std::vector<std::string> {"DogMeat (0 0) 255 0"}));
}

} // namespace

TEST_F(GardenCageTest, AnchorsAtTheEdgeOfTheIntRangeSaturateInsteadOfWrapping)
{
    // 100 + 10 + 2147483647 does not fit an int, so x must stop at the largest value. A wrapped
    // sum would turn up with the opposite sign, far from the values expected here.
    GardenCage& far = cage("<Object type=\"Cage\" x=\"100\" y=\"200\" texID=\"body\" texAuraID=\"aura\">"
                           "<AddParameters><PosCenter x=\"2147483647\" y=\"-2147483648\"/><PosCage x=\"10\" y=\"-5\"/>"
                           "</AddParameters></Object>");
    EXPECT_EQ(far.GetSwayPivot().x, 2147483647.0f);
    // Checked only as a bound: where y ends depends on the order in which 200, -5 and the smallest
    // int are added.
    EXPECT_LT(far.GetSwayPivot().y, -2.1e9f);
    far.MouseMove(IPoint(155, 250));
    // The hanging point is now far below the screen, so the stroke passes above it and gives no
    // push.
    far.MouseMove(IPoint(135, 250));
    EXPECT_EQ(far.swingVelocity, 0.0f);
    // No result is checked from here on: swinging, updating and drawing only have to get through
    // with such an anchor.
    far.Swing(IPoint(120, 200));
    far.Update(0.02f);
    far.Draw();
}
