#pragma once
// Shared by the tests of the hidden-object level: the widget fixture (recording device, working
// folder), the log captured, the level sounds recorded, the level's process-wide values and the
// game variables the level reads put back after each test, and settings files written on demand.
#include "Levels/LevelGlobals.h"
#include "Levels/LevelSounds.h"
#include "SceneObjects/ISpyItem.h"
#include "Shell/GameState/GameInfo.h"
#include "Support/WidgetTestSupport.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace leveltest {

// A developer data folder outside the working (data) folder, named by "devDataFolder" while it
// lives, then removed.
class DevFolder
{
public:
    DevFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qd-dev-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer itself, so the pattern has to be a modifiable
        // string. Each object gets a folder of its own.
        path = mkdtemp(pattern.data());
        gameInfo.setGlobalString("devDataFolder", path);
    }
    // The variable is emptied before the folder goes, so it does not name a removed folder.
    ~DevFolder()
    {
        gameInfo.setGlobalString("devDataFolder", "");
        std::filesystem::remove_all(path);
    }
    // A copy would remove the same folder a second time, and the first to go would take it from
    // the other.
    DevFolder(const DevFolder&) = delete;
    DevFolder& operator=(const DevFolder&) = delete;

    std::string path;
};

// The calls succeed without playing anything, so the code under test goes on as if the sound had
// started.
class RecordedSounds : public LevelSounds
{
public:
    int PlaySample(const std::string& id, bool loop) override
    {
        samples.push_back(id);
        // Handles count from 1: the first sample gets 1, and handle - 1 is its index in samples.
        return static_cast<int>(samples.size());
    }
    bool SetTrackVolume(float volume) override
    {
        trackVolumes.push_back(volume);
        return true;
    }
    bool SetSampleVolume(int handle, float volume) override
    {
        sampleVolumes.emplace_back(handle, volume);
        return true;
    }
    bool FadeSample(int handle, float seconds, float target) override
    {
        // Only the handle is kept; the duration and the target volume of the fade are not
        // recorded.
        fadedSamples.push_back(handle);
        return true;
    }
    void ChangeTrack(const std::string& id, float seconds) override { tracks.emplace_back(id, seconds); }
    int GetMemoryUsageKB() override { return 0; }
    bool FadeOutTrack(float seconds) override
    {
        trackFades.push_back(seconds);
        return true;
    }

    std::vector<std::string> samples;
    std::vector<float> trackVolumes;
    std::vector<std::pair<int, float>> sampleVolumes;
    std::vector<int> fadedSamples;
    std::vector<std::pair<std::string, float>> tracks;
    std::vector<float> trackFades;
};

// A scene object that takes clicks inside its rectangle (field coordinates) and records them.
class ClickableItem : public ISpyItem
{
public:
    ClickableItem(const std::string& id, const IRect& area, bool takesClicks = true)
        : area(area), takesClicks(takesClicks)
    {
        objectId = id;
        type = id;
    }
    bool OnClick(const IPoint& point) override
    {
        // Recorded before the decision, so asked also holds the clicks the item refuses.
        asked.push_back(point);
        return takesClicks && area.Contains(point);
    }
    // Ignores takesClicks: an item that refuses clicks is still hit by a point in its area.
    bool HitTest(const IPoint& point) override { return area.Contains(point); }
    bool RunGlitter(const std::string& effectName) override
    {
        glitters.push_back(effectName);
        return true;
    }
    IRect GetRect() const override { return area; }

    IRect area;
    bool takesClicks;
    std::vector<IPoint> asked;
    std::vector<std::string> glitters;
};

inline const char* const kSettings = R"(<ISpySettings>
  <DefaultCount value="7"/>
  <ScaleSpline><Point x="1"/><Point x="1.5"/><Point x="1"/></ScaleSpline>
  <FlyScaleSpline><Point x="0.5"/><Point x="1"/></FlyScaleSpline>
  <ClickModerator>
    <MaxClicks value="2"/>
    <Penalty value="3"/>
    <ControlPeriod value="5"/>
  </ClickModerator>
</ISpySettings>)";

class LevelTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        widgettest::WidgetFixture::SetUp();
        resetLevelGlobals();
        setLevelSounds(&sounds);
        // A fixed seed makes the random draws of each test repeat, whatever ran before it.
        // Expected values that depend on chance rest on it.
        math::srand(1);
        // Saved before the change, because the logical size is shared by the whole process and
        // TearDown puts it back.
        savedWidth = Render::logicalScreenWidth();
        savedHeight = Render::logicalScreenHeight();
        Render::setLogicalScreenSize(800, 600);
    }
    void TearDown() override
    {
        // sounds is a member of the fixture, so the pointer to it must be gone before the fixture
        // is destroyed.
        setLevelSounds(nullptr);
        Render::setLogicalScreenSize(savedWidth, savedHeight);
        resetLevelGlobals();
        // These variables outlive a test; one left on would change how the next level behaves.
        for (const char* name : {"DevMode", "ISpyHint", "IsSaveStat", "TEST_ISPY_MODE"})
            gameInfo.setGlobalBool(name, false);
        gameInfo.setLocalInt("AbsoluteLevelNumber", 0);
        gameInfo.setLocalInt("HintsCount", 0);
        gameInfo.ClearShowedHints();
        widgettest::WidgetFixture::TearDown();
    }

    static void writeSettings(const std::string& text = kSettings)
    {
        filetest::writeFile("ISpySettings.xml", text);
    }
    // The root of a settings text, parsed into the test's document.
    rapidxml::xml_node<char>* settingsRoot(const std::string& text)
    {
        // The nodes belong to the document, so a returned root is valid only until the next call
        // replaces it or the fixture ends.
        document = std::make_unique<Xml::ReadOnlyDocument>();
        EXPECT_TRUE(document->parse(text, "settings"));
        return document->root();
    }

    // Built from the base class's folder, which exists by then because base classes are
    // constructed first.
    filetest::LogCapture log {folder.path() / "log.htm"};
    RecordedSounds sounds;
    std::unique_ptr<Xml::ReadOnlyDocument> document;
    int savedWidth = 0;
    int savedHeight = 0;
};

} // namespace leveltest
