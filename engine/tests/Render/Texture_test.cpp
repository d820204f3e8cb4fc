// Textures on a real OpenGL device: what lands on screen (read back), the size rules of padded
// and prescaled pictures, hit tests, and pictures that are missing or empty.
#include "Support/TextureTestSupport.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/CombinedTexture.h"
#include "Render/CubeTexture.h"
#include "Render/VolumeTexture.h"
#include "Render/Texture.h"

#include <rapidxml.hpp>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using texturetest::GLTextureTest;
using texturetest::gradient;
using texturetest::writePicture;
using texturetest::writeSolidPicture;

namespace {

// Reads a texture element the way the resource descriptions hand it over.
void readDescription(Render::Texture& texture, const std::string& elementText)
{
    std::vector<char> text(elementText.begin(), elementText.end());
    text.push_back('\0');
    rapidxml::xml_document<> document;
    document.parse<0>(text.data());
    texture.ReadDescription(document.first_node());
}

} // namespace

// A texture uploaded on a worker thread (as the resource loader does) draws its own pixels on the
// main thread: through the worker's shared context when the main thread prepared one, else by the
// main thread's upload at first bind. Either way the main thread's context stays current.
TEST_F(GLTextureTest, TextureUploadedOnAWorkerThreadDrawsItsPixelsOnTheMainThread)
{
    auto expected = [](int x, int y) {
        const bool inside = x >= 7 && x < 107 && y >= 5 && y < 65;
        return inside ? gradient(x - 7, y - 5) : 0u;
    };
    for (bool prepared : {true, false})
    {
        SCOPED_TRACE(prepared ? "worker context prepared" : "no worker context");
        open(false);
        Render::clearImageInfoCache();
        writePicture("pic.png", 100, 60, gradient);
        if (prepared)
            gl->PrepareWorkerContext();
        Render::Texture texture("pic.png");
        texture.setFilter(0);
        bool uploadedThere = false;
        std::thread worker([&] {
            texture.Upload(true);
            uploadedThere = texture.deviceTexture != nullptr;
        });
        worker.join();
        EXPECT_EQ(uploadedThere, prepared);

        beginFrame();
        texture.Draw(7, 5);
        EXPECT_EQ(countWrong(5, 3, 104, 64, expected), 0);

        // A later worker finds a context again (the first one's went back when it ended), and may
        // release a texture: the main thread deletes the GL object at its next frame.
        std::thread([&] {
            texture.Release();
            texture.Upload(true);
        }).join();
        beginFrame();
        texture.Draw(7, 5);
        EXPECT_EQ(countWrong(5, 3, 104, 64, expected), 0);
        texture.Release();
    }
}

// Loader threads ask for the bilinear filter (a resource lookup with bilinear on) while the main
// thread changes the filter and draws the texture, whose bind reads it. Under ThreadSanitizer
// (scripts/tsan-test) this shows the filter is shared safely; in every build the last request, from
// whichever thread, is what the next draw uses.
TEST_F(GLTextureTest, LoaderThreadsAskForBilinearWhileTheMainThreadChangesTheFilterAndDraws)
{
    open(false);
    // Black and white texels, stretched over 100 pixels: at x = 40 point sampling gives black and
    // bilinear sampling a grey.
    writePicture("filter_race.png", 2, 1, [](int x, int) { return x == 0 ? 0x000000u : 0xFFFFFFu; });
    Core::ResourceManagerImpl& manager = Core::ResourceManagerImpl::instance();
    manager.addTexture("filter_race.png", "filter_race", "FilterRace", true, false);
    Render::Texture* texture = manager.getTexture("filter_race", false);
    // A texture still bound skips its bind (and the filter it would read): unbind it first, as
    // drawing anything else in between would.
    auto drawAndRead = [&] {
        beginFrame();
        gl->UnbindCurrentTexture();
        texture->DrawRectF(0.0f, 0.0f, 100.0f, 10.0f, FRect(0.0f, 1.0f, 0.0f, 1.0f));
        return rgb(40, 5) & 0xFF;
    };

    std::atomic<bool> stop {false};
    std::atomic<int> lookups {0};
    std::vector<std::thread> loaders;
    for (int n = 0; n < 2; ++n)
        loaders.emplace_back([&] {
            while (!stop.load())
            {
                manager.getTexture("filter_race", true);
                ++lookups;
            }
        });
    for (int frame = 0; frame < 60 || lookups.load() < 100; ++frame)
    {
        texture->setFilter(frame % 2);
        drawAndRead();
    }
    stop = true;
    for (std::thread& loader : loaders)
        loader.join();

    texture->setFilter(0);
    EXPECT_EQ(drawAndRead(), 0u);
    std::thread([&] { manager.getTexture("filter_race", true); }).join();
    const std::uint32_t grey = drawAndRead();
    EXPECT_GT(grey, 20u);
    EXPECT_LT(grey, 235u);
    manager.ReleaseResourceGroup("FilterRace");
}

// Every draw form that places the picture at its logical size covers exactly its logical pixels
// with the picture's exact colours under point filtering, padded to powers of two or not.
TEST_F(GLTextureTest, PictureCoversExactlyItsLogicalPixelsWithExactColours)
{
    struct DrawForm
    {
        const char* name;
        std::function<void(Render::Texture&)> draw;
    };
    const std::vector<DrawForm> forms = {
        {"Draw", [](Render::Texture& t) { t.Draw(7, 5); }},
        {"DrawAtPoint", [](Render::Texture& t) { t.DrawAtPoint(IPoint(7, 5)); }},
        {"DrawAtF", [](Render::Texture& t) { t.DrawAtF(FPoint(7.0f, 5.0f)); }},
        {"DrawPart whole", [](Render::Texture& t) { t.DrawPart(IPoint(7, 5), 1.0f, 1.0f); }},
        {"DrawTurned 0", [](Render::Texture& t) { t.DrawTurned(IPoint(7, 5), 0); }},
    };
    for (bool pow2 : {false, true}) {
        open(pow2);
        writePicture("pic.png", 100, 60, gradient);
        Render::Texture texture("pic.png");
        texture.setFilter(0);
        texture.Upload(true);
        ASSERT_EQ(texture.getBitmapRect(), IRect(0, 0, 100, 60));
        for (const DrawForm& form : forms) {
            SCOPED_TRACE(std::string(form.name) + (pow2 ? " padded" : " unpadded"));
            beginFrame();
            form.draw(texture);
            EXPECT_EQ(countWrong(5, 3, 104, 64,
                                 [](int x, int y) {
                                     const bool inside = x >= 7 && x < 107 && y >= 5 && y < 65;
                                     return inside ? gradient(x - 7, y - 5) : 0u;
                                 }),
                      0);
        }
        texture.Release();
    }
}

TEST_F(GLTextureTest, SizeRulesOfPaddedPrescaledAndOverriddenPictures)
{
    struct Case
    {
        const char* name;
        bool pow2;
        const char* element;
        IRect logical;
        IRect allocation;
        float uScale;
        float vScale;
    };
    const std::vector<Case> cases = {
        {"padded", true, "<t path='pic.png'/>", IRect(0, 0, 100, 60), IRect(0, 0, 128, 64), 0.78125f, 0.9375f},
        {"unpadded", false, "<t path='pic.png'/>", IRect(0, 0, 100, 60), IRect(0, 0, 100, 60), 1.0f, 1.0f},
        {"prescale", true, "<t path='pic.png' prescale='0.5'/>", IRect(0, 0, 50, 30), IRect(0, 0, 64, 32), 0.78125f,
         0.9375f},
        {"prescale_y overrides", true, "<t path='pic.png' prescale='0.5' prescale_y='1'/>", IRect(0, 0, 50, 60),
         IRect(0, 0, 64, 64), 0.78125f, 0.9375f},
        {"width override", true, "<t path='pic.png' width='50'/>", IRect(0, 0, 50, 60), IRect(0, 0, 128, 64),
         0.390625f, 0.9375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.pow2);
        writePicture("pic.png", 100, 60, gradient);
        // Declaring measures the picture; loading decodes it: both give the same sizes.
        Render::Texture texture;
        readDescription(texture, c.element);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "declared" : "loaded");
            EXPECT_EQ(texture.getBitmapRect(), c.logical);
            EXPECT_EQ(texture.getTextureRect(), c.allocation);
            EXPECT_FLOAT_EQ(texture.uScale, c.uScale);
            EXPECT_FLOAT_EQ(texture.vScale, c.vScale);
            EXPECT_EQ(texture.hasUVScale(), c.uScale != 1.0f || c.vScale != 1.0f);
            texture.loadAndUpload();
        }
        texture.Release();
    }
}

TEST_F(GLTextureTest, DescriptionAttributes)
{
    writePicture("pic.png", 4, 4, gradient);
    struct Case
    {
        const char* element;
        int filter;
        bool hitMask;
        int alphaLimit;
        int mipLevels;
        bool compress;
        int pixelType;
    };
    const std::vector<Case> cases = {
        {"<t path='pic.png'/>", 1, false, 1, 1, false, 0},
        {"<t path='pic.png' filter='NEAREST'/>", 0, false, 1, 1, false, 0},
        {"<t path='pic.png' filter='nearest'/>", 1, false, 1, 1, false, 0},
        {"<t path='pic.png' filter='POINT'/>", 1, false, 1, 1, false, 0},
        {"<t path='pic.png' alphaLimit='0'/>", 1, true, 0, 1, false, 0},
        {"<t path='pic.png' alphaLimit='x'/>", 1, true, 0, 1, false, 0},
        {"<t path='pic.png' mipmaps='3' compress='1' pixelType='4444'/>", 1, false, 1, 3, true, 3},
        {"<t path='pic.png' compress='yes'/>", 1, false, 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Render::Texture texture;
        readDescription(texture, c.element);
        EXPECT_EQ(texture.filter, c.filter);
        EXPECT_EQ(texture.hitMaskEnabled, c.hitMask);
        EXPECT_EQ(texture.alphaLimit, c.alphaLimit);
        EXPECT_EQ(texture.mipLevels, c.mipLevels);
        EXPECT_EQ(texture.compress, c.compress);
        EXPECT_EQ(texture.pixelType, c.pixelType);
        EXPECT_TRUE(texture.path.empty()); // declaring does not take the path; the factory sets it
        EXPECT_EQ(texture.width, 4);
    }
}

// Sizes and prescales are checked where a description hands them over: an override beyond any
// picture, or a prescale that is infinite, negative or huge, is logged and ignored. Before, int()
// of 2e9 x 2 was undefined and a 5e7 x 5e7 mask (or prescale 20000) threw std::bad_alloc.
TEST_F(GLTextureTest, OutOfRangeSizesAndPrescalesAreLoggedAndIgnored)
{
    filetest::LogCapture log(folder.path() / "log.html");
    writePicture("pic.png", 4, 4, gradient, [](int x, int) -> std::uint8_t { return x < 2 ? 0 : 255; });
    struct Case
    {
        const char* element;
        int width, height;
        float prescaleX, prescaleY;
    };
    const std::vector<Case> cases = {
        {"<t path='pic.png' width='2000000000' prescale='2'/>", 8, 8, 2.0f, 2.0f},
        {"<t path='pic.png' width='50000000' height='50000000' alphaLimit='1'/>", 4, 4, 1.0f, 1.0f},
        {"<t path='pic.png' width='-5' height='65536'/>", 4, 65536, 1.0f, 1.0f},
        {"<t path='pic.png' alphaLimit='1' prescale='20000'/>", 4, 4, 1.0f, 1.0f},
        {"<t path='pic.png' prescale='inf' prescale_y='-1'/>", 4, 4, 1.0f, 1.0f},
        {"<t path='pic.png' prescale='0.5' prescale_x='nan'/>", 2, 2, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Render::Texture texture;
        readDescription(texture, c.element);
        texture.Load("pic.png");
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.prescaleX, c.prescaleX);
        EXPECT_EQ(texture.prescaleY, c.prescaleY);
        if (texture.hitMaskEnabled) {
            EXPECT_TRUE(texture.isTransparentAt(0, 0));
            EXPECT_FALSE(texture.isTransparentAt(3, 3));
        }
    }
    EXPECT_EQ(log.count("is out of range"), 8u);
}

// Quarter turns put the used part of a padded picture on the point, turned about its centre.
TEST_F(GLTextureTest, TurnedDrawsOfPaddedPicturesLandOnThePoint)
{
    open(true);
    struct Case
    {
        int turns;
        int w, h;   // picture size
        // The picture pixel that shows at screen offset (i, j) from the point.
        std::function<std::pair<int, int>(int i, int j)> source;
    };
    const std::vector<Case> cases = {
        {1, 100, 100, [](int i, int j) { return std::make_pair(99 - j, i); }},
        {2, 100, 60, [](int i, int j) { return std::make_pair(99 - i, 59 - j); }},
        {3, 100, 100, [](int i, int j) { return std::make_pair(j, 99 - i); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("turns " + std::to_string(c.turns));
        writePicture("turn.png", c.w, c.h, gradient);
        Render::Texture texture("turn.png");
        texture.setFilter(0);
        texture.Upload(true);
        for (bool floats : {false, true}) {
            beginFrame();
            if (floats)
                texture.DrawAtTurned(FPoint(10.0f, 12.0f), c.turns);
            else
                texture.DrawTurned(IPoint(10, 12), c.turns);
            const int sw = (c.turns == 2) ? c.w : c.h;
            const int sh = (c.turns == 2) ? c.h : c.w;
            EXPECT_EQ(countWrong(8, 10, sw + 4, sh + 4,
                                 [&](int x, int y) {
                                     const int i = x - 10, j = y - 12;
                                     if (i < 0 || j < 0 || i >= sw || j >= sh)
                                         return 0u;
                                     const auto [px, py] = c.source(i, j);
                                     return gradient(px, py);
                                 }),
                      0);
        }
        texture.Release();
    }
}

// DrawSized maps the whole device texture, padding included; DrawPart the picture's own fraction.
TEST_F(GLTextureTest, SizedDrawShowsThePaddingAndPartDrawsAFraction)
{
    open(true);
    writeSolidPicture("pic.png", 100, 60, 0xFFFFFF);
    Render::Texture texture("pic.png");
    texture.setFilter(0);
    texture.Upload(true);

    beginFrame();
    texture.DrawSized(IPoint(0, 0), IRect(50, 50, 128, 64));   // the size's own position is ignored
    EXPECT_EQ(rgb(99, 59), 0xFFFFFFu);
    EXPECT_EQ(rgb(100, 10), 0u);    // padding: transparent black
    EXPECT_EQ(rgb(10, 60), 0u);

    beginFrame();
    texture.DrawPart(IPoint(0, 0), 0.5f, 1.0f);
    EXPECT_EQ(rgb(49, 59), 0xFFFFFFu);
    EXPECT_EQ(rgb(50, 30), 0u);
    texture.Release();
}

TEST_F(GLTextureTest, HitTestsFollowTheMaskInsideAndAreTransparentOutside)
{
    // Left half clear, right half solid; a faint column (alpha 100) at x = 60.
    writePicture("hit.png", 100, 60, gradient, [](int x, int) -> std::uint8_t { return x == 60 ? 100 : (x < 50 ? 0 : 255); });
    struct Probe
    {
        int x, y;
        bool transparent;
    };
    struct Case
    {
        const char* name;
        bool hitMask;
        int alphaLimit;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"no mask: opaque inside whatever the alpha", false, 1,
         {{10, 10, false}, {70, 10, false}, {100, 60, false}, {-1, 0, true}, {0, -1, true}, {101, 0, true}}},
        {"mask at limit 1", true, 1, {{10, 10, true}, {49, 59, true}, {50, 0, false}, {60, 5, false}, {99, 59, false}, {-1, 0, true}}},
        {"mask at limit 128", true, 128, {{60, 5, true}, {61, 5, false}}},
        {"mask at limit 0: all solid", true, 0, {{0, 0, false}, {10, 10, false}, {99, 59, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Render::Texture texture("hit.png", c.hitMask, c.alphaLimit);
        texture.Upload(true);
        texture.Release();   // hit tests keep working while the texture is off the device
        for (const Probe& p : c.probes) {
            EXPECT_EQ(texture.isTransparentAt(p.x, p.y), p.transparent) << p.x << ", " << p.y;
            EXPECT_EQ(texture.hitTest(IPoint(p.x, p.y)), !p.transparent) << p.x << ", " << p.y;
        }
    }
}

// The device reports what each upload takes and each release frees to the resource manager, whose
// count the developer display shows.
TEST_F(GLTextureTest, UploadsAndReleasesAreCountedAsTextureMemory)
{
    open(false);
    writePicture("counted.png", 64, 32, gradient);
    Core::ResourceManagerImpl& manager = Core::ResourceManagerImpl::instance();
    const std::int64_t before = manager.getTextureMemoryBytes();
    Render::Texture texture("counted.png");
    texture.Upload(true);
    EXPECT_EQ(manager.getTextureMemoryBytes() - before, 64 * 32 * 4);
    texture.Release();
    EXPECT_EQ(manager.getTextureMemoryBytes(), before);
}

TEST_F(GLTextureTest, MissingOrEmptyPicturesDrawNothingAndFailNothing)
{
    filetest::LogCapture log(folder.path() / "log.html");
    {
        Render::Texture missing("nothing.png");
        EXPECT_EQ(log.count("Image not found nothing.*"), 1u);
        EXPECT_EQ(missing.getBitmapRect(), IRect(0, 0, 0, 0));
        EXPECT_EQ(missing.uScale, 1.0f);
        EXPECT_EQ(missing.vScale, 1.0f);
        missing.Upload(true);
        beginFrame();
        missing.Draw(0, 0);
        missing.DrawPart(IPoint(0, 0), 1.0f, 1.0f);
        missing.DrawTurned(IPoint(0, 0), 2);
        EXPECT_EQ(countWrong(0, 0, 16, 16, [](int, int) { return 0u; }), 0);
        EXPECT_TRUE(missing.isTransparentAt(1, 1));
        // Drawn frame after frame (a layer's missing background): the disk is not searched again.
        for (int frame = 0; frame < 3; ++frame) {
            beginFrame();
            missing.Draw(0, 0);
        }
        EXPECT_EQ(log.count("Image not found nothing.*"), 1u);
        EXPECT_EQ(log.count("Upload has not called"), 0u);
        missing.Release();
    }
    {
        // A declared picture that disappeared before its load: the size measured earlier is not
        // kept, so nothing is uploaded from whatever the scratch area holds.
        writePicture("gone.png", 32, 32, gradient);
        Render::Texture gone;
        readDescription(gone, "<t path='gone.png'/>");
        EXPECT_EQ(gone.width, 32);
        std::filesystem::remove("gone.png");
        gone.Load("gone.png");
        EXPECT_EQ(gone.width, 0);
        gone.Upload(true);
        beginFrame();
        gone.Draw(0, 0);
        EXPECT_EQ(rgb(5, 5), 0u);
        gone.Release();
    }
    {
        // Load with no path anywhere changes nothing.
        Render::Texture blank;
        blank.widthOverride = 7;
        blank.Load("");
        EXPECT_EQ(blank.width, 0);
        EXPECT_TRUE(blank.path.empty());
    }
}

// A texture drawn before anything uploaded it is loaded and uploaded by its first bind.
TEST_F(GLTextureTest, DrawOfAnUnloadedTextureLoadsItOnTheFirstBind)
{
    filetest::LogCapture log(folder.path() / "log.html");
    writeSolidPicture("late.png", 20, 10, 0x00FF00);
    Render::Texture texture;
    texture.path = "late.png";
    texture.id = "late";
    texture.setFilter(0);
    beginFrame();
    texture.Draw(3, 4);
    EXPECT_EQ(log.count("Upload has not called for texture #late"), 1u);
    EXPECT_EQ(texture.getBitmapRect(), IRect(0, 0, 20, 10));
    EXPECT_EQ(rgb(3, 4), 0x00FF00u);
    EXPECT_EQ(rgb(22, 13), 0x00FF00u);
    EXPECT_EQ(rgb(23, 4), 0u);
    texture.Release();
}

TEST_F(GLTextureTest, PictureWithAnAlphaCompanionBecomesACombinedTexture)
{
    writeSolidPicture("tree.png", 40, 20, 0xFF8000);
    // Solid in the right half only.
    writePicture("tree!a.png", 40, 20, [](int, int) { return 0xFFFFFFu; },
                 [](int x, int) -> std::uint8_t { return x < 20 ? 0 : 255; });
    writeSolidPicture("bush.png", 8, 8, 0x00FF00);

    std::unique_ptr<Render::Texture> plain(Render::createTextureForPath("bush.png"));
    EXPECT_EQ(dynamic_cast<Render::CombinedTexture*>(plain.get()), nullptr);

    std::unique_ptr<Render::Texture> made(Render::createTextureForPath("tree.png"));
    auto* combined = dynamic_cast<Render::CombinedTexture*>(made.get());
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->path, "tree.png");
    combined->hitMaskEnabled = true;
    combined->setFilter(0);
    combined->loadAndUpload();
    EXPECT_NE(combined->colourTexture, nullptr);
    EXPECT_EQ(combined->getBitmapRect(), IRect(0, 0, 40, 20));
    EXPECT_TRUE(combined->isTransparentAt(5, 5));   // the mask comes from the "!a" picture
    EXPECT_FALSE(combined->isTransparentAt(30, 5));

    // This device makes no alpha texture: the colour picture is drawn whole, whatever the bind asks.
    beginFrame();
    combined->Bind(3, 5);
    combined->Draw(0, 0);
    EXPECT_EQ(rgb(5, 5), 0xFF8000u);
    EXPECT_EQ(rgb(39, 19), 0xFF8000u);
    EXPECT_EQ(rgb(40, 5), 0u);

    // Released, it loads itself again on the next draw.
    combined->Release();
    EXPECT_EQ(combined->colourTexture, nullptr);
    EXPECT_EQ(combined->deviceTexture, nullptr);
    beginFrame();
    combined->Draw(0, 0);
    EXPECT_EQ(rgb(5, 5), 0xFF8000u);
    EXPECT_FALSE(combined->isTransparentAt(30, 5));
    combined->Release();
}

TEST(TextureKinds, VolumeAndCubeTexturesFromDescriptionElements)
{
    struct Case
    {
        const char* element;
        bool made;
        int filter;
    };
    const std::vector<Case> cases = {
        {"<textureCube path='sky.dds' filter='NEAREST'/>", true, 0},
        {"<textureCube path='sky.dds' filter='nearest'/>", true, 1},
        {"<textureCube path='sky.dds'/>", true, 1},
        {"<textureCube filter='NEAREST'/>", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        std::vector<char> text(c.element, c.element + std::strlen(c.element) + 1);
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        std::unique_ptr<Render::CubeTexture> cube(Render::CubeTexture::Create(document.first_node()));
        std::unique_ptr<Render::VolumeTexture> volume(Render::VolumeTexture::Create(document.first_node()));
        ASSERT_EQ(cube != nullptr, c.made);
        ASSERT_EQ(volume != nullptr, c.made);
        if (!c.made)
            continue;
        EXPECT_EQ(cube->path, "sky.dds");
        EXPECT_EQ(cube->filter, c.filter);
        EXPECT_EQ(volume->filter, c.filter);
        EXPECT_EQ(cube->addressMode, 1);
        EXPECT_EQ(cube->deviceTexture, nullptr);
    }
}
