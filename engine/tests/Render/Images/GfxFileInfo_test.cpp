// The image-size cache: measuring pictures by their headers, and "GfxFileInfo.xml" round trips.
#include "Support/FileTestSupport.h"
#include "Support/ImageTestSupport.h"

#include "Render/Images/GfxFileInfo.h"
#include "Render/Images/ImageBuffer.h"

#include <gtest/gtest.h>

namespace {

using namespace imagetest;
using filetest::writeFile;

// The cache is reached through free functions and outlives a test object, so it is emptied on both
// sides of each test; records left behind would change the entry counts.
class GfxFileInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { Render::clearImageInfoCache(); }
    void TearDown() override { Render::clearImageInfoCache(); }
    // Pictures and GfxFileInfo.xml are named relative to the current directory, so this member
    // must be in place before a test writes. The first test even deletes everything in that
    // directory.
    filetest::TempWorkingFolder folder;
};

TEST_F(GfxFileInfoTest, MeasuringReadsHeadersAndCachesTheResult)
{
    const Bytes jpeg = makeJpeg(16, 8, 3, Bytes(16 * 8 * 3, 100));
    // Two files stand for one picture: the name "pair" is found as pair_pb.jpg with pair_pa.jpg
    // beside it and so has alpha, while the same JPEG bytes as plain.jpg have none.
    writeFile("pair_pb.jpg", asString(jpeg));
    writeFile("pair_pa.jpg", asString(makeJpeg(16, 8, 1, Bytes(16 * 8, 9))));
    writeFile("plain.jpg", asString(jpeg));
    writeFile("p.png", asString(makePng(3, 5, PNG_COLOR_TYPE_RGB, Bytes(45, 1))));
    writeFile("t.tga", asString(makeTga(2, 7, 2, 24, Bytes(42, 1))));
    writeFile("d.dds", asString(makeDds(8, 4, "DXT1", 16, 1, Bytes(16, 0))));
    writeFile("da.dds", asString(makeDds(4, 4, "DXT5", 16, 1, Bytes(16, 0), 0xFF)));
    struct Case
    {
        const char* path;
        std::uint32_t width, height;
        bool alpha;
    };
    // The extension asked for does not decide which file is found: "p.jpg" is measured from p.png,
    // and "t" from t.tga without any extension. The PNG and the TGA report alpha although they
    // hold three bytes per pixel.
    const Case cases[] = {
        {"pair.png", 16, 8, true}, {"plain.png", 16, 8, false}, {"p.jpg", 3, 5, true},
        {"t", 7, 2, true},         {"d.png", 8, 4, false},      {"da", 4, 4, true},
    };
    for (const Case& c : cases) {
        ImageBuffer image;
        image.LoadInfo(c.path);
        EXPECT_EQ(image.width, c.width) << c.path;
        EXPECT_EQ(image.height, c.height) << c.path;
        EXPECT_EQ(image.hasAlpha, c.alpha) << c.path;
    }
    // Later measurements come from the cache, even with the files gone.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove(entry.path());
    ImageBuffer again;
    again.LoadInfo("pair.png");
    EXPECT_EQ(again.width, 16u);
    EXPECT_TRUE(again.hasAlpha);
    // One record per picture asked for: the pair counts once, and the repeated "pair.png" adds
    // nothing.
    EXPECT_EQ(Render::imageInfoCacheEntries().size(), 6u);
}

TEST_F(GfxFileInfoTest, MissingPictureIsLoggedAndNotCached)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    ImageBuffer image;
    // A value set beforehand tells an untouched image from one reset to zero when the measuring
    // fails.
    image.width = 4;
    image.LoadInfo("gone.png");
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(log.count("Image not found gone.png.*"), 1u);
    EXPECT_TRUE(Render::imageInfoCacheEntries().empty());
}

TEST_F(GfxFileInfoTest, SavedCacheReadsBackInPathOrder)
{
    // Stored out of order on purpose: the file and the entries read back must both come sorted by
    // path, q before ui/a before ui/b.
    Render::storeImageInfo({"ui/b.png", 10, 20, true});
    Render::storeImageInfo({"ui/a.jpg", 3, 4, false});
    Render::storeImageInfo({"ui/b.png", 99, 99, false}); // the first record of a path stays
    Render::storeImageInfo({"q\"<&>.png", 1, 2, true});
    ASSERT_TRUE(Render::SaveGfxFileInfo());
    // A name containing a double quote is written between single quotes, with its special
    // characters escaped as well; the other values stand in double quotes.
    EXPECT_EQ(filetest::readFile("GfxFileInfo.xml"),
              "<root>\n"
              "    <File fileName='q&quot;&lt;&amp;&gt;.png' width=\"1\" height=\"2\" alphaChannel=\"true\" />\n"
              "    <File fileName=\"ui/a.jpg\" width=\"3\" height=\"4\" alphaChannel=\"false\" />\n"
              "    <File fileName=\"ui/b.png\" width=\"10\" height=\"20\" alphaChannel=\"true\" />\n"
              "</root>\n");
    // Emptied first, so that the entries checked below can only have come from the file.
    Render::clearImageInfoCache();
    Render::LoadGfxFileInfo();
    const std::vector<Render::ImageInfo> entries = Render::imageInfoCacheEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "q\"<&>.png");
    EXPECT_EQ(entries[1].name, "ui/a.jpg");
    EXPECT_FALSE(entries[1].alpha);
    EXPECT_EQ(entries[2].width, 10);
    EXPECT_EQ(entries[2].height, 20);
    EXPECT_TRUE(entries[2].alpha);
}

TEST_F(GfxFileInfoTest, ReadingTakesAnyElementNameAndSkipsIncompleteRecords)
{
    writeFile("GfxFileInfo.xml",
              "<root><File fileName='a' width='1' height='2' alphaChannel='1'/>"
              "<Other fileName='b' width='3' height='4'/>"
              "<File fileName='a' width='9' height='9'/>"
              "<File fileName='c' width='5'/>"
              "<File fileName='e' width='2000000000' height='2'/>"   // out of range: measured again when used
              "<File fileName='f' width='2' height='-1'/>"
              "<File fileName='d' width='6' height='7' alphaChannel='TRUE'/></root>");
    // This record is not in the file, so its absence below shows that loading replaces the cache
    // instead of adding to it.
    Render::storeImageInfo({"old", 1, 1, true});
    Render::LoadGfxFileInfo();
    const std::vector<Render::ImageInfo> entries = Render::imageInfoCacheEntries();
    // Of the seven records a, b and d remain: the second a is a duplicate, c lacks a height, and e
    // and f have sizes out of range.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a");
    // The first a wins, with width 1 and not 9, the same rule as for storeImageInfo.
    EXPECT_EQ(entries[0].width, 1);
    EXPECT_TRUE(entries[0].alpha);
    EXPECT_EQ(entries[1].name, "b");
    // A missing alphaChannel means no alpha, and the record is still complete without it.
    EXPECT_FALSE(entries[1].alpha);
    EXPECT_EQ(entries[2].name, "d");
    // The value is compared with its case: '1' and "true" switch alpha on, 'TRUE' does not.
    EXPECT_FALSE(entries[2].alpha);
}

TEST_F(GfxFileInfoTest, MissingOrBrokenFileGivesAnEmptyCache)
{
    // No file exists yet in the fresh folder, so the load has nothing to read but must still drop
    // the old record.
    Render::storeImageInfo({"old", 1, 1, true});
    Render::LoadGfxFileInfo();
    EXPECT_TRUE(Render::imageInfoCacheEntries().empty());
    // The text breaks off inside the element: a record whose attributes were already readable must
    // not get in.
    writeFile("GfxFileInfo.xml", "<root><File fileName='a' width='1'");
    Render::LoadGfxFileInfo();
    EXPECT_TRUE(Render::imageInfoCacheEntries().empty());
    writeFile("GfxFileInfo.xml", "");
    Render::LoadGfxFileInfo();
    EXPECT_TRUE(Render::imageInfoCacheEntries().empty());
}

} // namespace
