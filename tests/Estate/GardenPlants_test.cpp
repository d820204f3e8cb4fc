// Leaves and trees: the mirrored leaves in every drawing, clicks and birds' shakes, the winding back
// while highlighted, the tree growing in, the inert forms of broken settings, and what both write.
#include "Estate/GardenLeaves.h"
#include "Estate/GardenTree.h"
#include "Estate/PlantTestSupport.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using planttest::PlacedQuad;
using scenetest::written;

// Leaves at (100, 200), 40 × 30, pivot 20 right of their left edge; still (no sway) unless a test
// sets amp, timeScale, Dx or Dy.
std::string leavesXml(const std::string& parameters)
{
    return "<Object texID=\"leaf\" texAuraID=\"leafAura\">" + parameters + "</Object>";
}
// The default for leaves(). It gives a pivot and none of the motion attributes, so a drawn
// rectangle can be compared with plain numbers.
const std::string kStillLeaves = leavesXml("<AddParameters><PosCenter x=\"20\" y=\"5\"/></AddParameters>");

// A tree whose trunk is 20 × 100 on a 32 × 128 allocation and whose crown is 60 × 40, pivot (30, 10).
const std::string kStraightTree =
    "<Object texID=\"oak\"><AddParameters nStep=\"5\" amp=\"0\" ampLeaves=\"0\"><PosCenter x=\"30\" y=\"10\"/>"
    "</AddParameters></Object>";

class GardenPlantsTest : public planttest::PlantTest
{
protected:
    // The predicates make both leaf pictures opaque at every pixel. The trunk is found under
    // "oakStvol" although the trees' XML names only "oak". Its 32 × 128 allocation is larger than
    // its 20 × 100 picture, so texture coordinates must be fractions of 128, not of 100.
    void SetUp() override
    {
        PlantTest::SetUp();
        textures.add("leaf", 40, 30, [](int, int) { return true; });
        textures.add("leafAura", 40, 30, [](int, int) { return true; });
        textures.add("back", 10, 10);
        textures.add("oakStvol", 20, 100, nullptr, 32, 128);
        textures.add("oak", 60, 40);
    }

    // The position is set after the XML is read, because the XML gives none. Each call makes
    // another object under the same name, and references from earlier calls stay in use beside it.
    GardenLeaves& leaves(const std::string& xml = kStillLeaves)
    {
        GardenLeaves& made = make<GardenLeaves>(xml, "Leaves1");
        made.x = 100.0f;
        made.y = 200.0f;
        return made;
    }

    // At (300, 50) the 100-unit trunk ends at y 150. With its pivot (30, 10) there, the full crown
    // starts at (270, 140).
    GardenTree& tree(const std::string& xml = kStraightTree)
    {
        GardenTree& made = make<GardenTree>(xml, "Tree1");
        made.x = 300.0f;
        made.y = 50.0f;
        return made;
    }
};

// The pivot lies at half the width of 40, so a flip about x 120 maps the span 100 to 140 onto
// itself. With another pivot x the two rectangles need not match.
TEST_F(GardenPlantsTest, MirroredLeavesCoverTheSameRectangleInEveryDrawing)
{
    GardenLeaves& plain = leaves();
    GardenLeaves& mirrored = leaves(leavesXml("<AddParameters scale=\"-1\"><PosCenter x=\"20\" y=\"5\"/></AddParameters>"));
    plain.phase = mirrored.phase = 0.0f;
    using Drawing = void (*)(GardenLeaves&);
    // Lambdas without captures convert to plain function pointers, so one loop can run each
    // drawing on both objects. The appearing entry sets the progress itself, so both are drawn
    // half grown.
    const std::pair<const char*, Drawing> drawings[] = {
        {"Draw", [](GardenLeaves& l) { l.Draw(); }},
        {"DrawAppearing", [](GardenLeaves& l) { l.appearProgress = 0.5f; l.DrawAppearing(); }},
        {"DrawBlinking", [](GardenLeaves& l) { l.DrawBlinking(); }},
        {"DrawHighlighted", [](GardenLeaves& l) { l.DrawHighlighted(0.3f); }},
    };
    for (const auto& [what, draw] : drawings) {
        SCOPED_TRACE(what);
        freshPlacing();
        draw(plain);
        // This must be a copy: the next freshPlacing() starts a new record for the mirrored
        // drawing.
        const std::vector<PlacedQuad> straight = placing.placed;
        freshPlacing();
        draw(mirrored);
        // Exactly one quad each, checked before either list is indexed.
        ASSERT_EQ(placing.placed.size(), 1u);
        ASSERT_EQ(straight.size(), 1u);
        const PlacedQuad& m = placing.placed[0];
        EXPECT_NEAR(m.left(), straight[0].left(), 1e-3f);
        EXPECT_NEAR(m.right(), straight[0].right(), 1e-3f);
        EXPECT_NEAR(m.bottom(), straight[0].bottom(), 1e-3f);
        EXPECT_NEAR(m.top(), straight[0].top(), 1e-3f);
        // The extents alone would also match if nothing were flipped; the order of the corners is
        // what shows the mirroring.
        EXPECT_GT(m.corners[0].x, m.corners[1].x) << "the left corner is drawn on the right: mirrored";
    }
    // The loop only compares the two drawings with each other, so a shift common to both would
    // pass. This pins the plain one to its real place.
    freshPlacing();
    plain.Draw();
    EXPECT_NEAR(placing.placed[0].left(), 100.0f, 1e-3f);
    EXPECT_NEAR(placing.placed[0].bottom(), 200.0f, 1e-3f);
}

// The leaves cover x 100 to 140 and y 200 to 230, and the edges themselves do not count. So (100,
// 210) misses while (101, 201) and (139, 229), one unit inside two edges, hit.
TEST_F(GardenPlantsTest, AClickStrictlyInsideShakesAndIsHandled)
{
    struct Case
    {
        IPoint at;
        bool handled;
    };
    const Case cases[] = {
        {{100, 210}, false}, {{140, 210}, false}, {{120, 200}, false}, {{120, 230}, false},
        {{101, 201}, true},  {{139, 229}, true},  {{99, 210}, false},
    };
    for (const Case& c : cases) {
        // New leaves for each case, so that a shake from an earlier hit cannot make a miss look
        // handled.
        GardenLeaves& clicked = leaves();
        EXPECT_EQ(clicked.MouseDown(c.at), c.handled) << c.at.x << "," << c.at.y;
        EXPECT_EQ(clicked.shaking, c.handled);
    }
}

// The pivot is at x 100 + 20 = 120. A push from its left gives a positive angle and one from its
// right a negative angle, both limited to 5 degrees.
TEST_F(GardenPlantsTest, AShakeLeansAwayFromThePivotWithinFiveDegreesAndLastsASecond)
{
    GardenLeaves& shaken = leaves();
    // At the pivot's x: only the downward part.
    shaken.Shake(FPoint(120.0f, 210.0f), 1.0f);
    EXPECT_EQ(shaken.shakeX, 0.0f);
    EXPECT_EQ(shaken.shakeAngle, 0.0f);
    EXPECT_FLOAT_EQ(shaken.shakeY, -0.75f);

    // With strength 2 a push 14 units off the pivot computes 20 · 0.35 = 7 degrees.
    shaken.Shake(FPoint(106.0f, 210.0f), 2.0f);
    // The computed 7 degrees are cut to the limit of 5.
    EXPECT_FLOAT_EQ(shaken.shakeAngle, 5.0f);
    EXPECT_FLOAT_EQ(shaken.shakeX, 3.5f);
    // No update runs between the pushes. The result is -5 and not a sum with the earlier 5, so a
    // new push replaces the old one.
    shaken.Shake(FPoint(134.0f, 210.0f), 2.0f);
    EXPECT_FLOAT_EQ(shaken.shakeAngle, -5.0f);

    // A bird pushes the same way, and birds sway about the moving pivot.
    shaken.PushByBird(FPoint(106.0f, 210.0f), 2.0f);
    shaken.Update(0.25f);
    shaken.Draw();
    EXPECT_NEAR(shaken.GetSwayAngle(), 5.0f, 1e-4f) << "the target is reached after a quarter second";
    // The pivot's own x of 120 plus the sideways shake of 3.5.
    EXPECT_NEAR(shaken.GetSwayPivot().x, 123.5f, 1e-4f);
    // The updates now add up to 0.25 + 0.8 = 1.05 seconds, just past the shake's one second, so
    // the lean must be exactly zero again.
    shaken.Update(0.8f);
    EXPECT_FALSE(shaken.shaking);
    shaken.Draw();
    EXPECT_EQ(shaken.GetSwayAngle(), 0.0f);
}

// Each step back is the frame time times the time scale: 0.1 for the leaves and the trunk, 0.2 for
// the crown. The phase stops at the first value that is not above zero, so it may rest slightly
// below.
TEST_F(GardenPlantsTest, AHeldHighlightWindsEachPhaseBackToItsFirstValueAtOrBelowZero)
{
    GardenLeaves& held = leaves(leavesXml("<AddParameters timeScale=\"1\" amp=\"3\" Dy=\"2\"/>"));
    GardenTree& oak = tree("<Object texID=\"oak\"><AddParameters nStep=\"2\" timeScale=\"1\" "
                           "timeScaleLeaves=\"2\"/></Object>");
    held.phase = 7.0f;   // one turn and 0.7168
    oak.trunkPhase = 0.25f;
    oak.crownPhase = 0.5f;
    // Forty steps of 0.1 take off only 4, so the leaves could not get from 7 to zero unless the
    // whole turn were dropped first. The longest winding needs 8 steps; the remaining frames show
    // that the phases then stay put.
    for (int i = 0; i < 40; ++i) {
        // The highlight is drawn anew before every update, as in a scene where it is held.
        held.DrawHighlighted(0.0f);
        held.Update(0.1f);
        oak.DrawHighlighted(0.0f);
        oak.Update(0.1f);
    }
    // 7 less one turn is 0.7168; eight steps of 0.1 bring it to about -0.083.
    EXPECT_NEAR(held.phase, 7.0f - 6.2831855f - 0.8f, 1e-4f);
    // The trunk takes three steps of 0.1, from 0.25 to -0.05, and the crown three of 0.2, from 0.5
    // to -0.1.
    EXPECT_NEAR(oak.trunkPhase, 0.25f - 0.3f, 1e-5f);
    EXPECT_NEAR(oak.crownPhase, 0.5f - 0.6f, 1e-5f);
    held.Draw();
    // The phase rests near -0.083 and not at 0, hence the wide tolerance around Dy.
    EXPECT_NEAR(held.swayY, 2.0f, 0.1f) << "hanging almost untilted, dy above";
    // Without the highlight the motion goes on forward.
    held.Update(0.1f);
    EXPECT_GT(held.phase, 7.0f - 6.2831855f - 0.8f);
}

// The numbers fit a trunk that grows in the first third of the progress and a crown that grows in
// the rest: 0.2 / (1/3) = 0.6 of the trunk, and (0.5 - 1/3) / (2/3) = 0.25 of the crown.
TEST_F(GardenPlantsTest, ATreeGrowsItsTrunkFirstAndItsCrownAfter)
{
    GardenTree& growing = tree();
    growing.appearing = true;
    growing.appearProgress = 0.2f;
    growing.Draw();
    std::vector<PlacedQuad> trunk = placing.of("oakStvol");
    // All five segments of nStep are drawn even at 60 %: the trunk is shortened as a whole, not by
    // leaving segments out.
    ASSERT_EQ(trunk.size(), 5u);
    EXPECT_NEAR(trunk.back().top() - trunk.front().bottom(), 60.0f, 1e-3f) << "60 % of the trunk";
    EXPECT_TRUE(placing.of("oak").empty());
    EXPECT_NEAR(trunk.back().v2, 60.0f / 128.0f, 1e-5f) << "the band of the picture's lower 60 units";

    freshPlacing();
    growing.appearProgress = 0.5f;
    growing.Draw();
    trunk = placing.of("oakStvol");
    EXPECT_NEAR(trunk.back().top(), 150.0f, 1e-3f) << "the full trunk, from y 50";
    const std::vector<PlacedQuad> crown = placing.of("oak");
    ASSERT_EQ(crown.size(), 1u);
    EXPECT_NEAR(crown[0].right() - crown[0].left(), 60.0f * 0.25f, 1e-3f);
    // The crown is scaled about its pivot, so its left edge is 7.5 units from the trunk's x, not
    // 30.
    EXPECT_NEAR(crown[0].left(), 300.0f - 30.0f * 0.25f, 1e-3f) << "about its pivot on the trunk's top";

    growing.Update(0.6f);
    EXPECT_FALSE(growing.appearing);
    // Full size again: 300 - 30 = 270 and 150 - 10 = 140.
    EXPECT_EQ(growing.GetRect(), IRect(270, 140, 60, 40));
}

TEST_F(GardenPlantsTest, ABentTrunkCurvesAndCarriesItsCrownSideways)
{
    GardenTree& bent = tree("<Object texID=\"oak\"><AddParameters nStep=\"4\" amp=\"20\"><PosCenter x=\"30\" y=\"10\"/>"
                            "</AddParameters></Object>");
    bent.trunkPhase = 1.0f;
    bent.Draw();
    const std::vector<PlacedQuad> trunk = placing.of("oakStvol");
    ASSERT_EQ(trunk.size(), 4u);
    // About 20 · 0.841 · -0.083 = -1.40. Only its sign is used, to show that the lean to the right
    // below comes from a negative turn.
    const float bend = 20.0f * std::sin(1.0f) * std::sin(6.2f);
    EXPECT_LT(bend, 0.0f);
    EXPECT_GT(bent.topX, 0.0f) << "a negative turn leans the trunk to the right";
    // topX and topY count from the trunk's foot. The straight line to the top of a curved trunk is
    // a little shorter than the trunk, so the tolerance is 2.
    EXPECT_NEAR(std::hypot(bent.topX, bent.topY), 100.0f, 2.0f);
    const std::vector<PlacedQuad> crown = placing.of("oak");
    ASSERT_EQ(crown.size(), 1u);
}

// The number is too large for an int and is held at 2147483647. The limit of 256 applies to the
// drawing alone; the stored setting stays as read, so saving does not change it to 256.
TEST_F(GardenPlantsTest, AHugeSegmentCountBendsTheTrunkInAFewHundredAndIsWrittenBackAsRead)
{
    GardenTree& fine = tree("<Object texID=\"oak\"><AddParameters nStep=\"99999999999\" amp=\"20\">"
                            "<PosCenter x=\"30\" y=\"10\"/></AddParameters></Object>");
    EXPECT_FALSE(fine.inert);
    fine.trunkPhase = 1.0f;
    fine.Draw();
    EXPECT_EQ(placing.of("oakStvol").size(), 256u);
    EXPECT_NEAR(std::hypot(fine.topX, fine.topY), 100.0f, 2.0f) << "the trunk keeps its length";
    EXPECT_NE(log.text().find("\"nStep\" 2147483647; its trunk bends in 256 segments"), std::string::npos);
    EXPECT_NE(written(fine).find("nStep=\"2147483647\""), std::string::npos);
}

TEST_F(GardenPlantsTest, BrokenSettingsLeaveAStillPictureThatTakesNoInput)
{
    // The unreadable "many" counts as 0 segments, so it ends in the same inert form as nStep 0.
    const std::pair<const char*, std::string> trees[] = {
        {"no AddParameters", "<Object texID=\"oak\"/>"},
        {"no segments", "<Object texID=\"oak\"><AddParameters nStep=\"0\" amp=\"5\"/></Object>"},
        {"unreadable segments", "<Object texID=\"oak\"><AddParameters nStep=\"many\" amp=\"5\"/></Object>"},
    };
    for (const auto& [what, xml] : trees) {
        SCOPED_TRACE(what);
        freshPlacing();
        GardenTree& still = tree(xml);
        EXPECT_TRUE(still.inert);
        still.Update(1.0f);
        // A reset with appearing set would make a working tree grow in; the inert one must still
        // show its trunk whole, as a single quad.
        still.Reset(true, 0.0f);
        still.Draw();
        ASSERT_EQ(placing.of("oakStvol").size(), 1u);
        EXPECT_NEAR(placing.of("oak")[0].bottom(), 50.0f + 100.0f, 1e-3f) << "the crown on the trunk";
    }
    GardenLeaves& still = leaves("<Object texID=\"leaf\"/>");
    EXPECT_TRUE(still.inert);
    // This point is strictly inside the rectangle, where working leaves would take the click.
    EXPECT_FALSE(still.MouseDown(IPoint(120, 210)));
    still.Reset(true, 0.0f);
    still.Update(0.1f);
    freshPlacing();
    still.Draw();
    ASSERT_EQ(placing.of("leaf").size(), 1u);
    EXPECT_NEAR(placing.of("leaf")[0].right() - placing.of("leaf")[0].left(), 40.0f, 1e-3f) << "whole, not growing";
    EXPECT_NE(log.text().find("Leaves \"Leaves1\" have no \"AddParameters\""), std::string::npos);
    EXPECT_NE(log.text().find("\"nStep\" 0"), std::string::npos);

    // Unreadable numbers read 0: leaves that stand still.
    GardenLeaves& unreadable = leaves(leavesXml("<AddParameters amp=\"wide\" timeScale=\"x1\"/>"));
    EXPECT_EQ(unreadable.amp, 0.0f);
    EXPECT_EQ(unreadable.timeScale, 0.0f);
}

TEST_F(GardenPlantsTest, BothWriteTheirSettingsBackAndAScaleOfOneIsLeftOut)
{
    // The XML names two pictures, and texID2 wins: "leaf" is used and is written back as texID.
    // The unknown texBack is kept as it was read.
    GardenLeaves& mirrored = leaves("<Object texID=\"x\"><AddParameters texID2=\"leaf\" scale=\"-1\" amp=\"2.5\" "
                                    "timeScale=\"0.5\" Dx=\"1\" Dy=\"-1\" texBack=\"#missing\"><PosCenter x=\"3\" y=\"4\"/>"
                                    "<PosBack x=\"-2\" y=\"1\"/></AddParameters></Object>");
    // The whole text is compared, so the order of the attributes counts too. Attributes the input
    // left out, such as yBound, are written with their defaults.
    EXPECT_EQ(written(mirrored),
              "<Object name=\"Leaves1\" x=\"100\" y=\"200\" yBound=\"0\" buyPause=\"0\" activeObject=\"true\" "
              "type=\"Leaves\" texID=\"leaf\"><AddParameters scale=\"-1\" amp=\"2.5\" timeScale=\"0.5\" Dx=\"1\" "
              "Dy=\"-1\" texBack=\"#missing\"><PosCenter x=\"3\" y=\"4\" /><PosBack x=\"-2\" y=\"1\" />"
              "</AddParameters></Object>");
    EXPECT_EQ(written(leaves()).find(" scale="), std::string::npos);

    GardenTree& scaled = tree("<Object texID=\"oak\" buyPause=\"2\"><AddParameters scale=\"1.5\" nStep=\"3\" amp=\"4\" "
                              "timeScale=\"1\" ampLeaves=\"2\" timeScaleLeaves=\"0.5\"><PosCenter x=\"30\" y=\"10\"/>"
                              "</AddParameters></Object>");
    // The output order is fixed and does not follow the input: nStep comes before amp when read
    // but last when written.
    EXPECT_EQ(written(scaled),
              "<Object name=\"Tree1\" x=\"300\" y=\"50\" yBound=\"0\" buyPause=\"2\" activeObject=\"false\" "
              "type=\"Tree\" texID=\"oak\"><AddParameters scale=\"1.5\" amp=\"4\" timeScale=\"1\" ampLeaves=\"2\" "
              "timeScaleLeaves=\"0.5\" nStep=\"3\"><PosCenter x=\"30\" y=\"10\" /></AddParameters></Object>");
    EXPECT_EQ(written(tree()).find(" scale="), std::string::npos);
}

} // namespace
