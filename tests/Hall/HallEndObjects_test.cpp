// The end-of-game celebration's objects: rockets that fire their effect with launch and explosion
// sounds, guests that dance between their idle loop and a random animation, balloons swaying on a
// string; each is inert without its required settings.
#include "Core/App/EffectObserver.h"
#include "Effects/ParticleEffect.h"
#include "Garden/Support/SceneTestSupport.h"
#include "Hall/HallBubble.h"
#include "Hall/HallEndParticle.h"
#include "Hall/HallEndPerson.h"
#include "Render/Animations/StreamingAnimation.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using scenetest::SceneObjectTest;

// The settings go in as the child elements of a rocket fixed at x 600, which is what the pan check
// of the first test relies on.
std::string rocketXml(const std::string& settings)
{
    return "<Object name='Rocket' type='HallEndParticle' x='600' y='100' texID='pic'>" + settings + "</Object>";
}

// The rocket's sound calls, without the volume and pan changes.
std::vector<std::string> plays(const scenetest::RecordingSounds& sounds)
{
    // Keeps the calls that begin with "Play(" and cuts each name at its first digit 1, 2 or 3, so
    // "Play(GameFireworkShot2)" gives "GameFireworkShot" and the tests need not know which
    // numbered variant was picked. Without such a digit the count passed to substr is huge, and
    // the rest of the call stays, closing parenthesis included.
    std::vector<std::string> played;
    for (const std::string& call : sounds.calls)
        if (call.rfind("Play(", 0) == 0)
            played.push_back(call.substr(5, call.find_first_of("123") - 5));
    return played;
}

class HallEndObjectsTest : public SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        textures.add("pic", 10, 10);
        // A fixed seed, set before each test, makes the random pauses, phases and dance choices
        // repeat from run to run.
        math::srand(7);
    }

    // Updates of 0.05 s until the rocket has fired `shots` more effects or `seconds` have passed;
    // the seconds waited.
    float waitForShots(HallEndParticle& rocket, int shots, float seconds = 5.0f)
    {
        // shotsLeft counts down, so the target lies below the present value. The time limit ends
        // the loop for a rocket that never fires; the caller then sees the full limit instead of
        // the expected wait.
        const int target = rocket.shotsLeft - shots;
        float waited = 0.0f;
        while (rocket.shotsLeft > target && waited < seconds) {
            rocket.Update(0.05f);
            waited += 0.05f;
        }
        return waited;
    }
};

} // namespace

TEST_F(HallEndObjectsTest, ThreeShotsAreHeardTwiceEachLaunchFollowedByItsExplosion)
{
    // The pause of 0.5 s precedes the first shot; each later one waits a random time between
    // rep_down and rep_up, here 1 to 2 s.
    auto& rocket = make<HallEndParticle>(
        rocketXml("<AddParameters nameEffect='Idle' pause='0.5' needFinish='0' rep_count='3' rep_up='2' "
                  "rep_down='1' start0='0'/>"),
        "Rocket");
    rocket.AcceptMessage(Message("Start0"));
    EXPECT_EQ(rocket.countdown, -1.0f) << "a rocket of the sequence ignores the closing of the eyes";
    rocket.AcceptMessage(Message("Start"));
    // Time passes in steps of 0.05 s, so a pause of 0.5 s ends after 10 or 11 updates depending on
    // rounding. The tolerance accepts both 0.50 and 0.55.
    EXPECT_NEAR(waitForShots(rocket, 1), 0.525f, 0.03f);
    for (int shot = 1; shot <= 2; ++shot) {
        // One update step of slack is allowed below rep_down.
        EXPECT_GE(rocket.countdown, 1.0f - 0.05f);
        EXPECT_LT(rocket.countdown, 2.0f);
        ASSERT_NE(rocket.launchSound, -1) << shot;
        // An update of zero seconds lets the rocket look at its launch sound without moving the
        // countdown. For shot 2 there are 3 plays before the launch ends and 4 after it.
        rocket.Update(0.0f);
        EXPECT_EQ(plays(sounds).size(), 2u * shot - 1) << "the explosion waits for the launch to end";
        sounds.finish(rocket.launchSound);
        rocket.Update(0.0f);
        EXPECT_EQ(rocket.launchSound, -1);
        EXPECT_EQ(plays(sounds).size(), 2u * shot);
        // Fires the next shot; on the second pass this is the third and last one. The limit of 5 s
        // is well above the longest pause of 2 s.
        waitForShots(rocket, 1);
    }
    EXPECT_EQ(plays(sounds), (std::vector<std::string> {"GameFireworkShot", "GameFireworkExplode",
                                                         "GameFireworkShot", "GameFireworkExplode"}));
    EXPECT_EQ(rocket.launchSound, -1) << "the third shot is silent";
    EXPECT_LT(rocket.countdown, 0.0f) << "nothing pending";
    // Both sounds of a rocket at x 600 sound to the right.
    std::vector<std::string> pans;
    // Cutting at the comma drops the sound handle, which differs from call to call. Two launches
    // and two explosions leave four equal pans.
    for (const std::string& call : sounds.calls)
        if (call.rfind("SetSamplePan(", 0) == 0)
            pans.push_back(call.substr(call.find(',')));
    EXPECT_EQ(pans, std::vector<std::string>(4, ",0.5)"));
    EXPECT_EQ(rocket.rocketEffects.size(), 3u);

    // "Finish" ends everything; a rocket whose launch handle was lost still explodes, once.
    rocket.AcceptMessage(Message("Finish"));
    // "Finish" alone does not empty the list of effects; the observer's update has to run before
    // the count is checked.
    Core::effectObserver.Update(0.0f);
    EXPECT_EQ(rocket.rocketEffects.size(), 0u);
    rocket.launchSound = 999;
    rocket.Update(0.0f);
    rocket.Update(0.0f);
    EXPECT_EQ(rocket.launchSound, -1);
    EXPECT_EQ(plays(sounds).size(), 5u);
}

TEST_F(HallEndObjectsTest, SingleShotsAreSilentAndAKeptEffectWaitsForFinish)
{
    // Each row must end in exactly one silent shot, whichever message starts it and whatever its
    // rep_count. With a count of 1 the only shot is also the last, and the last is silent.
    const struct
    {
        const char* settings;
        const char* message;
    } cases[] = {
        {"pause='0.2' needFinish='false'", "Start0"},                       // defaults: start0 on
        {"pause='0.2' needFinish='0' start0='false'", "Start"},             // rep_count 1 by default
        {"pause='0.2' needFinish='0' rep_count='3'", "Start0"},             // the eyes close: one shot
        {"pause='0.2' needFinish='0' rep_count='0' start0='0'", "Start"},   // bad count: still one shot
        {"pause='0.2' needFinish='1' rep_count='3'", "Start0"},
    };
    for (const auto& c : cases) {
        auto& rocket = make<HallEndParticle>(rocketXml("<AddParameters nameEffect='Idle' " + std::string(c.settings) +
                                                       "/>"),
                                             "Rocket");
        // The recorder is shared by all rows, so calls from an earlier row must not count here.
        sounds.calls.clear();
        rocket.AcceptMessage(Message(c.message));
        EXPECT_NEAR(waitForShots(rocket, 1), 0.225f, 0.03f) << c.settings;
        // Six more seconds, long after the 0.2 s pause, would show a second shot or a late sound.
        for (int i = 0; i < 60; ++i)
            rocket.Update(0.1f);
        EXPECT_EQ(rocket.rocketEffects.size(), 1u) << c.settings;
        EXPECT_TRUE(plays(sounds).empty()) << c.settings;
        EXPECT_LT(rocket.countdown, 0.0f) << c.settings;
        // Only a rocket with needFinish remembers its effect. "Finish" forgets the pointer at
        // once, while the effect itself leaves the list with the observer's update.
        ParticleEffect* shot = rocket.keptEffect;
        EXPECT_EQ(shot != nullptr, rocket.needFinish) << c.settings;
        rocket.AcceptMessage(Message("Finish"));
        EXPECT_EQ(rocket.keptEffect, nullptr);
        Core::effectObserver.Update(0.0f);
        EXPECT_EQ(rocket.rocketEffects.size(), 0u) << c.settings;
    }
}

TEST_F(HallEndObjectsTest, RocketsDrawOnlyTheirEffectsAndWriteTheirSettingsBack)
{
    auto& rocket = make<HallEndParticle>(
        rocketXml("<AddParameters nameEffect='Idle' pause='1.5' needFinish='true' rep_count='3' rep_up='2.5' "
                  "rep_down='0.5' start0='false'/>"),
        "Rocket");
    freshDrawing();
    rocket.Draw();
    EXPECT_TRUE(scenetest::placedPictures(recorder).empty()) << "the rocket's picture is never drawn";
    // Flags are read as words but written as digits: "true" comes back as "1" and "false" as "0".
    EXPECT_NE(scenetest::written(rocket).find("<AddParameters nameEffect=\"Idle\" pause=\"1.5\" needFinish=\"1\" "
                                              "rep_count=\"3\" rep_up=\"2.5\" rep_down=\"0.5\" start0=\"0\" />"),
              std::string::npos)
        << scenetest::written(rocket);
}

TEST_F(HallEndObjectsTest, ObjectsWithoutTheirSettingsAreInertAndReportedOnce)
{
    // Each object lacks one thing: the rocket needFinish, the first guest its Anim, the second
    // guest all of AddParameters, the balloon PosBubble. With a pause of 0, a rocket that was not
    // inert would fire in the first update below.
    auto& rocket = make<HallEndParticle>(rocketXml("<AddParameters nameEffect='Idle' pause='0'/>"), "NoFinish");
    auto& guest = make<HallEndPerson>("<Object texID='pic'><AddParameters size='1'/></Object>", "NoAnim");
    auto& bareGuest = make<HallEndPerson>("<Object texID='pic'/>", "Bare");
    auto& balloon = make<HallBubble>("<Object texID='pic'><AddParameters><PosCenter x='1' y='2'/></AddParameters>"
                                     "</Object>",
                                     "NoRest");
    EXPECT_TRUE(rocket.IsInert() && guest.IsInert() && bareGuest.IsInert() && balloon.IsInert());
    rocket.AcceptMessage(Message("Start0"));
    freshDrawing();
    for (GardenObject* each : std::initializer_list<GardenObject*> {&rocket, &guest, &bareGuest, &balloon}) {
        each->Update(1.0f);
        each->Draw();
    }
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(rocket.rocketEffects.size(), 0u);
    // The log is read after the updates and drawing, so a report repeated on each frame would show
    // up as a second occurrence of the name.
    const std::string text = log.text();
    for (const char* name : {"\"NoFinish\"", "\"NoAnim\"", "\"Bare\"", "\"NoRest\""}) {
        const std::size_t first = text.find(name);
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(text.find(name, first + 1), std::string::npos) << name;
    }
}

namespace {

// A streaming animation of four frames at ten frames a second that stops at its end.
std::shared_ptr<Render::StreamingAnimation> fourStoppingFrames()
{
    // rapidxml parses in place, so the nodes point into this string. Both it and the document end
    // with this function, and the animation must take what it needs from the node in its
    // constructor.
    std::string xml = "<A id='four'><playback loop='false'/></A>";
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    auto animation = std::make_shared<Render::StreamingAnimation>(document.first_node());
    // Set by hand, so no picture files are needed. Frames 0 to 3 at 0.1 s each play for 0.4 s, or
    // 8 updates of 0.05 s.
    animation->frameCount = 4;
    animation->firstFrame = 0;
    animation->lastFrame = 3;
    animation->frameDuration = 0.1f;
    return animation;
}

} // namespace

TEST_F(HallEndObjectsTest, GuestReturnsToItsIdleAnimationAfterEachDance)
{
    // With one entry there is only the idle animation, index 0; with three, indexes 1 and 2 are
    // the dances.
    for (int count : {1, 3}) {
        auto& guest = make<HallEndPerson>("<Object texID='pic'><AddParameters size='2' mirror='true'>"
                                          "<Anim name='Unknown'/><AnimShift x='3' y='4'/></AddParameters></Object>",
                                          "Guest");
        EXPECT_FALSE(guest.IsInert()) << "an unknown animation is left out, the guest stays";
        EXPECT_TRUE(guest.dances.empty());
        for (int i = 0; i < count; ++i)
            guest.dances.push_back({fourStoppingFrames(), IPoint(i, 0)});
        // Notes the index only when it changes, so an animation that replays adds no entry. The
        // 400 steps cover 20 s, room for about 50 plays of 0.4 s.
        std::vector<int> played {0};
        for (int step = 0; step < 400; ++step) {
            guest.Update(0.05f);
            if (guest.current != played.back())
                played.push_back(guest.current);
        }
        for (std::size_t i = 1; i < played.size(); ++i)
            if (played[i - 1] != 0) {
                EXPECT_EQ(played[i], 0) << "a dance is followed by the idle animation";
            }
        if (count == 1) {
            EXPECT_EQ(played, (std::vector<int> {0})) << "a single animation replays";
        } else {
            // More than four entries means at least two dances, as in 0, 1, 0, 2, 0.
            EXPECT_GT(played.size(), 4u) << "dances happen";
        }
        // These animations do not loop, so one still playing after 20 s must have been started
        // again.
        EXPECT_TRUE(guest.dances[static_cast<std::size_t>(guest.current)].animation->playing) << "restarted";
        // The unknown animation is missing from the dances but is still written, so saving does
        // not lose it.
        EXPECT_NE(scenetest::written(guest).find("<AddParameters mirror=\"true\" size=\"2\"><Anim name=\"Unknown\" />"
                                                 "<AnimShift x=\"3\" y=\"4\" /></AddParameters>"),
                  std::string::npos)
            << scenetest::written(guest);
    }
}

TEST_F(HallEndObjectsTest, BalloonHangsOnItsStringAtItsPhase)
{
    auto& balloon = make<HallBubble>("<Object x='100' y='200' texID='pic'><AddParameters><PosCenter x='5' y='6'/>"
                                     "<PosBubble x='-10' y='-80'/></AddParameters></Object>",
                                     "Balloon");
    // The starting phase is random within this range; setting it to 0 makes the positions below
    // computable.
    EXPECT_GE(balloon.phase, 0.0f);
    EXPECT_LT(balloon.phase, 10.0f);
    balloon.phase = 0.0f;
    const FPoint rest = balloon.BubblePosition();
    // The object's place plus PosBubble gives (90, 120), and the sway adds at most 2 pixels each
    // way. At phase 0 that comes to about (89.966, 120.097).
    EXPECT_FLOAT_EQ(rest.x, 90.0f + 2.0f * std::sin(3.2f) * std::sin(0.3f));
    EXPECT_FLOAT_EQ(rest.y, 120.0f + 2.0f * std::sin(3.2f) * std::sin(5.3f));
    balloon.Update(2.5f);
    // The phase advances by 0.4 a second: 2.5 s make 1.0.
    EXPECT_FLOAT_EQ(balloon.phase, 1.0f);
    balloon.phase = 0.0f;
    freshDrawing();
    balloon.Draw();
    char at[64];
    // The picture is placed so that its PosCenter (5, 6) lies on the balloon's position, which
    // puts its corner near (84.966, 114.097).
    std::snprintf(at, sizeof at, "pic (%g %g) 255 0", rest.x - 5.0f, rest.y - 6.0f);
    EXPECT_EQ(scenetest::placedPictures(recorder), (std::vector<std::string> {at}));
    int lines = 0;
    // The single line drawn is the balloon's string.
    for (const Render::RecordedCall& call : recorder.calls())
        lines += call.name == "DrawLine";
    EXPECT_EQ(lines, 1);
    EXPECT_NE(scenetest::written(balloon).find("<AddParameters><PosCenter x=\"5\" y=\"6\" />"
                                               "<PosBubble x=\"-10\" y=\"-80\" /></AddParameters>"),
              std::string::npos);
}
