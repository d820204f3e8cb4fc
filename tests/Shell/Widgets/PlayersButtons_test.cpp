// The profile screen's signs: one "press" only for a press and a release on the same sign, the
// swell under the pointer lifting the signs below, the press shrinking a sign, the sway settling,
// and the drawing of cords and signs.
#include "GameWidgetSupport.h"
#include "Shell/Widgets/PlayersButtons.h"
#include "math/Random.h"

#include <cmath>

using gamewidgets::make;
using widgettest::declareTexture;
using widgettest::takeMessages;
using Sign = PlayersButtons::SignIndex;

namespace {

// Checks a chain of three hanging signs by feeding one widget pointer events, commands and time
// steps, then reading back the signs' state, the posted messages and the recorded drawing calls.
// The fixture declares the sign and cord textures and seeds the random numbers before it makes the
// widget, so the pictures are there to be found and the sway repeats from run to run. Within a
// test the same widget carries its hover, press and sway from step to step, so the steps depend on
// their order.
class PlayersButtonsTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        for (const char* sign : {"Delete", "Rename", "New"})
            for (const char* look : {"Normal", "Active", "Pressed"})
                declareTexture(std::string(sign) + "Player" + look, 60, 30);
        for (const char* side : {"frontLeft", "frontRight", "backLeft", "backRight"})
            for (const char* sign : {"Delete", "Rename", "New"})
                declareTexture(std::string(side) + sign + "Cord", 6, 40);
        math::srand(7);
        signs = make<PlayersButtons>("<PlayersButtons name='signs'><position x='0' y='0'/></PlayersButtons>");
    }

    // The centres of the signs (60 × 30 pictures).
    const IPoint onDelete {293, 103};
    const IPoint onRename {293, 160};
    const IPoint onNew {293, 217};
    std::unique_ptr<PlayersButtons> signs;
};

TEST_F(PlayersButtonsTest, OnlyAPressAndAReleaseOnTheSameSignPosts)
{
    struct Case
    {
        const char* what;
        IPoint down, up;
        std::vector<std::string> posted;
    };
    // One widget goes through these in turn, so a press left over from one case would show up in
    // the next. The offset (29, 14) stays one unit inside the 30 × 15 half size of the picture.
    const Case cases[] = {
        {"rename", onRename, onRename, {"Rename press"}},
        {"delete, released at its edge", onDelete, onDelete + IPoint(29, 14), {"Delete press"}},
        {"new", onNew, onNew, {"New press"}},
        {"pressed on rename, released on new", onRename, onNew, {}},
        {"pressed on new, released beside it", onNew, IPoint(500, 217), {}},
        {"pressed beside the signs", IPoint(100, 100), onRename, {}},
    };
    for (const Case& c : cases)
    {
        // The move comes first because it is what marks the sign under the pointer as hovered.
        signs->MouseMove(c.down);
        const bool taken = signs->MouseDown(c.down);
        // The one case that presses beside the signs has x 100, so the x alone tells whether the
        // press must be taken.
        EXPECT_EQ(taken, c.down.x != 100) << c.what;
        EXPECT_TRUE(takeMessages().empty()) << c.what; // nothing at the press
        signs->MouseMove(c.up);
        signs->MouseUp(c.up);
        EXPECT_EQ(takeMessages(), c.posted) << c.what;
    }
    for (Sign s : {Sign::Delete, Sign::Rename, Sign::New})
        EXPECT_FALSE(signs->getSign(s).pressed);
}

TEST_F(PlayersButtonsTest, HoverSwellsASignAndLiftsTheSignsBelowIt)
{
    signs->MouseMove(onNew);
    EXPECT_TRUE(signs->getSign(Sign::New).hovered);
    EXPECT_TRUE(cursor.IsActive());
    // Two steps of 0.05 s bring the hovered sign to its full swell of 1.075; the further 0.1 s
    // below adds nothing to it.
    signs->Update(0.05f);
    signs->Update(0.05f);
    const PlayersButtons::PlayerSign& fresh = signs->getSign(Sign::New);
    EXPECT_FLOAT_EQ(fresh.scale, 1.075f);
    // The lift is the sway plus 25 × 0.075 upwards; the signs below hang from it.
    const FPoint lift = signs->ownLift(Sign::New) - fresh.sway;
    EXPECT_NEAR(lift.y, 1.875f, 1e-5f);
    EXPECT_NEAR(lift.x, 0.0f, 1e-6f);
    // An offset adds up the lifts of the signs above: New's for Rename, New's and Rename's for
    // Delete. Taking away the sways leaves the 1.875 that New's swell gives, while New itself
    // hangs from nothing and stays at 0.
    const FPoint belowRename = signs->chainOffset(Sign::Rename);
    EXPECT_NEAR(belowRename.y - fresh.sway.y, 1.875f, 1e-5f);
    const FPoint belowDelete = signs->chainOffset(Sign::Delete) - signs->getSign(Sign::Rename).sway;
    EXPECT_NEAR(belowDelete.y - fresh.sway.y, 1.875f, 1e-5f); // Rename itself does not swell
    EXPECT_NEAR(signs->chainOffset(Sign::New).y, 0.0f, 1e-6f);

    // Pressed, the hovered sign shrinks by 0.95 once the press has fully taken effect (0.07 s).
    signs->MouseDown(onNew);
    signs->Update(0.1f);
    EXPECT_NEAR(signs->getSign(Sign::New).scale, 1.075f * 0.95f, 1e-5f);
    EXPECT_TRUE(cursor.isPressed());
    signs->MouseUp(onNew);
    signs->MouseMove(IPoint(700, 500));
    signs->Update(0.2f);
    EXPECT_FLOAT_EQ(signs->getSign(Sign::New).scale, 1.0f);
}

TEST_F(PlayersButtonsTest, ANewSwayStartsWiderAndSettlesWithinFourSeconds)
{
    // Each "Rand" draws new values, so five rounds test the ranges on several draws. The upper
    // bounds are exclusive, and 6.2832 is just above a full turn.
    for (int round = 0; round < 5; ++round)
    {
        signs->AcceptMessage(Message("Rand"));
        for (Sign s : {Sign::Delete, Sign::Rename, Sign::New})
        {
            const PlayersButtons::PlayerSign& sign = signs->getSign(s);
            EXPECT_GE(sign.swayAmplitude.x, 0.75f);
            EXPECT_LT(sign.swayAmplitude.x, 0.95f);
            EXPECT_GE(sign.swayAmplitude.y, 0.15f);
            EXPECT_LT(sign.swayAmplitude.y, 0.25f);
            EXPECT_GE(sign.swayFrequency.x, 1.5f);
            EXPECT_LT(sign.swayFrequency.x, 2.5f);
            EXPECT_GE(sign.swayFrequency.y, 0.9f);
            EXPECT_LT(sign.swayFrequency.y, 1.5f);
            EXPECT_GE(sign.swayPhase.x, 0.0f);
            EXPECT_LT(sign.swayPhase.x, 6.2832f);
        }
    }
    const PlayersButtons::PlayerSign& sign = signs->getSign(Sign::Rename);
    // The sign is held by reference and no "Rand" follows, so frequency, phase and amplitude stay
    // fixed while the time runs on from the last draw.
    auto expectedX = [&](float t, float amplitude) { return std::sin(t * sign.swayFrequency.x + sign.swayPhase.x) * amplitude; };
    signs->Update(0.001f);
    // The amplitude's factor falls in a straight line from 3.2 to 1 over 4 s, as 3.2 - 2.2 × t /
    // 4. At 5 s it has stayed at 1 and not fallen further.
    EXPECT_NEAR(sign.sway.x, expectedX(0.001f, sign.swayAmplitude.x * (3.2f - 2.2f * 0.001f / 4.0f)), 1e-4f);
    signs->Update(1.999f);
    EXPECT_NEAR(sign.sway.x, expectedX(2.0f, sign.swayAmplitude.x * 2.1f), 1e-4f); // half way: (3.2 + 1) / 2
    signs->Update(3.0f);
    EXPECT_NEAR(sign.sway.x, expectedX(5.0f, sign.swayAmplitude.x), 1e-4f);
    EXPECT_NEAR(sign.sway.y, std::sin(sign.swayFrequency.y * 5.0f + sign.swayPhase.y) * sign.swayAmplitude.y, 1e-4f);
}

TEST_F(PlayersButtonsTest, DrawsBackCordsThenTheSignsThenTheFrontCords)
{
    signs->Update(0.1f);
    // Forgets the calls made so far, so that the order below comes from this one Draw.
    device.clearCalls();
    signs->Draw();
    // c: a cord quad, s: a sign's picture.
    std::string order;
    for (const std::string& name : device.callNames())
        if (name == "DrawQuadUV4" || name == "DrawQuad")
            order += name == "DrawQuadUV4" ? 'c' : 's';
    // Three signs with two back cords each give 6 quads, and two front cords in three parts each
    // give 3 × 2 × 3 = 18.
    EXPECT_EQ(order, std::string(6, 'c') + "sss" + std::string(18, 'c')); // front cords in three parts each
    EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_WORLD), 0);
}

} // namespace
