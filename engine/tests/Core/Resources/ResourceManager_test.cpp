// The resource manager and its description files: what a file declares, the image-size cache,
// group counters, ids with "#" and aliases, unknown ids and two threads at once.
#include "Core/App/Application.h"
#include "Core/Resources/ResourceFactory.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Resources/ScreenTextures.h"
#include "Support/FileTestSupport.h"
#include "Render/CubeTexture.h"
#include "Render/Text/Font.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/PartialTexture.h"
#include "Render/Texture.h"
#include "Render/VolumeTexture.h"
#include "Support/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts what would reach the device instead of touching it.
class CountingFactory : public ResourceFactory
{
public:
    // Records the id instead of uploading. The lock is needed because the two-thread test can get
    // here from either of its threads.
    void ReloadTexture(Render::Texture* texture) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        reloaded.push_back(texture->id);
    }
    void ReleaseTexture(Render::Texture* texture) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        released.push_back(texture->id);
    }
    void UploadVolumeTexture(Render::VolumeTexture* texture) override {}
    void UploadCubeTexture(Render::CubeTexture* texture) override {}

    // Guards both lists while threads run; the tests read them without it once the threads are
    // joined.
    std::mutex mutex;
    std::vector<std::string> reloaded;
    std::vector<std::string> released;
};

// Counts the loading steps; touches nothing else.
class StepCountingApplication : public Core::Application
{
public:
    StepCountingApplication() : Core::Application(nullptr, 0, false, nullptr) { saveCaches = false; }
};

// A temporary working folder, a captured log, the counting factory installed and a fresh manager.
class ResourceManagerTest : public ::testing::Test
{
protected:
    // The factory pointer and the image-size cache are global, so both are set up here and put
    // back in TearDown; otherwise sizes cached by one test would hide a missing picture in the
    // next.
    void SetUp() override
    {
        savedFactory = resourceFactory;
        resourceFactory = &factory;
        Render::clearImageInfoCache();
    }
    void TearDown() override
    {
        resourceFactory = savedFactory;
        Render::clearImageInfoCache();
    }

    // Overwrites the same file but keeps the manager, so a second call adds its declarations to
    // those of the first. A test that needs an empty start has to replace the manager itself.
    void loadDescription(const std::string& xml)
    {
        filetest::writeFile(folder.path() / "resources.xml", xml);
        manager->LoadResource("resources.xml");
    }
    // Stores a size as if the picture had been opened before, so a description can declare a path
    // for which no file exists.
    void cacheSize(const std::string& path, int width, int height)
    {
        Render::storeImageInfo(Render::ImageInfo{path, width, height, true});
    }
    // Reads the counter of 2-D textures; the other resource kinds of a group are not looked at.
    int counter(const std::string& group) { return manager->groupCounter(Core::ResourceKind::Textures2D, group); }

    // The order of these members matters: the log lies in the folder and is built after it, and
    // the manager comes last, so it is destroyed before the others.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.html"};
    CountingFactory factory;
    ResourceFactory* savedFactory = nullptr;
    std::unique_ptr<Core::ResourceManagerImpl> manager = std::make_unique<Core::ResourceManagerImpl>();
};

// Mixes valid sections with the cases that must not stop the loading: a texture without an id, one
// without a path, an alias, a section name nobody knows and a second root element after the first.
// The groups differ on purpose, so a group carried over from one section to the next would show.
const char* const kEverySection = R"(<Resources>
  <Fonts><font name="tinyAlias" aliasOf="noSuchFont"/><font/></Fonts>
  <Sheets group="Garden"><sheet path="sheets/atlas.png" xml="sheets/atlas.xml" upload="false"/></Sheets>
  <Textures group="Garden" upload="false" basePath="pics/">
    <texture id="#bg" path="bg.png"/>
    <texture id="leaf" path="leaf.png"/>
    <texture id="bgAlias" aliasOf="#bg"/>
    <texture path="withoutId.png"/>
    <texture id="withoutPath"/>
  </Textures>
  <Textures2D upload="false"><texture2D id="button" path="ui/button.png" alphaLimit="5"/></Textures2D>
  <Textures3D upload="false" group="Weather"><texture3D id="fog" path="volume/fog.dds"/></Textures3D>
  <TexturesCube upload="false" basePath="cube/"><textureCube id="sky" path="sky.dds"/></TexturesCube>
  <Animations group="Hall"><animation id="walk" texture="#bg" fps="12"/></Animations>
  <StreamingAnimations><animation id="intro" path="video/intro"/></StreamingAnimations>
  <ModelAnimations><animation id="spin"/></ModelAnimations>
  <Shaders><skinning id="Skin" vs="skin.vs" ps="skin.ps"/><anyName id="Glow"/></Shaders>
  <Sounds><sample id="click" path="sound/click.ogg" mode="stream" volumeMode="Music" pan="0.5"/></Sounds>
  <Particles/>
</Resources>
<Resources><Textures><texture id="second" path="pics/second.png" upload="0"/></Textures></Resources>
)";

// The frame is called "pics/Leaf.png" while the texture asks for "pics/leaf.png": the two have to
// match without regard to case, and the texture keeps the spelling of its own declaration.
const char* const kAtlasDescription = R"(<Frames>
  <frame path="pics/Leaf.png" x="0" y="0" width="8" height="8" innerX="0" innerY="0" frameWidth="8" frameHeight="8"/>
</Frames>)";

TEST_F(ResourceManagerTest, DescriptionWithEverySectionDeclaresItsItems)
{
    // Cleared first so that the application's constructor installs its own factory. That one is
    // taken into a unique_ptr to be freed, and the counting factory goes back before anything is
    // loaded.
    resourceFactory = nullptr;
    StepCountingApplication application;
    std::unique_ptr<ResourceFactory> applicationsFactory(resourceFactory); // installed by its constructor
    resourceFactory = &factory;
    filetest::writeFile(folder.path() / "sheets/atlas.xml", kAtlasDescription);
    // Sizes for the pictures that count as files. "pics/leaf.png" is left out because it comes
    // from the sheet.
    for (const char* picture : {"pics/bg.png", "pics/second.png", "ui/button.png", "sheets/atlas.png"})
        cacheSize(picture, 64, 32);

    loadDescription(kEverySection);

    Render::Texture* background = manager->getTexture("bg", false);
    // Pairs a label with a check, so the loop below can name the expectation that failed and still
    // run the rest.
    struct Expectation
    {
        const char* what;
        std::function<bool()> holds;
    };
    const std::vector<Expectation> expectations = {
        {"\"#\" dropped from the id", [&] { return background->path == "pics/bg.png" && background->group == "Garden"; }},
        {"size from the cache", [&] { return background->width == 64 && background->height == 32; }},
        {"\"#id\" is the same texture", [&] { return manager->getTexture("#bg", false) == background; }},
        {"alias of \"#bg\"", [&] { return manager->getTexture("bgAlias", false) == background; }},
        {"sheet frame, not a file", [&] {
             // The cast shows that the texture is a part of the sheet; an ordinary texture of the
             // same path would make it null.
             auto* leaf = dynamic_cast<Render::PartialTexture*>(manager->getTexture("leaf", false));
             return leaf && leaf->path == "pics/leaf.png";
         }},
        {"Textures2D alpha limit", [&] {
             // The attribute alphaLimit="5" does two things: it stores the limit and switches the
             // hit mask on.
             Render::Texture* button = manager->getTexture("button", false);
             return button->hitMaskEnabled && button->alphaLimit == 5;
         }},
        {"second root read", [&] { return manager->hasTexture("second"); }},
        {"item without id skipped", [&] { return !manager->hasTexture("pics/withoutId.png"); }},
        {"item without path skipped", [&] { return !manager->hasTexture("withoutPath"); }},
        {"volume texture with its id and group", [&] {
             Render::VolumeTexture* fog = manager->getVolumeTexture("fog");
             return fog && fog->path == "volume/fog.dds" && fog->id == "fog" && fog->group == "Weather";
         }},
        {"cube texture under its base path, with its id and group", [&] {
             // The section names no group, so the item lands in "Common". The base path "cube/" is
             // put before "sky.dds".
             Render::CubeTexture* sky = manager->getCubeTexture("sky");
             return sky && sky->path == "cube/sky.dds" && sky->id == "sky" && sky->group == "Common";
         }},
        {"animation kept with its group and element", [&] {
             // The element is kept as text with its attributes in their written order, so the
             // whole string can be compared.
             Core::StoredDescription walk;
             return manager->findStoredDescription("Animations", "walk", walk) && walk.group == "Hall" &&
                    walk.element == "<animation id=\"walk\" texture=\"#bg\" fps=\"12\"/>";
         }},
        {"streaming animation kept", [&] { return manager->storedDescriptionCount("StreamingAnimations") == 1; }},
        {"model animation kept", [&] { return manager->storedDescriptionCount("ModelAnimations") == 1; }},
        {"every shader child, whatever its name", [&] { return manager->storedDescriptionCount("Shaders") == 2; }},
        {"sample read, \"Music\" is not \"music\"", [&] {
             // "stream" gives mode 1. The volume mode is compared with its case, so "Music" is not
             // recognised and stays 0. The section has no group and the sample's group stays
             // empty, unlike the cube texture above, and the mix of 2 comes without an attribute.
             const auto samples = manager->sampleDescriptions();
             return samples.size() == 1 && samples[0].mode == 1 && samples[0].volumeMode == 0 &&
                    samples[0].pan == 0.5f && samples[0].group.empty() && samples[0].mix == 2;
         }},
        {"font alias", [&] { return Render::findFont("tinyAlias") != nullptr; }},
        {"unknown section logged", [&] { return log.count("Unknown resource: Particles") == 1; }},
        {"items without id or path logged", [&] { return log.count("Item without") == 2; }},
        {"nothing uploaded with upload false", [&] { return factory.reloaded.empty(); }},
        // fonts 2, sheet 1, textures 4 + 1 (the alias does not tick), 2-D 1, volume 1, cube 1,
        // animations 3, shaders 2, sound 1
        {"one loading step per item", [&] { return application.loadingSteps == 17; }},
    };
    for (const Expectation& expectation : expectations)
        EXPECT_TRUE(expectation.holds()) << expectation.what;
    // Fonts are kept outside the manager and would otherwise stay registered for the tests that
    // follow.
    Render::clearFonts();
}

TEST_F(ResourceManagerTest, WarmSizeCacheOpensNoPicture)
{
    // The pictures do not exist: any attempt to open one is logged as "Image not found".
    const std::string description =
        R"(<Resources><Textures upload="false"><texture id="a" path="pics/a.png"/><texture id="b" path="pics/b.png"/></Textures></Resources>)";
    cacheSize("pics/a.png", 100, 60);
    cacheSize("pics/b.png", 30, 20);
    loadDescription(description);
    EXPECT_EQ(log.count("Image not found"), 0u);
    EXPECT_EQ(manager->getTexture("a", false)->width, 100);
    EXPECT_EQ(manager->getTexture("b", false)->height, 20);

    // The same file with a cold cache does look for the pictures.
    Render::clearImageInfoCache();
    // A new manager is needed here: the old one already knows "a" and "b" and would keep their
    // first textures.
    manager = std::make_unique<Core::ResourceManagerImpl>();
    loadDescription(description);
    EXPECT_EQ(log.count("Image not found"), 2u);
}

TEST_F(ResourceManagerTest, MalformedFileDeclaresNothing)
{
    // The first section is complete and the error comes after it. Still "a" must not exist: a file
    // is taken whole or not at all.
    loadDescription(R"(<Resources><Textures><texture id="a" path="a.png"/></Textures><Textures)");
    EXPECT_FALSE(manager->hasTexture("a"));
    EXPECT_EQ(log.count("resources.xml"), 1u);
    manager->LoadResource("missing.xml"); // silently nothing
}

TEST_F(ResourceManagerTest, GroupCountersFollowAutomaticAndExplicitCalls)
{
    using Manager = Core::ResourceManagerImpl;
    struct Case
    {
        const char* name;
        std::vector<void (Manager::*)(const std::string&)> calls;
        int reloads;
        int releases;
        int counter;
        int automaticReleaseLines;
    };
    // The numbers are reloads, releases, the final counter and the log lines. In the first case
    // the counter goes 0, 1, 2, 1: the first step uploads, the second finds the group held, and
    // the release leaves one holder. An explicit upload raises 0 to 1 but leaves 2 at 2. An
    // explicit release drops 2 straight to 0, and the automatic one after it stays at 0 instead of
    // going to -1; it logs its line but releases nothing more.
    const std::vector<Case> cases = {
        {"two automatic uploads, one release: still held", {&Manager::AutoUploadGroup, &Manager::AutoUploadGroup, &Manager::AutoReleaseGroup}, 1, 0, 1, 0},
        {"second automatic release takes it off", {&Manager::AutoUploadGroup, &Manager::AutoUploadGroup, &Manager::AutoReleaseGroup, &Manager::AutoReleaseGroup}, 1, 1, 0, 1},
        {"explicit upload then one automatic release", {&Manager::UploadResourceGroup, &Manager::AutoReleaseGroup}, 1, 1, 0, 1},
        {"explicit release zeroes; a later automatic release keeps 0", {&Manager::AutoUploadGroup, &Manager::AutoUploadGroup, &Manager::ReleaseResourceGroup, &Manager::AutoReleaseGroup}, 1, 1, 0, 1},
        {"explicit upload keeps a positive counter", {&Manager::AutoUploadGroup, &Manager::AutoUploadGroup, &Manager::UploadResourceGroup}, 1, 0, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<Core::ResourceManagerImpl>();
        factory.reloaded.clear();
        factory.released.clear();
        // The log grows over all the cases, so the lines of one case are counted as a difference.
        const std::size_t linesBefore = log.count("Automatic release group: G");
        // Declared after the lists are emptied, so the expected numbers also show that declaring
        // the texture uploads nothing by itself.
        manager->addTexture("pics/t.png", "t", "G", false, false);
        for (auto call : c.calls)
            ((*manager).*call)("G");
        EXPECT_EQ(static_cast<int>(factory.reloaded.size()), c.reloads);
        EXPECT_EQ(static_cast<int>(factory.released.size()), c.releases);
        EXPECT_EQ(counter("G"), c.counter);
        EXPECT_EQ(static_cast<int>(log.count("Automatic release group: G") - linesBefore), c.automaticReleaseLines);
    }
}

TEST_F(ResourceManagerTest, DeclaringResetsTheCounterAndTheNextAutomaticUploadTakesTheNewTexture)
{
    cacheSize("pics/a.png", 4, 4);
    cacheSize("pics/b.png", 4, 4);
    loadDescription(R"(<Resources><Textures group="G" upload="false"><texture id="a" path="pics/a.png"/></Textures></Resources>)");
    manager->AutoUploadGroup("G");
    loadDescription(R"(<Resources><Textures group="G" upload="false"><texture id="b" path="pics/b.png"/></Textures></Resources>)");
    // The first automatic upload had raised the counter to 1. Without the reset the next one would
    // go from 1 to 2, take the group for uploaded and leave "b" off the device.
    EXPECT_EQ(counter("G"), 0);
    manager->AutoUploadGroup("G");
    // "a" appears once: the second upload of the group skips a texture that is already up.
    EXPECT_EQ(factory.reloaded, (std::vector<std::string>{"a", "b"}));

    // A second declaration of an id keeps the first texture and joins the second group.
    loadDescription(R"(<Resources><Textures group="H" upload="false"><texture id="a" path="pics/b.png"/></Textures></Resources>)");
    EXPECT_EQ(manager->getTexture("a", false)->path, "pics/a.png");
    // The id was declared first in G, yet releasing H reaches the same texture, because the
    // repeated declaration put it into both groups.
    manager->ReleaseResourceGroup("H");
    EXPECT_EQ(factory.released, (std::vector<std::string>{"a"}));
}

TEST_F(ResourceManagerTest, SectionUploadFalseWithOneItemUploadTrueUploadsThatItemOnly)
{
    cacheSize("a.png", 4, 4);
    cacheSize("b.png", 4, 4);
    // The upload attribute of an item wins over that of its section, and "b" goes up without
    // taking "a" along.
    loadDescription(R"(<Resources><Textures upload="false"><texture id="a" path="a.png"/><texture id="b" path="b.png" upload="1"/></Textures></Resources>)");
    EXPECT_EQ(factory.reloaded, (std::vector<std::string>{"b"}));
}

TEST_F(ResourceManagerTest, ParticleTextureStaysWhileAnyGroupHoldsIt)
{
    cacheSize("Textures/Particles/spark.png", 8, 8);
    // Two groups ask for the same path and share one texture object, so an upload or release by
    // one group must respect the other.
    Render::Texture* first = manager->getParticleTexture("Textures/Particles/spark.png", "A", true);
    Render::Texture* second = manager->getParticleTexture("Textures/Particles/spark.png", "B", true);
    EXPECT_EQ(first, second);
    manager->AutoUploadGroup("A");
    manager->AutoUploadGroup("B");
    // A's counter falls to 0 here, but B still holds the texture, so it stays. The release comes
    // with B's own call below, giving one upload and one release in total.
    manager->AutoReleaseGroup("A");
    EXPECT_EQ(factory.reloaded.size(), 1u);
    EXPECT_TRUE(factory.released.empty());
    manager->AutoReleaseGroup("B");
    EXPECT_EQ(factory.released.size(), 1u);

    // A path that was never asked for is logged and otherwise ignored, for the upload as well as
    // for the release.
    manager->uploadParticleTexture("unknown.png");
    manager->releaseParticleTexture("unknown.png");
    EXPECT_EQ(log.count("Try to upload: unknown.png"), 1u);
    EXPECT_EQ(log.count("Try to release: unknown.png"), 1u);

    // Writes "ParticleGroups.xml" into the working folder. The shared texture is listed under both
    // groups.
    ASSERT_TRUE(manager->saveParticleGroups());
    EXPECT_EQ(filetest::readFile(folder.path() / "ParticleGroups.xml"),
              "<Groups>\n    <group name=\"A\">\n        <texture path=\"Textures/Particles/spark.png\" />\n"
              "    </group>\n    <group name=\"B\">\n        <texture path=\"Textures/Particles/spark.png\" />\n"
              "    </group>\n</Groups>\n");
}

TEST_F(ResourceManagerTest, UnknownIdsReportResourceNotFoundAndGiveNothing)
{
    struct Lookup
    {
        const char* id;
        std::function<bool()> empty;
    };
    const std::vector<Lookup> lookups = {
        {"noVolume", [&] { return manager->getVolumeTexture("noVolume") == nullptr; }},
        {"noCube", [&] { return manager->getCubeTexture("noCube") == nullptr; }},
        {"noShader", [&] { return manager->getShader("noShader") == nullptr; }},
    };
    for (const Lookup& lookup : lookups)
    {
        // The lookup has to run before the log is counted, because it is the lookup that writes
        // the lines.
        EXPECT_TRUE(lookup.empty()) << lookup.id;
        EXPECT_EQ(log.count(std::string("Resource not found. id=") + lookup.id), 2u) << "caption and text";
    }
    EXPECT_FALSE(manager->hasShader("noShader"));
    // Upload and release of unknown ids and groups do nothing.
    manager->UploadResource("nothing");
    manager->ReleaseResource("nothing");
    manager->AutoReleaseGroup("nothing");
    EXPECT_TRUE(factory.reloaded.empty());
    EXPECT_TRUE(factory.released.empty());
}

TEST_F(ResourceManagerTest, TextsByIdInIdOrder)
{
    EXPECT_EQ(manager->getFirstTextId(), "");
    manager->addText({"b", "", "Bee"});
    manager->addText({"a", "", "Ay"});
    EXPECT_EQ(manager->getFirstTextId(), "a");
    EXPECT_EQ(manager->getNextTextId("a"), "b");
    EXPECT_EQ(manager->getNextTextId("b"), "");
    // An unknown id gives the same empty answer as the last one, so a walk that starts from a
    // wrong id ends at once.
    EXPECT_EQ(manager->getNextTextId("zzz"), "");
    EXPECT_EQ(manager->getText("a")->getSource(), "Ay");
    // The result for a missing id is a real object with an empty source, not null; the log line is
    // the sign that the id is wrong.
    TText* empty = manager->getText("missing");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getSource(), "");
    EXPECT_EQ(log.count("Not found text: missing"), 1u);
    manager->ClearTexts();
    EXPECT_FALSE(manager->hasText("a"));
}

// One thread declares textures while the other looks them up and uploads and releases their group.
// The test checks that a declared texture is found at once under its id, and that the group ends
// balanced.
TEST_F(ResourceManagerTest, DeclarationsAndLookupsFromTwoThreadsStayConsistent)
{
    constexpr int kTextures = 400;
    // Sizes are cached beforehand, so declaring a texture does not go looking for a picture.
    for (int i = 0; i < kTextures; ++i)
        cacheSize("pics/p" + std::to_string(i) + ".png", 16, 16);
    std::atomic<int> declared{0};
    std::atomic<int> wrong{0};

    std::thread loader([&] {
        for (int i = 0; i < kTextures; ++i)
        {
            const std::string id = "p" + std::to_string(i);
            // Even numbers are declared directly and odd ones through a description file, so both
            // ways into the manager run against the other thread.
            if (i % 2 == 0)
                manager->addTexture("pics/" + id + ".png", id, "S", false, false);
            else
            {
                const std::string file = "d" + id + ".xml";
                filetest::writeFile(folder.path() / file, "<Resources><Textures group=\"S\" upload=\"false\"><texture id=\"" +
                                                            id + "\" path=\"pics/" + id + ".png\"/></Textures></Resources>");
                manager->LoadResource(file);
            }
            // Raised only after the declaration has returned: a reader that sees the value 20 may
            // rely on p0 to p19.
            declared.store(i + 1);
        }
    });
    std::thread drawer([&] {
        while (declared.load() < kTextures)
        {
            const int known = declared.load();
            // Looks at the newest eight declarations, where a race is most likely to show: with 20
            // known these are p12 to p19. Before the first declaration the range is empty.
            for (int i = std::max(0, known - 8); i < known; ++i)
            {
                const std::string id = "p" + std::to_string(i);
                Render::Texture* texture = manager->getTexture("#" + id, true);
                // Counts instead of asserting, so the thread runs to its end and the result is
                // checked after the join.
                if (!texture || texture->id != id)
                    ++wrong;
            }
            // A description loaded between these two calls sets the counter of "S" back to 0. The
            // release must then still take down what the upload brought up, which the comparison
            // of the two lists at the end confirms.
            manager->AutoUploadGroup("S");
            manager->AutoReleaseGroup("S");
        }
    });
    // Both threads must be finished before the counter and the lists are read below.
    loader.join();
    drawer.join();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(counter("S"), 0);
    for (int i = 0; i < kTextures; ++i)
        EXPECT_TRUE(manager->hasTexture("p" + std::to_string(i))) << i;
    // Every upload was matched by a release.
    EXPECT_EQ(factory.reloaded.size(), factory.released.size());
}

// A clock that notes which threads read it.
class ThreadNotingClock : public Core::Clock
{
public:
    // Counts the read for the thread it comes from. The time stands still at 0, since the test
    // asks who reads the clock and not what it says.
    std::int64_t nowTicks() override
    {
        (std::this_thread::get_id() == owner ? mainReads : otherReads)++;
        return 0;
    }
    std::int64_t ticksPerSecond() override { return 1000; }
    void sleepSeconds(double) override {}
    // The thread that builds the clock counts as the main one, so the clock has to be created in
    // the test body and not in the loader thread.
    const std::thread::id owner = std::this_thread::get_id();
    std::atomic<int> mainReads {0};
    std::atomic<int> otherReads {0};
};

// Group and single-resource operations keep upload time out of the frame time by pausing the frame
// timer, but only on the main thread: the loader thread leaves the main loop's timer alone.
TEST_F(ResourceManagerTest, OnlyTheMainThreadPausesTheFrameTimer)
{
    ThreadNotingClock clock;
    resourceFactory = nullptr; // the application installs a factory of its own: keep the counting one
    StepCountingApplication application;
    // Frees the factory that the application's constructor has just installed, before the counting
    // one takes its place.
    delete resourceFactory;
    resourceFactory = &factory;
    application.setClock(clock);
    manager->addTexture("pics/t.png", "t", "G", false, false);
    // Runs the group calls and the single-resource calls, upload and release, on another thread.
    // One clock read from any of the four fails the check after the join.
    std::thread loader([&] {
        manager->UploadResourceGroup("G");
        manager->ReleaseResourceGroup("G");
        manager->UploadResource("t");
        manager->ReleaseResource("t");
    });
    loader.join();
    EXPECT_EQ(clock.otherReads.load(), 0);
    // Setting the clock may already have read it, so the check is for an increase and not for a
    // fixed number.
    const int before = clock.mainReads.load();
    manager->UploadResourceGroup("G");
    EXPECT_GT(clock.mainReads.load(), before);
    // Puts the standard clock back before the local one goes out of scope at the end of the test.
    application.setClock(Core::steadyClock());
}

// Lookups that reach the device: on-demand textures are loaded and uploaded at once.
class ResourceOnDemandTest : public texturetest::GLTextureTest
{
protected:
    filetest::LogCapture log{folder.path() / "log.html"};
    Core::ResourceManagerImpl manager;
};

// Builds a chain of aliases in which each link names the next and the last names the target. Two
// links with the prefix "s" and the target "real" give s0 to s1 and s1 to "real".
std::string aliasChain(const std::string& prefix, int links, const std::string& target)
{
    std::string items;
    for (int i = 0; i < links; ++i)
    {
        const std::string next = i + 1 < links ? prefix + std::to_string(i + 1) : target;
        items += "<texture id=\"" + prefix + std::to_string(i) + "\" aliasOf=\"" + next + "\"/>";
    }
    return items;
}

TEST_F(ResourceOnDemandTest, AliasChainsResolveAndCyclesStop)
{
    texturetest::writeSolidPicture("pics/real.png", 8, 4, 0xFF0000);
    filetest::writeFile(folder.path() / "resources.xml",
                        "<Resources><Textures upload=\"false\">"
                        "<texture id=\"real\" path=\"pics/real.png\" filter=\"NEAREST\"/>"
                        "<texture id=\"a1\" aliasOf=\"#real\"/><texture id=\"a2\" aliasOf=\"#a1\"/>"
                        "<texture id=\"a3\" aliasOf=\"a2\"/>"
                        "<texture id=\"x\" aliasOf=\"y\"/><texture id=\"y\" aliasOf=\"x\"/>" +
                            aliasChain("sixteen", 16, "real") + aliasChain("seventeen", 17, "real") +
                            "</Textures></Resources>");
    manager.LoadResource("resources.xml");

    Render::Texture* real = manager.getTexture("real", false);
    EXPECT_EQ(real->filter, 0);
    // The way is a3, a2, a1, real, and the "#" is dropped both from the id asked for and from the
    // alias targets.
    EXPECT_EQ(manager.getTexture("#a3", true), real);
    EXPECT_EQ(real->filter, 1) << "the bilinear request reaches the texture through the aliases";
    // Sixteen links still resolve, while the chain of seventeen is refused below: the limit lies
    // between the two.
    EXPECT_EQ(manager.getTexture("sixteen0", false), real);
    EXPECT_EQ(log.count("alias chain"), 0u);

    // A cycle and a chain too deep are logged and served like an unknown id: from a file of that
    // name, made once.
    for (const char* broken : {"x", "seventeen0"})
    {
        Render::Texture* texture = manager.getTexture(broken, false);
        ASSERT_NE(texture, nullptr) << broken;
        EXPECT_NE(texture, real) << broken;
        EXPECT_EQ(manager.getTexture(broken, false), texture) << broken;
    }
    // Two broken names, looked up twice: each lookup walks the aliases again and logs once, even
    // when the texture already exists.
    EXPECT_EQ(log.count("alias chain"), 4u);
}

TEST_F(ResourceOnDemandTest, UndeclaredPathIsLoadedOnceAndKept)
{
    texturetest::writeSolidPicture("pics/loose.png", 8, 4, 0x00FF00);
    // Nothing declares this path, so the lookup makes the texture and uploads it at once. The "#"
    // is not part of the name, as the lookup without it shows by giving the same object.
    Render::Texture* first = manager.getTexture("#pics/loose.png", true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->uploaded);
    EXPECT_EQ(first->width, 8);
    EXPECT_EQ(manager.getTexture("pics/loose.png", false), first);
    manager.deleteAllTextures(); // on-demand textures are not among the declared ones
    EXPECT_EQ(manager.getTexture("pics/loose.png", false), first);
    // deleteAllTextures has passed this texture over, so the test releases it itself.
    first->Release(); // while the device lives
}

// An alias whose target nobody declared stands for the target's own on-demand texture.
TEST_F(ResourceOnDemandTest, AliasOfAnUndeclaredPathLoadsTheTarget)
{
    texturetest::writeSolidPicture("pics/loose.png", 8, 4, 0x00FF00);
    filetest::writeFile(folder.path() / "resources.xml",
                        "<Resources><Textures><texture id=\"al\" aliasOf=\"pics/loose.png\"/></Textures></Resources>");
    manager.LoadResource("resources.xml");
    Render::Texture* viaAlias = manager.getTexture("al", false);
    EXPECT_EQ(viaAlias->width, 8);
    // The texture is kept under the target's path and not under "al", so asking by path finds the
    // same object instead of loading a second one.
    EXPECT_EQ(manager.getTexture("pics/loose.png", false), viaAlias);
    // An attempt to open a picture called "al" would have left this line in the log.
    EXPECT_EQ(log.count("Image not found"), 0u);
    viaAlias->Release();
}

// Pictures asked for by path belong to no group: a screen left takes those that no frame draws any
// more off the device (the objects stay), and their next bind brings them back without a word.
// A picture made for a screen and never drawn there (an object in a look not bought) goes with it.
TEST_F(ResourceOnDemandTest, PicturesNoScreenDrawsLeaveTheDeviceAndComeBackOnTheirBind)
{
    // This object is shared by the whole process. A screen change and a release at the start
    // settle what earlier tests left behind, and the counts taken next serve as a base, so the
    // checks below compare differences.
    Core::ScreenTextures& screens = Core::ScreenTextures::instance();
    // A screen shows: what is made now is made for it.
    screens.screenLeft();
    screens.releaseUndrawn();
    const std::size_t knownBefore = screens.count();
    const std::size_t onDeviceBefore = screens.countOnDevice();
    texturetest::writeSolidPicture("pics/left.png", 8, 4, 0x00FF00);
    texturetest::writeSolidPicture("pics/stays.png", 8, 4, 0x0000FF);
    texturetest::writeSolidPicture("pics/late.png", 8, 4, 0xFF0000);
    texturetest::writeSolidPicture("pics/unseen.png", 8, 4, 0xFFFF00);
    Render::Texture* left = manager.getTexture("pics/left.png", false);
    Render::Texture* stays = manager.getTexture("pics/stays.png", false);
    Render::Texture* unseen = manager.getTexture("pics/unseen.png", false);
    EXPECT_EQ(screens.count(), knownBefore + 3);
    EXPECT_EQ(screens.countOnDevice(), onDeviceBefore + 3);
    // "left" and "stays" are drawn on this screen, "unseen" is not. After the change "left" is no
    // longer drawn, "stays" is, and "unseen" has missed the one screen it was made for.
    left->Draw(0, 0);
    stays->Draw(0, 0);

    screens.screenLeft();
    screens.screenLeft(); // two layers left in one frame
    // A picture the next screen asks for meanwhile is not lost before it is first drawn.
    Render::Texture* late = manager.getTexture("pics/late.png", false);
    // Pictures are taken off the device after this number of drawn frames. "stays" is drawn in
    // each of them and so counts as used by the new screen.
    for (int frame = 0; frame < Core::ScreenTextures::kFramesToRelease; ++frame)
    {
        stays->Draw(0, 0);
        screens.frameDrawn();
    }
    EXPECT_EQ(left->deviceTexture, nullptr);
    EXPECT_EQ(left->width, 8) << "the object and its sizes stay";
    EXPECT_EQ(unseen->deviceTexture, nullptr) << "made for the left screen, never drawn there";
    EXPECT_NE(stays->deviceTexture, nullptr);
    EXPECT_NE(late->deviceTexture, nullptr);
    // Three pictures were up and "late" made four; "left" and "unseen" have gone, which leaves two
    // above the base.
    EXPECT_EQ(screens.countOnDevice(), onDeviceBefore + 2);
    // Leaving the device does not remove the texture from the manager: the lookup gives the same
    // object, still without its device part.
    EXPECT_EQ(manager.getTexture("pics/left.png", false), left);

    // Drawing binds the texture, and the bind loads it again. No lookup or upload call is needed,
    // and nothing may be logged as an error.
    left->Draw(0, 0);
    EXPECT_NE(left->deviceTexture, nullptr);
    EXPECT_EQ(log.count("Bind Error"), 0u);
    for (Render::Texture* texture : {left, stays, late, unseen})
        texture->Release();
}

// Pictures made before the first screen change (while loading, ahead of their screens) stay until
// they have been drawn, whatever screens come and go meanwhile; then they go like the others.
TEST_F(ResourceOnDemandTest, PicturesMadeWhileLoadingWaitForTheirScreen)
{
    // A separate object, not the shared one, because the test needs a state in which no screen has
    // changed yet. The textures therefore have to be added to it by hand.
    Core::ScreenTextures screens;
    texturetest::writeSolidPicture("pics/ahead.png", 8, 4, 0x00FF00);
    texturetest::writeSolidPicture("pics/menu.png", 8, 4, 0x0000FF);
    Render::Texture* ahead = manager.getTexture("pics/ahead.png", false);
    screens.add(ahead);
    screens.screenLeft();
    // "ahead" was made before the first change and has not been drawn, so it is kept.
    EXPECT_EQ(screens.releaseUndrawn(), 0u);
    Render::Texture* menu = manager.getTexture("pics/menu.png", false);
    screens.add(menu);
    screens.screenLeft();
    // "menu" was made after a change, so it belongs to the screen now left and goes although it
    // was never drawn. "ahead" outlasts this second change as well.
    EXPECT_EQ(screens.releaseUndrawn(), 1u);
    EXPECT_EQ(menu->deviceTexture, nullptr);
    EXPECT_NE(ahead->deviceTexture, nullptr);

    // One draw ends the waiting: at the next change "ahead" is treated like the others and leaves
    // the device.
    ahead->Draw(0, 0);
    screens.screenLeft();
    EXPECT_EQ(screens.releaseUndrawn(), 1u);
    EXPECT_EQ(ahead->deviceTexture, nullptr);
    screens.remove(ahead);
    screens.remove(menu);
}

} // namespace
