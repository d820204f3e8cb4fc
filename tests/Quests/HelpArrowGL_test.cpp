// The help steps' arrows on the OpenGL device: each piece a picture of one colour, so the read-back
// shows where the shaft, elbow, head and tail of a straight and an elbow arrow land round a window
// (300, 300, 200, 100), and that the mirrored forms land on the other side.
#include "Quests/HelpArrow.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Texture.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kShaft = 0xFF0000u;
constexpr std::uint32_t kElbow = 0xFFFF00u;
constexpr std::uint32_t kHead = 0x00FF00u;
constexpr std::uint32_t kTail = 0x0000FFu;

class HelpArrowGL : public gltest::CurrentDeviceTest
{
protected:
    HelpArrowGL() : CurrentDeviceTest("help arrow test", 800, 600) {}

    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::uint32_t colours[4] = {kShaft, kElbow, kHead, kTail};
        for (int piece = 0; piece < 4; ++piece) {
            const std::string file = "arrow" + std::to_string(piece) + ".png";
            texturetest::writeSolidPicture(file, 32, 32, colours[piece]);
            Render::ImageScratchLock scratch = Render::lockImageScratch();
            textures[piece] = std::make_unique<Render::Texture>(file);
            textures[piece]->Upload(true);
        }
    }
    void TearDown() override
    {
        for (auto& texture : textures)
            if (texture)
                texture->Release();
        CurrentDeviceTest::TearDown();
    }

    // The arrow drawn round the window (300, 300, 200, 100); the colours at the points, 0xRRGGBB.
    std::vector<std::uint32_t> drawAndRead(HelpArrow arrow, const std::vector<IPoint>& points)
    {
        for (int piece = 0; piece < 4; ++piece)
            arrow.pieces[piece] = textures[piece].get();
        gltest::beginFrame(*gl);
        gl->Begin2D();
        gl->PushMatrix();
        gl->Translate(math::Vector3(300.0f, 300.0f, 0.0f));
        arrow.Draw(200, 100);
        gl->PopMatrix();
        std::vector<std::uint32_t> colours;
        for (const IPoint& p : points)
            colours.push_back(gl->ReadPixels(p.x, p.y, 1, 1).at(0) & 0xFFFFFFu);
        gl->End2D();
        return colours;
    }

    filetest::TempWorkingFolder folder;
    std::unique_ptr<Render::Texture> textures[4];
};

HelpArrow arrowOf(const std::string& direction, float length1, float length2 = 0.0f)
{
    HelpArrow arrow;
    arrow.direction = direction;
    arrow.length1 = length1;
    arrow.length2 = length2;
    arrow.kind = length2 > 0.0f ? HelpArrow::Elbow : HelpArrow::Straight;
    return arrow;
}

} // namespace

TEST_F(HelpArrowGL, StraightArrowsLeaveTheMiddleOfTheirSideTailFirst)
{
    // "up" from (400, 400): the tail inside the window, the shaft 60 up, the head round its end.
    EXPECT_EQ(drawAndRead(arrowOf("up", 60), {{400, 385}, {400, 420}, {400, 470}, {400, 490}}),
              (std::vector<std::uint32_t>{kTail, kShaft, kHead, 0}));
    EXPECT_EQ(drawAndRead(arrowOf("down", 60), {{400, 315}, {400, 280}, {400, 230}, {400, 210}}),
              (std::vector<std::uint32_t>{kTail, kShaft, kHead, 0}));
    EXPECT_EQ(drawAndRead(arrowOf("right", 60), {{485, 350}, {530, 350}, {570, 350}, {590, 350}}),
              (std::vector<std::uint32_t>{kTail, kShaft, kHead, 0}));
    EXPECT_EQ(drawAndRead(arrowOf("left", 60), {{315, 350}, {270, 350}, {230, 350}, {210, 350}}),
              (std::vector<std::uint32_t>{kTail, kShaft, kHead, 0}));
    HelpArrow moved = arrowOf("up", 60);
    moved.xOffset = -50.0f;
    EXPECT_EQ(drawAndRead(moved, {{350, 420}, {400, 420}}), (std::vector<std::uint32_t>{kShaft, 0}));
    EXPECT_EQ(drawAndRead(arrowOf("sideways", 60), {{400, 420}, {530, 350}}), (std::vector<std::uint32_t>{0, 0}));
}

TEST_F(HelpArrowGL, ElbowArrowsRunSidewaysThenUpOrDown)
{
    // "right-down": 60 right from the right side's middle, the elbow, 50 down to the head.
    EXPECT_EQ(drawAndRead(arrowOf("right-down", 60, 50), {{485, 350}, {530, 350}, {573, 350}, {573, 315}, {573, 275}}),
              (std::vector<std::uint32_t>{kTail, kShaft, kElbow, kShaft, kHead}));
    EXPECT_EQ(drawAndRead(arrowOf("right-up", 60, 50), {{530, 350}, {573, 350}, {573, 385}, {573, 425}}),
              (std::vector<std::uint32_t>{kShaft, kElbow, kShaft, kHead}));
    EXPECT_EQ(drawAndRead(arrowOf("left-down", 60, 50), {{315, 350}, {270, 350}, {227, 350}, {227, 315}, {227, 275}}),
              (std::vector<std::uint32_t>{kTail, kShaft, kElbow, kShaft, kHead}));
    EXPECT_EQ(drawAndRead(arrowOf("left-up", 60, 50), {{270, 350}, {227, 350}, {227, 385}, {227, 425}}),
              (std::vector<std::uint32_t>{kShaft, kElbow, kShaft, kHead}));
}
