// The hall's decorations: the lamp's light and hop, the TV's channels and films, the clock's hands
// and tick, the aquarium's grass and fish.
#include "Estate/DecorationTestSupport.h"
#include "Auvo/OggDecoder.h"
#include "Auvo/VideoStream.h"
#include "Hall/HallAquarium.h"
#include "Hall/HallClock.h"
#include "Hall/HallLamp.h"
#include "Hall/TV.h"
#include "OggEncode.h"
#include "Platform/LocalTime.h"
#include "math/Random.h"

#include <cmath>
#include <cstdint>
#include <tinyxml.h>

namespace {

using decorationtest::DecorationTest;

// Shared ground for the hall's decoration tests. Each test builds one object from a short XML
// text, drives it by hand with messages, Update and Draw, then reads its fields, the recorded
// sound calls or the recorded drawing. Time moves only by the steps a test passes in, so fades,
// waits and films can be checked at exact moments. The TV tests derive from this class and add a
// film clock that is moved along with those steps.
class HallDecorationsTest : public DecorationTest
{
protected:
    void TearDown() override
    {
        // Put back to false after every test, whatever the test left in it.
        gameInfo.setBool("tvReklama", false);
        DecorationTest::TearDown();
    }
    // Counts calls whose whole text matches, arguments included, so "FadeSample(2,0.5,0)" matches
    // with exactly those numbers. The count covers the whole list, not just the last step, which
    // is why a second play is expected as 2.
    int played(const std::string& call) const
    {
        return static_cast<int>(std::count(sounds.calls.begin(), sounds.calls.end(), call));
    }
};

// --- The lamp ------------------------------------------------------------------------------------------

constexpr const char* kLamp = "<Object texID='pic' x='100' y='50' texUp='pic'><posBase x='20' y='0'/>"
                              "<posUp x='1' y='2'/></Object>";

TEST_F(HallDecorationsTest, TheLampGlowsAtThreePerSecondAndAnswersIsOn)
{
    HallLamp& lamp = make<HallLamp>(kLamp, "Lamp");
    EXPECT_EQ(lamp.QueryState(Message("IsOn")).getPublisher(), "No");
    lamp.AcceptMessage(Message("LightOn"));
    EXPECT_EQ(played("Play(LightOn)"), 1);
    lamp.Update(0.1f);
    EXPECT_NEAR(lamp.glow, 0.3f, 1e-5f);
    // 0.3 plus another second at three per second would be 3.3; the glow must stop at 1.
    run(lamp, 1.0f);
    EXPECT_FLOAT_EQ(lamp.glow, 1.0f);
    EXPECT_EQ(lamp.QueryState(Message("IsOn")).getPublisher(), "Yes");
    EXPECT_EQ(lamp.QueryState(Message("Other")).getPublisher(), "");
    lamp.AcceptMessage(Message("LightOff"));
    EXPECT_EQ(played("Play(LightOn)"), 2) << "the same sample both ways";
    // Falls at the same rate as it rose: 1 - 0.2 × 3 = 0.4.
    lamp.Update(0.2f);
    EXPECT_NEAR(lamp.glow, 0.4f, 1e-5f);
    EXPECT_EQ(lamp.GetRect().x, 80) << "measured at (x, y) - posBase";
}

TEST_F(HallDecorationsTest, TheLampHopsOnlyWhenXChanges)
{
    HallLamp& lamp = make<HallLamp>(kLamp, "Lamp");
    Message shift("Shift");
    // Same x as the lamp has now (100), only y differs, so five seconds must leave it where it
    // stands.
    shift.getVariables().setPoint("posEnd", IPoint(100, 90));
    shift.getVariables().setBool("now", false);
    lamp.AcceptMessage(shift);
    run(lamp, 5.0f);
    EXPECT_FLOAT_EQ(lamp.y, 50.0f) << "a new height alone is not taken";

    shift.getVariables().setPoint("posEnd", IPoint(200, 60));
    lamp.AcceptMessage(shift);
    // Stops just short of the two seconds, so x must still be untouched.
    run(lamp, 1.95f);
    EXPECT_FLOAT_EQ(lamp.x, 100.0f) << "two seconds' wait";
    // 2.5 s in all, half a second into the hop. A straight move from y 50 to 60 would stay between
    // those heights, so a y above 60 proves the arc.
    run(lamp, 0.55f);
    EXPECT_GT(lamp.x, 100.0f);
    EXPECT_GT(lamp.y, 60.0f) << "the hop arcs upward";
    run(lamp, 1.0f);
    EXPECT_FLOAT_EQ(lamp.x, 200.0f);
    EXPECT_FLOAT_EQ(lamp.y, 60.0f);

    shift.getVariables().setPoint("posEnd", IPoint(7, 8));
    // With "now" set, both the wait and the hop are skipped: x is checked with no Update in
    // between.
    shift.getVariables().setBool("now", true);
    lamp.AcceptMessage(shift);
    EXPECT_FLOAT_EQ(lamp.x, 7.0f);
}

// --- The TV --------------------------------------------------------------------------------------------

constexpr const char* kTV = "<Object texID='pic' x='10' y='20' texTop='pic' shift='3'>"
                            "<posTV x='20' y='15'/><sizeTV x='10' y='8'/><posTop x='0' y='0'/></Object>";

// Short silent films: two frames at ten a second. Without a sound track a film ends by its own
// clock alone (a sound track plays out on the sound device, in real time).
void writeFilms(const std::vector<int>& channels)
{
    oggencode::MovieContent movie;
    movie.frameWidth = movie.frameHeight = movie.pictureWidth = movie.pictureHeight = 16;
    movie.frameCount = 2;
    // Frame 0 is grey 60 and frame 1 is grey 120.
    movie.picture = [](int n) { return oggencode::greyPicture(16, 16, static_cast<unsigned char>(60 + 60 * n)); };
    const std::vector<unsigned char> bytes = oggencode::encodeMovie(movie);
    // Every channel gets the same bytes, so films can be told apart only by the TV's channel, not
    // by their picture.
    for (int channel : channels)
        filetest::writeFile("Movie/tv" + std::to_string(channel) + ".ogg", std::string(bytes.begin(), bytes.end()));
}

class TVTest : public HallDecorationsTest
{
protected:
    void SetUp() override
    {
        HallDecorationsTest::SetUp();
        textures.add("TV_blue", 8, 8);
    }

    void TearDown() override
    {
        // The clock set in play() captures this fixture, so it must be taken away before the
        // fixture is destroyed; otherwise a later decoder could call into a dead object.
        Auvo::OggDecoder::SetDefaultClock(nullptr);
        HallDecorationsTest::TearDown();
    }

    // Frames of 0.05 s, the films' clock moving with them, until `films` films have been opened
    // or 40 s have passed; the channel of each film opened, in order.
    std::vector<int> play(TV& tv, std::size_t films)
    {
        // Films read their time from filmClock instead of real time, so they advance exactly as
        // fast as the Update steps.
        Auvo::OggDecoder::SetDefaultClock([this] { return filmClock; });
        std::vector<int> started;
        // A value unlike the TV's stage, so that a film already open after the first Update is
        // counted too.
        int stage = -1;
        for (int step = 0; step < 800 && started.size() < films; ++step) {
            tv.Update(0.05f);
            // 50 ms matches the 0.05 s given to Update; if the two differed, films would end at
            // the wrong moment relative to the TV's fades.
            filmClock += 50;
            // Each film opened moves the sound stage on.
            if (tv.soundStage != stage && (tv.stream || tv.nextStream))
                started.push_back(tv.channel);
            // Remembered even when no film is open, so one change of stage is looked at once and
            // not counted late when a film appears.
            stage = tv.soundStage;
        }
        // Can hold fewer films than asked for if the time limit ran out, so callers check the size
        // before indexing.
        return started;
    }

    // Not reset between calls of play(), so the films' time never runs backwards within a test.
    std::int64_t filmClock = 0;  // milliseconds
};

TEST_F(TVTest, AClickOnAnOffTVPicksChannelsOneToFour)
{
    TV& tv = make<TV>(kTV, "TV");
    std::set<int> channels;
    // A fixed seed makes the random picks, and so the test's result, repeatable.
    math::srand(11);
    for (int click = 0; click < 200; ++click) {
        tv.underMouse = true;
        EXPECT_FALSE(tv.MouseDown(IPoint(0, 0))) << "the click is not taken";
        channels.insert(tv.channel);
        // Withdraws the request without an Update, so the TV stays off and the next click picks
        // afresh.
        tv.switchRequested = false;
    }
    // Comparing whole sets checks both that each of the four channels turns up and that no other
    // does.
    EXPECT_EQ(channels, (std::set<int> {1, 2, 3, 4}));

    std::set<int> byMessage;
    for (int message = 0; message < 200; ++message) {
        // Channel 0 leaves the choice to the TV; other numbers name the channel wanted.
        tv.AcceptMessage(Message("TVOn", 0));
        byMessage.insert(tv.channel);
    }
    EXPECT_EQ(byMessage, (std::set<int> {1, 2, 3, 4, 5, 6, 7, 8})) << "a message may pick 5 to 8";
}

TEST_F(TVTest, ChannelsSevenAndEightAndMissingFilmsShowTheBlueScreen)
{
    TV& tv = make<TV>(kTV, "TV");
    tv.AcceptMessage(Message("TVOn", 7));
    tv.Update(0.05f);
    EXPECT_EQ(tv.staticScreen, textures.getTexture("TV_blue"));
    // The fade-in runs from -1 to 0, and one step adds 0.05 / 0.5 = 0.1.
    EXPECT_NEAR(tv.screenFade, -0.9f, 1e-5f) << "fades in over half a second";
    run(tv, 0.5f);
    EXPECT_EQ(tv.screenFade, 0.0f);
    freshDrawing();
    tv.Draw();
    const auto quads = decorationtest::drawnQuads(recorder);
    // Stops the test here if too little was drawn, since the next lines read the second quad.
    ASSERT_GE(quads.size(), 2u);
    EXPECT_EQ(quads[1].picture, "TV_blue");
    // The skewed screen: its left edge raised by "shift".
    EXPECT_FLOAT_EQ(quads[1].x0, 10.0f + 20.0f - 10.0f);
    // 20 + 15 - 8 + 3 = 30, where the last 3 is "shift" from the XML.
    EXPECT_FLOAT_EQ(quads[1].y0, 20.0f + 15.0f - 8.0f + 3.0f);

    tv.AcceptMessage(Message("TVOn", 2));
    tv.Update(0.05f);
    // The same channel is asked for again to show that its missing film is not logged a second
    // time.
    tv.AcceptMessage(Message("TVOn", 2));
    tv.Update(0.05f);
    EXPECT_EQ(tv.staticScreen, textures.getTexture("TV_blue")) << "no film for channel 2";
    const std::string text = log.text();
    const std::size_t first = text.find("channel 2 has no film \"Movie\\tv2.ogg\"");
    ASSERT_NE(first, std::string::npos);
    // Searching from one character past the first match finds only a second report.
    EXPECT_EQ(text.find("channel 2 has no film", first + 1), std::string::npos) << "reported once";
}

TEST_F(TVTest, ChannelFiveRepeatsAndChannelsOneToThreePlayTwice)
{
    writeFilms({1, 2, 3, 4, 5, 6});
    TV& tv = make<TV>(kTV, "TV");
    tv.AcceptMessage(Message("TVOn", 5));
    const std::vector<int> five = play(tv, 4);
    ASSERT_GE(five.size(), 4u);
    for (int channel : five)
        EXPECT_EQ(channel, 5);
    EXPECT_GE(tv.soundStage, 3) << "channel 5 starts at stage 2: its second film is silent";

    // Seeded because the channel that follows the two showings is picked at random.
    math::srand(3);
    tv.AcceptMessage(Message("TVOn", 2));
    const std::vector<int> films = play(tv, 4);
    ASSERT_GE(films.size(), 4u);
    EXPECT_EQ(films[0], 2);
    EXPECT_EQ(films[1], 2) << "channels 1 to 3 play twice";
    EXPECT_NE(films[2], 2);
    // Films for channels 5 and 6 exist as well, so staying within 1 to 4 is the TV's own choice
    // and not a lack of files.
    for (int channel : films)
        EXPECT_TRUE(channel >= 1 && channel <= 4) << channel;
}

TEST_F(TVTest, ClicksAreLockedDuringFadesAndByLockClickUntilTVOff)
{
    writeFilms({1, 2, 3, 4});
    TV& tv = make<TV>(kTV, "TV");
    tv.AcceptMessage(Message("TVOn", "lock_click", 1));
    // Longer than the half-second fade-in, so the click below is refused by the lock and not by
    // the fade.
    run(tv, 0.6f);
    tv.underMouse = true;
    tv.MouseDown(IPoint());
    EXPECT_EQ(tv.screenFade, 0.0f) << "locked";
    tv.AcceptMessage(Message("TVOff"));
    // Fading out counts from 1 down to 0, while fading in uses negative values; 0 means no fade is
    // running.
    EXPECT_EQ(tv.screenFade, 1.0f);
    tv.MouseDown(IPoint());
    EXPECT_FALSE(tv.switchRequested) << "no click during the fade";
    run(tv, 0.55f);
    EXPECT_EQ(tv.stream, nullptr);
    EXPECT_EQ(tv.screenFade, 0.0f);
    // The fade is over and TVOff has released the lock, so the same click is now accepted.
    tv.MouseDown(IPoint());
    EXPECT_TRUE(tv.switchRequested);

    tv.AcceptMessage(Message("TVOn", "lock_click", 1));
    // Reset must release the lock as well, without a TVOff.
    tv.Reset(false, 0.0f);
    EXPECT_FALSE(tv.clickLocked);
}

// --- The clock -----------------------------------------------------------------------------------------

// The turns drawn, in order: pendulum, dial x and y, hour hand, minute hand.
std::vector<float> drawnTurns(const Render::RecordingDevice& recorder)
{
    std::vector<float> turns;
    for (const auto& call : recorder.calls())
        if (call.name == "Rotate")
            turns.push_back(std::stof(call.args[1]));
    return turns;
}

Platform::LocalTime quarterToTwo()
{
    Platform::LocalTime time;
    time.hour = 13;
    time.minute = 45;
    return time;
}

TEST_F(HallDecorationsTest, TheHandsShowTheLocalTime)
{
    HallClock& clock = make<HallClock>("<Object texID='pic' texArrow='pic' texTicker='pic'/>", "Clock");
    Platform::setLocalTimeSource(quarterToTwo);
    freshDrawing();
    clock.Draw();
    // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
    // the false time for later tests.
    Platform::setLocalTimeSource(nullptr);
    const std::vector<float> turns = drawnTurns(recorder);
    ASSERT_EQ(turns.size(), 5u);
    EXPECT_FLOAT_EQ(turns[1], -30.0f) << "the dial seen at an angle";
    EXPECT_FLOAT_EQ(turns[2], -50.0f);
    // Hour hand: 13 o'clock is 1 on the dial, 30 degrees, plus 45 minutes at half a degree each,
    // 22.5. The minute hand below is 45 × 6 = 270. Clockwise turns are negative.
    EXPECT_FLOAT_EQ(turns[3], -52.5f);
    EXPECT_FLOAT_EQ(turns[4], -270.0f);
}

TEST_F(HallDecorationsTest, TheClockStandsBetweenItsTriggersAndTicksAgain)
{
    HallClock& clock = make<HallClock>("<Object texID='pic' texArrow='pic' texTicker='pic' trigger1='T1' trigger2='T2'>"
                                       "<posArrow x='5' y='5'/></Object>",
                                       "Clock");
    clock.Update(0.1f);
    EXPECT_EQ(played("Play(clock)"), 1);
    // Marks the tick as ended, which is the condition for the next Update to play it again.
    sounds.finish(clock.tickSound);
    clock.Update(0.1f);
    EXPECT_EQ(played("Play(clock)"), 2) << "the tick is played again when it has ended";

    // Between T1 and T2 the hands ignore the local time: the source still says 13:45, yet they
    // stand at 15 × 0.5 = 7.5 and 15 × 6 = 90 degrees.
    showHistory("T1");
    Platform::setLocalTimeSource(quarterToTwo);
    freshDrawing();
    clock.Draw();
    Platform::setLocalTimeSource(nullptr);
    const std::vector<float> turns = drawnTurns(recorder);
    ASSERT_EQ(turns.size(), 5u);
    EXPECT_EQ(turns[0], 0.0f) << "the pendulum stands";
    EXPECT_FLOAT_EQ(turns[3], -7.5f) << "0:15";
    EXPECT_FLOAT_EQ(turns[4], -90.0f);
    showHistory("T2");
    Platform::setLocalTimeSource(quarterToTwo);
    freshDrawing();
    clock.Draw();
    Platform::setLocalTimeSource(nullptr);
    EXPECT_FLOAT_EQ(drawnTurns(recorder)[4], -270.0f) << "after the second trigger it goes again";

    clock.Reset(true, 0.0f);
    clock.Update(0.1f);
    EXPECT_EQ(played("FadeSample(2,0.5,0)"), 1) << "the tick fades out while the clock appears";
}

// --- The aquarium --------------------------------------------------------------------------------------

constexpr const char* kAquarium =
    "<Object texID='pic' x='0' y='0'><AddParameters texTop='pic' texGrass='pic' effect='Idle'>"
    "<posGrass x='4' y='5'/>"
    "<Fish texID='pic'><path t='0' x='0' y='0'/><path t='0.5' x='50' y='10'/></Fish>"
    "<Fish texID='pic' effect='Idle' effectA='Build' trigger='GoldFish'><path t='0' x='0' y='0'/>"
    "<path t='0.5' x='50' y='0'/></Fish>"
    "<Fish texID='pic'><path t='0' x='5' y='5'/></Fish>"
    "</AddParameters></Object>";

TEST_F(HallDecorationsTest, TheGrassSwayFadesInOverTheFirstSecond)
{
    HallAquarium& aquarium = make<HallAquarium>(kAquarium, "Aquarium");
    ASSERT_EQ(aquarium.fish.size(), 3u);
    // Time is set directly and Update gets a zero step, so the sway is computed for exactly 0.5 s,
    // when it has half its full strength.
    aquarium.time = 0.5f;
    aquarium.Update(0.0f);
    // The grid has five vertices in a row, so row r, column c is at index c + r × 5; row 2, column
    // 1 is vertex 11.
    const auto& vertices = aquarium.grassGrid.getBuffer().vertices;
    const float rest = 4.0f + 40.0f / 4.0f;   // column 1 of a 40-unit wide grass
    // Row 2, column 1: sin(0.5 + 3) × 2 × 0.5.
    EXPECT_NEAR(vertices[1 + 2 * 5].x - rest, std::sin(3.5f) * 2.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(vertices[1].x - rest, 0.0f, 1e-5f) << "the bottom row stays";
}

TEST_F(HallDecorationsTest, AFishWithAnEffectWaitsForItsStoryAndTrigger2)
{
    HallAquarium& aquarium = make<HallAquarium>(kAquarium, "Aquarium");
    // Fish keep the order of the XML, so index 1 is the one with the effect and the "GoldFish"
    // trigger.
    AquariumFish& gold = *aquarium.fish[1];
    EXPECT_EQ(gold.fishState, AquariumFish::kHidden);
    aquarium.AcceptMessage(Message("trigger2"));
    EXPECT_EQ(gold.fishState, AquariumFish::kHidden) << "its history is not shown yet";
    showHistory("GoldFish");
    aquarium.AcceptMessage(Message("trigger2"));
    EXPECT_EQ(gold.fishState, AquariumFish::kAppearing);
    EXPECT_EQ(played("Play(BuyGoldFish)"), 1);
    EXPECT_EQ(aquarium.fish[0]->fishState, AquariumFish::kSwimming);
    run(aquarium, 1.0f);
    EXPECT_NEAR(gold.pathPhase, 0.5f, 0.01f) << "held at the middle of its path (one step on)";
    // Ends the hold at the middle of the path and lets the fish swim on.
    aquarium.AcceptMessage(Message("triggerSet"));
    EXPECT_EQ(gold.fishState, AquariumFish::kSwimmingAfterAppearing);

    // A fish that does not move looks level (no angle from 0 / 0).
    freshDrawing();
    // The third fish has a single path point, so its movement is zero in both directions and a
    // plain division for its angle would give NaN.
    aquarium.Draw();
    for (const auto& call : recorder.calls())
        if (call.name == "Rotate") {
            EXPECT_FALSE(std::isnan(std::stof(call.args[1])));
        }
}

TEST_F(HallDecorationsTest, TheAquariumWritesItsEffectUnderTheKeyItReads)
{
    HallAquarium& aquarium = make<HallAquarium>(kAquarium, "Aquarium");
    TiXmlElement element("Object");
    aquarium.WriteXml(&element);
    const TiXmlElement* settings = element.FirstChildElement("AddParameters");
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(settings->Attribute("effect"), "Idle");
    // The second Fish element, matching fish[1] in the order read.
    const TiXmlElement* gold = settings->FirstChildElement("Fish")->NextSiblingElement("Fish");
    EXPECT_STREQ(gold->Attribute("trigger"), "GoldFish");
    int keys = 0;
    for (const TiXmlElement* key = gold->FirstChildElement("path"); key; key = key->NextSiblingElement("path"))
        ++keys;
    // The XML gave this fish two keys. Writing the closing one too would turn it into an ordinary
    // key at the next load.
    EXPECT_EQ(keys, 2) << "the closing key is not written";
}

} // namespace
