// The ambient sound lists: the reader's line rules, the random ranges, and how one-shots, loops and
// building loops sound over time.
#include "Estate/AmbientSoundSet.h"
#include "Garden/Support/SceneTestSupport.h"
#include "math/Random.h"

#include <sstream>

namespace {

// Runs sound sets against a recorder: sounds.calls collects the calls as text in the order they
// were made, and the tests read starts, fades and volumes back from it.
class AmbientSoundSetTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        // Pauses, volumes and pans are drawn at random, so a fixed seed makes each run repeat the
        // same draws.
        math::srand(7);
        // Cleared here and again in TearDown, because one test turns the flag on and building
        // loops depend on it.
        gameInfo.setLocalBool("PlayBuildSound", false);
    }
    void TearDown() override
    {
        gameInfo.setLocalBool("PlayBuildSound", false);
        SceneObjectTest::TearDown();
    }

    AmbientSoundSet read(const std::string& text)
    {
        std::istringstream in(text);
        AmbientSoundSet set;
        set.Read(in);
        return set;
    }

    // The times at which `sample` was started while the set ran `seconds` in steps of dt.
    std::vector<float> startTimes(AmbientSoundSet& set, const std::string& call, float seconds, float dt = 0.05f)
    {
        std::vector<float> times;
        float t = 0.0f;
        for (int step = 0; t < seconds; ++step) {
            // The recorder is not cleared between steps, so only calls from this index on belong
            // to the current Update.
            const std::size_t before = sounds.calls.size();
            set.Update(dt);
            // The clock is advanced before the times are stored, so a start during the first step
            // is reported as dt and not as 0.
            t += dt;
            for (std::size_t i = before; i < sounds.calls.size(); ++i)
                if (sounds.calls[i] == call)
                    times.push_back(t);
        }
        return times;
    }

    // Counts over the whole test so far and compares the full text, arguments included.
    int count(const std::string& call) const
    {
        return static_cast<int>(std::count(sounds.calls.begin(), sounds.calls.end(), call));
    }
};

TEST_F(AmbientSoundSetTest, HeadersAndKeyLinesFollowTheReadersRules)
{
    struct Case
    {
        const char* line;
        bool header;
        const char* name;
    };
    // The name is whatever stands between the brackets, and text outside them is ignored: "x[y]z"
    // gives "y". An empty name or a missing bracket makes the line no header.
    for (const Case& c : {Case {"[Bird1]", true, "Bird1"}, Case {"x[y]z", true, "y"}, Case {"[]", false, ""},
                          Case {"[open", false, ""}, Case {"close]", false, ""}, Case {"  [Wind] ; c", true, "Wind"}}) {
        std::string name;
        EXPECT_EQ(AmbientSoundSet::ParseHeader(c.line, name), c.header) << c.line;
        if (c.header) {
            EXPECT_EQ(name, c.name) << c.line;
        }
    }
    struct KeyCase
    {
        const char* line;
        bool keyLine;
        const char* key;
        const char* value;
    };
    // Blanks before the key and a carriage return or full stop at the end of the line are dropped,
    // but blanks around the equals sign stay. "volume = 0.5" therefore yields the key "volume "
    // with a trailing blank, which does not match "volume".
    for (const KeyCase& c : {KeyCase {"volume=0.5/1,0.2", true, "volume", "0.5/1,0.2"},
                             KeyCase {"volume = 0.5", true, "volume ", " 0.5"},
                             KeyCase {"  loop=true\r", true, "loop", "true"},
                             KeyCase {"pan=-1/1.", true, "pan", "-1/1"},
                             KeyCase {"; a comment", false, "", ""},
                             KeyCase {"", false, "", ""},
                             KeyCase {"fade=", true, "fade", ""}}) {
        std::string key, value;
        EXPECT_EQ(AmbientSoundSet::ParseKeyLine(c.line, key, value), c.keyLine) << c.line;
        if (c.keyLine) {
            EXPECT_EQ(key, c.key) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

TEST_F(AmbientSoundSetTest, RangeListsAndRandomValues)
{
    // Commas separate the ranges and a slash separates minimum from maximum. A single number such
    // as 0.8 becomes a range whose two ends are equal.
    const AmbientSoundSet::RangeList list = AmbientSoundSet::ParseRangeList("0.3/0.6,0.8");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].min, 0.3f);
    EXPECT_FLOAT_EQ(list[0].max, 0.6f);
    EXPECT_FLOAT_EQ(list[1].min, 0.8f);
    EXPECT_FLOAT_EQ(list[1].max, 0.8f);
    const AmbientSoundSet::RangeList pan = AmbientSoundSet::ParseRangeList("-1/1");
    ASSERT_EQ(pan.size(), 1u);
    EXPECT_FLOAT_EQ(pan[0].min, -1.0f);
    EXPECT_TRUE(AmbientSoundSet::ParseRangeList("").empty());
    // Text that is no number still makes one range, starting at 0. Only the empty string gives an
    // empty list.
    EXPECT_FLOAT_EQ(AmbientSoundSet::ParseRangeList("abc")[0].min, 0.0f);

    // An empty list has a defined result, so an entry without a key such as "pan" can still be
    // asked for a value.
    EXPECT_EQ(AmbientSoundSet::RandomInRanges({}), 0.0f);
    EXPECT_EQ(AmbientSoundSet::RandomInRanges({{2.0f, 2.0f}}), 2.0f);
    for (int i = 0; i < 200; ++i) {
        const float v = AmbientSoundSet::RandomInRanges(list);
        // The upper end of a real range is not reached, while the single value comes back exactly.
        EXPECT_TRUE((v >= 0.3f && v < 0.6f) || v == 0.8f) << v;
    }
}

TEST_F(AmbientSoundSetTest, ReadsSectionsAndIgnoresWhatDoesNotMatch)
{
    // Covers in one text what the reader must pass over: a key before the first header, an unknown
    // key and an empty header. It also mixes both kinds of line end.
    AmbientSoundSet set = read("; before the first header\nvolume=9\n"
                               "[Bird1]\r\nvolume=0.5/1,0.2\r\npause=3/8\r\npan=-1/1\r\n"
                               "[Wind]\nloop=True\nvolume = 0.5\nfade=2\nvolume=0.1\nvolume=0.2\nunknown=1\n"
                               "[]\n"
                               "x[Drill]z\nBuildingSound=1\nloop=1\npurchase=Fountain\n");
    ASSERT_EQ(set.GetCount(), 3);
    const auto& bird = set.GetEntries()[0];
    EXPECT_EQ(bird.sample, "Bird1");
    EXPECT_EQ(bird.volume.size(), 2u);
    EXPECT_EQ(bird.pause.size(), 1u);
    EXPECT_FALSE(bird.loop);
    const auto& wind = set.GetEntries()[1];
    EXPECT_EQ(wind.sample, "Wind");
    EXPECT_FALSE(wind.loop) << "only \"true\" and \"1\" are true";
    EXPECT_FLOAT_EQ(wind.fadeTime, 2.0f);
    // The blanked "volume = 0.5" is no volume; the repeated key appends.
    ASSERT_EQ(wind.volume.size(), 2u);
    EXPECT_FLOAT_EQ(wind.volume[0].min, 0.1f);
    const auto& drill = set.GetEntries()[2];
    EXPECT_EQ(drill.sample, "Drill");
    EXPECT_TRUE(drill.loop);
    EXPECT_TRUE(drill.buildingSound);
    // Text around the brackets did not keep "x[Drill]z" from opening a section, so the keys after
    // it landed here and not in "Wind".
    EXPECT_EQ(drill.purchase, "Fountain");

    set.Load("no_such_sounds.txt");
    // A file that cannot be found still empties the set: the three entries read before are gone.
    EXPECT_EQ(set.GetCount(), 0);
}

TEST_F(AmbientSoundSetTest, ALineLongerThanTheBufferIsSkippedWhole)
{
    // The line has 307 characters. If its tail were read as a line of its own, or its head as a
    // key line, "[A]" could end up with a volume. The row of 400 brackets must likewise leave
    // "[B]" as the current section, so that the last volume goes there.
    const std::string longLine = "volume=" + std::string(300, '7');
    AmbientSoundSet set = read("[A]\n" + longLine + "\n[B]\n" + std::string(400, '[') + "\nvolume=0.5\n");
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_TRUE(set.GetEntries()[0].volume.empty());
    ASSERT_EQ(set.GetEntries()[1].volume.size(), 1u);
    EXPECT_NE(log.text().find("longer than 255"), std::string::npos);
}

TEST_F(AmbientSoundSetTest, LoadReadsFromDiskWithWindowsPaths)
{
    filetest::writeFile("levels/a_sounds.txt", "[Bird]\r\nvolume=1\r\n");
    AmbientSoundSet set;
    // The file was written with a forward slash, so the load succeeds only if the backslash is
    // converted.
    set.Load("levels\\a_sounds.txt");
    EXPECT_EQ(set.GetCount(), 1);
}

TEST_F(AmbientSoundSetTest, OneShotsPlayAtOnceThenThreeToEightSecondsApart)
{
    AmbientSoundSet set = read("[Bird1]\nvolume=0.5/1,0.2\npause=3/8\npan=-1/1\n");
    set.Update(1.0f);
    EXPECT_TRUE(sounds.calls.empty()) << "not started";
    set.StartUnbound();
    const std::vector<float> times = startTimes(set, "Play(Bird1)", 60.0f);
    // Even with the longest pause of 8 seconds, 60 seconds hold starts near 0, 8, 16 and so on up
    // to 56, so seven is a cautious lower bound.
    ASSERT_GE(times.size(), 7u);
    EXPECT_NEAR(times[0], 0.05f, 1e-4f);
    for (std::size_t i = 1; i < times.size(); ++i) {
        // Starts are seen only at steps of 0.05, so a gap may be off by one step. The extra 0.001
        // allows for rounding in the summed time.
        EXPECT_GE(times[i] - times[i - 1], 3.0f - 0.051f);
        EXPECT_LE(times[i] - times[i - 1], 8.0f + 0.051f);
    }
    for (const auto& sound : sounds.calls)
        if (sound.rfind("SetSampleVolume", 0) == 0) {
            // The volume follows the comma after the sample's number. It must come from one of the
            // two parts of "0.5/1,0.2": between 0.5 and 1, or exactly 0.2.
            const float volume = std::stof(sound.substr(sound.find(',') + 1));
            EXPECT_TRUE((volume >= 0.5f && volume <= 1.0f) || volume == 0.2f) << sound;
        }
}

TEST_F(AmbientSoundSetTest, ALoopFadesInOnceAndOutWhenStopped)
{
    AmbientSoundSet set = read("[Wind]\nloop=true\nfade=2\nvolume=1\ndelay=5\n");
    set.StartUnbound();
    set.Update(0.01f);
    // The sound starts first, since pan and fade need its number, here 1. The fade then takes the
    // 2 seconds of "fade" up to the volume 1, and without a "pan" key the pan is 0.
    EXPECT_EQ(sounds.calls, (std::vector<std::string> {"Play(Wind,loop)", "SetSamplePan(1,0)", "FadeSample(1,2,1)"}))
        << "the delay does not hold a loop back";
    set.Update(10.0f);
    // The sample repeats by itself, so ten more seconds bring no second start.
    EXPECT_EQ(count("Play(Wind,loop)"), 1);
    // Started again, the sounding loop fades out before its new sound starts.
    set.StartAll();
    set.Update(0.01f);
    EXPECT_EQ(count("FadeSample(1,2,0)"), 1);
    EXPECT_EQ(count("Play(Wind,loop)"), 2);
    set.StopAll();
    // The restarted loop has the number 2, so stopping must fade that one and not the first, which
    // is already fading.
    EXPECT_EQ(count("FadeSample(2,2,0)"), 1);
    set.Update(1.0f);
    EXPECT_EQ(count("Play(Wind,loop)"), 2);
}

TEST_F(AmbientSoundSetTest, ABuildingLoopWaitsForPlayBuildSoundAndAlternates)
{
    // Minimum and maximum are equal in each range, which fixes the timetable: start at 2, stop at
    // 2 + 5 = 7, start again at 7 + 10 = 17, stop at 17 + 5 = 22.
    const char* text = "[Drill]\nloop=true\nBuildingSound=true\nplayTime=5/5\npause=10/10\ndelay=2/2\nfade=0.5\nvolume=1\n";
    AmbientSoundSet silent = read(text);
    silent.StartAll();
    // Used here just to run the clock for 30 seconds, well past the delay of 2. The returned times
    // are not needed.
    startTimes(silent, "Play(Drill,loop)", 30.0f);
    EXPECT_EQ(count("Play(Drill,loop)"), 0) << "\"PlayBuildSound\" off at the start";

    gameInfo.setLocalBool("PlayBuildSound", true);
    // A fresh set is started after the flag was turned on, so nothing carries over from the silent
    // one.
    AmbientSoundSet set = read(text);
    set.StartAll();
    std::vector<float> starts, stops;
    float t = 0.0f;
    for (int step = 0; step < 700; ++step) {
        const std::size_t before = sounds.calls.size();
        set.Update(0.05f);
        t += 0.05f;
        for (std::size_t i = before; i < sounds.calls.size(); ++i) {
            if (sounds.calls[i] == "Play(Drill,loop)")
                starts.push_back(t);
            // A stop is a fade to volume 0 over 0.5 seconds. The fade-in has the same length but
            // ends at volume 1, so the text ",0.5,0)" tells the two apart.
            if (sounds.calls[i].rfind("FadeSample", 0) == 0 && sounds.calls[i].find(",0.5,0)") != std::string::npos)
                stops.push_back(t);
        }
    }
    ASSERT_GE(starts.size(), 2u);
    ASSERT_GE(stops.size(), 2u);
    EXPECT_NEAR(starts[0], 2.0f, 0.06f);
    EXPECT_NEAR(stops[0], 7.0f, 0.06f);
    // Each change can come up to one step late and the delays add up, so the tolerance grows by
    // 0.05 from one start or stop to the next.
    EXPECT_NEAR(starts[1], 17.0f, 0.11f);
    EXPECT_NEAR(stops[1], 22.0f, 0.16f);
}

TEST_F(AmbientSoundSetTest, APurchaseStartsItsFirstEntryOnly)
{
    AmbientSoundSet set = read("[Splash]\npurchase=Fountain\n[Drops]\npurchase=Fountain\n[Birds]\n");
    set.StartUnbound();
    // StartUnbound leaves entries with a purchase alone. State 0 is an entry at rest and 1 one
    // that has been started.
    EXPECT_EQ(set.GetEntries()[0].state, 0);
    EXPECT_EQ(set.GetEntries()[2].state, 1);
    set.StartForPurchase("Fountain");
    set.StartForPurchase("fountain");
    EXPECT_EQ(set.GetEntries()[0].state, 1);
    // Both entries name the fountain, yet "Drops" stays at rest after two calls, the second of
    // them in another spelling.
    EXPECT_EQ(set.GetEntries()[1].state, 0);
    set.Stop("Birds");
    EXPECT_EQ(set.GetEntries()[2].state, 0);
}

} // namespace
