// A bone's texture items: the cross-fade between the previous and the new item, particle items
// restarting their effect, and the level screen's texture switcher.
#include "Anim/Skeletal/BoneTexture.h"
#include "Anim/Skeletal/TextureChanger.h"
#include "Anim/Skeletal/TextureSwitcher.h"
#include "Effects/ParticleEffect.h"
#include "Support/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace skeletontest;

// Gives every test a changer with two plain pictures and one particle item, with "plain" already
// fully shown.
class TextureChangerTest : public SkeletonFixture
{
protected:
    void SetUp() override
    {
        SkeletonFixture::SetUp();
        changer.addItem("plain", BoneTexture::makeTexture("skel_plain"));
        changer.addItem("dark", BoneTexture::makeTexture("skel_dark"));
        changer.addItem("spark", BoneTexture::makeParticle("Endless"));
        // A fade of no length, so that no test starts in the middle of one.
        changer.ChangeTexture("plain", 0.0f);
    }

    // The alpha of each quad drawn, in drawing order.
    std::vector<int> drawnAlphas()
    {
        // The quads of earlier drawing would otherwise be counted again.
        device.quads.clear();
        changer.Draw();
        std::vector<int> alphas;
        for (const PlacingDevice::Quad& quad : device.quads)
            alphas.push_back(quad.alpha);
        return alphas;
    }

    TextureChanger changer;
};

TEST_F(TextureChangerTest, TheOldItemFadesOutAlongACosineAndTheNewInAlongASine)
{
    changer.ChangeTexture("dark", 0.25f);
    EXPECT_EQ(changer.getCurrentName(), "dark");
    EXPECT_FLOAT_EQ(changer.getCrossFade().oldAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(changer.getCrossFade().newAlpha(), 0.0f);
    changer.Update(0.125f);
    // Half of the fade is 45 degrees, where cosine and sine are both about 0.707. Their squares
    // add up to 1 throughout the fade.
    EXPECT_NEAR(changer.getCrossFade().oldAlpha(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(changer.getCrossFade().newAlpha(), std::sqrt(0.5f), 1e-5f);
    // 0.7071 * 255 = 180.3, cut to 180.
    EXPECT_EQ(drawnAlphas(), (std::vector<int> {180, 180})) << "old first, then new, both at 0.707";
    changer.Update(1.0f);   // held at the end
    // 1.125 s have passed in all, but the elapsed time stops at the fade's length. If it ran on,
    // the angle would pass 90 degrees and the new item would grow dim again.
    EXPECT_FLOAT_EQ(changer.getCrossFade().elapsed, 0.25f);
    EXPECT_EQ(drawnAlphas(), (std::vector<int> {255})) << "the old item at alpha 0 is not drawn";
}

TEST_F(TextureChangerTest, AFadeOfNoLengthShowsTheNewItemAlone)
{
    changer.ChangeTexture("dark", 0.0f);
    // The fade counts as complete at once, with no Update needed and no division by its zero
    // length showing up in the alphas.
    EXPECT_FLOAT_EQ(changer.getCrossFade().oldAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(changer.getCrossFade().newAlpha(), 1.0f);
    EXPECT_EQ(drawnAlphas().size(), 1u);
}

TEST_F(TextureChangerTest, AskingForTheShownItemDoesNotRestartTheFadeButRestartsAParticleItem)
{
    changer.ChangeTexture("dark", 0.25f);
    changer.Update(0.1f);
    changer.ChangeTexture("dark", 0.25f);
    // Still 0.1 and not 0: code may ask for the same item again and again without holding back its
    // fade.
    EXPECT_FLOAT_EQ(changer.getCrossFade().elapsed, 0.1f);

    changer.ChangeTexture("spark", 0.25f);
    BoneTexture& spark = *changer.findItem("spark");
    // Kept only to compare and to ask whether it is alive; once the item restarts, this pointer
    // must not be dereferenced.
    ParticleEffect* first = spark.getEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(spark.getEffects().IsAlive(first));
    changer.Update(0.1f);
    changer.ChangeTexture("spark", 0.25f);
    // The change from "dark" to "spark" had set the time back to 0, so this 0.1 comes from the
    // single update since. The second request restarted the effect but not the fade.
    EXPECT_FLOAT_EQ(changer.getCrossFade().elapsed, 0.1f);
    EXPECT_FALSE(spark.getEffects().IsAlive(first)) << "the running copy was killed";
    EXPECT_TRUE(spark.getEffects().IsAlive(spark.getEffect()));
    EXPECT_NE(spark.getEffect(), first);
}

TEST_F(TextureChangerTest, UnknownItemsAreIgnoredAndNamesKeepTheirFirstItem)
{
    changer.ChangeTexture("missing", 0.25f);
    EXPECT_EQ(changer.getCurrentName(), "plain");
    // A name already taken is refused with false, and the check below shows that the first texture
    // stays.
    EXPECT_FALSE(changer.addItem("plain", BoneTexture::makeTexture("skel_dark")));
    EXPECT_EQ(changer.findItem("plain")->getTexture()->id, "skel_plain");
}

TEST_F(TextureChangerTest, TheSwitcherDrawsOnePictureAtRestAndTwoWhileSwitching)
{
    TextureSwitcher switcher;
    switcher.textures = {Core::ResourceManagerImpl::instance().getTexture("skel_plain", true),
                         Core::ResourceManagerImpl::instance().getTexture("skel_dark", true)};
    switcher.offsets = {IPoint(1, 2)};   // the second picture has no offset of its own
    // Captures by reference, so each call draws with the fields as they were last set.
    auto quads = [&] {
        device.quads.clear();
        switcher.Draw(IPoint(10, 10));
        return device.quads.size();
    };
    EXPECT_EQ(quads(), 1u);
    // The place plus the first picture's offset: (10 + 1, 10 + 2).
    EXPECT_EQ(device.quads[0].corners[0], IPoint(11, 12));
    switcher.target = 1;
    switcher.next = 1;
    switcher.currentAlpha = 128;
    switcher.nextAlpha = 400;   // clamped
    EXPECT_EQ(quads(), 2u);
    EXPECT_EQ(device.quads[0].alpha, 128);
    EXPECT_EQ(device.quads[1].alpha, 255);
    // With no offset in the list the second picture is drawn at the bare place, without reading
    // past the end.
    EXPECT_EQ(device.quads[1].corners[0], IPoint(10, 10));
    // Only indices 0 and 1 exist, so just the current picture is left.
    switcher.next = 7;          // no such picture: skipped
    EXPECT_EQ(quads(), 1u);
}

} // namespace
