/*
 * Steps frame animations built from small XML elements and checks which frame they show, what they
 * draw and how a clone starts. The strip tests write a grey picture of cells, advance the
 * animation with Update and read either its current frame or the quads taken down by a recording
 * device. A second fixture with a real device checks numbered pictures by their pixels, and the
 * loading of declarations through the resource manager. The first Update of an animation uses no
 * time, so the timed tests spend one before they count. The recording device is installed through
 * the global Render::device, which the fixture puts back after each test.
 */
#include "Render/Animations/Animation.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/TextureTestSupport.h"

#include <rapidxml.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// Parses an "animation" element and makes the animation from it.
std::unique_ptr<Render::Animation> animationFrom(const std::string& xml)
{
    // rapidxml parses in place: it writes into this buffer, needs the closing zero, and its nodes
    // point into it. Buffer and document both end with this function, so the animation must not
    // keep pointers into the element.
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    return std::unique_ptr<Render::Animation>(Render::Animation::Create(document.first_node()));
}

// A file name no earlier test used: textures are kept by path for the whole process.
std::string freshName(const char* stem)
{
    // One counter serves all stems, so the first names may be "strip1" and then "walk2". The
    // number alone makes a name unique within the process.
    static std::atomic<int> counter{0};
    return std::string(stem) + std::to_string(++counter);
}

// Animations over a strip picture, drawn on a recording device.
class AnimationTest : public ::testing::Test
{
protected:
    // The previous device is saved before the recorder takes its place. In the other order the
    // recorder would be saved and the real device lost.
    void SetUp() override
    {
        Render::clearImageInfoCache();
        saved = Render::device;
        Render::device = &recorder;
    }
    // The recorder is a member of the fixture and dies with it, so the global must stop pointing
    // at it here.
    void TearDown() override { Render::device = saved; }

    // A strip of count cells of 100 × 50 in a 512 × 64 picture, at fps frames per second.
    std::unique_ptr<Render::Animation> strip(int count, const std::string& extra = "",
                                             const std::string& playback = "fps=\"10\"")
    {
        // The picture holds five whole cells side by side (512 / 100, with 12 pixels over). The
        // extra text becomes attributes of the "frames" element and the playback text those of
        // "playback", so both must be well-formed attribute lists.
        const std::string file = freshName("strip") + ".png";
        texturetest::writeSolidPicture(file, 512, 64, 0x808080);
        return animationFrom("<animation id=\"a\" texture=\"" + file + "\"><frames width=\"100\" height=\"50\" count=\"" +
                             std::to_string(count) + "\" " + extra + "/><playback " + playback + "/></animation>");
    }

    // The frames shown by successive updates of one frame duration (0.1 s), after the first update.
    static std::vector<int> framesOver(Render::Animation& animation, int steps)
    {
        // Spends the update that uses no time. Without it the first 0.1 s would be swallowed and
        // every expected list would be one step late.
        animation.Update(0.0f);
        std::vector<int> frames;
        for (int i = 0; i < steps; ++i)
        {
            animation.Update(0.1f);
            frames.push_back(animation.getCurrentFrame());
        }
        return frames;
    }

    std::vector<Render::RecordedCall> quads() const
    {
        // Holds copies of the calls, so a result stays usable after recorder.clearCalls().
        std::vector<Render::RecordedCall> found;
        for (const Render::RecordedCall& call : recorder.calls())
            if (call.name == "DrawQuad")
                found.push_back(call);
        return found;
    }

    filetest::TempWorkingFolder folder;
    Render::RecordingDevice recorder{800, 600, 800, 600, true};
    Render::RenderDeviceInterface* saved = nullptr;
};

TEST_F(AnimationTest, PlaybackFlagsStepThroughTheFramesAsTheTableSays)
{
    // One row of the table: the flags, the frame after each of eight updates, and whether the
    // animation still plays after the last.
    struct Case
    {
        int flags;
        std::vector<int> frames;
        bool playingAfter;
    };
    // The flags are bits: 1 runs backward, 2 turns at the end, 4 repeats. With 5 (backward and
    // repeating) the four frames start at 3, go 2, 1, 0 and jump to 3 again. With 6 the end frames
    // are not shown twice at a turn: 3 is followed by 2. Without bit 4 a one-way run ends after
    // three steps and a there-and-back run after six, so eight steps reach past the end of both.
    const std::vector<Case> cases = {
        {0, {1, 2, 3, 3, 3, 3, 3, 3}, false},
        {1, {2, 1, 0, 0, 0, 0, 0, 0}, false},
        {2, {1, 2, 3, 2, 1, 0, 0, 0}, false},
        {3, {2, 1, 0, 1, 2, 3, 3, 3}, false},
        {4, {1, 2, 3, 0, 1, 2, 3, 0}, true},
        {5, {2, 1, 0, 3, 2, 1, 0, 3}, true},
        {6, {1, 2, 3, 2, 1, 0, 1, 2}, true},
        {7, {2, 1, 0, 1, 2, 3, 2, 1}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("playback " + std::to_string(c.flags));
        // A new animation for each row, so no frame, direction or stopped state carries over from
        // the row before.
        auto animation = strip(4);
        animation->setPlayback(c.flags);
        EXPECT_EQ(framesOver(*animation, 8), c.frames);
        EXPECT_EQ(animation->isPlaying(), c.playingAfter);
    }
}

TEST_F(AnimationTest, OneLongUpdateStepsThroughEveryFrameAndWrapsWithinTheRange)
{
    // The range 2 to 5 has four frames. Wrapping goes back to 2, not to 0, and the animation
    // starts on 2 before any update.
    auto animation = strip(8, "first=\"2\" last=\"5\"", "fps=\"10\" loop=\"true\"");
    EXPECT_EQ(animation->getCurrentFrame(), 2);
    animation->Update(5.0f); // the first update uses no time
    EXPECT_EQ(animation->getCurrentFrame(), 2);
    // At 0.1 s a frame this is four steps with 0.05 s kept. Staying half a frame away from a whole
    // step keeps float rounding from deciding the result.
    animation->Update(0.45f);
    EXPECT_EQ(animation->getCurrentFrame(), 2); // 3, 4, 5, then back to 2
    EXPECT_TRUE(animation->hasLooped());
    // 0.05 + 0.06 = 0.11 s makes one step. Had the rest been dropped, 0.06 s alone would have left
    // the frame at 2. hasLooped() speaks of the latest update, so it is false again.
    animation->Update(0.06f); // 0.05 s were left over
    EXPECT_EQ(animation->getCurrentFrame(), 3);
    EXPECT_FALSE(animation->hasLooped());

    // Ping-pong turns at the end within one update.
    auto pingPong = strip(4, "", "fps=\"10\" pingpong=\"true\"");
    pingPong->Update(0.0f);
    // Five steps with half a frame over; the turn at frame 3 falls in the middle of the update.
    pingPong->Update(0.55f);
    EXPECT_EQ(pingPong->getCurrentFrame(), 1); // 1, 2, 3, 2, 1
}

TEST_F(AnimationTest, StartingPointsOfPlayAndSetPlayback)
{
    auto animation = strip(6);
    // Choosing backward playback also moves the animation to its last frame, 5 of 0 to 5.
    // Play(true) then leaves it one frame further on in that direction, at 4, with no update in
    // between.
    animation->setPlayback(Render::Animation::Backward);
    EXPECT_EQ(animation->getCurrentFrame(), 5);
    animation->Play(true);
    EXPECT_EQ(animation->getCurrentFrame(), 4);

    // The element's "forward" false starts a backward animation at its last frame.
    auto backward = strip(6, "", "fps=\"10\" forward=\"false\"");
    EXPECT_EQ(backward->getPlayback(), Render::Animation::Backward);
    EXPECT_EQ(backward->getCurrentFrame(), 5);
}

TEST_F(AnimationTest, SetFrameWrapsIntoTheRange)
{
    auto animation = strip(10);
    // Ten frames, so 23 - 20 = 3 and -21 + 30 = 9. A bare % would give -1 for -21, since C++
    // rounds the quotient towards zero.
    const std::vector<std::pair<int, int>> cases = {{-1, 9}, {10, 0}, {23, 3}, {-21, 9}, {4, 4}};
    for (auto [asked, shown] : cases)
    {
        animation->setFrame(asked);
        EXPECT_EQ(animation->getCurrentFrame(), shown) << "setFrame(" << asked << ")";
    }
    animation->setFirstFrame(20); // out of range: back to 0
    animation->setLastFrame(-3);  // out of range: the last frame
    EXPECT_EQ(animation->getFirstFrame(), 0);
    EXPECT_EQ(animation->getLastFrame(), 9);
}

TEST_F(AnimationTest, StripCellsOfOneRowAndOfSeveralRows)
{
    auto animation = strip(4);
    // Left edges as fractions of the picture's width: cell n begins at n × 100 / 512, so cell 2
    // begins at 0.390625.
    const std::vector<float> lefts = {0.0f, 100.0f / 512, 200.0f / 512, 300.0f / 512};
    for (int n = 0; n < 4; ++n)
    {
        animation->setFrame(n);
        const FRect uv = animation->getFrameUV();
        EXPECT_FLOAT_EQ(uv.xStart, lefts[std::size_t(n)]) << n;
        EXPECT_FLOAT_EQ(uv.xEnd, lefts[std::size_t(n)] + 100.0f / 512) << n;
        // The vertical coordinate runs upward: the top row of cells ends at 1 and starts 50 / 64
        // lower, at 0.21875.
        EXPECT_FLOAT_EQ(uv.yEnd, 1.0f) << n;
        EXPECT_FLOAT_EQ(uv.yStart, 1.0f - 50.0f / 64) << n;
    }
    // Cells past the picture's width continue on the next row: 5 cells a row.
    auto rows = strip(7);
    // Frame 6 lies in column 6 % 5 = 1 of row 6 / 5 = 1, so its left edge is one cell in and its
    // top edge one cell height down.
    rows->setFrame(6);
    EXPECT_FLOAT_EQ(rows->getFrameUV().xStart, 100.0f / 512);
    EXPECT_FLOAT_EQ(rows->getFrameUV().yEnd, 1.0f - 50.0f / 64);
}

TEST_F(AnimationTest, MirroredStripDrawsWithLeftAndRightSwapped)
{
    auto animation = strip(4);
    animation->setPosition(IPoint(10, 20));
    animation->Draw();
    // Mirroring exchanges the quad's corners: with x = 10 and a width of 100 the first corner
    // moves to 110 and the second to 10.
    animation->mirrored = true;
    animation->Draw();
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].args[0], "10 20 0");
    EXPECT_EQ(drawn[1].args[0], "110 20 0"); // from x + width, with a negative width
    EXPECT_EQ(drawn[1].args[1], "10 20 0");
}

TEST_F(AnimationTest, BlendWeightsDrawTheNextFrameWhileTheTimePasses)
{
    // The fourth argument of a recorded quad after the first is its colour as text, "0x" followed
    // by two digits of alpha; the eighth is its left texture coordinate.
    auto animation = strip(4, "", "fps=\"10\" loop=\"true\"");
    animation->blendMode = 4;
    animation->setFrame(1); // the next cell's rectangle is computed with the blend mode on
    animation->Update(0.0f);
    animation->Draw(); // before any time passed: the current frame only, opaque
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_EQ(quads()[0].args[4].substr(0, 4), "0xFF");
    // Forgets the opaque quad, so the count below covers the second draw alone.
    recorder.clearCalls();

    // 0.09 s is less than the frame's 0.1 s, so the current frame is still 1 and the second quad
    // comes from blending, not from a step.
    animation->Update(0.09f); // t = 0.9: both frames at half strength
    animation->Draw();
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& quad : drawn)
        EXPECT_NEAR(std::stoi(quad.args[4].substr(2, 2), nullptr, 16), 128, 2);
    EXPECT_NE(drawn[0].args[8], drawn[1].args[8]); // another cell
}

TEST_F(AnimationTest, CloneSharesTheTexturesAndStartsAfresh)
{
    auto animation = strip(4, "", "fps=\"10\" loop=\"true\"");
    animation->setFrame(2);
    animation->setPosition(IPoint(5, 5));
    animation->mirrored = true;
    // Clone() hands back a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Render::Animation> clone(animation->Clone());
    EXPECT_EQ(clone->getCurrentFrame(), 2);
    EXPECT_EQ(clone->getFrameUV(), animation->getFrameUV());
    EXPECT_TRUE(clone->mirrored);
    EXPECT_TRUE(clone->isPlaying());
    EXPECT_EQ(clone->getFrameDuration(), animation->getFrameDuration());
    clone->Draw();
    ASSERT_EQ(quads().size(), 1u);
    // The frame and the mirroring carry over, the position does not: the original stands at (5,
    // 5), yet the clone's second corner is at 0.
    EXPECT_EQ(quads()[0].args[1], "0 0 0"); // at (0, 0), mirrored: from x + width to x
}

TEST_F(AnimationTest, WithoutARateItPlaysAtTheDefaultAndNeverSpins)
{
    auto animation = strip(4, "", "loop=\"true\"");
    EXPECT_FLOAT_EQ(animation->getFrameDuration(), Render::Animation::kDefaultFrameDuration);
    animation->Update(0.0f);
    // One frame at 24 a second lasts about 0.0417 s; the added millisecond takes the update
    // clearly past it, but far short of a second frame.
    animation->Update(1.0f / 24.0f + 0.001f);
    EXPECT_EQ(animation->getCurrentFrame(), 1);

    // A rate of 0 or less gives the default too.
    auto zero = strip(4, "", "fps=\"0\"");
    EXPECT_FLOAT_EQ(zero->getFrameDuration(), Render::Animation::kDefaultFrameDuration);
    auto negative = strip(4, "", "fps=\"-5\"");
    EXPECT_FLOAT_EQ(negative->getFrameDuration(), Render::Animation::kDefaultFrameDuration);
}

TEST_F(AnimationTest, WithoutASourceItDrawsNothingAndAnswersFalse)
{
    // Two ways to have no frames: a folder that does not exist, and an element with neither source
    // nor children. With a count of 0, wrapping a frame number by the count would divide by zero,
    // so updates need a path around it.
    for (const char* xml : {"<animation id=\"x\" path=\"nowhere\"><playback fps=\"10\"/></animation>",
                            "<animation id=\"y\"/>"})
    {
        auto animation = animationFrom(xml);
        animation->Update(0.0f);
        animation->Update(1.0f);
        animation->Draw();
        animation->Bind();
        EXPECT_FALSE(animation->isTransparentAt(0, 0));
        EXPECT_FALSE(animation->hasUVScale());
        EXPECT_EQ(animation->getFrameCount(), 0);
    }
    EXPECT_TRUE(quads().empty());
}

// Frames from a folder of numbered pictures, drawn on a real device.
class AnimationFolderTest : public texturetest::GLTextureTest
{
};

TEST_F(AnimationFolderTest, NumberedFramesAreOrderedByNumberAndDrawn)
{
    // Textures are kept by path and outlive the device they were made on: a folder of this run's own.
    const std::string walk = freshName("walk");
    // Sorted as text, "step10" would come before "step2". The expected order red, green, blue is
    // that of the numbers 1, 2, 10.
    texturetest::writeSolidPicture(walk + "/step10.png", 16, 16, 0x0000FF);
    texturetest::writeSolidPicture(walk + "/step2.png", 16, 16, 0x00FF00);
    texturetest::writeSolidPicture(walk + "/step1.png", 16, 16, 0xFF0000);
    auto animation = animationFrom("<animation id=\"w\" path=\"" + walk
                                   + "\" basename=\"step\"><playback fps=\"10\" loop=\"true\"/></animation>");
    ASSERT_EQ(animation->getFrameCount(), 3);
    EXPECT_EQ(animation->getFrameWidth(), 16);
    const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int n = 0; n < 3; ++n)
    {
        beginFrame();
        animation->setFrame(n);
        // The 16 × 16 picture covers pixels 8 to 23 both ways, so (16, 16) lies inside it and (30,
        // 30) must stay background.
        animation->DrawAt(IPoint(8, 8));
        EXPECT_EQ(rgb(16, 16), colours[std::size_t(n)]) << "frame " << n;
        EXPECT_EQ(rgb(30, 30), 0u);
    }
}

TEST_F(AnimationFolderTest, ALaterDeclarationOfAnIdLeavesTheFirst)
{
    // The picture is exactly eight cells of 8 × 8 wide. The two declarations differ in count (8 or
    // 2) and rate (0.1 s or 0.05 s a frame), so the values read back tell which one was kept.
    texturetest::writeSolidPicture("first.png", 64, 8, 0xFF0000);
    filetest::writeFile("anims.xml",
                        "<Resources><Animations>"
                        "<animation id=\"twice\" texture=\"first.png\"><frames width=\"8\" height=\"8\" count=\"8\"/>"
                        "<playback fps=\"10\"/></animation>"
                        "<animation id=\"twice\" texture=\"first.png\"><frames width=\"8\" height=\"8\" count=\"2\"/>"
                        "<playback fps=\"20\"/></animation>"
                        "</Animations></Resources>");
    Core::ResourceManagerImpl& manager = Core::ResourceManagerImpl::instance();
    manager.LoadResource("anims.xml");
    std::shared_ptr<Render::Animation> got = manager.getAnimation("twice");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getFrameCount(), 8);
    EXPECT_FLOAT_EQ(got->getFrameDuration(), 0.1f);
    // An id that was not declared gives an empty pointer rather than an exception.
    EXPECT_FALSE(manager.getAnimation("never declared"));
}

} // namespace
