// Sprite sheets: reading descriptions, frame lookup, and frame textures that clip, map and
// hit-test trimmed frames; frames drawn on a real OpenGL device.
#include "Support/TextureTestSupport.h"

#include "Render/PartialTexture.h"
#include "Render/Sheet.h"
#include "Render/Texture.h"

#include <rapidxml.hpp>

using filetest::writeFile;
using texturetest::GLTextureTest;
using texturetest::gradient;
using texturetest::writePicture;

namespace {

class SheetDescriptionTest : public ::testing::Test
{
protected:
    filetest::TempWorkingFolder folder;
};

// A stand-in atlas of a given logical size, with nothing on the device.
std::unique_ptr<Render::Texture> atlasOfSize(int w, int h)
{
    auto atlas = std::make_unique<Render::Texture>();
    atlas->width = atlas->allocWidth = w;
    atlas->height = atlas->allocHeight = h;
    return atlas;
}

} // namespace

TEST_F(SheetDescriptionTest, FramesAreNamedAndFoundCaseInsensitively)
{
    writeFile("s.xml", "<Frames frameWidth='10' frameHeight='20'>"
                       "<frame x='1' y='2' width='3' height='4' innerX='5' innerY='6' path='Idle.png'/>"
                       "<frame x='7' y='8' width='9' height='10' innerX='11' innerY='12' path='walk.png'/>"
                       "<frame x='13' y='14' width='15' height='16' innerX='0' innerY='0' frameWidth='30' path='idle.png'/>"
                       "<frame x='0' y='0' width='1' height='1' innerX='0' innerY='0'/>"
                       "</Frames>");
    Render::Sheet sheet;
    sheet.ReadDescription("s.xml");
    ASSERT_EQ(sheet.getFrameCount(), 3u);
    ASSERT_EQ(sheet.frames.begin()->first, "2");   // unnamed: the number of names so far
    const auto idle = sheet.frames.find("IDLE");
    ASSERT_NE(idle, sheet.frames.end());
    EXPECT_EQ(idle->first, "Idle");                 // first spelling, later values
    EXPECT_EQ(idle->second.x, 13);
    EXPECT_EQ(idle->second.frameWidth, 30);
    EXPECT_EQ(idle->second.frameHeight, 20);        // the root's default
    EXPECT_TRUE(sheet.hasFrame("WALK"));
    EXPECT_FALSE(sheet.hasFrame("walk.png"));

    std::unique_ptr<Render::PartialTexture> frame(sheet.getFrameTexture("iDLe"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->path, "iDLe");
    EXPECT_EQ(frame->getBitmapRect(), IRect(0, 0, 30, 20));
    EXPECT_EQ(sheet.getFrameTexture("run"), nullptr);
}

TEST_F(SheetDescriptionTest, FramesByIndexFollowNameOrderAndAreKept)
{
    writeFile("s.xml", "<Frames>"
                       "<frame x='0' y='0' width='1' height='1' innerX='0' innerY='0' path='b'/>"
                       "<frame x='1' y='0' width='1' height='1' innerX='0' innerY='0' path='C'/>"
                       "<frame x='2' y='0' width='1' height='1' innerX='0' innerY='0' path='a'/>"
                       "</Frames>");
    Render::Sheet sheet;
    sheet.ReadDescription("s.xml");
    Render::PartialTexture* first = sheet.getFrameByIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->atlasX, 2);
    EXPECT_EQ(sheet.getFrameByIndex(0), first);
    EXPECT_EQ(sheet.getFrameByIndex(2)->atlasX, 1);
    EXPECT_EQ(sheet.getFrameByIndex(3), nullptr);
    EXPECT_EQ(sheet.getFrameByIndex(sheet.getFrameCount()), nullptr);
}

TEST_F(SheetDescriptionTest, MissingOrForeignDescriptionsGiveNoFrames)
{
    writeFile("other.xml", "<Sprites><frame x='0' y='0' width='1' height='1' innerX='0' innerY='0'/></Sprites>");
    writeFile("broken.xml", "<Frames><frame x='0'");
    for (const char* file : {"missing.xml", "other.xml", "broken.xml"}) {
        Render::Sheet sheet;
        sheet.ReadDescription(file);
        EXPECT_EQ(sheet.getFrameCount(), 0u) << file;
        EXPECT_FALSE(sheet.hasFrame("0")) << file;
        EXPECT_EQ(sheet.getFrameByIndex(0), nullptr) << file;
    }
}

TEST_F(SheetDescriptionTest, DeclaredAtlasSizeRescalesNamedFramesOnly)
{
    writeFile("s.xml", "<Frames atlasWidth='1024' atlasHeight='256'>"
                       "<frame x='101' y='40' width='61' height='30' innerX='3' innerY='4' frameWidth='81' frameHeight='50' path='f'/>"
                       "</Frames>");
    auto atlas = atlasOfSize(512, 256);
    Render::Sheet sheet;
    sheet.ReadDescription("s.xml");
    sheet.atlas = atlas.get();

    std::unique_ptr<Render::PartialTexture> named(sheet.getFrameTexture("f"));
    EXPECT_EQ(named->atlasX, 50);
    EXPECT_EQ(named->regionWidth, 30);
    EXPECT_EQ(named->innerX, 1);
    EXPECT_EQ(named->frameWidth, 40);
    EXPECT_EQ(named->width, 40);
    EXPECT_EQ(named->atlasY, 40);   // the vertical axis matches its declared size
    EXPECT_EQ(named->frameHeight, 50);
    EXPECT_EQ(named->atlasWidth, 512);

    Render::PartialTexture* indexed = sheet.getFrameByIndex(0);
    EXPECT_EQ(indexed->atlasX, 101);
    EXPECT_EQ(indexed->frameWidth, 81);
    EXPECT_EQ(indexed->atlasWidth, 512);
}

// Measures are checked where the description is read: a frame with a measure outside 0 .. 2^20 is
// refused, a declared atlas size outside the picture range is ignored, and a rescale that would
// leave the int range empties the frame. Before, int() of the rescaled x was undefined and
// innerY = INT_MIN overflowed in every hit test.
TEST_F(SheetDescriptionTest, OutOfRangeMeasuresAreLoggedAndRefused)
{
    filetest::LogCapture log(folder.path() / "log.html");
    writeFile("s.xml", "<Frames atlasWidth='1' atlasHeight='-3'>"
                       "<frame x='10000000' y='0' width='4' height='4' frameWidth='4' frameHeight='4' path='far'/>"
                       "<frame x='0' y='0' width='4' height='4' innerY='-2147483648' frameWidth='4' frameHeight='4' path='low'/>"
                       "<frame x='0' y='0' width='4' height='4' innerX='1000000' frameWidth='4' frameHeight='4' path='wide'/>"
                       "<frame x='1' y='2' width='4' height='4' frameWidth='4' frameHeight='4' path='ok'/>"
                       "</Frames>");
    auto atlas = atlasOfSize(4096, 256);
    Render::Sheet sheet;
    sheet.ReadDescription("s.xml");
    sheet.atlas = atlas.get();
    EXPECT_FALSE(sheet.hasFrame("far"));
    EXPECT_FALSE(sheet.hasFrame("low"));
    EXPECT_EQ(sheet.atlasHeight, 0);
    EXPECT_EQ(log.count("is out of range"), 3u);

    // innerX 1000000 times 4096 over the declared 1 leaves the range: the frame maps to nothing.
    std::unique_ptr<Render::PartialTexture> wide(sheet.getFrameTexture("wide"));
    EXPECT_EQ(wide->frameWidth, 0);
    EXPECT_TRUE(wide->isTransparentAt(0, 0));
    std::unique_ptr<Render::PartialTexture> ok(sheet.getFrameTexture("ok"));
    EXPECT_EQ(ok->atlasX, 4096);
    EXPECT_EQ(ok->atlasY, 2);
    EXPECT_EQ(log.count("out of range; the frame is empty"), 1u);
}

// The trimmed frame of the examples: 100 × 80, its 60 × 50 region at (30, 10) from the frame's
// top-left, stored at (200, 100) in a 512 × 256 atlas.
class TrimmedFrameTest : public ::testing::Test
{
protected:
    std::unique_ptr<Render::Texture> atlas = atlasOfSize(512, 256);
    Render::PartialTexture frame{atlas.get(), 200, 100, 60, 50, 30, 10, 100, 80};
};

TEST_F(TrimmedFrameTest, DrawRectangleIsClippedToTheStoredRegion)
{
    FRect xy(200, 300, 300, 380);
    FRect uv(0, 1, 0, 1);
    frame.scaleUVRect(xy, uv);
    EXPECT_EQ(xy, FRect(230, 290, 320, 370));
    EXPECT_FLOAT_EQ(uv.xStart, 200.0f / 512);
    EXPECT_FLOAT_EQ(uv.xEnd, 260.0f / 512);
    EXPECT_FLOAT_EQ(uv.yStart, (256.0f - 100 - 50) / 256);
    EXPECT_FLOAT_EQ(uv.yEnd, (256.0f - 100) / 256);

    // Scaled twice: the margins scale with the drawing.
    xy = FRect(0, 200, 0, 160);
    uv = FRect(0, 1, 0, 1);
    frame.scaleUVRect(xy, uv);
    EXPECT_EQ(xy, FRect(60, 180, 40, 140));

    // Inside the region nothing is clipped, only mapped.
    xy = FRect(0, 10, 0, 10);
    uv = FRect(0.4f, 0.5f, 0.5f, 0.6f);
    frame.scaleUVRect(xy, uv);
    EXPECT_EQ(xy, FRect(0, 10, 0, 10));
    EXPECT_FLOAT_EQ(uv.xStart, (40.0f + 200 - 30) / 512);

    // A texture rectangle that misses the region collapses to nothing.
    xy = FRect(0, 25, 0, 80);
    uv = FRect(0, 0.25f, 0, 1);
    frame.scaleUVRect(xy, uv);
    EXPECT_EQ(xy.Width(), 0.0f);
    EXPECT_EQ(uv.Width(), 0.0f);
}

TEST_F(TrimmedFrameTest, QuadCornersAreClippedLikeTheRectangle)
{
    math::Vector3 c0(200, 300, 0), c1(300, 300, 0), c2(200, 380, 0), c3(300, 380, 0);
    FRect uv(0, 1, 0, 1);
    frame.scaleUVRectQuad(c0, c1, c2, c3, uv);
    EXPECT_EQ(c0, math::Vector3(230, 320, 0));
    EXPECT_EQ(c1, math::Vector3(290, 320, 0));
    EXPECT_EQ(c2, math::Vector3(230, 370, 0));
    EXPECT_EQ(c3, math::Vector3(290, 370, 0));
    EXPECT_FLOAT_EQ(uv.xEnd, 260.0f / 512);

    uv = FRect(0.95f, 1, 0, 1);
    frame.scaleUVRectQuad(c0, c1, c2, c3, uv);
    EXPECT_EQ(c3, c0);
}

TEST_F(TrimmedFrameTest, HitTestAsksTheAtlasOnlyInsideTheRegion)
{
    // The atlas answers "opaque" exactly inside its own picture.
    EXPECT_FALSE(frame.isTransparentAt(30, 20));    // region's bottom-left in frame pixels
    EXPECT_FALSE(frame.isTransparentAt(89, 69));
    EXPECT_TRUE(frame.isTransparentAt(90, 30));     // x = innerX + regionWidth
    EXPECT_TRUE(frame.isTransparentAt(29, 30));
    EXPECT_TRUE(frame.isTransparentAt(50, 19));
    EXPECT_TRUE(frame.isTransparentAt(50, 70));

    // A frame whose region would map outside its atlas is transparent there.
    Render::PartialTexture outside(atlas.get(), 500, 0, 60, 50, 30, 10, 100, 80);
    EXPECT_TRUE(outside.isTransparentAt(89, 30));
}

TEST_F(TrimmedFrameTest, FrameWithoutAtlasOrSizeMapsToNothing)
{
    auto empty = atlasOfSize(0, 0);
    for (Render::PartialTexture* f : {new Render::PartialTexture(nullptr, 0, 0, 4, 4, 0, 0, 8, 8),
                                      new Render::PartialTexture(empty.get(), 0, 0, 4, 4, 0, 0, 8, 8),
                                      new Render::PartialTexture(atlas.get(), 0, 0, 0, 0, 0, 0, 0, 0)}) {
        FRect xy(0, 8, 0, 8), uv(0, 1, 0, 1);
        f->scaleUVRect(xy, uv);
        EXPECT_EQ(xy.Width(), 0.0f);
        EXPECT_TRUE(f->isTransparentAt(2, 2));
        delete f;
    }
}

// --- On screen ------------------------------------------------------------------------------------------

namespace {

// A 64 × 64 atlas filled with a distinct colour per pixel (y from the bottom); the frame's stored
// region is 20 × 10 at (8, 4) from the atlas's top, inside a 32 × 24 frame at (5, 6) from its top.
constexpr const char* kSheetXml =
    "<Frames>"
    "<frame x='8' y='4' width='20' height='10' innerX='5' innerY='6' frameWidth='32' frameHeight='24' path='leaf.png'/>"
    "<frame x='40' y='40' width='8' height='8' innerX='0' innerY='0' frameWidth='8' frameHeight='8' path='dot.png'/>"
    "</Frames>";

} // namespace

class SheetDrawTest : public GLTextureTest
{
};

TEST_F(SheetDrawTest, FrameDrawnAsATextureDrawsExactlyItsRegion)
{
    writeFile("sheet.xml", kSheetXml);
    writePicture("atlas.png", 64, 64, gradient);
    for (bool pow2 : {false, true}) {
        SCOPED_TRACE(pow2 ? "padded device" : "plain device");
        open(pow2);
        std::unique_ptr<Render::Sheet> sheet(
            Render::Sheet::CreateFromFiles("sheet.xml", "atlas.png", "", false, false, 0));
        ASSERT_NE(sheet->atlas, nullptr);
        EXPECT_NE(sheet->atlas->deviceTexture, nullptr);   // an immediate atlas is on the device at once
        sheet->atlas->setFilter(0);
        std::unique_ptr<Render::PartialTexture> leaf(sheet->getFrameTexture("leaf"));
        ASSERT_NE(leaf, nullptr);

        // Region rows 4..13 from the top are atlas rows 50..59 from the bottom.
        auto expected = [](int x, int y) {
            const bool inside = x >= 55 && x < 75 && y >= 28 && y < 38;
            return inside ? gradient(8 + (x - 55), 50 + (y - 28)) : 0u;
        };
        for (int form = 0; form < 3; ++form) {
            beginFrame();
            if (form == 0)
                leaf->Draw(50, 20);
            else if (form == 1)
                leaf->DrawAtF(FPoint(50.0f, 20.0f));
            else
                leaf->DrawRectUV(IRect(50, 20, 32, 24), 0, 1, 0, 1);
            EXPECT_EQ(countWrong(45, 15, 40, 34, expected), 0) << "form " << form;
        }
        sheet->atlas->Release();
    }
}

TEST_F(SheetDrawTest, FramesOfOneAtlasDrawWithoutRebinding)
{
    writeFile("sheet.xml", kSheetXml);
    writePicture("atlas.png", 64, 64, gradient);
    std::unique_ptr<Render::Sheet> sheet(Render::Sheet::CreateFromFiles("sheet.xml", "atlas.png", "", false, false, 0));
    std::unique_ptr<Render::PartialTexture> leaf(sheet->getFrameTexture("leaf"));
    std::unique_ptr<Render::PartialTexture> dot(sheet->getFrameTexture("dot"));
    beginFrame();
    leaf->Draw(0, 0);
    const int before = gl->GetDrawCallCount();
    for (int i = 0; i < 20; ++i) {
        dot->Draw(40 + i, 40);
        leaf->Draw(i, 0);
    }
    gl->FlushBatch();
    EXPECT_LE(gl->GetDrawCallCount() - before, 1);
    sheet->atlas->Release();
}

TEST_F(SheetDrawTest, FrameHitTestUsesTheAtlasMask)
{
    writeFile("sheet.xml", kSheetXml);
    // Solid only in the atlas's left half.
    writePicture("atlas.png", 64, 64, gradient, [](int x, int) -> std::uint8_t { return x < 16 ? 255 : 0; });
    std::unique_ptr<Render::Sheet> sheet(Render::Sheet::CreateFromFiles("sheet.xml", "atlas.png", "", false, true, 0));
    std::unique_ptr<Render::PartialTexture> leaf(sheet->getFrameTexture("leaf"));
    // Region x 8..27 of the atlas is frame x 5..24; atlas x 15 is solid, 16 clear.
    EXPECT_FALSE(leaf->isTransparentAt(5, 10));
    EXPECT_FALSE(leaf->isTransparentAt(12, 10));
    EXPECT_TRUE(leaf->isTransparentAt(13, 10));
    EXPECT_TRUE(leaf->isTransparentAt(4, 10));
    sheet->atlas->Release();
}

TEST_F(SheetDrawTest, SheetElementNeedsPathAndXml)
{
    writeFile("sheet.xml", kSheetXml);
    writePicture("atlas.png", 64, 64, gradient);
    auto parse = [](std::string text, auto use) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        rapidxml::xml_document<> document;
        document.parse<0>(buffer.data());
        return use(document.first_node());
    };
    parse("<sheet path='atlas.png'/>",
          [](rapidxml::xml_node<>* e) { EXPECT_EQ(Render::Sheet::Create(e, "g"), nullptr); return 0; });
    parse("<sheet xml='sheet.xml'/>",
          [](rapidxml::xml_node<>* e) { EXPECT_EQ(Render::Sheet::Create(e, "g"), nullptr); return 0; });
    parse("<sheet path='atlas.png' xml='sheet.xml' id='s1' biteMask='1'/>", [](rapidxml::xml_node<>* e) {
        std::unique_ptr<Render::Sheet> sheet(Render::Sheet::Create(e, "Garden"));
        EXPECT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->id, "s1");
        EXPECT_EQ(sheet->getFrameCount(), 2u);
        EXPECT_EQ(sheet->atlas->group, "Garden");
        EXPECT_TRUE(sheet->atlas->hitMaskEnabled);
        EXPECT_NE(sheet->atlas->deviceTexture, nullptr);
        sheet->atlas->Release();
        return 0;
    });
}
