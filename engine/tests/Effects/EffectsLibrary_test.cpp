// The effects library: which file a load reads, which versions it accepts, which effect wins a
// name, and what a script sees of it.
#include "Effects/EffectsLibrary.h"

#include "Core/Files/BinaryWriter.h"
#include "Effects/ParticleEffect.h"
#include "Effects/ParticleSystemVer1.h"
#include "Effects/ParticleSystemVer2.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptInterface.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <string>
#include <utility>
#include <vector>

namespace {

// An XML effect file; every system is a version-2 one told apart by its particle count.
std::string xmlEffects(const std::string& rootAttributes, const std::vector<std::pair<std::string, int>>& effects)
{
    // The attributes go in as given, and an empty name leaves the name attribute out altogether,
    // which is how the case table gets its nameless effect. Nothing is escaped, so names must hold
    // no quotes or ampersands.
    std::string text = "<Effects " + rootAttributes + ">";
    for (const auto& [name, particles] : effects)
        text += "<Effect" + (name.empty() ? std::string() : " name=\"" + name + "\"") +
                "><ParticleSystem numOfParticles=\"" + std::to_string(particles) + "\"/></Effect>";
    return text + "</Effects>";
}

// The same as a binary file of version 2; truncateBy cuts bytes off its end.
std::string binaryEffects(const std::vector<std::pair<std::string, int>>& effects, std::size_t truncateBy = 0,
                          int version = 2)
{
    // The order of these writes is the file layout: version, effect count, then for each effect
    // its name, its system count (1 here) and the system's own record. Nothing marks where an
    // effect begins, so a reader has to consume one record completely to find the next.
    BinaryWriter writer;
    writer.writeInt32(version);
    writer.writeInt32(int(effects.size()));
    for (const auto& [name, particles] : effects)
    {
        writer.writeString(name);
        writer.writeInt32(1);
        ParticleSystemVer2 system;
        system.numOfParticles = particles;
        system.SaveBinary(writer);
    }
    // truncateBy must not exceed the size of the buffer, or the end would fall before the
    // beginning.
    const auto& bytes = writer.getBuffer();
    return std::string(bytes.begin(), bytes.end() - std::ptrdiff_t(truncateBy));
}

// Gives -1 both for an absent effect and for one without exactly one system. The cast takes the
// system for a version-2 one without checking, so use this only on effects from version-2 files.
int particlesOf(const std::string& name)
{
    const ParticleEffect* effect = EffectsLibrary::Find(name);
    if (!effect || effect->getSystems().size() != 1)
        return -1;
    return static_cast<ParticleSystemVer2*>(effect->getSystems()[0])->numOfParticles;
}

// The library and Render::device are global state, so the fixture empties the one and swaps the
// other around each test; otherwise effects left by one test would win their names in the next.
class EffectsLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EffectsLibrary::Clear();
        saved = Render::device;
        Render::device = &recorder;
    }
    void TearDown() override
    {
        EffectsLibrary::Clear();
        Render::device = saved;
    }

    // Declaration order matters: the log's path is built from the folder, and members are
    // destroyed in reverse, so the log goes before the folder that holds it.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    Render::RecordingDevice recorder{800, 600, 800, 600, true};
    Render::RenderDeviceInterface* saved = nullptr;
};

struct LoadCase
{
    const char* what;
    std::map<std::string, std::string> files;
    bool result;
    std::map<std::string, int> found; // name -> particle count (-1: absent)
    std::string logLine;              // expected once in the log ("" : no error at all)
};

TEST_F(EffectsLibraryTest, LoadCases)
{
    const std::string validXml = xmlEffects("version=\"2\"", {{"FromXml", 3}});
    // The rows load the XML name even where the twin is what matters. For the version rows: 258 is
    // 0x102, its low byte is 2, so it passes as version 2, while 3 is refused. In the broken-twin
    // row the last 10 bytes are cut, and FromXml must stay absent too: there is no falling back to
    // the XML file.
    const std::vector<LoadCase> cases = {
        {"the binary twin is read in place of the XML file",
         {{"fx/fire.xml", validXml}, {"fx/fire.pbi", binaryEffects({{"FromTwin", 4}})}},
         true,
         {{"FromTwin", 4}, {"FromXml", -1}},
         ""},
        {"a broken twin fails the load although the XML file is valid",
         {{"fx/fire.xml", validXml}, {"fx/fire.pbi", binaryEffects({{"FromTwin", 4}}, 10)}},
         false,
         {{"FromTwin", -1}, {"FromXml", -1}},
         "The effect file \"fx/fire.pbi\" ends early or is damaged"},
        {"a twin of another version is refused",
         {{"fx/fire.xml", validXml}, {"fx/fire.pbi", binaryEffects({{"FromTwin", 4}}, 0, 3)}},
         false,
         {{"FromTwin", -1}},
         "Unsupported effect version: fx/fire.pbi"},
        {"without a version the file is unsupported",
         {{"fx/fire.xml", xmlEffects("", {{"A", 1}})}},
         false,
         {{"A", -1}},
         "Unsupported effect version: fx/fire.xml"},
        {"version 3 is unsupported",
         {{"fx/fire.xml", xmlEffects("version=\"3\"", {{"A", 1}})}},
         false,
         {{"A", -1}},
         "Unsupported effect version: fx/fire.xml"},
        {"the low byte of the version counts",
         {{"fx/fire.xml", xmlEffects("version=\"258\"", {{"A", 1}})}},
         true,
         {{"A", 1}},
         ""},
        {"the first of two XML effects of one name wins",
         {{"fx/fire.xml", xmlEffects("version=\"2\"", {{"Twice", 5}, {"Twice", 6}, {"After", 7}})}},
         true,
         {{"Twice", 5}, {"After", 7}},
         "fx/fire.xml: effect \"Twice\" already exist!"},
        {"a binary duplicate is read through, so the next effect stays aligned",
         {{"fx/fire.xml", validXml}, {"fx/fire.pbi", binaryEffects({{"Twice", 5}, {"Twice", 6}, {"After", 7}})}},
         true,
         {{"Twice", 5}, {"After", 7}},
         "fx/fire.pbi: effect \"Twice\" already exist!"},
        {"an effect without a name is skipped silently",
         {{"fx/fire.xml", xmlEffects("version=\"2\"", {{"", 5}, {"Named", 6}})}},
         true,
         {{"Named", 6}},
         ""},
        {"a missing file",
         {},
         false,
         {},
         "Cannot find file \"fx/fire.xml\""},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Library and folder both start empty: an effect left over would win its name, and a
        // fire.pbi left over from one row would be read in place of the next row's XML file.
        EffectsLibrary::Clear();
        std::filesystem::remove_all("fx");
        std::filesystem::create_directories("fx");
        for (const auto& [path, content] : c.files)
            filetest::writeFile(path, content);
        // The log runs on through the rows, so counts are taken before the load and compared
        // afterwards. Two rows in succession expect the unsupported line for fx/fire.xml: the
        // second finds 1 there already and must reach 2.
        const std::size_t errorsBefore = log.count("ERROR");
        const std::size_t linesBefore = c.logLine.empty() ? 0 : log.count(c.logLine);
        EXPECT_EQ(EffectsLibrary::Load("fx/fire.xml", "Common"), c.result);
        for (const auto& [name, particles] : c.found)
            EXPECT_EQ(particlesOf(name), particles) << name;
        // Without an expected line a row must add no ERROR; with one, only that line is counted,
        // and the load may still succeed, as it does for the duplicates.
        if (c.logLine.empty()) {
            EXPECT_EQ(log.count("ERROR"), errorsBefore);
        } else {
            EXPECT_EQ(log.count(c.logLine), linesBefore + 1);
        }
    }
}

TEST_F(EffectsLibraryTest, NamesAreCaseSensitiveAndTheFirstFileWins)
{
    filetest::writeFile("a.xml", xmlEffects("version=\"2\"", {{"fire", 2}}));
    filetest::writeFile("b.xml", xmlEffects("version=\"2\"", {{"fire", 9}, {"Fire", 3}}));
    ASSERT_TRUE(EffectsLibrary::Load("a.xml", "Common"));
    // This load succeeds although its "fire" is dropped: 2 stays and 9 is lost, while "Fire" is
    // another name and gets in with 3.
    ASSERT_TRUE(EffectsLibrary::Load("b.xml", "Common"));
    EXPECT_EQ(particlesOf("fire"), 2);
    EXPECT_EQ(particlesOf("Fire"), 3);
    EXPECT_EQ(EffectsLibrary::GetEffect("FIRE"), nullptr);
    EXPECT_EQ(log.count("Effect \"FIRE\" not found!"), 1u);
}

TEST_F(EffectsLibraryTest, TheFileVersionChoosesTheSystemClassAndTheGroupReachesIt)
{
    filetest::writeFile("old.xml", "<E version=\"1\"><Effect name=\"Old\"><ParticleSystem/><ParticleSystem/></Effect></E>");
    ASSERT_TRUE(EffectsLibrary::Load("old.xml", "Garden"));
    const ParticleEffect* old = EffectsLibrary::Find("Old");
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->getSystems().size(), 2u);
    EXPECT_EQ(old->getSystems()[0]->version, 1);
    EXPECT_EQ(old->getSystems()[1]->group, "Garden");
    EXPECT_EQ(old->group, "Garden");
    EXPECT_EQ(EffectsLibrary::currentVersion(), 1);

    for (unsigned char v : {0, 3, 4, 255})
        EXPECT_FALSE(EffectsLibrary::IsSupportedVersion(v)) << int(v);
    // An unknown version gives null; a known one gives an object the caller owns, hence the
    // delete.
    EXPECT_EQ(CreateParticleSystem(7), nullptr);
    delete CreateParticleSystem(1);
}

// The content tool's path: what the library writes is what it reads back, system for system.
TEST_F(EffectsLibraryTest, TheBinaryTwinWrittenByTheLibraryReadsBackTheSame)
{
    filetest::writeFile("fx.xml", xmlEffects("version=\"2\"", {{"One", 4}, {"Two", 8}}));
    ASSERT_TRUE(EffectsLibrary::LoadXmlFile("fx.xml", "Common"));
    ASSERT_TRUE(EffectsLibrary::SaveBinaryFile(BinaryTwinName("fx.xml"), 2));
    EXPECT_EQ(BinaryTwinName("fx.xml"), "fx.pbi");
    // With the library still full, the names would be taken already and the read would prove
    // nothing. Load then gets the XML name but reads fx.pbi, which now lies beside it.
    EffectsLibrary::Clear();
    ASSERT_TRUE(EffectsLibrary::Load("fx.xml", "Common"));
    EXPECT_EQ(particlesOf("One"), 4);
    EXPECT_EQ(particlesOf("Two"), 8);

    // Version 1 has no binary writer: nothing is written.
    filetest::writeFile("old.xml", "<E version=\"1\"><Effect name=\"Old\"><ParticleSystem/></Effect></E>");
    ASSERT_TRUE(EffectsLibrary::LoadXmlFile("old.xml", "Common"));
    EXPECT_FALSE(EffectsLibrary::SaveBinaryFile("old.pbi", 1));
    EXPECT_FALSE(std::filesystem::exists("old.pbi"));
}

// The loader thread appends while the main thread looks effects up and copies them: the list has
// its own lock, so a lookup never sees it half-grown.
TEST_F(EffectsLibraryTest, LookupsWhileAnotherThreadLoads)
{
    constexpr int kFiles = 40;
    for (int i = 0; i < kFiles; ++i)
    {
        std::vector<std::pair<std::string, int>> effects;
        for (int j = 0; j < 8; ++j)
            effects.emplace_back("E" + std::to_string(i) + "_" + std::to_string(j), 1 + j);
        filetest::writeFile("f" + std::to_string(i) + ".xml", xmlEffects("version=\"2\"", effects));
    }
    // First is loaded before the thread starts, so the lookup below has something to find and copy
    // from its first pass on.
    filetest::writeFile("first.xml", xmlEffects("version=\"2\"", {{"First", 3}}));
    ASSERT_TRUE(EffectsLibrary::Load("first.xml", "Common"));
    // The main thread looks up and copies from before the loader starts until after it has ended,
    // however the two are scheduled (a loader that ran first left no copy made: copies 0).
    std::atomic<bool> looking{false}, done{false};
    // The loader yields until the main thread has made one copy, then loads 40 files of 8 effects.
    std::thread loader([&] {
        while (!looking)
            std::this_thread::yield();
        for (int i = 0; i < kFiles; ++i)
            EffectsLibrary::Load("f" + std::to_string(i) + ".xml", "Common");
        done = true;
    });
    int copies = 0;
    do
    {
        const ParticleEffect* first = EffectsLibrary::Find("First");
        if (!first)
            break; // reported below; the loader is still joined
        // The pointer is used after Find has returned, while the loader may be appending, so
        // growing the list must leave existing effects where they are.
        ParticleEffect copy(*first);
        copies += int(copy.getSystems().size());
        EffectsLibrary::Find("E39_7");
        looking = true;
    } while (!done);
    // Needed after the break: a loader still waiting for the flag would spin for ever and join
    // would not return.
    looking = true;
    loader.join();
    EXPECT_GT(copies, 0);
    // 40 × 8 + 1 = 321: no effect lost or doubled, First included.
    EXPECT_EQ(EffectsLibrary::size(), std::size_t(kFiles * 8 + 1));
    EXPECT_EQ(particlesOf("E39_7"), 8);
}

TEST_F(EffectsLibraryTest, ScriptsLoadEffectsAndAFailedLoadIsTheirError)
{
    Lua::Init();
    Lua::RegisterEngineApi(Lua::mainState);
    filetest::writeFile("fx.xml", xmlEffects("version=\"2\"", {{"Scripted", 4}}));
    filetest::writeFile("garden.xml", xmlEffects("version=\"2\"", {{"GardenFx", 4}}));
    // The last call goes through pcall, which turns the error raised by a failed load into ok =
    // false plus a message; called directly, the error would end the chunk.
    Lua::DoString("LoadEffects('fx.xml')\n"
                  "groupResult = LoadEffectsGroup('garden.xml', 'Garden')\n"
                  "ok, message = pcall(LoadEffects, 'missing.xml')");
    EXPECT_EQ(particlesOf("Scripted"), 4);
    ASSERT_NE(EffectsLibrary::Find("GardenFx"), nullptr);
    EXPECT_EQ(EffectsLibrary::Find("GardenFx")->group, "Garden");
    lua_State* L = Lua::mainState;
    // lua_getglobal pushes its value, so index -1 is the one just fetched; the three values are
    // popped together at the end.
    lua_getglobal(L, "groupResult");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_getglobal(L, "ok");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_getglobal(L, "message");
    ASSERT_TRUE(lua_isstring(L, -1));
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("loading effect 'missing.xml' failed"), std::string::npos);
    lua_pop(L, 3);
}

} // namespace
