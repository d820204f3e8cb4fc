// Light in the scene: the fan of rays and the motes of dust, their laws on their own, then the two
// objects as the factory makes them from level nodes.
#include "SceneObjectTestSupport.h"
#include "SceneObjects/DustInLight.h"
#include "SceneObjects/ISpyLightRays.h"
#include "SceneObjects/LightLaws.h"
#include "SceneObjects/SceneObjectFactory.h"
#include "Support/WidgetTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

// --- Laws ---------------------------------------------------------------------------------------

TEST(LightLaws, AFanSpansFortyStepsWhateverItsCountAndShiftsItsRaysByHeight)
{
    // The rows follow from y = 260 + 4.75 * step, with the step held at 40, and from x = shift -
    // downX, where the shift is -80 low down, 0 in between and +80 high up. Ray 20 thus has y =
    // 260 + 95 = 355.
    scenelight::FanSettings fan;
    fan.count = 60;
    fan.downX = 10.0f;
    const std::vector<scenelight::Ray> rays = scenelight::layFan(fan);
    ASSERT_EQ(rays.size(), 60u);
    // Rays beyond step 40 all lie on the last step: y = 260 + 190 = 450 and x = 80 - 10 = 70. A
    // larger count makes the top of the fan denser, not longer.
    for (std::size_t i = 40; i < 60; ++i)
    {
        EXPECT_FLOAT_EQ(rays[i].y, 450.0f) << i;
        EXPECT_FLOAT_EQ(rays[i].x, 70.0f) << i;
    }
    EXPECT_FLOAT_EQ(rays[0].y, 260.0f);
    EXPECT_FLOAT_EQ(rays[0].x, -90.0f);  // low down: shifted left
    EXPECT_FLOAT_EQ(rays[20].y, 355.0f);
    EXPECT_FLOAT_EQ(rays[20].x, -10.0f); // between: only downX
    EXPECT_FLOAT_EQ(rays[20].angle, -18.0f);
}

TEST(LightLaws, ChannelsRampBetweenTwoWholeNumbersAndAMirroredFanIsDimmer)
{
    struct Row
    {
        float x;
        int a;
        int b;
        int expected;
    };
    // The position is held to 0..1 and the result is cut, not rounded: 232 + 0.5 * 23 = 243.5
    // gives 243.
    const Row rows[] = {{-0.5f, 232, 255, 232}, {0.0f, 232, 255, 232}, {0.5f, 232, 255, 243},
                        {0.99f, 0, 100, 99},    {1.0f, 232, 255, 255},  {2.0f, 0, 32, 32}};
    for (const Row& row : rows)
        EXPECT_EQ(scenelight::ramp(row.x, row.a, row.b), row.expected) << row.x;

    const scenelight::AlphaRange plain = scenelight::fanAlphaRange(8.0f, 32.0f, false);
    const scenelight::AlphaRange mirrored = scenelight::fanAlphaRange(8.0f, 32.0f, true);
    EXPECT_EQ(plain.low, 8);
    EXPECT_EQ(plain.high, 32);
    // Mirroring takes 4 off both ends of the range, 8 to 4 and 32 to 28. The low end stops at
    // zero: 2.5 - 4 would be negative, and a negative alpha makes no sense as a colour channel.
    EXPECT_EQ(mirrored.low, 4);
    EXPECT_EQ(mirrored.high, 28);
    EXPECT_EQ(scenelight::fanAlphaRange(2.5f, 32.0f, true).low, 0);
    // A mirrored ray turns the other way and is drawn flipped along its length.
    const scenelight::Ray ray {0.0f, 0.0f, -18.0f};
    const scenelight::RayPose pose = scenelight::rayPose(ray, 1.0f, 2.0f, 0.0f, false);
    const scenelight::RayPose flipped = scenelight::rayPose(ray, 1.0f, 2.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(flipped.turn, -pose.turn);
    EXPECT_FLOAT_EQ(flipped.length, -pose.length);
    EXPECT_GE(pose.length, 0.5f);
    EXPECT_LE(pose.length, 1.2f);
}

TEST(LightLaws, AMoteIsPlacedOnlyOnALitPixelAndGivesUpOnADarkMask)
{
    // A fixed seed makes the random places the same on each run.
    math::srand(7);
    // Lit only in 8 x 8 squares of a checkerboard.
    const scenelight::MaskTest checker = [](int x, int y) { return (x / 8 + y / 8) % 2 == 0; };
    for (int i = 0; i < 200; ++i)
    {
        scenelight::Mote mote;
        // A value left over from an earlier life, so the zero checked below shows that placing a
        // mote starts its life again.
        mote.phase = 0.7f;
        // Sizes of zero mean "not given" and lead to the plain range, 0.3 up to but not including
        // 0.5.
        ASSERT_TRUE(scenelight::placeMote(mote, checker, 0.0f, 0.0f));
        // The cast to int gives the pixel under the mote, so the whole position, with its
        // fraction, has to lie in a lit square.
        EXPECT_TRUE(checker(static_cast<int>(mote.x), static_cast<int>(mote.y)));
        EXPECT_EQ(mote.phase, 0.0f);
        EXPECT_GE(mote.scale, 0.3f);
        EXPECT_LT(mote.scale, 0.5f);
        EXPECT_GE(mote.peakAlpha, 70);
        EXPECT_LT(mote.peakAlpha, 100);
        EXPECT_LE(std::fabs(mote.endAngle - mote.startAngle), 30.0f);
    }
    // With both sizes given they set its scale.
    scenelight::Mote sized;
    ASSERT_TRUE(scenelight::placeMote(sized, checker, 1.0f, 2.0f));
    EXPECT_GE(sized.scale, 1.0f);
    EXPECT_LT(sized.scale, 2.0f);
    // A dark mask: a bounded number of tries, the mote untouched.
    int tries = 0;
    scenelight::Mote lost;
    lost.x = 5.0f;
    // The mask counts how often it is asked and answers false each time, since the count is above
    // zero from the first call.
    EXPECT_FALSE(scenelight::placeMote(lost, [&tries](int, int) { return ++tries < 0; }, 0.0f, 0.0f));
    EXPECT_EQ(tries, scenelight::kMoteTries);
    // Five was set before the call, so finding it again shows that a failed search writes no
    // half-made place into the mote.
    EXPECT_EQ(lost.x, 5.0f);
    // A mote fades in and out over its life.
    scenelight::Mote life;
    life.peakAlpha = 100;
    EXPECT_EQ(scenelight::moteColour(life, 0.0f, 0.0f).alpha, 0);
    life.phase = 0.5f;
    // Halfway through its life a mote is close to its peak of 100; at the very start its alpha is
    // 0, so it does not pop up.
    EXPECT_GE(scenelight::moteColour(life, 0.0f, 0.0f).alpha, 90);
}

// --- Objects ------------------------------------------------------------------------------------

namespace {

// Fixture for the two objects as a level makes them. The ray picture is declared with the resource
// manager, while the window, the dust picture and the masks are the level's own textures.
class LightObjects : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        widgettest::declareTexture("ISpyLightRay", 64, 16);
        writePicture("pics/window.png", 32, 32);
        writePicture("pics/dot.png", 8, 8);
        // Lit in its left half only (x < 100), 200 x 100.
        writePicture("pics/mask.png", 200, 100, [](int x, int) { return static_cast<std::uint8_t>(x < 100 ? 255 : 0); });
        writePicture("pics/dark.png", 16, 16, [](int, int) { return static_cast<std::uint8_t>(0); });
        loadTextures(R"(<Resources><texture2D id="window" path="pics/window.png"/><texture2D id="DustLight" path="pics/dot.png"/>)"
                     R"(<texture2D id="LightMask1" path="pics/mask.png"/><texture2D id="dark" path="pics/dark.png"/></Resources>)");
    }
    // Makes an object through the factory, checks its class and hands it to the field, which owns
    // it from then on; the returned pointer is good as long as the field keeps the item. A wrong
    // class fails the test and returns null, but does not stop the caller.
    template <class T>
    T* add(const std::string& attributes)
    {
        SceneObjectFactory::Made made = SceneObjectFactory::Create(
            node("<picture textureId='window' x='40' y='20' objectId='light'><attributes " + attributes + "/></picture>"),
            field.get());
        T* raw = dynamic_cast<T*>(made.item.get());
        EXPECT_NE(raw, nullptr) << attributes;
        field->getItems().push_back(std::move(made.item));
        return raw;
    }
    // Counts the recorded device calls with exactly this name. A picture may be drawn by DrawQuad
    // or DrawQuadUV4, so callers add the two counts.
    int count(const char* name) const
    {
        int n = 0;
        for (const Render::RecordedCall& call : device.calls())
            n += call.name == name ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(LightObjects, RaysFadeInToTheirRangeAndAMirroredFanStaysDimmer)
{
    ISpyLightRays* rays = add<ISpyLightRays>("type='LightRays' N='60' downX='10'");
    // Without "N" the fan has 40 rays, and RayType 1 makes it the mirrored one.
    ISpyLightRays* mirrored = add<ISpyLightRays>("type='LightRays' RayType='1' downX='10'");
    EXPECT_EQ(rays->getRays().size(), 60u);
    EXPECT_EQ(mirrored->getRays().size(), 40u);
    EXPECT_EQ(rays->alphaRange().low, 0);
    // 60 steps of 0.02 make 1.2 seconds, enough for the fade to finish: the low end rises from 0
    // to its full 8.
    for (int i = 0; i < 60; ++i)
    {
        rays->Update(0.02f);
        mirrored->Update(0.02f);
    }
    EXPECT_EQ(rays->alphaRange().low, 8);
    EXPECT_EQ(rays->alphaRange().high, 32);
    EXPECT_EQ(mirrored->alphaRange().low, 4);
    EXPECT_EQ(mirrored->alphaRange().high, 28);
    EXPECT_EQ(log.count("downX"), 0u);

    // Drawn additively, one picture a ray, the blending restored after.
    device.clearCalls();
    rays->Draw();
    EXPECT_EQ(count("DrawQuad") + count("DrawQuadUV4"), 60);
    ASSERT_GE(count("SetBlendMode"), 2);
    std::vector<std::string> modes;
    for (const Render::RecordedCall& call : device.calls())
        if (call.name == "SetBlendMode")
            modes.push_back(call.args[0]);
    // If the last mode were not the alpha blending, whatever is drawn after the rays would be
    // added to the picture as well.
    EXPECT_EQ(modes.front(), std::to_string(Render::BLEND_ADD));
    EXPECT_EQ(modes.back(), std::to_string(Render::BLEND_ALPHA));
}

TEST_F(LightObjects, RaysWithoutDownXTakeZeroAndSayItOnce)
{
    ISpyLightRays* rays = add<ISpyLightRays>("type='LightRays'");
    // With downX taken as 0 only the shift of the lowest ray is left, -80.
    EXPECT_FLOAT_EQ(rays->getRays()[0].x, -80.0f);
    EXPECT_EQ(log.count("\"downX\" is missing"), 1u);
    rays->Update(0.1f);
    rays->Draw();
    // Updating and drawing must not repeat the report, which would otherwise fill the log on each
    // frame.
    EXPECT_EQ(log.count("\"downX\" is missing"), 1u);
}

TEST_F(LightObjects, MotesLieOnTheLitPartOfTheMaskAndAreNeverOrdered)
{
    math::srand(11);
    // A findable node: customers still never order it.
    SceneObjectFactory::Made made = SceneObjectFactory::Create(
        node("<picture textureId='window' x='40' y='20' objectId='dust'><attributes type='DustInLight' N='30' "
             "scaleMin='2'/><text1 value='dust'/></picture>"),
        field.get());
    DustInLight* dust = dynamic_cast<DustInLight*>(made.item.get());
    ASSERT_NE(dust, nullptr);
    // The node has a name, which would make a plain picture findable; the type overrides that.
    EXPECT_FALSE(made.findable);
    ASSERT_EQ(dust->getMotes().size(), 30u);
    // Their whole lives and new places, over ten seconds.
    for (int frame = 0; frame <= 500; ++frame)
    {
        for (const scenelight::Mote& mote : dust->getMotes())
        {
            // No "Mask" is given, so the motes use LightMask1, which is lit for x below 100 and is
            // 100 high.
            ASSERT_LT(mote.x, 100.0f);
            ASSERT_LT(mote.y, 100.0f);
            // "scaleMin" without "scaleMax": the plain sizes.
            ASSERT_GE(mote.scale, 0.3f);
            ASSERT_LT(mote.scale, 0.5f);
        }
        dust->Update(0.02f);
    }
    // Its own picture takes the mouse but is not drawn: only the motes, additively.
    EXPECT_TRUE(dust->HitTest(IPoint(50, 30)));
    device.clearCalls();
    dust->Draw();
    // One quad for each mote; the object's own picture would make it 31.
    EXPECT_EQ(count("DrawQuad") + count("DrawQuadUV4"), 30);
}

TEST_F(LightObjects, ADarkMaskPlacesNoMoteAndSaysSo)
{
    DustInLight* dust = add<DustInLight>("type='DustInLight' Mask='dark'");
    // The search for a place gives up on each mote, so the list stays empty instead of holding
    // motes in the dark, and the log has one line for the object.
    EXPECT_TRUE(dust->getMotes().empty());
    EXPECT_EQ(log.count("no lit place for a mote"), 1u);
    // With no motes there is nothing to move or draw, and both calls have to cope with the empty
    // list.
    dust->Update(0.5f);
    dust->Draw();
}
