// Damaged and unusual skeleton descriptions: logged, never fatal, and what can be read is kept.
#include "Anim/Skeletal/Bone.h"
#include "Anim/Skeletal/SkeletalAnimation.h"
#include "Support/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace skeletontest;

class SkeletonInputTest : public SkeletonFixture
{
};

TEST_F(SkeletonInputTest, ADescriptionWithoutBonesGivesAnEmptySkeletonThatTakesEveryCall)
{
    // In turn: no skeleton at all, a skeleton without bones whose drawing order still names one,
    // and a tag in lower case, which is not read as a bone.
    const char* const broken[] = {
        "<Figure/>",
        "<Figure><Skeleton/><DrawOrder><Bone nameBone='a'/></DrawOrder></Figure>",
        "<Figure><Skeleton><bone name='lower case'/></Skeleton></Figure>",
    };
    for (const char* text : broken)
    {
        auto skeleton = build(text, 7);
        EXPECT_TRUE(skeleton->isEmpty()) << text;
        skeleton->Play("any");
        skeleton->PlayOnce("any");
        skeleton->Update(0.5f);
        // The device keeps the quads of earlier drawing, so the list is emptied to see this
        // skeleton's alone.
        device.quads.clear();
        skeleton->Draw();
        EXPECT_TRUE(device.quads.empty()) << text;
        // With nothing to play the skeleton counts as finished, so code that waits for the end
        // does not wait for ever.
        EXPECT_TRUE(skeleton->IsAnimationFinished());
        EXPECT_EQ(skeleton->GetAnimationName(), "");
    }
    EXPECT_EQ(log.count("Skeleton 7: the description has no"), 3u);
    // Each round asks for the unknown name twice, yet there is one line per round: Play reports it
    // and PlayOnce stays silent.
    EXPECT_EQ(log.count("Call to undefined skeletal animation: any"), 3u);
}

TEST_F(SkeletonInputTest, UnreadableFilesGiveNoSkeleton)
{
    EXPECT_EQ(Skeleton::LoadFile("missing.xml", 1), nullptr);
    // The bone is never closed, so the text is not well-formed XML. It gives the same null result
    // and the same log line as a file that does not exist.
    filetest::writeFile("broken.xml", "<Figure><Skeleton><Bone name='a'></Skeleton>");
    EXPECT_EQ(Skeleton::LoadFile("broken.xml", 1), nullptr);
    EXPECT_EQ(log.count("Cannot read the skeleton description"), 2u);
    filetest::writeFile("good.xml", figure(""));
    auto loaded = Skeleton::LoadFile("good.xml", 1);
    ASSERT_NE(loaded, nullptr);
    // A description with no animations is still a good one, and its bones can be found.
    EXPECT_NE(loaded->findBone("arm"), nullptr);
}

TEST_F(SkeletonInputTest, NumbersOutOfRangeAreLoggedAndReplaced)
{
    auto skeleton = build(
        "<Figure><Skeleton><Bone name='a'><position x='99999999' y='-5'/>"
        "<attributes globalAngle='nan' x='3' y='-9999999' textureFirst='p'/>"
        "<TextureChanger><texture name='p' textureId='skel_plain'/></TextureChanger></Bone></Skeleton>"
        "<DrawOrder><Bone nameBone='a'/></DrawOrder><SkeletalAnimations>"
        "<SkeletalAnimation name='bad' time='-1'><OneBoneAnimation nameBone='a'><angle>"
        "<step time='0' angle='inf'/><step time='2' angle='5'/><step time='nan' angle='5'/><step time='1' angle='40'/>"
        "</angle><texture><step name='p' time='1e30'/><step name='p' time='0.5'/></texture></OneBoneAnimation>"
        "</SkeletalAnimation></SkeletalAnimations></Figure>");
    Bone* bone = skeleton->findBone("a");
    ASSERT_NE(bone, nullptr);
    // Each coordinate is judged by itself: the huge x becomes 0 while the valid y of -5 is kept.
    // The pivot below shows the same with its axes swapped.
    EXPECT_EQ(bone->position, IPoint(0, -5));
    EXPECT_EQ(bone->pivot, IPoint(3, 0));
    EXPECT_FLOAT_EQ(bone->globalAngle, 0.0f);
    const SkeletalAnimation* bad = skeleton->findAnimation("bad");
    ASSERT_NE(bad, nullptr);
    // The negative length becomes 0, and the animation itself is kept.
    EXPECT_FLOAT_EQ(bad->getDuration(), 0.0f);
    const BoneTrack& track = *bad->findTrack("a");
    // Of the four keys those at 0 and 1 remain; the times 2 and nan drop theirs. A bad value is
    // treated differently from a bad time: its key stays, with 0 in its place.
    ASSERT_EQ(track.angle.getKeys().size(), 2u) << "keys with times outside 0..1 are skipped";
    EXPECT_FLOAT_EQ(track.angle.getKeys()[0].value, 0.0f) << "an infinite value becomes 0";
    // The event at 0.5 stays and the one at 1e30 is dropped.
    ASSERT_EQ(track.events.size(), 1u);
    // A lower bound, so that one more line about a damaged number does not break the test.
    EXPECT_GE(log.count("out of range"), 7u);
    // An animation of no length stands at its end at once, with finite values.
    skeleton->PlayOnce("bad");
    skeleton->Update(0.1f);
    EXPECT_TRUE(skeleton->IsAnimationFinished());
    // 40 is the value of the key at time 1, the end pose. Dividing the elapsed time by the zero
    // length would not give a finite position here.
    EXPECT_NEAR(bone->angle, 40.0f, 1e-3f);
}

TEST_F(SkeletonInputTest, BonesWithoutPicturesDrawNothingAndAreLogged)
{
    auto skeleton = build("<Figure><Skeleton><Bone name='bare'><Childs>"
                          "<Bone name='lost'><attributes textureFirst='none'/>"
                          "<TextureChanger><texture name='p' textureId='skel_plain'/><texture name='q'/>"
                          "</TextureChanger></Bone></Childs></Bone></Skeleton>"
                          "<DrawOrder><Bone nameBone='bare'/><Bone nameBone='lost'/><Bone nameBone='ghost'/>"
                          "</DrawOrder></Figure>");
    device.quads.clear();
    skeleton->Draw();
    // "bare" has no items, "lost" starts with a name that is not among its items, and "ghost" does
    // not exist, so no entry of the drawing order yields a quad.
    EXPECT_TRUE(device.quads.empty());
    EXPECT_EQ(log.count("bone \"bare\" has no texture; it draws nothing"), 1u);
    EXPECT_EQ(log.count("its first texture \"none\" is none of its items"), 1u);
    EXPECT_EQ(log.count("the texture item \"q\" names no texture"), 1u);
    EXPECT_EQ(log.count("the drawing order names \"ghost\", which is no bone"), 1u);
    // A message can still pick an item later.
    Message pick("Change Bone's Texture", "lost");
    // The item "p" was read properly; only the choice of the first item failed, so it can still be
    // shown.
    pick.getVariables().setString("textureName", "p");
    // The root is "bare", which hands the message down to its child "lost".
    skeleton->getRoot()->AcceptMessage(pick);
    skeleton->getRoot()->Update(0.25f);   // the fade in from nothing
    skeleton->Draw();
    // The one quad belongs to "lost"; "bare" still has nothing to draw.
    EXPECT_EQ(device.quads.size(), 1u);
}

TEST_F(SkeletonInputTest, APivotBoneWithoutPicturesIsNoError)
{
    // A neck that only carries its head: the faces of the level's customers are built so.
    auto skeleton = build("<Figure><Skeleton><Bone name='neck'><Childs>"
                          "<Bone name='head'><attributes textureFirst='p'/>"
                          "<TextureChanger><texture name='p' textureId='skel_plain'/></TextureChanger></Bone>"
                          "</Childs></Bone></Skeleton>"
                          "<DrawOrder><Bone nameBone='neck' draw='false'/><Bone nameBone='head'/></DrawOrder></Figure>");
    ASSERT_NE(skeleton->findBone("head"), nullptr);
    // The missing texture is still noted once, even though the drawing order hides the neck.
    EXPECT_EQ(log.count("bone \"neck\" has no texture"), 1u);
    EXPECT_EQ(log.count("Color = Red"), 0u) << "a pivot bone is a normal build, not an error";
}

TEST_F(SkeletonInputTest, NestingAndCountsAreCapped)
{
    // 40 bones, each inside the one before, named by their depth from b0.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<Bone name='b" + std::to_string(i) + "'><Childs>";
    for (int i = 0; i < 40; ++i)
        deep += "</Childs></Bone>";
    auto skeleton = build("<Figure><Skeleton>" + deep + "</Skeleton></Figure>");
    EXPECT_NE(skeleton->findBone("b31"), nullptr);
    // b0 is the first level, so b31 is the 32nd and last one kept. b32 is left out together with
    // the seven bones inside it.
    EXPECT_EQ(skeleton->findBone("b32"), nullptr);
    // One line covers the whole branch, since nothing below the cut is read.
    EXPECT_EQ(log.count("bones nested deeper than 32"), 1u);
}

TEST_F(SkeletonInputTest, ALaterAnimationReplacesAnEarlierOneOfTheSameName)
{
    auto skeleton = build(figure("<SkeletalAnimation name='a' time='1'/><SkeletalAnimation name='a' time='3'/>"
                                 "<SkeletalAnimation name='b' time='2'/>"));
    // Three entries share two names. The second "a" takes the place of the first, which is why its
    // length is 3 s and not 1 s.
    ASSERT_EQ(skeleton->getAnimations().size(), 2u);
    EXPECT_FLOAT_EQ(skeleton->findAnimation("a")->getDuration(), 3.0f);
    // Events naming no item of their bone are said once when the description is read.
    auto stray = build(figure("<SkeletalAnimation name='s' time='1'><OneBoneAnimation nameBone='arm'>"
                              + events({{"glove", 0.1f}, {"glove", 0.2f}}) + "</OneBoneAnimation></SkeletalAnimation>"));
    // Two events name the missing item, but the bone and item pair is logged once.
    EXPECT_EQ(log.count("bone \"arm\" has no texture item \"glove\""), 1u);
}

} // namespace
