// The rolling objects: their track, tilt and balloon laws stepped on their own, then the cart on
// wheels, the ball, the ball in water and the balloon as the factory makes them from level nodes.
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyBubble.h"
#include "SceneObjects/ISpyRoll.h"
#include "SceneObjects/ISpyRollRotate.h"
#include "SceneObjects/ISpyRollRotateWater.h"
#include "SceneObjects/RollingLaws.h"
#include "SceneObjects/SceneObjectFactory.h"

#include <gtest/gtest.h>

#include <cmath>

using motion::BalloonDrop;
using motion::RollTrack;

// --- Laws ---------------------------------------------------------------------------------------

TEST(RollTrackLaw, PushesByTheSideOfItsPhaseThenBrakesAndHoldsItsLargestSpeed)
{
    struct Row
    {
        const char* what;
        float phase;
        float speed;
        bool hover;
        float step;
        float expected;
    };
    // AddV 0.1: a 5-unit step pushes by 0.5; friction takes 100 × 10 ms = 1 a step.
    const Row rows[] = {
        {"phase exactly 0: no push", 0.0f, 10.0f, true, 5.0f, 9.0f},
        {"positive phase: pushed along the step", 0.5f, 10.0f, true, 5.0f, 9.5f},
        {"negative phase: pushed against it", -0.5f, -10.0f, true, 5.0f, -9.5f},
        {"not hovered: friction only", 0.5f, 10.0f, false, 5.0f, 9.0f},
        {"slower than 1: stops", 0.5f, 0.9f, false, 0.0f, 0.0f},
        {"a 5-unit push from rest stays below 1 and stops", 0.5f, 0.0f, true, 5.0f, 0.0f},
        {"held at 100", 0.1f, 99.5f, true, 100.0f, 100.0f},
        {"held at -100", 0.1f, -99.5f, true, -100.0f, -100.0f},
    };
    for (const Row& row : rows)
    {
        RollTrack track;
        track.phase = row.phase;
        track.speed = row.speed;
        track.step(row.hover, row.step, RollTrack::Settings(), 0.01f);
        EXPECT_FLOAT_EQ(track.speed, row.expected) << row.what;
    }
}

TEST(RollTrackLaw, ALongFrameMovesAsTenMillisecondsAndThePhaseTurnsBackPastEitherEnd)
{
    RollTrack slow;
    RollTrack quick;
    slow.speed = quick.speed = 50.0f;
    slow.step(true, 20.0f, RollTrack::Settings(), 0.04f);
    quick.step(true, 20.0f, RollTrack::Settings(), 0.01f);
    EXPECT_FLOAT_EQ(slow.phase, quick.phase);
    EXPECT_FLOAT_EQ(slow.speed, quick.speed);

    // Past 1: the phase jumps to −1 (still drawn at pos1) and brakes hard, and the object rolls back.
    const FPoint pos0(0.0f, 0.0f);
    const FPoint pos1(100.0f, 40.0f);
    RollTrack track;
    track.phase = 0.999f;
    track.speed = 100.0f;
    track.step(false, 0.0f, RollTrack::Settings(), 0.01f);
    EXPECT_FLOAT_EQ(track.phase, -1.0f);
    EXPECT_FLOAT_EQ(track.speed, 79.0f); // friction 1, then the brake of 20
    EXPECT_EQ(track.offset(pos0, pos1), pos1);
    track.step(false, 0.0f, RollTrack::Settings(), 0.01f);
    EXPECT_LT(track.offset(pos0, pos1).x, 100.0f);
    // A slow object past the end stops there; the brake never throws it back past the end.
    track.speed = 1.5f;
    track.phase = 1.0f + 1e-6f;
    track.step(false, 0.0f, RollTrack::Settings(), 0.01f);
    EXPECT_EQ(track.speed, 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(track.phase), 1.0f);
    // Below −1 it comes back at +1.
    track.phase = -0.999f;
    track.speed = -100.0f;
    track.step(false, 0.0f, RollTrack::Settings(), 0.01f);
    EXPECT_FLOAT_EQ(track.phase, 1.0f);
    EXPECT_FLOAT_EQ(track.speed, -79.0f);
}

TEST(RollTrackLaw, AWheelTurnsByTheDistanceItRolled)
{
    EXPECT_NEAR(motion::rolledDegrees(62.83f, 20.0f), 180.0f, 0.01f);
    EXPECT_NEAR(motion::rolledDegrees(10.0f, 0.0f), 0.0f, 0.0f);
    // A balloon's track drifts back to the middle only while it is still.
    RollTrack track;
    track.phase = 0.8f;
    track.driftToMiddle(0.01f);
    EXPECT_FLOAT_EQ(track.phase, 0.799f);
    track.phase = -0.2f;
    track.driftToMiddle(0.01f);
    EXPECT_FLOAT_EQ(track.phase, -0.201f);
    track.phase = 0.5005f;
    track.driftToMiddle(0.01f);
    EXPECT_FLOAT_EQ(track.phase, 0.5f);
    track.phase = 0.8f;
    track.speed = 3.0f;
    track.driftToMiddle(0.01f);
    EXPECT_FLOAT_EQ(track.phase, 0.8f);
}

TEST(WaterSwayLaw, FollowsTheRollingSpeedAtItsRateAndSettlesAtRest)
{
    motion::WaterSway sway;
    // Rolling at full speed: at most speed_scale 2 a second towards 1.
    sway.step(100.0f, 2.0f, 600.0f, 0.1f);
    EXPECT_FLOAT_EQ(sway.sway, 0.2f);
    EXPECT_FLOAT_EQ(sway.swayAngle, 0.2f * 0.1f * 600.0f);
    for (int i = 0; i < 20; ++i)
        sway.step(100.0f, 2.0f, 600.0f, 0.1f);
    EXPECT_FLOAT_EQ(sway.sway, 1.0f);
    // Rolling back the other way at half speed turns it towards −0.5.
    for (int i = 0; i < 20; ++i)
        sway.step(-50.0f, 2.0f, 600.0f, 0.1f);
    EXPECT_FLOAT_EQ(sway.sway, -0.5f);
    // At rest it returns by 1 a second and snaps to 0.
    sway.step(0.0f, 2.0f, 600.0f, 0.1f);
    EXPECT_FLOAT_EQ(sway.sway, -0.4f);
    for (int i = 0; i < 5; ++i)
        sway.step(0.0005f, 2.0f, 600.0f, 0.1f);
    EXPECT_EQ(sway.sway, 0.0f);
    EXPECT_EQ(sway.swayAngle, 0.0f);
}

TEST(BalloonDropLaw, RestsAtItsPointBouncesAndIsDrivenBackWhenPulledTooFar)
{
    // At rest at its point it stays there.
    BalloonDrop rest;
    rest.drop = 0.0f;
    for (int i = 0; i < 500; ++i)
        rest.step(false, FPoint(0.0f, 0.0f), 15.0f, 0.01f);
    EXPECT_EQ(rest.drop, 0.0f);

    struct Row
    {
        const char* what;
        float drop;
        float speed;
        bool hover;
        FPoint step;
        float maxDrop;
        float expectedSpeed;
    };
    const Row rows[] = {
        {"lift only", 10.0f, 0.0f, false, {0.0f, 0.0f}, 20.0f, -10.0f},
        {"past 15: driven back hard", 16.0f, 0.0f, false, {0.0f, 0.0f}, 20.0f, -110.0f},
        {"past its lowest point: held", 16.0f, 0.0f, false, {0.0f, 0.0f}, 15.0f, 0.0f},
        {"pulled down by a step down over it", 10.0f, 0.0f, true, {0.0f, -10.0f}, 20.0f, 90.0f},
        {"near its point a sideways step pulls it too", 0.5f, 0.0f, true, {10.0f, 0.0f}, 20.0f, 10.0f},
        {"never faster than 1500", 10.0f, 1490.0f, true, {0.0f, -50.0f}, 20.0f, 1500.0f},
    };
    for (const Row& row : rows)
    {
        BalloonDrop drop;
        drop.drop = row.drop;
        drop.dropSpeed = row.speed;
        drop.step(row.hover, row.step, row.maxDrop, 0.01f);
        EXPECT_FLOAT_EQ(drop.dropSpeed, row.expectedSpeed) << row.what;
    }
    // Rising onto its point it bounces back with 0.7 of its speed.
    BalloonDrop bounce;
    bounce.drop = 0.01f;
    bounce.dropSpeed = -1400.0f;
    bounce.step(false, FPoint(0.0f, 0.0f), 15.0f, 0.01f);
    EXPECT_EQ(bounce.drop, 0.0f);
    EXPECT_FLOAT_EQ(bounce.dropSpeed, 0.7f * 1400.0f);
}

// --- Objects ------------------------------------------------------------------------------------

namespace {

class RollingObjects : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        writePicture("pics/cart.png", 64, 32); // opaque everywhere
        writePicture("pics/wheel.png", 16, 16);
        writePicture("pics/ball.png", 32, 32);
        writePicture("pics/cord.png", 4, 16);
        loadTextures(R"(<Resources><texture2D id="cart" path="pics/cart.png"/><texture2D id="wheel" path="pics/wheel.png"/>)"
                     R"(<texture2D id="ball" path="pics/ball.png"/><texture2D id="cord" path="pics/cord.png"/></Resources>)");
    }
    // The factory's object at (100, 100) with those "attributes" (and inner elements), kept by the field.
    template <class T>
    T* add(const std::string& texture, const std::string& attributes, const std::string& inner = "")
    {
        SceneObjectFactory::Made made = SceneObjectFactory::Create(
            node("<picture textureId='" + texture + "' x='100' y='100' objectId='" + texture + "'><attributes "
                 + attributes + ">" + inner + "</attributes><text1 value='thing'/></picture>"),
            field.get());
        T* raw = dynamic_cast<T*>(made.item.get());
        EXPECT_NE(raw, nullptr) << attributes;
        EXPECT_TRUE(made.findable) << attributes;
        field->getItems().push_back(std::move(made.item));
        return raw;
    }
    std::vector<float> turns(const char* axis) const
    {
        std::vector<float> found;
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "Rotate" && call.args.size() == 2 && call.args[0] == axis)
                found.push_back(std::stof(call.args[1]));
        return found;
    }
    static Message found(const IPoint& customer)
    {
        Message message("FindPurchase");
        message.getVariables().setPoint("pos", customer);
        return message;
    }
};

} // namespace

TEST_F(RollingObjects, ACartRestingUnderThePointerKeepsBeingPushedByItsLastStepAndItsWheelsTurn)
{
    ISpyRoll* cart = add<ISpyRoll>("cart", "type='Roll' pos0_x='0' pos0_y='0' pos1_x='200' pos1_y='0' AddV='1'",
                                   "<koleso x='4' y='-8' texture='wheel' radius='8'/>"
                                   "<koleso x='44' y='-8' texture='wheel' radius='8'/>");
    ASSERT_EQ(cart->getWheels().size(), 2u);
    // At phase 0.5 the cart sits 100 along its track: its picture is hit there, not at home.
    EXPECT_EQ(cart->GetPosition(), IPoint(200, 100));
    EXPECT_TRUE(cart->HitTest(IPoint(210, 110)));
    EXPECT_FALSE(cart->HitTest(IPoint(110, 110)));
    const math::Vector3 child = cart->TransformChildPoint(FPoint(0.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(child.x, 100.0f);
    EXPECT_FLOAT_EQ(child.z, 0.0f);

    cart->MouseMove(IPoint(210, 110));
    cart->MouseMove(IPoint(215, 110));
    // AddV 1 × the 5-unit step, less the friction of 1, on every update while the pointer rests.
    for (float expected : {4.0f, 8.0f, 12.0f})
    {
        cart->Update(0.01f);
        EXPECT_FLOAT_EQ(cart->getTrack().law.speed, expected);
    }
    // The pointer leaves: friction only.
    cart->MouseMove(IPoint(600, 500));
    cart->Update(0.01f);
    EXPECT_FLOAT_EQ(cart->getTrack().law.speed, 11.0f);

    // Its wheels turn by the distance rolled over their radius, clockwise as it rolls right.
    device.clearCalls();
    cart->Draw();
    const std::vector<float> wheelTurns = turns("0 0 1"); // the object's own turn (0), then the wheels'
    ASSERT_EQ(wheelTurns.size(), 3u);
    EXPECT_FLOAT_EQ(wheelTurns[1], wheelTurns[2]);
    EXPECT_NEAR(wheelTurns[1], -cart->getTrack().rolled() * 180.0f / (8.0f * 3.14159265f), 0.01f);
    EXPECT_GT(cart->getTrack().rolled(), 100.0f);
}

TEST_F(RollingObjects, ABallTurnsByTheDistanceRolledOverItsRadiusAndTheBallInWaterTiltsToo)
{
    // 125.66 long, at phase 0.5: it has rolled 62.83 units.
    ISpyRollRotate* ball = add<ISpyRollRotate>("ball", "type='RollRotate' pos1_x='125.66' Radius='20'");
    EXPECT_NEAR(ball->rollTurn(), 180.0f, 0.01f);
    EXPECT_EQ(ball->GetStartPosition(), IPoint(162, 100));
    device.clearCalls();
    ball->Draw();
    const std::vector<float> ballTurns = turns("0 0 -1");
    ASSERT_EQ(ballTurns.size(), 1u);
    EXPECT_NEAR(ballTurns[0], 180.0f, 0.01f);

    ISpyRollRotateWater* floating = add<ISpyRollRotateWater>(
        "ball", "type='RollRotateWater' pos1_x='200' AddV='2' speed_scale='4' path_scale='600'");
    floating->MouseMove(IPoint(216, 116));
    floating->MouseMove(IPoint(226, 116));
    for (int i = 0; i < 10; ++i)
        floating->Update(0.01f);
    EXPECT_GT(floating->getTrack().law.speed, 0.0f);
    EXPECT_GT(floating->getSway().sway, 0.0f);
    device.clearCalls();
    floating->Draw();
    const std::vector<float> floatingTurns = turns("0 0 -1");
    ASSERT_EQ(floatingTurns.size(), 2u); // the roll, then the tilt
    EXPECT_FLOAT_EQ(floatingTurns[1], floating->getSway().swayAngle);
}

TEST_F(RollingObjects, ABalloonRisesToItsPointIsPulledDownAndItsCordIsTwentyBrownSegments)
{
    ISpyBubble* balloon = add<ISpyBubble>("ball", "type='Bubble' dy='100' cord_tex='cord' cord_x='16' cord_y='0' "
                                                  "base_x='116' base_y='40' center_x='16' center_y='32'");
    // It starts 5 × 20 below its point and rises to it.
    EXPECT_FLOAT_EQ(balloon->getDrop(), 5.0f);
    for (int i = 0; i < 600; ++i)
        balloon->Update(0.01f);
    EXPECT_LT(balloon->getDrop(), 0.01f);

    // Moving down over it pulls it down.
    balloon->MouseMove(IPoint(116, 116));
    balloon->MouseMove(IPoint(116, 106));
    balloon->Update(0.01f);
    EXPECT_GT(balloon->getDropSpeed(), 0.0f);

    device.clearCalls();
    balloon->Draw();
    int lines = 0;
    for (const Render::RecordedCall& call : device.calls())
        if (call.name == "DrawLine")
        {
            ++lines;
            EXPECT_EQ(call.args[2].substr(4), "68512F") << call.text();
        }
    EXPECT_EQ(lines, 3 * ISpyBubble::kCordSegments); // three soft passes
    EXPECT_EQ(balloon->cordPoints().size(), static_cast<std::size_t>(ISpyBubble::kCordSegments + 1));
    EXPECT_EQ(balloon->cordPoints().front(), FPoint(16.0f, -60.0f));
}

TEST_F(RollingObjects, AFoundBalloonCannotBeHitInFlightIgnoresThePointerAndItsCordFades)
{
    ISpyBubble* balloon = add<ISpyBubble>("ball", "type='Bubble' dy='0'");
    EXPECT_TRUE(balloon->HitTest(IPoint(116, 116)));
    balloon->AcceptMessage(found(IPoint(60, 300)));
    for (int i = 0; i < 200 && balloon->getFindState() == ISpyPurchase::PickedUp; ++i)
        balloon->Update(0.01f);
    ASSERT_EQ(balloon->getFindState(), ISpyPurchase::Flying);
    EXPECT_LT(balloon->getCordFade(), 0.1f); // faded while it was picked up
    EXPECT_FALSE(balloon->HitTest(IPoint(116, 116)));
    balloon->Update(0.01f);
    EXPECT_GT(balloon->getCordFraction(), 0.0f);
    balloon->MouseMove(IPoint(116, 116));
    balloon->MouseMove(IPoint(116, 96));
    balloon->Update(0.01f);
    EXPECT_EQ(balloon->getDropSpeed(), 0.0f);
    // Drawn in flight with its cord and swing, within one frame's matrices.
    const int depth = device.GetMatrixStackDepth(1);
    balloon->Draw();
    EXPECT_EQ(device.GetMatrixStackDepth(1), depth);
    // "ShadowDisapp" for this balloon starts the cord's fade.
    ISpyBubble* other = add<ISpyBubble>("cart", "type='Bubble'");
    other->AcceptMessage(Message("ShadowDisapp", "cart"));
    EXPECT_FLOAT_EQ(other->getCordFade(), 0.99f);
    other->Update(0.01f);
    EXPECT_FLOAT_EQ(other->getCordFade(), 0.98f);
}

TEST_F(RollingObjects, ACartKeepsAtMostSixtyFourWheelsAndLogsTheRest)
{
    // 20,000 wheels once took half a minute and hundreds of megabytes to load.
    std::string wheels;
    for (int i = 0; i < 20000; ++i)
        wheels += "<koleso x='" + std::to_string(i % 64) + "' y='-8' texture='wheel' radius='8'/>";
    ISpyRoll* cart = add<ISpyRoll>("cart", "type='Roll' pos0_x='0' pos0_y='0' pos1_x='200' pos1_y='0'", wheels);
    EXPECT_EQ(cart->getWheels().size(), 64u);
    EXPECT_EQ(log.count("cart has more than 64 wheels (\"koleso\"); the rest are left out"), 1u);
    cart->Update(0.01f);
    cart->Draw();
}
