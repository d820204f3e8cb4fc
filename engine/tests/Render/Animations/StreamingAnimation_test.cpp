/*
 * Checks animations whose frames are decoded when needed from a folder, a zip archive or a sheet
 * picture. Helpers write such archives into a temporary folder, an XML element names the path
 * without its suffix, and the tests step the resulting animation or call its provider directly. A
 * provider decodes a frame into the shared scratch image, which may be read while its lock is
 * held. Providers are shared by path and frame textures by size, so the tests take fresh paths,
 * and an animation has to show its own frame even when another has used the texture. Most timed
 * checks first spend an Update, as the first one uses no time.
 */
#include "Render/Animations/StreamingAnimation.h"

#include "Render/Animations/AnimDataProvider.h"
#include "Render/Animations/SheetDataProvider.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"
#include "Support/TextureTestSupport.h"

#include <minizip/zip.h>
#include <rapidxml.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Makes an animation from the XML of one element. The parsed document lives in a local buffer and
// is gone on return, so Create has to take what it needs from the element before then.
std::unique_ptr<Render::StreamingAnimation> streamingFrom(const std::string& xml)
{
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    return std::unique_ptr<Render::StreamingAnimation>(Render::StreamingAnimation::Create(document.first_node()));
}

// A path no earlier test used: providers are shared by path while alive.
std::string freshPath(const char* stem)
{
    // The counter is shared by all stems, so a number is not used twice even when the stems
    // differ.
    static std::atomic<int> counter{0};
    return std::string(stem) + std::to_string(++counter);
}

// One frame of a test archive: its entry in the index and the data for its two JPEG files. The
// defaults make {"x", 0xFF0000} an untrimmed 8 × 8 frame.
struct FrameFile
{
    // The stem of the file names: "x" gives "xc.jpg" for colour and "xa.jpg" for alpha.
    std::string name;
    std::uint32_t rgb;      // the whole frame's colour
    // The size is that of the stored picture, and innerX and innerY are its left and top distance
    // within the full frame. The space below it is therefore frameHeight - innerY - height.
    int width = 8, height = 8, innerX = 0, innerY = 0;
};

// "index.xml" of a frame archive with frames of frameWidth × frameHeight.
std::string indexXml(const std::vector<FrameFile>& frames, int frameWidth, int frameHeight, const char* factor = "1")
{
    // The count comes from the list itself, so index and entries agree. The factor is put in as
    // text and multiplies the playback rate.
    std::string xml = "<Frames count=\"" + std::to_string(frames.size()) + "\" frameWidth=\"" +
                      std::to_string(frameWidth) + "\" frameHeight=\"" + std::to_string(frameHeight) +
                      "\" fpsFactor=\"" + factor + "\">";
    for (const FrameFile& f : frames)
        xml += "<frame name=\"" + f.name + "\" innerX=\"" + std::to_string(f.innerX) + "\" innerY=\"" +
               std::to_string(f.innerY) + "\" width=\"" + std::to_string(f.width) + "\" height=\"" +
               std::to_string(f.height) + "\"/>";
    return xml + "</Frames>";
}

// Fills the picture with one colour as red, green and blue bytes, high byte first: 0xFF0000 gives
// 255, 0, 0. JPEG does not keep values exactly, which is why pixels from these files are compared
// with a tolerance.
std::string colourJpeg(const FrameFile& f)
{
    imagetest::Bytes pixels;
    for (int i = 0; i < f.width * f.height; ++i)
    {
        pixels.push_back(std::uint8_t(f.rgb >> 16));
        pixels.push_back(std::uint8_t(f.rgb >> 8));
        pixels.push_back(std::uint8_t(f.rgb));
    }
    return imagetest::asString(imagetest::makeJpeg(f.width, f.height, 3, pixels));
}

// A one-channel picture of 255 throughout: the stored rectangle is fully opaque, and transparency
// comes from the trimmed margin around it.
std::string alphaJpeg(const FrameFile& f)
{
    return imagetest::asString(imagetest::makeJpeg(f.width, f.height, 1, imagetest::Bytes(std::size_t(f.width * f.height), 255)));
}

// Writes the folder form: "_anim" is added to the path here, while the animation element names the
// path without it.
void writeFolderArchive(const std::string& path, const std::vector<FrameFile>& frames, int frameWidth, int frameHeight,
                        const char* factor = "1")
{
    filetest::writeFile(path + "_anim/index.xml", indexXml(frames, frameWidth, frameHeight, factor));
    for (const FrameFile& f : frames)
    {
        filetest::writeFile(path + "_anim/" + f.name + "c.jpg", colourJpeg(f));
        filetest::writeFile(path + "_anim/" + f.name + "a.jpg", alphaJpeg(f));
    }
}

// Writes the zip form from pairs of member name and contents. The ASSERT macros need a function
// returning void, and a failing one leaves this helper, not the test that called it.
void writeZipArchive(const std::string& file, const std::vector<std::pair<std::string, std::string>>& members)
{
    zipFile zip = zipOpen(file.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : members)
    {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
        zipWriteInFileInZip(zip, data.data(), unsigned(data.size()));
        // A member must be closed before the next can be opened.
        zipCloseFileInZip(zip);
    }
    // Closing writes the archive's directory; without it a reader finds no members.
    zipClose(zip, nullptr);
}

// Ten greys from 0x101010 to 0xA0A0A0. The largest factor, 10, keeps each channel at 0xA0, so none
// carries into its neighbour.
std::vector<FrameFile> tenFrames()
{
    std::vector<FrameFile> frames;
    for (int i = 0; i < 10; ++i)
        frames.push_back({"f" + std::to_string(i), 0x101010u * std::uint32_t(i + 1)});
    return frames;
}

// Puts a recording device in place of the global one for the length of a test, so draws can be
// read back as calls.
class StreamingAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Render::device;
        Render::device = &recorder;
    }
    // The recorder ends with the fixture, so the global pointer is put back before that.
    void TearDown() override { Render::device = saved; }

    // An animation of ten 8 × 8 frames with the given children.
    std::unique_ptr<Render::StreamingAnimation> tenFrameAnimation(const std::string& children)
    {
        // A new path for each call keeps one animation's provider, with its decode count and
        // loaded state, apart from another's.
        const std::string path = freshPath("ten");
        writeFolderArchive(path, tenFrames(), 8, 8);
        return streamingFrom("<animation id=\"t\" path=\"" + path + "\">" + children + "</animation>");
    }

    static std::vector<int> framesOver(Render::StreamingAnimation& animation, int steps, float frameTime)
    {
        // Uses up the update that takes no time, so that each following one is a full step.
        animation.Update(0.0f);
        std::vector<int> frames;
        for (int i = 0; i < steps; ++i)
        {
            animation.Update(frameTime);
            frames.push_back(animation.currentFrame);
        }
        return frames;
    }

    filetest::TempWorkingFolder folder;
    Render::RecordingDevice recorder{800, 600, 800, 600, true};
    Render::RenderDeviceInterface* saved = nullptr;
};

TEST_F(StreamingAnimationTest, PlaybackElementsGiveTheirSequences)
{
    // Forward without loop stops on its last frame.
    auto once = tenFrameAnimation("<playback fps=\"10\" loop=\"false\"/><frames last=\"3\"/>");
    EXPECT_EQ(framesOver(*once, 5, 0.1f), (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_FALSE(once->playing);

    // Ping-pong without loop: up, down, stop at the first frame; bounced in the turning update.
    auto pingPong = tenFrameAnimation("<playback fps=\"10\" loop=\"false\" pingpong=\"true\"/><frames last=\"2\"/>");
    // Stepped by hand rather than with framesOver, because bounced has to be read after each
    // single update.
    pingPong->Update(0.0f);
    std::vector<int> frames;
    std::vector<bool> bounces;
    for (int i = 0; i < 6; ++i)
    {
        pingPong->Update(0.1f);
        frames.push_back(pingPong->currentFrame);
        bounces.push_back(pingPong->bounced);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 1, 0, 0, 0}));
    // The range 0 to 2 turns in the third update, which goes from 2 to 1. Coming to rest at 0 does
    // not count as a bounce.
    EXPECT_EQ(bounces, (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_FALSE(pingPong->playing);

    // Backward with "loop" absent loops: last, ..., 0, last, ...
    auto backward = tenFrameAnimation("<playback fps=\"10\" forward=\"false\"/><frames last=\"2\"/>");
    // Backward playback stands on the last frame of the range, 2, before any update.
    EXPECT_EQ(backward->currentFrame, 2);
    EXPECT_EQ(framesOver(*backward, 5, 0.1f), (std::vector<int>{1, 0, 2, 1, 0}));
    EXPECT_TRUE(backward->playing);
}

TEST_F(StreamingAnimationTest, RatesAndTheFirstUpdate)
{
    const std::string path = freshPath("fast");
    writeFolderArchive(path, tenFrames(), 8, 8, "2");
    auto animation = streamingFrom("<animation id=\"f\" path=\"" + path + "\"><playback fps=\"12\"/></animation>");
    // The archive's factor multiplies the element's rate: 12 × 2 = 24 frames a second.
    EXPECT_FLOAT_EQ(animation->frameDuration, 1.0f / 24.0f);

    animation->Update(10.0f); // the first update uses no time
    EXPECT_EQ(animation->currentFrame, 0);
    // 0.1 s is 2.4 frames of 1/24 s: two steps, with about 0.0167 s kept in elapsed for the next
    // update.
    animation->Update(0.1f);
    EXPECT_EQ(animation->currentFrame, 2);
    EXPECT_NEAR(animation->elapsed, 0.1f - 2.0f / 24.0f, 1e-5f);

    // No children: loops at 24 frames per second divided by the factor; an unusable rate too.
    auto plain = streamingFrom("<animation id=\"p\" path=\"" + path + "\"/>");
    EXPECT_EQ(plain->playbackFlags, 4u);
    // The default of 24 frames a second goes through the same factor: 24 × 2 = 48.
    EXPECT_FLOAT_EQ(plain->frameDuration, 1.0f / 48.0f);
    auto broken = streamingFrom("<animation id=\"b\" path=\"" + path + "\"><playback fps=\"-3\"/></animation>");
    EXPECT_GT(broken->frameDuration, 0.0f);
}

TEST_F(StreamingAnimationTest, SetFrameWraps)
{
    auto animation = tenFrameAnimation("");
    for (auto [asked, shown] : std::vector<std::pair<int, int>>{{-1, 9}, {10, 0}, {23, 3}})
    {
        // Numbers wrap around the ten frames both ways: -1 is the last frame, and 23 - 20 gives 3.
        animation->setFrame(asked);
        EXPECT_EQ(animation->currentFrame, shown) << asked;
    }
}

TEST_F(StreamingAnimationTest, ClonesShareTheProviderAndTheFrameTexture)
{
    auto animation = tenFrameAnimation("");
    std::unique_ptr<Render::StreamingAnimation> clone(animation->Clone());
    EXPECT_EQ(clone->provider, animation->provider);
    EXPECT_EQ(clone->frameTexture, animation->frameTexture);
    // The texture is found by size alone, so any animation with 8 × 8 frame textures gets this
    // one. What is private to a clone is its state, such as the position changed below.
    EXPECT_EQ(clone->frameTexture, Render::StreamingAnimation::frameTextureOfSize(8, 8));
    clone->position = IPoint(3, 3);
    EXPECT_EQ(animation->position, IPoint(0, 0));
}

TEST_F(StreamingAnimationTest, TrimmedFramesLandAtTheirPlaceInTheFrameTexture)
{
    // Frames of 40 × 40; one 4 × 4 picture at innerX 5 (+10 offset) and a bottom margin of 3 (+2).
    const std::string path = freshPath("trim");
    // The offsets are the smallest margins over all frames: min(15, 10) = 10 on the left and
    // min(5, 2) = 2 at the bottom. Frame "a" then lies 5 from the left and 3 from the bottom, so
    // the frames together need 9 × 7 pixels, rounded up to 16 × 8.
    std::vector<FrameFile> frames = {{"a", 0xFF0000, 4, 4, 15, 40 - 4 - 5}, {"b", 0x00FF00, 4, 4, 10, 40 - 4 - 2}};
    writeFolderArchive(path, frames, 40, 40);
    Render::AnimDataProvider provider(path);
    EXPECT_EQ(provider.offsetX, 10);
    EXPECT_EQ(provider.offsetY, 2);
    EXPECT_EQ(provider.textureWidth, 16); // 4 + 5 rounded up
    EXPECT_EQ(provider.textureHeight, 8); // 4 + 3 rounded up

    // The scratch image is shared, so the lock is taken before the copy and held as long as its
    // pixels are read.
    Render::ImageScratchLock scratch = Render::lockImageScratch();
    provider.CopyFrameTo(0);
    const std::uint8_t* pixels = Render::scratchImage();
    // Rows are 16 pixels of four bytes, alpha last, and row 0 is the bottom one. The 4 × 4 picture
    // thus covers x 5 to 8 and y 3 to 6; the points below test its corners and the pixels just
    // outside.
    auto alphaAt = [&](int x, int y) { return pixels[(std::size_t(y) * 16 + std::size_t(x)) * 4 + 3]; };
    EXPECT_EQ(alphaAt(5, 3), 255);
    EXPECT_EQ(alphaAt(8, 6), 255);
    EXPECT_EQ(alphaAt(4, 3), 0);
    EXPECT_EQ(alphaAt(5, 2), 0);
    EXPECT_EQ(alphaAt(9, 3), 0);
    EXPECT_NEAR(pixels[(3 * 16 + 5) * 4 + 2], 255, 3); // red in blue, green, red order
    EXPECT_TRUE(provider.isOpaqueAt(0, 5, 3));
    EXPECT_FALSE(provider.isOpaqueAt(0, 4, 3));
    EXPECT_EQ(provider.decodeCount(), 1); // the hit test reused the decoded frame

    // Frame numbers the archive does not have are refused, never read.
    for (int frame : {-1, 2, 1000})
    {
        // The archive has frames 0 and 1, so 2 is the first number past the end.
        EXPECT_THROW(provider.CopyFrameTo(frame), std::runtime_error) << frame;
        EXPECT_THROW(provider.isOpaqueAt(frame, 0, 0), std::runtime_error) << frame;
    }
}

TEST_F(StreamingAnimationTest, MirroredDrawPlacesTheTextureFromTheRight)
{
    // Frame width 200, offset (30, 10), texture width 128: drawn at position + (42, 10).
    const std::string path = freshPath("wide");
    // Frame "a" spans x 30 to 130 and "b" 50 to 58, so the common offset is 30 and the needed
    // width of 100 rounds up to 128. Both leave 10 pixels at the bottom.
    std::vector<FrameFile> frames = {{"a", 0x808080, 100, 8, 30, 100 - 8 - 10}, {"b", 0x808080, 8, 8, 50, 100 - 8 - 10}};
    writeFolderArchive(path, frames, 200, 100);
    auto animation = streamingFrom("<animation id=\"m\" path=\"" + path + "\"/>");
    ASSERT_EQ(animation->textureWidth, 128);
    ASSERT_EQ(animation->frameOffset, IPoint(30, 10));
    animation->position = IPoint(100, 50);
    animation->mirrored = true;
    animation->Draw();
    std::vector<Render::RecordedCall> quads;
    for (const auto& call : recorder.calls())
        if (call.name == "DrawQuad")
            quads.push_back(call);
    ASSERT_EQ(quads.size(), 1u);
    // Mirrored, the left offset is counted from the other side: 200 - 30 - 128 = 42, so x is 100 +
    // 42 and y is 50 + 10. The corners keep their order here; the flip lies in the texture
    // coordinates.
    EXPECT_EQ(quads[0].args[0], "142 60 0");
    EXPECT_EQ(quads[0].args[8], "1"); // u1: left and right swapped
    EXPECT_EQ(quads[0].args[9], "0");
}

TEST_F(StreamingAnimationTest, DecodesOnlyWhenTheFrameChanges)
{
    auto animation = tenFrameAnimation("<playback fps=\"10\"/>");
    // The decode count belongs to this kind of provider, so the cast also confirms that a folder
    // archive was chosen.
    auto* provider = dynamic_cast<Render::AnimDataProvider*>(animation->provider.get());
    ASSERT_NE(provider, nullptr);
    animation->Upload();
    EXPECT_TRUE(provider->isLoaded());
    for (int i = 0; i < 3; ++i)
        animation->Draw();
    // Upload and three draws of frame 0 share a single decode.
    EXPECT_EQ(provider->decodeCount(), 1);
    animation->Update(0.0f);
    animation->Update(0.1f);
    animation->Draw();
    EXPECT_EQ(provider->decodeCount(), 2);
    // Drops the loaded archive data but leaves the animation usable: the later draw needs frame 2,
    // which brings the data back at the cost of a third decode.
    animation->Release();
    EXPECT_FALSE(provider->isLoaded());
    animation->Update(0.1f);
    animation->Draw(); // the next frame's decode loads the data again
    EXPECT_TRUE(provider->isLoaded());
    EXPECT_EQ(provider->decodeCount(), 3);
}

TEST_F(StreamingAnimationTest, ZipArchiveAndSheetFormsReadTheirFrames)
{
    const std::string zipPath = freshPath("zipped");
    std::vector<FrameFile> frames = {{"x", 0xFF0000}, {"y", 0x0000FF}};
    // The members sit at the top of the archive under the same names as in the folder form,
    // without a "_anim" prefix.
    writeZipArchive(zipPath + ".anim", {{"index.xml", indexXml(frames, 8, 8)},
                                        {"xc.jpg", colourJpeg(frames[0])}, {"xa.jpg", alphaJpeg(frames[0])},
                                        {"yc.jpg", colourJpeg(frames[1])}, {"ya.jpg", alphaJpeg(frames[1])}});
    auto zipped = streamingFrom("<animation id=\"z\" path=\"" + zipPath + "\"/>");
    EXPECT_EQ(zipped->frameCount, 2);
    // Held to the end of the test, so it covers both providers' copies into the scratch image.
    Render::ImageScratchLock scratch = Render::lockImageScratch();
    zipped->provider->CopyFrameTo(1);
    EXPECT_NEAR(Render::scratchImage()[0], 255, 3); // blue

    const std::string sheetPath = freshPath("sheet");
    // The left cell is red and the right one green, so frame 1 must be read from x = 8. A PNG
    // keeps its values, hence the exact comparisons below, unlike those for the JPEG frames.
    texturetest::writePicture(sheetPath + ".png", 16, 8, [](int x, int) { return x < 8 ? 0xFF0000u : 0x00FF00u; });
    filetest::writeFile(sheetPath + ".xml",
                        "<Frames count=\"2\" frameWidth=\"8\" frameHeight=\"8\">"
                        "<frame x=\"0\" y=\"0\" width=\"8\" height=\"8\" innerX=\"0\" innerY=\"0\"/>"
                        "<frame x=\"8\" y=\"0\" width=\"8\" height=\"8\" innerX=\"0\" innerY=\"0\"/></Frames>");
    auto sheet = streamingFrom("<animation id=\"s\" path=\"" + sheetPath + "\"/>");
    EXPECT_EQ(sheet->frameCount, 2);
    sheet->provider->CopyFrameTo(1);
    EXPECT_EQ(Render::scratchImage()[1], 255); // green
    EXPECT_EQ(Render::scratchImage()[2], 0);
}

TEST_F(StreamingAnimationTest, DamagedInputIsLoggedAndDrawsNothing)
{
    // A frame whose files are missing, and one whose colour JPEG is cut short.
    const std::string path = freshPath("bad");
    std::vector<FrameFile> frames = {{"ok", 0xFF0000}, {"gone", 0x00FF00}, {"cut", 0x0000FF}};
    writeFolderArchive(path, frames, 8, 8);
    // The index still lists the frame, so the failure appears when it is decoded, not when the
    // animation is created.
    std::filesystem::remove(path + "_anim/gonec.jpg");
    const std::string cut = colourJpeg(frames[2]);
    filetest::writeFile(path + "_anim/cutc.jpg", cut.substr(0, cut.size() / 2));
    auto animation = streamingFrom("<animation id=\"d\" path=\"" + path + "\"/>");
    for (int frame = 0; frame < 3; ++frame)
    {
        animation->setFrame(frame);
        // Without this the good quad of frame 0 would still be in the record when the two damaged
        // frames are checked.
        recorder.clearCalls();
        EXPECT_NO_THROW(animation->Draw());
        bool drew = false;
        for (const auto& call : recorder.calls())
            drew = drew || call.name == "DrawQuad";
        EXPECT_EQ(drew, frame == 0) << frame;
    }

    // An archive without its index, a damaged index, no frame data at all.
    const std::string empty = freshPath("empty");
    writeZipArchive(empty + ".anim", {{"other.txt", "x"}});
    const std::string broken = freshPath("broken");
    filetest::writeFile(broken + "_anim/index.xml", "<Frames count=\"2\"><frame");
    const std::string brokenZip = freshPath("brokenzip");
    writeZipArchive(brokenZip + ".anim", {{"index.xml", "<Frames count=\"2\"><frame"}});
    // The stated size asks for 90,000 × 90,000 = 8.1 billion pixels, more than a 32-bit number can
    // count. It has to be turned down before any buffer of that size is made.
    const std::string huge = freshPath("huge");
    filetest::writeFile(huge + "_anim/index.xml",
                        "<Frames count=\"1\" frameWidth=\"100000\" frameHeight=\"100000\">"
                        "<frame name=\"a\" innerX=\"0\" innerY=\"0\" width=\"90000\" height=\"90000\"/></Frames>");
    // Opened before the animations are created, so that it takes in what reading their indexes
    // logs.
    filetest::LogCapture log {freshPath("log") + ".html"};
    for (const std::string& p : {empty, broken, brokenZip, huge, std::string("nothing here")})
    {
        auto none = streamingFrom("<animation id=\"n\" path=\"" + p + "\"/>");
        none->Update(0.0f);
        none->Update(1.0f);
        EXPECT_NO_THROW(none->Draw()) << p;
        EXPECT_LE(none->textureWidth, 1) << p; // no texture, or an empty 1 x 1 one
    }
    // Each broken index is logged under the place it was read from.
    EXPECT_EQ(log.count(broken + "_anim/index.xml: "), 1u);
    EXPECT_EQ(log.count(brokenZip + ".anim: index.xml: "), 1u);
    // A broken zip index is reported under the zip's name, with no message naming the folder form.
    EXPECT_EQ(log.count(brokenZip + "_anim"), 0u);
}

// Two animations of one texture size on a real device each show their own frame.
class StreamingDrawTest : public texturetest::GLTextureTest
{
};

TEST_F(StreamingDrawTest, AnimationsSharingATextureEachDrawTheirOwnFrame)
{
    const std::string red = freshPath("red"), blue = freshPath("blue");
    // Frame textures are shared by size for the whole process and outlive the device they were
    // made on: each run takes a height no earlier run made one of, so it is made on this device.
    static int runs = 0;
    const int height = 16 + runs++;
    writeFolderArchive(red, {{"a", 0xFF0000, 16, height}}, 16, height);
    writeFolderArchive(blue, {{"a", 0x0000FF, 16, height}}, 16, height);
    auto first = streamingFrom("<animation id=\"r\" path=\"" + red + "\"/>");
    auto second = streamingFrom("<animation id=\"b\" path=\"" + blue + "\"/>");
    // The rest of the test depends on both animations using one texture. Each Draw must put its
    // own frame into it, and the first quad must be drawn before the second frame replaces the
    // pixels, or both would come out blue.
    ASSERT_EQ(first->frameTexture, second->frameTexture);
    first->position = IPoint(10, 10);
    second->position = IPoint(40, 10);
    beginFrame();
    first->Draw();
    second->Draw();
    // Compares each colour channel by itself with a tolerance of 4 for JPEG rounding. Subtracting
    // the whole numbers would make one step of red count as 65,536.
    auto near = [](std::uint32_t have, std::uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((have >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 4)
                return false;
        return true;
    };
    // The pictures cover x 10 to 25 and 40 to 55, so 18 and 48 lie inside them and 30 in the gap
    // between.
    EXPECT_TRUE(near(rgb(18, 18), 0xFF0000)) << std::hex << rgb(18, 18);
    EXPECT_TRUE(near(rgb(48, 18), 0x0000FF)) << std::hex << rgb(48, 18);
    EXPECT_EQ(rgb(30, 18), 0u);
}

} // namespace

TEST_F(StreamingAnimationTest, HugeOrEndlessStepsEndAndReachTheSameFrameAsWholeCycles)
{
    // A walk advanced by its distance over a step length of 1e-38 asks for endless time; taking
    // a frame's time off a huge float no longer changes it. Each update must still return.
    const float huge[] = {std::numeric_limits<float>::infinity(), 1e30f, 3e9f,
                          std::numeric_limits<float>::quiet_NaN()};
    for (float step : huge)
    {
        auto looping = tenFrameAnimation("<playback fps=\"10\"/><frames last=\"3\"/>");
        looping->Update(0.0f);
        looping->Update(step);
        EXPECT_TRUE(looping->playing) << step;
        EXPECT_GE(looping->currentFrame, 0) << step;
        EXPECT_LE(looping->currentFrame, 3) << step;
        // A NaN left in elapsed would fail this check too, so the time must come back to an
        // ordinary value below one frame.
        EXPECT_LT(looping->elapsed, looping->frameDuration) << step;
        auto once = tenFrameAnimation("<playback fps=\"10\" loop=\"false\"/><frames last=\"3\"/>");
        once->Update(0.0f);
        once->Update(step);
        EXPECT_FALSE(once->playing) << step;
        // Without looping, even an unusable step runs to the end of the range and stops there.
        EXPECT_EQ(once->currentFrame, 3) << step;
    }
    // 4 frames looping: 10,000.25 frames' time is a whole number of loops and one frame more.
    for (const char* playback : {"<playback fps=\"10\"/>", "<playback fps=\"10\" pingpong=\"true\"/>"})
    {
        auto skipped = tenFrameAnimation(std::string(playback) + "<frames last=\"3\"/>");
        auto stepped = tenFrameAnimation(std::string(playback) + "<frames last=\"3\"/>");
        skipped->Update(0.0f);
        stepped->Update(0.0f);
        // At 0.1 s a frame this is 12,000.5 frames: 3,000 loops of four, or 2,000 ping-pong cycles
        // of six (0, 1, 2, 3, 2, 1). The half frame keeps rounding from tipping the result either
        // way.
        skipped->Update(1200.05f);
        // The same time in single steps gives the frame that the one long update has to match.
        for (int i = 0; i < 12000; ++i)
            stepped->Update(0.1f);
        stepped->Update(0.05f);
        EXPECT_EQ(skipped->currentFrame, stepped->currentFrame) << playback;
    }
}
