// Skeletons from their descriptions: posing by tracks, texture events, Play (blended) and
// PlayOnce, the bones' messages, drawing order and damaged descriptions.
#include "Anim/Skeletal/Bone.h"
#include "Anim/Skeletal/BoneTexture.h"
#include "Anim/Skeletal/SkeletalAnimation.h"
#include "Core/App/Message.h"
#include "Support/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace skeletontest;

// "wave", 2 s: the arm turns 0 -> 90 degrees and moves 0 -> 8 in x; it shows the spark at once
// and its hand again from 1.5 s; an event at 5 s lies past the end.
const std::string kWave =
    "<SkeletalAnimation name='wave' time='2' CanBeProgrammble='false'>"
    "<OneBoneAnimation nameBone='arm'><angle>" + steps("angle", {{0, 0}, {90, 1}}) + "</angle>"
    "<x>" + steps("x", {{0, 0}, {8, 1}}) + "</x><y/>"
    + events({{"spark", 0.0f}, {"hand", 1.5f}, {"dark", 5.0f}}) + "</OneBoneAnimation>"
    "</SkeletalAnimation>";
// "rest", 1 s: the arm holds -30 degrees and the body is lowered by 6.
const std::string kRest =
    "<SkeletalAnimation name='rest' time='1'>"
    "<OneBoneAnimation nameBone='arm'><angle>" + steps("angle", {{-30, 0}, {-30, 1}}) + "</angle></OneBoneAnimation>"
    "<OneBoneAnimation nameBone='body'><y>" + steps("y", {{-6, 0}, {-6, 1}}) + "</y>"
    "<yBound>" + steps("yBound", {{2, 0}, {4, 1}}) + "</yBound></OneBoneAnimation>"
    "</SkeletalAnimation>";

class SkeletonTest : public SkeletonFixture
{
protected:
    void SetUp() override
    {
        SkeletonFixture::SetUp();
        skeleton = build(figure(kWave + kRest));
        ASSERT_FALSE(skeleton->isEmpty());
        body = skeleton->findBone("body");
        arm = skeleton->findBone("arm");
        ASSERT_TRUE(body && arm);
    }
    void TearDown() override
    {
        skeleton.reset();
        SkeletonFixture::TearDown();
    }

    std::string armItem() const { return arm->getTextures().getCurrentName(); }

    std::unique_ptr<Skeleton> skeleton;
    Bone* body = nullptr;
    Bone* arm = nullptr;
};

TEST_F(SkeletonTest, TheDescriptionBuildsTheTreeTheOrderAndTheAnimations)
{
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_EQ(body->position, IPoint(100, 50));
    EXPECT_EQ(body->pivot, IPoint(10, 0));
    EXPECT_FLOAT_EQ(arm->globalAngle, 10.0f);
    ASSERT_EQ(skeleton->getDrawOrder().size(), 2u);
    EXPECT_EQ(skeleton->getDrawOrder()[1].boneName, "arm");
    // The first animation by name is current, every bone shows its first item at once.
    EXPECT_EQ(skeleton->GetAnimationName(), "rest");
    EXPECT_EQ(armItem(), "hand");
    EXPECT_FLOAT_EQ(arm->getTextures().getCrossFade().newAlpha(), 1.0f);
    // Each animation has a track per drawn bone, with or without keys.
    EXPECT_EQ(skeleton->findAnimation("wave")->getTracks().size(), 2u);
    EXPECT_TRUE(skeleton->findAnimation("wave")->findTrack("body")->angle.getKeys().empty());
    EXPECT_FALSE(skeleton->IsPlaying());
}

TEST_F(SkeletonTest, NothingMovesBeforeTheFirstPlay)
{
    skeleton->Update(1.0f);
    EXPECT_FLOAT_EQ(arm->angle, 0.0f);
    EXPECT_FLOAT_EQ(body->offsetY, 0.0f);
}

TEST_F(SkeletonTest, PlayOncePosesTheBonesAlongTheKeysAndHoldsTheLastPose)
{
    skeleton->PlayOnce("wave");
    skeleton->Update(1.0f);
    EXPECT_NEAR(arm->angle, 45.0f, 1e-3f);   // half of 2 s
    EXPECT_NEAR(arm->offsetX, 4.0f, 1e-3f);
    EXPECT_FALSE(skeleton->IsAnimationFinished());
    skeleton->Update(1.5f);
    EXPECT_NEAR(arm->angle, 90.0f, 1e-3f);
    EXPECT_TRUE(skeleton->IsAnimationFinished());
    skeleton->Update(1.0f);
    EXPECT_NEAR(arm->angle, 90.0f, 1e-3f);
    // The yBound channel of a bone without one is 0; a bone without keys rests.
    EXPECT_FLOAT_EQ(arm->yBound, 0.0f);
    EXPECT_FLOAT_EQ(body->angle, 0.0f);
}

TEST_F(SkeletonTest, TextureEventsFireOnceWhenTheirTimeIsPassed)
{
    skeleton->PlayOnce("wave");
    skeleton->Update(0.0f);
    EXPECT_EQ(armItem(), "hand");           // an event at 0 s waits for time to pass
    skeleton->Update(0.01f);
    EXPECT_EQ(armItem(), "spark");
    BoneTexture* spark = arm->getTextures().findItem("spark").get();
    ParticleEffect* started = spark->getEffect();
    ASSERT_NE(started, nullptr);
    EXPECT_TRUE(spark->getEffects().IsAlive(started));
    skeleton->Update(1.0f);
    EXPECT_EQ(spark->getEffect(), started);  // fired once: the effect was not restarted
    skeleton->Update(0.5f);                  // past 1.5 s
    EXPECT_EQ(armItem(), "hand");
    skeleton->Update(10.0f);                 // the event at 5 s lies past the 2-s end
    EXPECT_EQ(skeleton->findBone("body")->getTextures().getCurrentName(), "plain");
    // Events only reach the bone their track belongs to.
    EXPECT_EQ(body->getTextures().getCurrentName(), "plain");
    // The same animation again, while the spark shows: the textures are not reset, and the
    // events are armed again (the spark's effect starts anew).
    skeleton->PlayOnce("wave");
    skeleton->Update(0.01f);
    ASSERT_EQ(armItem(), "spark");
    ParticleEffect* second = spark->getEffect();
    skeleton->PlayOnce("wave");
    EXPECT_EQ(armItem(), "spark");
    skeleton->Update(0.01f);
    EXPECT_NE(spark->getEffect(), second);
    EXPECT_TRUE(spark->getEffects().IsAlive(spark->getEffect()));
}

TEST_F(SkeletonTest, PlayOnceOfAnotherAnimationPutsTheFirstTexturesBack)
{
    skeleton->PlayOnce("wave");
    skeleton->Update(0.1f);
    ASSERT_EQ(armItem(), "spark");
    skeleton->PlayOnce("rest");
    EXPECT_EQ(armItem(), "hand");
    EXPECT_FLOAT_EQ(arm->getTextures().getCrossFade().duration, 0.25f);
    EXPECT_EQ(skeleton->GetAnimationName(), "rest");
    skeleton->Update(0.5f);
    EXPECT_NEAR(arm->angle, -30.0f, 1e-3f);
    EXPECT_NEAR(body->offsetY, -6.0f, 1e-3f);
    EXPECT_NEAR(body->yBound, 3.0f, 1e-3f);
    // An unknown name changes nothing and reports nothing.
    skeleton->PlayOnce("nothing");
    EXPECT_EQ(skeleton->GetAnimationName(), "rest");
    EXPECT_EQ(log.count("nothing"), 0u);
}

TEST_F(SkeletonTest, PlayBlendsToTheFirstPoseThenPlaysTheAnimationFromItsStart)
{
    skeleton->PlayOnce("wave");
    skeleton->Update(2.0f);
    ASSERT_NEAR(arm->angle, 90.0f, 1e-3f);
    skeleton->Play("rest");
    EXPECT_EQ(skeleton->GetAnimationName(), "wave");   // still blending out of "wave"
    skeleton->Update(0.15f);
    EXPECT_NEAR(arm->angle, 30.0f, 1e-3f);             // half-way from 90 to -30
    EXPECT_NEAR(arm->offsetX, 4.0f, 1e-3f);            // from 8 to rest's 0 (it has no x keys)
    EXPECT_NEAR(body->offsetY, -3.0f, 1e-3f);
    EXPECT_NEAR(body->yBound, 1.0f, 1e-3f);            // from 0 to rest's first yBound, 2
    EXPECT_FALSE(skeleton->IsAnimationFinished());     // a blend never counts as finished
    skeleton->Update(0.15f);
    EXPECT_NEAR(arm->angle, -30.0f, 1e-3f);
    EXPECT_EQ(skeleton->GetAnimationName(), "wave");
    // The next update makes "rest" current from its start, and it plays once.
    skeleton->Update(0.25f);
    EXPECT_EQ(skeleton->GetAnimationName(), "rest");
    EXPECT_NEAR(body->yBound, 2.0f + 2.0f * 0.1875f, 1e-3f);   // ease(0.25) = 0.1875
    skeleton->Update(1.0f);
    EXPECT_TRUE(skeleton->IsAnimationFinished());
    EXPECT_NEAR(body->yBound, 4.0f, 1e-3f);
}

TEST_F(SkeletonTest, PlayOfTheCurrentAnimationBlendsBackToItsStartAndRestartsIt)
{
    skeleton->PlayOnce("wave");
    skeleton->Update(2.0f);
    skeleton->Play("wave");
    skeleton->Update(0.15f);
    EXPECT_NEAR(arm->angle, 45.0f, 1e-3f);   // from 90 back towards 0
    skeleton->Update(0.15f);
    skeleton->Update(1.0f);                  // switched, restarted, then 1 s of "wave"
    EXPECT_EQ(skeleton->GetAnimationName(), "wave");
    EXPECT_NEAR(arm->angle, 45.0f, 1e-3f);
    EXPECT_FALSE(skeleton->IsAnimationFinished());
}

TEST_F(SkeletonTest, PlayOfAnUnknownAnimationIsReportedAndChangesNothing)
{
    skeleton->PlayOnce("wave");
    skeleton->Update(1.0f);
    skeleton->Play("jump");
    EXPECT_EQ(log.count("Call to undefined skeletal animation: jump"), 1u);
    skeleton->Update(0.5f);
    EXPECT_EQ(skeleton->GetAnimationName(), "wave");
    EXPECT_NEAR(arm->angle, 90.0f * 0.8125f, 1e-3f);   // ease(0.75) of "wave", no blend
}

TEST_F(SkeletonTest, MessagesReachTheNamedBoneThroughItsParents)
{
    Bone* root = skeleton->getRoot();
    Message shift("Change Rotation Point", "arm");
    shift.getVariables().setPoint("shift", IPoint(3, -2));
    root->AcceptMessage(shift);
    EXPECT_EQ(arm->pivot, IPoint(3, -2));
    EXPECT_EQ(body->pivot, IPoint(10, 0));

    Message dark("Change Bone's Texture", "body");
    dark.getVariables().setString("textureName", "dark");
    root->AcceptMessage(dark);
    EXPECT_EQ(body->getTextures().getCurrentName(), "dark");

    // A programmable bone ignores plain texture changes, not programmed ones. The programmable
    // switch applies to the bone that receives it, whatever the data says.
    Message start("Start Programmable Animation", "arm");
    root->AcceptMessage(start);
    EXPECT_TRUE(body->programmable);
    EXPECT_FALSE(arm->programmable);
    Message plain("Change Bone's Texture", "body");
    plain.getVariables().setString("textureName", "plain");
    root->AcceptMessage(plain);
    EXPECT_EQ(body->getTextures().getCurrentName(), "dark");
    Message programmed("Program Change Bone's Texture", "body");
    programmed.getVariables().setString("textureName", "plain");
    root->AcceptMessage(programmed);
    EXPECT_EQ(body->getTextures().getCurrentName(), "plain");
    Message end("End Programmable Animation");
    root->AcceptMessage(end);
    EXPECT_FALSE(body->programmable);

    // A value of the wrong kind is logged, not thrown; an unknown item is ignored.
    Message wrong("Change Rotation Point", "arm");
    wrong.getVariables().setString("shift", "far");
    root->AcceptMessage(wrong);
    EXPECT_EQ(arm->pivot, IPoint(3, -2));
    EXPECT_EQ(log.count("wrong kind"), 1u);
    Message unknown("Change Bone's Texture", "arm");
    unknown.getVariables().setString("textureName", "glove");
    root->AcceptMessage(unknown);
    EXPECT_EQ(armItem(), "hand");
}

TEST_F(SkeletonTest, AnAnimationPassesOnlyTextureAndPivotChanges)
{
    SkeletalAnimation& wave = *skeleton->findAnimation("wave");
    Message start("Start Programmable Animation");
    wave.SendMessage(start);
    EXPECT_FALSE(body->programmable);
    Message dark("Change Bone's Texture", "body");
    dark.getVariables().setString("textureName", "dark");
    wave.SendMessage(dark);
    EXPECT_EQ(body->getTextures().getCurrentName(), "dark");
}

TEST_F(SkeletonTest, EachDrawnEntryDrawsItsBoneInItsParentsTurnedFrame)
{
    skeleton->PlayOnce("wave");
    skeleton->Update(2.0f);   // the arm at 90 + 10 degrees, moved by 8
    body->angle = 90.0f;      // and the body turned about its pivot (10, 0)
    device.quads.clear();
    skeleton->Draw();
    ASSERT_EQ(device.quads.size(), 2u) << "the body's and the arm's picture";
    // The body's 8x4 picture turned by 90 degrees about (110, 50): its bottom-left corner stays
    // at (100 + 10 - 0, 50 - 10), its bottom-right corner (108, 50) goes to (110, 48).
    EXPECT_EQ(device.quads[0].corners[0], IPoint(110, 40));
    EXPECT_EQ(device.quads[0].corners[1], IPoint(110, 48));
    // The arm's origin (28, 30) in the body's frame: turned about (10, 0) to (80, 68); the arm's
    // own 100 degrees (90 on top of the body's 90 and its rest 10) sends its bottom-right corner
    // (4, 0) to 4 * (cos 190, sin 190) from there.
    EXPECT_EQ(device.quads[1].corners[0], IPoint(80, 68));
    EXPECT_EQ(device.quads[1].corners[1], IPoint(76, 67));
}

TEST_F(SkeletonTest, TheDrawingOrderDecidesWhatIsDrawnAndHowOften)
{
    auto twice = build(figure(kWave, "<Bone nameBone='arm'/><Bone nameBone='body' draw='false'/>"
                                     "<Bone nameBone='arm' draw='yes'/><Bone nameBone='arm' draw='true'/>"));
    device.quads.clear();
    twice->Draw();
    ASSERT_EQ(device.quads.size(), 2u) << "the arm twice; the body and the entry with draw='yes' hidden";
    EXPECT_EQ(device.quads[0].corners[0], device.quads[1].corners[0]);
}

} // namespace
