// Every picture form decoded through ImageBuffer::Load, byte for byte, and every damaged or
// oversized file refused with its log line.
#include "Support/FileTestSupport.h"
#include "Support/ImageTestSupport.h"

#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageFile.h"
#include "Render/Images/Loaders/DdsLoader.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace {

using namespace imagetest;
using filetest::writeFile;

// One good picture: the files to write, the name handed to Load and the record and scratch bytes
// it must leave. The request may carry another extension than the file, or none, because Load
// looks for the forms it knows by base name. Block-compressed forms have bytesPerPixel 0 and a
// fourCC; the others have fourCC 0.
struct Picture
{
    std::string name;
    std::vector<std::pair<std::string, Bytes>> files;
    std::string request;
    std::uint32_t width, height;
    int bytesPerPixel, pixelType;
    bool hasAlpha;
    std::uint32_t fourCC;
    Bytes expected; // the scratch bytes the picture must leave
};

// Top-first rows of channel bytes to the buffer's layout: rows bottom-up, BGRA.
Bytes bottomUpBgra(const Bytes& topFirst, int width, int height, int channels)
{
    // Walks the rows from last to first and swaps the first and third channel. For 3 x 2 RGBA
    // bytes 1 to 24, the first pixel out is y = 1, x = 0 at offset 12: 13, 14, 15, 16 becomes 15,
    // 14, 13, 16. Three-channel pixels get alpha 255.
    Bytes out;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = topFirst.data() + (y * width + x) * channels;
            if (channels == 1) {
                out.insert(out.end(), {p[0], p[0], p[0], 255});
            } else {
                out.insert(out.end(), {p[2], p[1], p[0], channels == 4 ? p[3] : std::uint8_t(255)});
            }
        }
    }
    return out;
}

// Reverses whole rows and leaves the bytes inside each row alone, for pictures whose channels need
// no swap. rowBytes must not be zero and should divide the size, since the division drops a
// partial last row.
Bytes bottomUp(const Bytes& topFirst, std::size_t rowBytes)
{
    Bytes out;
    // The index is unsigned, so the test compares before it decrements: the body sees the last row
    // down to row 0, and the loop ends without using a wrapped value.
    for (std::size_t row = topFirst.size() / rowBytes; row-- > 0;)
        out.insert(out.end(), topFirst.begin() + row * rowBytes, topFirst.begin() + (row + 1) * rowBytes);
    return out;
}

// Repeats one pixel, so flat(64, {10, 20, 30}) gives the 192 bytes of an 8 x 8 RGB picture in one
// colour.
Bytes flat(std::size_t pixels, Bytes pixel)
{
    Bytes out;
    for (std::size_t i = 0; i < pixels; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// Builds the table of good pictures. Expected bytes are written out by hand where the format is
// lossless and small, and otherwise derived with the helpers above or from a reference JPEG
// decode.
std::vector<Picture> pictures()
{
    std::vector<Picture> list;
    const Bytes rgba = counting(24, 1); // 3 x 2, top row 1..12, bottom row 13..24
    // Spelled out by hand, so that this case does not rest on bottomUpBgra: the bottom row (13 to
    // 24) comes first, each pixel with red and blue swapped.
    list.push_back({"png rgba", {{"p.png", makePng(3, 2, PNG_COLOR_TYPE_RGBA, rgba)}}, "p.png", 3, 2, 4, 1, true, 0,
                    {15, 14, 13, 16, 19, 18, 17, 20, 23, 22, 21, 24, 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12}});
    // The same pixels stored interlaced must give the same bytes as the plain file.
    list.push_back({"png interlaced", {{"p.png", makePng(3, 2, PNG_COLOR_TYPE_RGBA, rgba, {}, {}, true)}}, "p.png",
                    3, 2, 4, 1, true, 0, bottomUpBgra(rgba, 3, 2, 4)});
    list.push_back({"png rgb gets alpha 255", {{"p.png", makePng(2, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6})}},
                    "p.png", 2, 1, 4, 1, true, 0, {3, 2, 1, 255, 6, 5, 4, 255}});
    list.push_back({"png grey", {{"p.png", makePng(2, 1, PNG_COLOR_TYPE_GRAY, {7, 200})}}, "p.png", 2, 1, 4, 1, true,
                    0, {7, 7, 7, 255, 200, 200, 200, 255}});
    // The pixels are palette indices 1 and 0. The transparency list has one entry, so only colour
    // 0 gets alpha 128; colour 1 falls back to 255. Index 1 is 40, 50, 60 and lands as 60, 50, 40,
    // 255.
    list.push_back({"png palette with transparency",
                    {{"p.png", makePng(2, 1, PNG_COLOR_TYPE_PALETTE, {1, 0}, {{10, 20, 30}, {40, 50, 60}}, {128})}},
                    "p.png", 2, 1, 4, 1, true, 0, {60, 50, 40, 255, 30, 20, 10, 128}});

    // JPEG is lossy, so the source colour is no exact expectation. The same file bytes go through
    // the reference decoder, and its output is what Load has to match.
    const Bytes colourJpeg = makeJpeg(8, 8, 3, flat(64, {10, 20, 30}));
    const Bytes colourRef = referenceJpegDecode(colourJpeg, JCS_RGB);
    // Only j.jpg exists although j.png is requested. The picture takes four bytes per pixel, yet
    // hasAlpha stays false because the 255 is filler.
    list.push_back({"jpeg colour", {{"j.jpg", colourJpeg}}, "j.png", 8, 8, 4, 1, false, 0,
                    bottomUpBgra(colourRef, 8, 8, 3)});
    const Bytes greyJpeg = makeJpeg(8, 8, 1, flat(64, {77}));
    // A lone grey JPEG is not widened to BGRA: one byte per pixel, pixel type 6, only the row
    // order reversed.
    list.push_back({"jpeg grey stays one byte", {{"g.jpg", greyJpeg}}, "g", 8, 8, 1, 6, false, 0,
                    bottomUp(referenceJpegDecode(greyJpeg, JCS_GRAYSCALE), 8)});
    // The values run from 0 to 63 * 4 = 252, so they fit a byte and every row differs. A flat
    // alpha picture would not show whether its rows were turned over along with the colour rows.
    Bytes gradient(8 * 8);
    for (std::size_t i = 0; i < gradient.size(); ++i)
        gradient[i] = static_cast<std::uint8_t>(i * 4);
    const Bytes alphaJpeg = makeJpeg(8, 8, 1, gradient);
    const Bytes alphaRef = referenceJpegDecode(alphaJpeg, JCS_GRAYSCALE);
    // Starts from the colour picture with its filler alpha of 255, then overwrites each fourth
    // byte with the grey value of the alpha picture. Both sides are already bottom row first, so
    // pixel i is the same place in each.
    Bytes pair = bottomUpBgra(colourRef, 8, 8, 3);
    const Bytes alphaBottomUp = bottomUp(alphaRef, 8);
    for (std::size_t i = 0; i < 64; ++i)
        pair[i * 4 + 3] = alphaBottomUp[i];
    list.push_back({"jpeg pair", {{"c_pb.jpg", colourJpeg}, {"c_pa.jpg", alphaJpeg}}, "c.png", 8, 8, 4, 1, true, 0,
                    pair});

    // TGA stores BGRA with the bottom row first unless its descriptor says otherwise, which is the
    // buffer's own layout, so the file's pixel bytes come out unchanged.
    list.push_back({"tga 32 raw", {{"t.tga", makeTga(2, 2, 2, 32, counting(16, 1))}}, "t.png", 2, 2, 4, 1, true, 0,
                    counting(16, 1)});
    // In a packet byte the high bit means a run and the low seven bits hold the count less one.
    // 0x81 repeats pixel 1, 2, 3, 4 twice; 0x01 is followed by two literal pixels, which fills the
    // width of 4.
    list.push_back({"tga 32 run-length",
                    {{"t.tga", makeTga(10, 4, 1, 32, {0x81, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12})}}, "t", 4,
                    1, 4, 1, true, 0, {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}});
    list.push_back({"tga 24 raw", {{"t.tga", makeTga(2, 2, 1, 24, {1, 2, 3, 4, 5, 6})}}, "t", 2, 1, 4, 1, true, 0,
                    {1, 2, 3, 255, 4, 5, 6, 255}});
    list.push_back({"tga 24 run-length", {{"t.tga", makeTga(10, 3, 1, 24, {0x82, 9, 8, 7})}}, "t", 3, 1, 4, 1, true,
                    0, {9, 8, 7, 255, 9, 8, 7, 255, 9, 8, 7, 255}});
    list.push_back({"tga grey", {{"t.tga", makeTga(3, 2, 1, 8, {5, 250})}}, "t", 2, 1, 4, 1, true, 0,
                    {5, 5, 5, 255, 250, 250, 250, 255}});
    // The data opens with a map of two 24-bit entries, 3, 2, 1 and 6, 5, 4, followed by the
    // indices 1 and 0, so the second entry appears first.
    list.push_back({"tga colour-mapped",
                    {{"t.tga", makeTga(1, 2, 1, 8, {3, 2, 1, 6, 5, 4, /* indices */ 1, 0}, 0, 1, 2, 24)}}, "t", 2, 1,
                    4, 1, true, 0, {6, 5, 4, 255, 3, 2, 1, 255}});
    // Descriptor bit 0x20 marks the top row as stored first. The row of ones is therefore the top
    // one and has to end up last.
    list.push_back({"tga top row first", {{"t.tga", makeTga(2, 1, 2, 32, {1, 1, 1, 1, 2, 2, 2, 2}, 0x20)}}, "t", 1, 2,
                    4, 1, true, 0, {2, 2, 2, 2, 1, 1, 1, 1}});
    // Five id bytes stand between the header and the pixels. A decoder that did not skip them
    // would take them for the colour.
    list.push_back({"tga with image id", {{"t.tga", makeTga(2, 1, 1, 32, {1, 2, 3, 4}, 0, 0, 0, 0, 5)}}, "t", 1, 1,
                    4, 1, true, 0, {1, 2, 3, 4}});

    // Compressed blocks are passed on as stored, with neither a row flip nor a channel swap. One 4
    // x 4 DXT1 block is 8 bytes.
    list.push_back({"dds dxt1", {{"d.dds", makeDds(4, 4, "DXT1", 8, 1, counting(8, 40))}}, "d.png", 4, 4, 0, 8, false,
                    Render::kFourCCDxt1, counting(8, 40)});
    // 8 x 8 DXT5 with four levels: 64 + 16 + 16 + 16 bytes of blocks.
    list.push_back({"dds dxt5 mip chain", {{"d.dds", makeDds(8, 8, "DXT5", 64, 4, counting(112, 3), 0xFF)}}, "d", 8,
                    8, 0, 8, true, Render::kFourCCDxt5, counting(112, 3)});
    // Uncompressed DDS rows are stored top first, so unlike the block formats they are turned
    // over.
    list.push_back({"dds plain 32-bit", {{"d.dds", makePlainDds(1, 2, {1, 2, 3, 4, 5, 6, 7, 8})}}, "d", 1, 2, 4, 1,
                    true, 0, {5, 6, 7, 8, 1, 2, 3, 4}});
    return list;
}

class ImageDecodeTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test, so each test has its own folder object,
    // and the relative file names below are resolved inside it.
    filetest::TempWorkingFolder folder;
};

TEST_F(ImageDecodeTest, EveryFormLandsBottomRowFirstAsExpected)
{
    for (const Picture& p : pictures()) {
        SCOPED_TRACE(p.name);
        for (const auto& file : p.files)
            writeFile(file.first, asString(file.second));
        // Load leaves its result in the shared scratch area, so the lock is held until the bytes
        // have been copied out; another decode in between would replace them.
        Render::ImageScratchLock lock = Render::lockImageScratch();
        ImageBuffer image;
        image.Load(p.request);
        EXPECT_EQ(image.name, p.request);
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
        EXPECT_EQ(image.bytesPerPixel, p.bytesPerPixel);
        EXPECT_EQ(image.pixelType, p.pixelType);
        EXPECT_EQ(image.hasAlpha, p.hasAlpha);
        EXPECT_EQ(image.fourCC, p.fourCC);
        const Bytes got(Render::scratchImage(), Render::scratchImage() + p.expected.size());
        EXPECT_EQ(got, p.expected);
        // Removed so that a file left behind cannot answer the request of a later picture.
        for (const auto& file : p.files)
            std::filesystem::remove(file.first);
    }
}

TEST_F(ImageDecodeTest, DdsDataSizeFollowsTheMipCount)
{
    // The declared size: the linear size, doubled for a DXT1 mip chain; the file holds the chain.
    const std::size_t chain = Render::dxtChainBytes(256, 256, 9, 8);
    // Nine levels from 256 down to 1 at 8 bytes per 4 x 4 block: 32768 + 8192 + 2048 + 512 + 128 +
    // 32, then 8 for each of the last three, as a level takes at least one block.
    EXPECT_EQ(chain, 43704u);
    writeFile("m.dds", asString(makeDds(256, 256, "DXT1", 32768, 9, counting(65536))));
    writeFile("s.dds", asString(makeDds(256, 256, "DXT1", 32768, 1, counting(32768))));
    ImageBuffer mips;
    mips.LoadFromFile("m.dds");
    // The record holds the declared size, 2 * 32768, and not the 43704 bytes the levels really
    // need.
    EXPECT_EQ(mips.dataSize, 65536);
    EXPECT_EQ(mips.mipCount, 9);
    ImageBuffer single;
    single.LoadFromFile("s.dds");
    EXPECT_EQ(single.dataSize, 32768);
    // The copy must cover the full dataSize, since width, height and bytesPerPixel give no byte
    // count for a block format.
    single.takePixels();
    EXPECT_EQ(single.pixels, counting(32768));
}

// Each case names the files present, then the kind and the two paths the search must answer. Where
// several forms exist, the case shows which one wins: dds over png, the _pb pair over png, _pb
// over a plain jpg, and png over tga.
TEST_F(ImageDecodeTest, FileFormsAreTriedInTheirFixedOrder)
{
    struct Case
    {
        std::vector<std::string> files;
        int kind;
        std::string base, alpha;
    };
    const std::vector<Case> cases = {
        {{"a/b.dds", "a/b.png"}, Render::TextureFileDds, "a/b.dds", ""},
        {{"a/b_pb.jpg", "a/b_pa.jpg", "a/b.png"}, Render::TextureFileJpeg, "a/b_pb.jpg", "a/b_pa.jpg"},
        {{"a/b_tb.jpg"}, Render::TextureFileJpeg, "a/b_tb.jpg", ""},
        {{"a/b_tb.jpg", "a/b_ta.jpg"}, Render::TextureFileJpeg, "a/b_tb.jpg", "a/b_ta.jpg"},
        {{"a/b_pb.jpg", "a/b.jpg"}, Render::TextureFileJpeg, "a/b_pb.jpg", ""},
        {{"a/b.png", "a/b.tga"}, Render::TextureFilePng, "a/b.png", ""},
        {{"a/b.tga"}, Render::TextureFileTga, "a/b.tga", ""},
        {{}, Render::TextureFileNone, "a/b", "untouched"},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty folder; a form left from the case before could win the
        // search.
        std::filesystem::remove_all("a");
        std::filesystem::create_directory("a");
        // The content is no picture at all, so the kind can only come from the file name.
        for (const std::string& f : c.files)
            writeFile(f, "x");
        std::string base = "a/b.png";
        // A marker that shows whether alpha was written. A picture found without an alpha file
        // clears it to empty, while a failed search leaves it alone and only strips the extension
        // from base.
        std::string alpha = "untouched";
        EXPECT_EQ(Render::FindTextureFile(base, alpha), c.kind) << c.base;
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(alpha, c.alpha) << c.base;
    }
}

// The pack and the folder hold the same picture name with different pixels, so the bytes that
// arrive tell which one was read.
TEST_F(ImageDecodeTest, PicturesAreReadFromPacksFirst)
{
    const Bytes packed = makePng(1, 1, PNG_COLOR_TYPE_RGBA, {1, 2, 3, 4});
    const Bytes jpeg = makeJpeg(8, 8, 1, flat(64, {90}));
    writeFile("data.tar", filetest::tarBytes({{"Tex/P.png", asString(packed)}, {"tex/g.jpg", asString(jpeg)}}));
    writeFile("tex/p.png", asString(makePng(1, 1, PNG_COLOR_TYPE_RGBA, {9, 9, 9, 9})));
    // The pack has to be on disk before this call, since this is the step that indexes it.
    folder.indexPacks();

    ImageBuffer png;
    // The request differs from the packed name Tex/P.png in case and slash direction and must
    // still match. The result 3, 2, 1, 4 is the packed pixel; the loose file would give nines.
    png.LoadFromFile("tex\\p.png");
    EXPECT_EQ(Bytes(Render::scratchImage(), Render::scratchImage() + 4), (Bytes{3, 2, 1, 4}));
    ImageBuffer grey;
    // The pack holds only tex/g.jpg, so the search through the other extensions has to work inside
    // packs too.
    grey.LoadFromFile("tex/g.png");
    EXPECT_EQ(grey.pixelType, 6);
    EXPECT_EQ(Bytes(Render::scratchImage(), Render::scratchImage() + 64),
              bottomUp(referenceJpegDecode(jpeg, JCS_GRAYSCALE), 8));
}

TEST_F(ImageDecodeTest, MissingPictureIsLoggedAndLeavesTheRecord)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    ImageBuffer image;
    // A value to recognise afterwards: a picture that is not found leaves the record as it was,
    // whereas a damaged one resets it to zero.
    image.width = 5;
    image.Load("ui/none.png");
    EXPECT_EQ(image.width, 5u);
    // The extension is logged as a star because no single form was asked for.
    EXPECT_EQ(log.count("ERROR : </B></Font><Font Size = 1 Color = Black Face = Verdana>Image not found ui/none.*"), 1u);
}

// Checks at each upload that the picture handed over is the texture's own, not pixels another
// thread decoded into the shared area meanwhile. Thread-safe: it records nothing else.
class UploadChecker : public Render::RecordingDevice
{
public:
    void Upload(Render::Texture* texture) override
    {
        // Each test picture consists of one repeated byte, so neither row order nor channel order
        // matters, and a single foreign byte is enough to expose pixels from the other thread.
        const std::uint8_t expected = texture->path == "one.png" ? 1 : 2;
        // A slow upload, as a real one is: the other thread gets the time to decode meanwhile.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::uint8_t* p = texture->image.data();
        if (texture->image.width != 64 || !p || std::any_of(p, p + 64 * 64 * 4, [&](std::uint8_t b) { return b != expected; }))
            ++mismatches;
        ++uploads;
    }
    // Atomic because uploads come from both the loader thread and the main thread.
    std::atomic<int> mismatches {0};
    std::atomic<int> uploads {0};
};

// The engine's own decode-to-upload step is exclusive: a loader thread and the main thread load
// different pictures through the shared area at once, and every upload sees its own pixels.
TEST_F(ImageDecodeTest, ConcurrentLoadsUploadTheirOwnPixels)
{
    writeFile("one.png", asString(makePng(64, 64, PNG_COLOR_TYPE_RGBA, Bytes(64 * 64 * 4, 1))));
    writeFile("two.tga", asString(makeTga(2, 64, 64, 32, Bytes(64 * 64 * 4, 2))));
    UploadChecker checker;
    // The device is global. It is put back only after the join, as the loader thread uses it until
    // then and the checker is a local object.
    Render::RenderDeviceInterface* saved = Render::device;
    Render::device = &checker;
    auto worker = [](const char* path) {
        Render::Texture texture(path);
        // Every round must decode and upload again: 50 rounds on each of two threads make the 100
        // uploads expected below.
        for (int i = 0; i < 50; ++i)
            texture.loadAndUpload();
    };
    std::thread loader(worker, "one.png");
    worker("two.tga");
    loader.join();
    Render::device = saved;
    EXPECT_EQ(checker.uploads.load(), 100);
    EXPECT_EQ(checker.mismatches.load(), 0);
}

// One file, or pair of files, that Load must refuse, with the text its log line has to begin with.
struct BadFile
{
    std::string name;
    std::vector<std::pair<std::string, Bytes>> files;
    std::string request;
    std::string logLine; // the start of the error line
};

// The start of an error line: title, then the text (or its beginning).
std::string errorStart(const std::string& title, const std::string& text)
{
    return title + " : </B></Font><Font Size = 1 Color = Black Face = Verdana>" + text;
}

// The complete line with its closing tags, for messages whose whole text is known. errorStart
// serves where the tail is left open, such as a decoder's own wording.
std::string errorLine(const std::string& title, const std::string& text)
{
    return errorStart(title, text) + "</Font><BR>";
}

std::vector<BadFile> badFiles()
{
    const Bytes png = makePng(4, 4, PNG_COLOR_TYPE_RGBA, counting(64));
    // A PNG ends in a 12-byte IEND chunk, so taking off 30 bytes also cuts into the data before
    // it.
    Bytes truncatedPng(png.begin(), png.begin() + png.size() - 30);
    Bytes scrambledPng = png;
    // The signature takes 8 bytes and the IHDR chunk 25, and the next chunk's length and type end
    // at byte 41. The headers therefore stay readable and only what follows them is changed.
    for (std::size_t i = 41; i < 60 && i < scrambledPng.size(); ++i)
        scrambledPng[i] ^= 0x5A;
    Bytes notPng = png;
    notPng[1] = 'X';
    Bytes jpeg8 = makeJpeg(8, 8, 3, flat(64, {10, 20, 30}));
    Bytes jpeg16 = makeJpeg(16, 8, 3, flat(128, {10, 20, 30}));
    Bytes truncatedJpeg(jpeg16.begin(), jpeg16.begin() + jpeg16.size() / 2);
    // Opens like a JPEG, with the start-of-image marker, and then holds nothing usable, so the
    // failure comes after the first bytes have matched.
    Bytes noise = {0xFF, 0xD8, 0xFF, 0x12, 0x34, 0x56, 0x78};

    const std::string tooLarge = "The picture does not fit the image buffer.";
    // Most cases miss by little: 2049 x 2048 is one column over 2048 x 2048, the raw TGA has 15 of
    // 16 bytes, the DXT1 file 31 of 32 and the DXT5 chain 100 of 112. Packet 0x82 asks for three
    // pixels in a picture of two. The oversized TGA and DDS carry no pixel data, yet must report
    // the buffer message, so that check has to come before the one for a short file.
    return {
        {"png larger than the buffer", {{"b.png", withPngSize(png, 2049, 2048)}}, "b.png",
         errorStart("ERROR", "Can't load texture b.png. " + tooLarge)},
        {"png cut short", {{"b.png", truncatedPng}}, "b.png",
         errorStart("ERROR", "Can't load texture b.png. Error while reading data: ")},
        {"png with damaged data", {{"b.png", scrambledPng}}, "b.png",
         errorStart("ERROR", "Can't load texture b.png. Error while reading data: ")},
        {"png signature", {{"b.png", notPng}}, "b.png",
         errorStart("ERROR", "Can't load texture b.png. Error while checking signature.")},
        {"jpeg larger than the buffer", {{"b.jpg", withJpegSize(jpeg8, 2049, 2048)}}, "b.jpg",
         errorStart("File loading error", "b.jpg: ")},
        {"jpeg cut short", {{"b.jpg", truncatedJpeg}}, "b.jpg", errorStart("File loading error", "b.jpg: ")},
        {"jpeg noise", {{"b.jpg", noise}}, "b.jpg", errorStart("File loading error", "b.jpg: ")},
        {"jpeg pair of two sizes", {{"b_pb.jpg", jpeg8}, {"b_pa.jpg", makeJpeg(16, 8, 1, flat(128, {1}))}}, "b",
         errorStart("File loading error", "b_pa.jpg: The alpha picture's size differs from the colour picture's.")},
        {"jpeg pair with damaged alpha", {{"b_pb.jpg", jpeg8}, {"b_pa.jpg", noise}}, "b",
         errorStart("File loading error", "b_pa.jpg: ")},
        {"tga larger than the buffer", {{"b.tga", makeTga(2, 2049, 2048, 32, {})}}, "b",
         errorStart("ERROR", "Can't load texture b.tga. " + tooLarge)},
        {"tga run-length packet past the picture", {{"b.tga", makeTga(10, 2, 1, 32, {0x82, 1, 2, 3, 4})}}, "b",
         errorStart("ERROR", "Can't load texture b.tga. Damaged run-length data.")},
        {"tga run-length data ends early", {{"b.tga", makeTga(10, 4, 1, 32, {0x81, 1, 2, 3, 4})}}, "b",
         errorStart("ERROR", "Can't load texture b.tga. Damaged run-length data.")},
        {"tga raw data ends early", {{"b.tga", makeTga(2, 2, 2, 32, counting(15))}}, "b",
         errorStart("ERROR", "Can't load texture b.tga. The file is shorter than its picture.")},
        {"tga colour index outside the map", {{"b.tga", makeTga(1, 1, 1, 8, {1, 2, 3, 7}, 0, 1, 1, 24)}}, "b",
         errorStart("ERROR", "Can't load texture b.tga. A colour index lies outside the colour map.")},
        {"dds data shorter than its header says", {{"b.dds", makeDds(8, 8, "DXT1", 32, 1, counting(31))}}, "b",
         errorStart("ERROR", "Can't load texture b.dds. The file is shorter than its header says.")},
        {"dds mip chain cut short", {{"b.dds", makeDds(8, 8, "DXT5", 64, 4, counting(100))}}, "b",
         errorStart("ERROR", "Can't load texture b.dds. The file is shorter than its header says.")},
        {"dds larger than the buffer", {{"b.dds", makeDds(8192, 8192, "DXT1", 33554432, 1, {})}}, "b",
         errorStart("ERROR", "Can't load texture b.dds. " + tooLarge)},
        {"dds of another format", {{"b.dds", makeDds(4, 4, "ATI2", 16, 1, counting(16))}}, "b",
         errorStart("ERROR", "Can't load texture b.dds. Unsupported DDS pixel format.")},
    };
}

TEST_F(ImageDecodeTest, DamagedAndOversizedFilesAreRefusedWithTheirLogLine)
{
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.name);
        std::filesystem::remove_all("cases");
        std::filesystem::create_directory("cases");
        // The case runs inside its own folder, while the log is written outside it.
        std::filesystem::current_path("cases");
        for (const auto& file : bad.files)
            writeFile(file.first, asString(file.second));
        {
            // The inner block ends the capture with each case, before the working folder changes
            // back.
            filetest::LogCapture log(folder.path() / "log.htm");
            ImageBuffer image;
            // Filled with plausible values first, so the zeros checked below prove that Load
            // cleared the record and did not merely leave it empty.
            image.width = image.height = 5;
            image.bytesPerPixel = 4;
            image.pixelType = 1;
            image.Load(bad.request);
            EXPECT_EQ(image.width, 0u);
            EXPECT_EQ(image.height, 0u);
            EXPECT_EQ(image.bytesPerPixel, 0);
            EXPECT_EQ(image.byteSize(), 0u);
            // Exactly one line: a refusal must be neither silent nor reported twice.
            EXPECT_EQ(log.count(bad.logLine), 1u) << log.text();
        }
        // Without the step back, the next round would look for "cases" inside the current one and
        // keep nesting folders.
        std::filesystem::current_path(folder.path());
    }
}

TEST_F(ImageDecodeTest, UnsupportedTgaKindsShowTheirErrorBox)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    // A 16-bit picture: the box, and a record of 4 bytes per pixel over untouched buffer bytes.
    writeFile("s.tga", asString(makeTga(2, 3, 2, 16, counting(12))));
    std::uint8_t* scratch = Render::scratchImage();
    // Covers 3 x 2 pixels at 4 bytes, 24 bytes in all, with a pattern that shows any write by the
    // decoder.
    std::memset(scratch, 0xAB, 24);
    ImageBuffer sixteen;
    sixteen.LoadFromFile("s.png");
    EXPECT_EQ(sixteen.width, 3u);
    EXPECT_EQ(sixteen.bytesPerPixel, 4);
    EXPECT_EQ(Bytes(scratch, scratch + 24), Bytes(24, 0xAB));
    EXPECT_EQ(log.count(errorLine("Ошибка TGA", "Unsupported image depth.")), 1u);

    writeFile("u.tga", asString(makeTga(5, 1, 1, 32, counting(4))));
    ImageBuffer unknown;
    unknown.Load("u");
    EXPECT_EQ(unknown.width, 0u);
    EXPECT_EQ(log.count(errorLine("Ошибка TGA", "Unsupported image type.")), 1u);

    // One map entry of 4 bytes and then index 0. The index is valid, so the refusal comes from the
    // entry size alone.
    writeFile("m.tga", asString(makeTga(1, 1, 1, 8, {1, 2, 3, 4, 0}, 0, 1, 1, 32)));
    ImageBuffer mapped;
    mapped.Load("m");
    EXPECT_EQ(mapped.width, 0u);
    EXPECT_EQ(log.count(errorLine("Ошибка TGA", "Only 24bit paletted images are supported.")), 1u);
}

} // namespace
