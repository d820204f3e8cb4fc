// The swing: pushes by the pointer below its pivot, the pendulum's longest step, the curve that
// drives it and the release, the swing-out after appearing, the inert forms and what it writes.
#include "Estate/GardenSwing.h"
#include "Estate/PlantTestSupport.h"

#include <gtest/gtest.h>

namespace {

using scenetest::written;

// Front ropes at (200, 400) with their pivot 10 right and 50 up of it: the pivot is (190, 350).
constexpr const char* kSwingXml =
    "<Object texID=\"seat\" buyPause=\"0.5\"><AddParameters Radius=\"100\">"
    "<PosCenter x=\"10\" y=\"50\"/><PosCenterBack x=\"8\" y=\"50\"/><PosUp x=\"200\" y=\"400\"/>"
    "<PosBackUp x=\"205\" y=\"400\"/><SplineKey Key=\"0\"/><SplineKey Key=\"10\"/><SplineKey Key=\"-30\"/>"
    "</AddParameters></Object>";

// Supplies the seat and the front and back rope pictures, then checks the swing through its
// fields. Pointer strokes and the "Swing" message change the velocity, Update turns velocity into
// angle and seat offset, and "SetAngle" takes the angle from the curve instead until "Swing" lets
// go. Tests often write velocity, angle or progress directly to reach a state without simulating
// the way there.
class GardenSwingTest : public planttest::PlantTest
{
protected:
    void SetUp() override
    {
        PlantTest::SetUp();
        textures.add("seat", 60, 20);
        textures.add("seatUp", 10, 120);
        textures.add("seatBackUp", 10, 120);
    }

    // The XML carries no position, so it is set after loading; (170, 250) comes back in the
    // rectangle and in the written XML.
    GardenSwing& swing(const std::string& xml = kSwingXml)
    {
        GardenSwing& made = make<GardenSwing>(xml, "RotSwing");
        made.x = 170.0f;
        made.y = 250.0f;
        return made;
    }
};

TEST_F(GardenSwingTest, AStrokeJustBelowThePivotPushesAGentleSwing)
{
    struct Case
    {
        const char* what;
        IPoint from, to;
        float velocity, angle;
        float pushed;
    };
    // A stroke adds its x step, limited to 10 either way, divided by 15 and weakened by the
    // distance of its end from the pivot's x. In the second case the step of -30 counts as -10 and
    // the factor 20 off is 0.5, which gives about -0.333.
    const Case cases[] = {
        {"10 to the right at the pivot's x", {180, 340}, {190, 340}, 0.0f, 0.0f, 10.0f / 15.0f},
        {"to the left, 20 off, faster than 10", {240, 340}, {210, 340}, 0.0f, 0.0f, -0.5f * 10.0f / 15.0f},
        {"30 off the pivot's x", {210, 340}, {220, 340}, 0.0f, 0.0f, 0.0f},
        {"at the pivot's y", {180, 350}, {190, 350}, 0.0f, 0.0f, 0.0f},
        {"55 below it", {180, 295}, {190, 295}, 0.0f, 0.0f, 0.0f},
        {"54 below it", {180, 296}, {190, 296}, 0.0f, 0.0f, 10.0f / 15.0f},
        {"while fast", {180, 340}, {190, 340}, 2.0f, 0.0f, 0.0f},
        {"while far out", {180, 340}, {190, 340}, 0.0f, -20.0f, 0.0f},
        {"off the screen", {180, 340}, {801, 340}, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GardenSwing& pushed = swing();
        // The first move gives the stroke its start. Velocity and angle are set after it, so
        // whatever this move did to them is overwritten and the second move alone is measured.
        pushed.MouseMove(c.from);
        pushed.velocity = c.velocity;
        pushed.angle = c.angle;
        pushed.MouseMove(c.to);
        // The change is compared, not the velocity itself: the "while fast" case starts at 2 and
        // must stay there.
        EXPECT_NEAR(pushed.velocity - c.velocity, c.pushed, 1e-5f);
    }
}

TEST_F(GardenSwingTest, ThePendulumRestsExactlyAndALongFrameCountsThreeTenths)
{
    GardenSwing& resting = swing();
    run(resting, 1.0f);
    EXPECT_EQ(resting.angle, 0.0f);
    EXPECT_EQ(resting.velocity, 0.0f);
    EXPECT_NEAR(resting.seatOffsetX, 0.0f, 1e-4f);
    EXPECT_NEAR(resting.seatOffsetY, 0.0f, 1e-4f);

    GardenSwing& longFrame = swing();
    GardenSwing& capped = swing();
    longFrame.velocity = capped.velocity = 1.0f;
    longFrame.Update(1.0f);
    capped.Update(0.3f);
    // Exact equality holds because both swings must take the very same step of 0.3 s; a merely
    // similar result would mean the long frame was not cut.
    EXPECT_EQ(longFrame.angle, capped.angle);
    EXPECT_EQ(longFrame.velocity, capped.velocity);
    // Velocity 1 over 0.3 s gives an angle of 3, so one unit of velocity is ten units of angle per
    // second.
    EXPECT_FLOAT_EQ(capped.angle, 3.0f);
    EXPECT_GT(capped.seatOffsetX, 0.0f) << "a positive angle moves the seat right and up";
    EXPECT_GT(capped.seatOffsetY, 0.0f);

    run(capped, 60.0f);
    // Compared exactly: after a minute the swing must have come to a full stop, not just be
    // swaying too little to see.
    EXPECT_EQ(capped.angle, 0.0f);
}

TEST_F(GardenSwingTest, AScriptDrivesTheAngleAlongItsCurveUntilTheSwingIsLetGo)
{
    GardenSwing& driven = swing();
    Message setAngle("SetAngle");
    setAngle.getVariables().setFloat("time", 1.0f);
    driven.AcceptMessage(setAngle);
    // Time 1 is the end of the curve, so the angle is the last of the three keys.
    EXPECT_EQ(driven.angle, -30.0f);
    EXPECT_TRUE(driven.driven);

    // The keys' gradients are their own values: halfway through the first segment of 0 → 10 the
    // curve reads 10·(3t² − 2t³) + 10·(t³ − t²) at t = 0.5 on the segment.
    setAngle.getVariables().setFloat("time", 0.25f);
    driven.AcceptMessage(setAngle);
    // Three keys make two segments that share the time from 0 to 1 equally, so 0.25 is the middle
    // of the first. The sum is 3.75 rather than 5 because the gradient at the second key bends the
    // curve.
    EXPECT_NEAR(driven.angle, 5.0f - 1.25f, 1e-4f);

    driven.MouseMove(IPoint(180, 340));
    driven.MouseMove(IPoint(190, 340));
    EXPECT_EQ(driven.velocity, 0.0f) << "no push while driven";

    driven.AcceptMessage(Message("Swing"));
    EXPECT_EQ(driven.velocity, -2.0f);
    EXPECT_FALSE(driven.driven);
    driven.MouseMove(IPoint(180, 340));
    // The release left a velocity of -2, and a swing that fast takes no push; both values are
    // cleared so that the next stroke counts in full.
    driven.velocity = 0.0f;
    driven.angle = 0.0f;
    driven.MouseMove(IPoint(190, 340));
    EXPECT_NEAR(driven.velocity, 10.0f / 15.0f, 1e-5f);
}

TEST_F(GardenSwingTest, AnAppearedSwingSwingsOutAndItsPictureIsRevealed)
{
    GardenSwing& bought = swing();
    // kConfiguredPause takes the pause from the "buyPause" of the XML, here 0.5.
    bought.Reset(true, GardenObject::kConfiguredPause);
    EXPECT_EQ(bought.appearDelay, 0.5f);
    // Two frames of 0.3 s outlast the pause of 0.5 s; the progress is then set by hand to an early
    // point of the reveal.
    bought.Update(0.3f);
    bought.Update(0.3f);
    bought.appearProgress = 0.25f;
    bought.Draw();
    EXPECT_TRUE(placing.of("seat").empty()) << "the ropes come first";
    EXPECT_FALSE(placing.of("seatUp").empty());
    // The limit of four frames ends the loop even if the swing stays in its appearing state.
    for (int i = 0; i < 4 && bought.appearing; ++i)
        bought.Update(0.3f);
    EXPECT_FALSE(bought.appearing);
    // The end of the appearance itself gives the push, without a message or a stroke.
    EXPECT_EQ(bought.velocity, 3.0f);
    freshPlacing();
    bought.Draw();
    EXPECT_EQ(placing.of("seat").size(), 1u);
    // The point lies on the seat, which covers x 170 to 230 and y 250 to 270, yet the click is not
    // taken.
    EXPECT_FALSE(bought.MouseDown(IPoint(180, 255)));
    EXPECT_EQ(bought.GetRect(), IRect(170, 250, 60, 20));
}

TEST_F(GardenSwingTest, WithoutACurveTheSwingHangsStillAndANegativeRadiusIsTakenBySize)
{
    // The first form has no parameters at all, the second has a radius and a rope point but no
    // "SplineKey"; either way there is no curve and the swing is inert.
    const char* still[] = {
        "<Object texID=\"seat\"/>",
        "<Object texID=\"seat\"><AddParameters Radius=\"10\"><PosUp x=\"200\" y=\"400\"/></AddParameters></Object>",
    };
    for (const char* xml : still) {
        GardenSwing& hanging = swing(xml);
        EXPECT_TRUE(hanging.inert);
        Message setAngle("SetAngle");
        setAngle.getVariables().setFloat("time", 1.0f);
        hanging.AcceptMessage(setAngle);
        // On a swing with a curve this message sets the velocity to -2; an inert one must ignore
        // it.
        hanging.AcceptMessage(Message("Swing"));
        hanging.Update(0.1f);
        EXPECT_EQ(hanging.angle, 0.0f);
        EXPECT_EQ(hanging.velocity, 0.0f);
        freshPlacing();
        hanging.Draw();
        EXPECT_EQ(placing.of("seat").size(), 1u);
    }
    EXPECT_NE(log.text().find("hangs still"), std::string::npos);

    GardenSwing& negative = swing("<Object texID=\"seat\"><AddParameters Radius=\"-40\"><SplineKey Key=\"1\"/>"
                                  "</AddParameters></Object>");
    // The sign is dropped and the size kept, with a note in the log, so -40 works as 40.
    EXPECT_EQ(negative.radius, 40.0f);
    EXPECT_NE(log.text().find("negative \"Radius\""), std::string::npos);
}

TEST_F(GardenSwingTest, RopesPointsAtTheIntsEndsDrawAndTakeStrokesWithoutOverflow)
{
    // A centre read as the int's lowest (a number far beyond it in the file) under a rope's top at
    // 0: the offset between them and the pivot saturate instead of overflowing.
    GardenSwing& far = swing("<Object texID=\"seat\"><AddParameters Radius=\"100\">"
                             "<PosCenter x=\"-99999999999\" y=\"-99999999999\"/><PosCenterBack x=\"0\" y=\"-99999999999\"/>"
                             "<PosUp x=\"0\" y=\"0\"/><PosBackUp x=\"0\" y=\"0\"/><SplineKey Key=\"1\"/>"
                             "</AddParameters></Object>");
    // 0 minus the lowest int, -2147483648, would be 2147483648, one more than an int holds, so
    // each coordinate stops at 2147483647.
    EXPECT_EQ(far.Pivot(), IPoint(2147483647, 2147483647));
    far.MouseMove(IPoint(0, 0));
    far.MouseMove(IPoint(5, 0));
    EXPECT_EQ(far.velocity, 0.0f);
    // One value from each half of the appearance, since the ropes are drawn first and the seat
    // later.
    for (float progress : {0.25f, 0.75f}) {
        far.appearProgress = progress;
        far.DrawAppearing();
    }
    far.Draw();
    EXPECT_FALSE(placing.of("seat").empty());
}

TEST_F(GardenSwingTest, WritesItsSettingsAndKeysBack)
{
    // "yBound" and "activeObject" are missing in the source XML and are written with their
    // defaults.
    EXPECT_EQ(written(swing()),
              "<Object name=\"RotSwing\" x=\"170\" y=\"250\" yBound=\"0\" buyPause=\"0.5\" activeObject=\"true\" "
              "type=\"Swing\" texID=\"seat\"><AddParameters Radius=\"100\"><PosCenter x=\"10\" y=\"50\" />"
              "<PosCenterBack x=\"8\" y=\"50\" /><PosUp x=\"200\" y=\"400\" /><PosBackUp x=\"205\" y=\"400\" />"
              "<SplineKey Key=\"0\" /><SplineKey Key=\"10\" /><SplineKey Key=\"-30\" /></AddParameters></Object>");
}

} // namespace
