#pragma once
// What tests of estate scene objects stand on: the recording render device in place of the real
// one, pictures made in memory with a drawn size, an allocated size and an alpha mask, an effects
// library whose effects never end by themselves (so a test ends them), the game state's story
// histories put back after each test, a scene object factory that records what it makes, the
// message queue drained into texts, sounds with handles, script functions that record their calls,
// and a reading of the recorded drawing as placed pictures.
#include "Core/App/EffectObserver.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Parse.h"
#include "Effects/EffectsLibrary.h"
#include "Estate/GardenObject.h"
#include "Estate/GardenStaticTexture.h"
#include "Estate/EstateObjectFactory.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"
#include "Xml/ReadOnlyDocument.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace scenetest {

// Pictures by id, made in memory: nothing is read from disk.
class TestTextures : public SceneTextureSource
{
public:
    using Opaque = std::function<bool(int x, int y)>;

    // A picture of drawn size w × h on an allocation of allocW × allocH (the drawn size when 0).
    // With opaque given, its hit mask is set where opaque is true and clear elsewhere.
    Render::Texture* add(const std::string& id, int w, int h, const Opaque& opaque = nullptr, int allocW = 0,
                         int allocH = 0)
    {
        auto texture = std::make_unique<Render::Texture>();
        texture->id = id;
        texture->width = w;
        texture->height = h;
        texture->allocWidth = allocW ? allocW : w;
        texture->allocHeight = allocH ? allocH : h;
        texture->uScale = static_cast<float>(w) / static_cast<float>(texture->allocWidth);
        texture->vScale = static_cast<float>(h) / static_cast<float>(texture->allocHeight);
        if (opaque) {
            Render::HitMask& mask = texture->image.hitMask;
            mask.present = true;
            mask.maskWidth = static_cast<std::uint32_t>(w);
            mask.maskHeight = static_cast<std::uint32_t>(h);
            mask.bits.assign(mask.rowBytes() * static_cast<std::size_t>(h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (opaque(x, y))
                        mask.bits[static_cast<std::size_t>(y) * mask.rowBytes() + static_cast<std::size_t>(x) / 8] |=
                            static_cast<std::uint8_t>(1u << (x & 7));
            texture->hitMaskEnabled = true;
        }
        Render::Texture* made = texture.get();
        pictures[id] = std::move(texture);
        return made;
    }

    // Unknown ids give null; every asked id is remembered in order.
    Render::Texture* getTexture(const std::string& id) override
    {
        asked.push_back(id);
        const auto found = pictures.find(id);
        return found == pictures.end() ? nullptr : found->second.get();
    }

    std::vector<std::string> asked;

private:
    std::map<std::string, std::unique_ptr<Render::Texture>> pictures;
};

// Every object the factory makes is a plain GardenStaticTexture ("staticTexture") or a plain
// GardenObject ("object"); other kinds give null. Made names are recorded in order.
class RecordingFactory : public EstateObjectFactory
{
public:
    GardenObject* CreateObject(const std::string& type, const rapidxml::xml_node<char>& element,
                               const std::string& name) override
    {
        made.push_back(type + ":" + name);
        if (type == "staticTexture")
            return new GardenStaticTexture(element, name);
        if (type == "object")
            return new GardenObject(element, name);
        return nullptr;
    }

    std::vector<std::string> made;
};

// Sounds as handles 1, 2, ... that play until stopped or finished by the test; every call is
// recorded as "Name(args)". An unknown handle is refused (false), as the sound manager does.
class RecordingSounds : public SceneSoundSource
{
public:
    struct Sound
    {
        std::string sample;
        bool loop = false;
        bool playing = true;
        float volume = 1.0f;
        float pan = 0.0f;
    };

    int Play(const std::string& sample, bool loop, float volume, bool, float) override
    {
        calls.push_back("Play(" + sample + (loop ? ",loop)" : ")"));
        if (refused.count(sample))
            return -1;
        sounds[++lastHandle] = Sound {sample, loop, true, volume, 0.0f};
        return lastHandle;
    }
    bool IsSamplePlaying(int handle) override
    {
        Sound* sound = find(handle);
        return sound && sound->playing;
    }
    bool SetSampleVolume(int handle, float volume) override
    {
        calls.push_back("SetSampleVolume(" + std::to_string(handle) + "," + FloatToString(volume) + ")");
        Sound* sound = find(handle);
        return sound && (sound->volume = volume, true);
    }
    bool SetSamplePan(int handle, float pan) override
    {
        calls.push_back("SetSamplePan(" + std::to_string(handle) + "," + FloatToString(pan) + ")");
        Sound* sound = find(handle);
        return sound && (sound->pan = pan, true);
    }
    bool FadeSample(int handle, float seconds, float target) override
    {
        calls.push_back("FadeSample(" + std::to_string(handle) + "," + FloatToString(seconds) + "," +
                        FloatToString(target) + ")");
        return find(handle) != nullptr;
    }
    bool StopSample(int handle) override
    {
        calls.push_back("StopSample(" + std::to_string(handle) + ")");
        return finish(handle);
    }
    float GetSoundVolume() override { return soundVolume; }

    // The sound ends as if it had played out.
    bool finish(int handle)
    {
        Sound* sound = find(handle);
        return sound && (sound->playing = false, true);
    }
    Sound* find(int handle)
    {
        const auto found = sounds.find(handle);
        return found == sounds.end() ? nullptr : &found->second;
    }

    std::vector<std::string> calls;
    std::set<std::string> refused;   // samples that cannot play (-1)
    float soundVolume = 100.0f;

private:
    std::map<int, Sound> sounds;
    int lastHandle = 0;
};

// Defines global script functions that record each call as "Name(arg,arg)" (a message argument as
// its publisher and data, "publisher/data"), for the scene code that calls scripts by name.
class LuaCallRecorder
{
public:
    explicit LuaCallRecorder(const std::vector<std::string>& functions) : functions(functions)
    {
        luatest::openHost();
        std::string code = "sceneTestCalls = {}\n"
                           "local function show(v)\n"
                           "  if type(v) == 'userdata' then return v:getPublisher() .. '/' .. v:getData() end\n"
                           "  return tostring(v)\n"
                           "end\n"
                           "function sceneTestRecord(name, ...)\n"
                           "  local parts = {}\n"
                           "  for i = 1, select('#', ...) do parts[i] = show(select(i, ...)) end\n"
                           "  table.insert(sceneTestCalls, name .. '(' .. table.concat(parts, ',') .. ')')\n"
                           "end\n";
        for (const std::string& function : functions)
            code += "function " + function + "(...) sceneTestRecord('" + function + "', ...) end\n";
        EXPECT_EQ(luatest::runChunk(code), "");
    }

    std::vector<std::string> calls() const
    {
        EXPECT_EQ(luatest::runChunk("sceneTestCallText = table.concat(sceneTestCalls, '\\n')"), "");
        std::vector<std::string> lines;
        const std::string text = luatest::globalString("sceneTestCallText");
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }

    // The recording functions go with the recorder: a later test's script call (the butler's own
    // hook, say) must not reach this one's record.
    ~LuaCallRecorder()
    {
        if (!Lua::mainState)
            return;
        std::string code = "sceneTestCalls = nil; sceneTestRecord = nil; sceneTestCallText = nil\n";
        for (const std::string& function : functions)
            code += function + " = nil\n";
        luatest::runChunk(code);
    }
    LuaCallRecorder(const LuaCallRecorder&) = delete;
    LuaCallRecorder& operator=(const LuaCallRecorder&) = delete;

private:
    std::vector<std::string> functions;
};

// The first element of the text.
class XmlText
{
public:
    explicit XmlText(const std::string& text)
    {
        ok = document.parse(text, "test");
    }
    const rapidxml::xml_node<char>& root()
    {
        EXPECT_TRUE(ok);
        return *document.root();
    }

private:
    Xml::ReadOnlyDocument document;
    bool ok = false;
};

// The element as TinyXML prints it, without the line breaks.
inline std::string printed(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

// What the object writes into a fresh element named "Object", printed.
inline std::string written(GardenObject& object)
{
    TiXmlElement element("Object");
    object.WriteXml(&element);
    return printed(element);
}

// The queued messages, taken out of the queue, as "publisher/data".
inline std::vector<std::string> takeQueuedMessages()
{
    std::vector<std::string> texts;
    while (Core::MessageManagerImpl::hasMessages()) {
        const Message m = Core::MessageManagerImpl::popMessage();
        texts.push_back(m.getPublisher() + "/" + m.getData());
    }
    return texts;
}

// Reads the recorded drawing in order: for every call, each(call, bound picture, blend mode, world
// translation (x, y) in force) after the matrix, binding and blending calls have been followed.
template <class Each>
void walkDrawing(const Render::RecordingDevice& device, Each each)
{
    std::vector<std::pair<float, float>> stack {{0.0f, 0.0f}};
    std::string bound = "none";
    std::string blend = "0";
    for (const Render::RecordedCall& call : device.calls()) {
        if (call.name == "PushMatrix") {
            stack.push_back(stack.back());
        } else if (call.name == "PopMatrix" && stack.size() > 1) {
            stack.pop_back();
        } else if (call.name == "Translate") {
            stack.back().first += std::stof(call.args[0]);
            stack.back().second += std::stof(call.args[1]);
        } else if (call.name == "BindTexture") {
            bound = call.args[0];
        } else if (call.name == "SetBlendMode") {
            blend = call.args[0];
        }
        each(call, bound, blend, stack.back());
    }
}

// "id (x y) alpha blend" for every quad drawn: the bound picture, the quad's bottom-left corner
// moved by the world translations in force, the alpha byte of its colour and the blend mode.
inline std::vector<std::string> placedPictures(const Render::RecordingDevice& device)
{
    std::vector<std::string> placed;
    walkDrawing(device, [&](const Render::RecordedCall& call, const std::string& bound, const std::string& blend,
                            const std::pair<float, float>& offset) {
        if (call.name != "DrawQuad")
            return;
        float px = 0.0f;
        float py = 0.0f;
        std::sscanf(call.args[0].c_str(), "%f %f", &px, &py);
        const unsigned alpha = static_cast<unsigned>(std::stoul(call.args[4], nullptr, 16) >> 24);
        char text[128];
        std::snprintf(text, sizeof text, "%s (%g %g) %u %s", bound.c_str(), px + offset.first, py + offset.second,
                      alpha, blend.c_str());
        placed.push_back(text);
    });
    return placed;
}

// "Idle" and "Build" never end by themselves; "Puff" has no systems and ends at once.
constexpr const char* kSceneEffects =
    "<Effects version=\"2\">"
    "<Effect name=\"Idle\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"Build\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"Puff\"/>"
    "</Effects>";

// The recording device, the test pictures and the effects installed; histories shown through
// showHistory are forgotten again; the message queue and the live effects are empty afterwards.
class SceneObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDevice = Render::device;
        Render::device = &recorder;
        setSceneTextureSource(&textures);
        setSceneSoundSource(&sounds);
        EffectsLibrary::Clear();
        filetest::writeFile("scene_fx.xml", kSceneEffects);
        ASSERT_TRUE(EffectsLibrary::Load("scene_fx.xml", "Common"));
        Core::MessageManagerImpl::ClearAll();
        // A purchase saves the game: into this test's folder, never the user's.
        gameInfo.setSaveFolder(folder.path().string() + "/");
    }

    void TearDown() override
    {
        objectsToDelete.clear();
        // Effects of destroyed objects are finished; the observer drops them.
        Core::effectObserver.Update(0.0f);
        EXPECT_EQ(Core::effectObserver.liveCount(), 0u);
        EffectsLibrary::Clear();
        for (const std::string& history : shownHistories)
            gameInfo.KillSomeHistory(history);
        Core::MessageManagerImpl::ClearAll();
        setSceneTextureSource(nullptr);
        setSceneSoundSource(nullptr);
        setHallObjectFactory(nullptr);
        gameInfo.setSaveFolder("");
        Render::device = savedDevice;
    }

    void showHistory(const std::string& history)
    {
        gameInfo.SetShowHistory(history);
        shownHistories.insert(history);
    }

    // An object of the kind made from the XML text's first element, kept until the test ends.
    template <class Kind>
    Kind& make(const std::string& xml, const std::string& name)
    {
        XmlText text(xml);
        auto object = std::make_unique<Kind>(text.root(), name);
        Kind& made = *object;
        objectsToDelete.push_back(std::move(object));
        return made;
    }

    // Forgets what was drawn, and the bound picture, so that the next picture drawn is recorded
    // with its bind (the device records no repeated bind).
    void freshDrawing()
    {
        recorder.UnbindCurrentTexture();
        recorder.clearCalls();
    }

    // One frame of the effects: the observer's update, then the drawing that shows them.
    void effectFrame(GardenObject& object, float dt)
    {
        Core::effectObserver.Update(dt);
        object.Update(dt);
        object.Draw();
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
    Render::RecordingDevice recorder {800, 600, 800, 600, true};
    TestTextures textures;
    RecordingSounds sounds;
    RecordingFactory factory;
    std::vector<std::unique_ptr<GardenObject>> objectsToDelete;

private:
    Render::RenderDeviceInterface* savedDevice = nullptr;
    std::set<std::string> shownHistories;
};

} // namespace scenetest
