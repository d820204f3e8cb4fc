#include "Anim/MoviePlayerAnimationResource.h"
#include "Anim/MoviePlayerResourceManager.h"
#include "Anim/MoviePlayerTextureCutter.h"

#include "Render/Images/GfxFileInfo.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"
#include "Support/FileTestSupport.h"
#include "Support/TextureTestSupport.h"
#include "Xml/TinyXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SequenceCase
{
    int start, count, step;
    std::vector<std::string> names;
};

TEST(MoviePlayerResources, FrameSequenceNamesPadToTheDigitsOfStartPlusCount)
{
    const SequenceCase cases[] = {
        {1, 12, 1, {"f01.png", "f02.png", "f09.png", "f10.png", "f12.png"}},
        {1, 9, 1, {"f01.png", "f09.png"}},                 // 1 + 9 = 10: two digits
        {1, 8, 1, {"f1.png", "f8.png"}},
        {0, 4, 5, {"f0.png", "f5.png", "f10.png", "f15.png"}}, // longer numbers are not cut
    };
    for (const SequenceCase& c : cases) {
        const std::vector<std::string> files =
            MoviePlayer::ResourceManager::SequenceFiles("anim/", "f", "png", c.count, c.start, c.step);
        ASSERT_EQ(files.size(), static_cast<std::size_t>(c.count));
        for (const std::string& name : c.names)
            EXPECT_NE(std::find(files.begin(), files.end(), "anim/" + name), files.end())
                << name << " (start " << c.start << ", count " << c.count << ")";
        EXPECT_EQ(files.front(), "anim/" + c.names.front());
        EXPECT_EQ(files.back(), "anim/" + c.names.back());
    }
}

// A 512 x 256 sheet of 4-byte pixels in buffer order (row 0 first) whose first byte tells the
// buffer row and second the column of 128-pixel cells.
ImageBuffer sheet512x256()
{
    ImageBuffer image;
    image.width = 512;
    image.height = 256;
    image.bytesPerPixel = 4;
    image.hasAlpha = true;
    image.pixels.resize(512u * 256u * 4u);
    for (std::size_t row = 0; row < 256; ++row)
        for (std::size_t x = 0; x < 512; ++x) {
            image.pixels[(row * 512 + x) * 4] = static_cast<std::uint8_t>(row);
            image.pixels[(row * 512 + x) * 4 + 1] = static_cast<std::uint8_t>(x / 128);
        }
    return image;
}

TEST(MoviePlayerResources, SheetFramesGoLeftToRightFromTheLastBufferRows)
{
    const ImageBuffer sheet = sheet512x256();
    MoviePlayerTextureCutter cutter;
    // Frames 0-3 from buffer rows 128..255, frames 4-5 from rows 0..127.
    const int firstRow[] = {128, 128, 128, 128, 0, 0};
    const int column[] = {0, 1, 2, 3, 0, 1};
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE(cutter.Cut(sheet, 128, 128, frame)) << frame;
        EXPECT_EQ(cutter.width, 128);
        EXPECT_EQ(cutter.height, 128);
        ASSERT_EQ(cutter.rows.size(), 128u * 128u * 4u);
        EXPECT_EQ(cutter.rows[0], firstRow[frame]) << frame;
        EXPECT_EQ(cutter.rows[1], column[frame]) << frame;
        // Rows keep their order: the frame's last row is 127 buffer rows on.
        EXPECT_EQ(cutter.rows[127u * 128u * 4u], firstRow[frame] + 127) << frame;
    }
    // Outside the sheet, bad sizes: nothing cut.
    EXPECT_FALSE(cutter.Cut(sheet, 128, 128, 8));
    EXPECT_FALSE(cutter.Cut(sheet, 0, 128, 0));
    EXPECT_FALSE(cutter.Cut(sheet, 1024, 128, 0));
    EXPECT_FALSE(cutter.Cut(sheet, 128, 128, -1));
}

class MoviePlayerResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Render::clearImageInfoCache();
        saved = Render::device;
        Render::device = &device;
    }
    void TearDown() override { Render::device = saved; }

    void load(MoviePlayer::ResourceManager& manager, const std::string& xml)
    {
        Xml::TiXmlDocument document;
        document.Parse(xml.c_str());
        manager.Load(document.RootElement());
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
    Render::RecordingDevice device;
    Render::RenderDeviceInterface* saved = nullptr;
};

TEST_F(MoviePlayerResourceManagerTest, DeclaresPicturesSheetsAndSequencesOnce)
{
    texturetest::writeSolidPicture("sky.png", 16, 8, 0x2040A0);
    texturetest::writeSolidPicture("other.png", 4, 4, 0xFF0000);
    texturetest::writeSolidPicture("sheet.png", 64, 32, 0x00FF00);
    for (int i = 1; i <= 3; ++i)
        texturetest::writeSolidPicture("seq/w" + std::to_string(i) + ".png", 8, 8, 0x0000FF);
    MoviePlayer::ResourceManager manager;
    load(manager, "<Resources><texture id='sky' path='sky.png'/><texture id='sky' path='other.png'/>"
                  "<Animation id='bird' path='sheet.png' width='16' height='16' first='1' last='6'/>"
                  "<FrameAnimation id='wave' path='seq/' prefix='w' extension='png' count='3' start='1' step='1'/>"
                  "<Unknown id='x'/></Resources>");
    ASSERT_NE(manager.GetTexture("sky"), nullptr);
    EXPECT_EQ(manager.GetTexture("sky")->width, 16);   // the first declaration wins
    EXPECT_TRUE(manager.GetTexture("sky")->uploaded);
    EXPECT_EQ(manager.GetAnimation("bird")->size(), 6);
    EXPECT_EQ(manager.GetAnimation("bird")->at(0)->width, 16);
    EXPECT_EQ(manager.GetAnimation("wave")->size(), 3);
    // Unknown ids: null picture, empty animation.
    EXPECT_EQ(manager.GetTexture("none"), nullptr);
    EXPECT_EQ(manager.GetAnimation("none")->size(), 0);

    // A sheet asked for more frames than it has keeps those it has, and says so.
    load(manager, "<Resources><Animation id='big' path='sheet.png' width='16' height='16' first='6' last='12'/></Resources>");
    EXPECT_EQ(manager.GetAnimation("big")->size(), 2);
    EXPECT_EQ(log.count("are not all in the picture"), 1u);

    // Frames live while an animation still shows them, and leave the device with the last holder.
    std::shared_ptr<MoviePlayerAnimationResource> held = manager.GetAnimation("wave");
    device.clearCalls();
    manager.Release();
    EXPECT_EQ(manager.GetTexture("sky"), nullptr);
    auto released = [this] {
        int count = 0;
        for (const Render::RecordedCall& call : device.calls())
            count += call.name == "ReleaseTexture" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(released(), 1 + 6 + 2);   // the picture and the frames nobody holds ("bird", "big")
    held.reset();
    EXPECT_EQ(released(), 9 + 3);       // then the sequence's three frames
}

} // namespace
