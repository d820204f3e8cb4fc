// Birds and the flock, seeded: where birds go with and without usable sets, gatherings, landing on
// leaves and in the cage, clicks with their chirp and pan, and the perch switches.
#include "Core/App/InputState.h"
#include "Estate/BirdFlock.h"
#include "Estate/PerchHost.h"
#include "Garden/Support/SceneTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Leaves or a cage that remember every push.
class PushedHost : public GardenObject, public PerchHost
{
public:
    // The name is what a point's "name" attribute refers to, so it has to match the one given in
    // the Points element.
    explicit PushedHost(std::string hostName) : GardenObject(std::move(hostName)) {}
    void PushByBird(const FPoint& at, float strength) override { pushes.push_back({at, strength}); }
    // With the pivot and the angle at zero the host does not sway, which leaves a perched bird
    // exactly where it landed.
    FPoint GetSwayPivot() override { return FPoint(0.0f, 0.0f); }
    float GetSwayAngle() override { return 0.0f; }

    struct Push
    {
        FPoint at;
        float strength;
    };
    std::vector<Push> pushes;
};

// Builds one Bird element. The effect argument is the whole attribute text and not just its value,
// so an empty string leaves "effName" out altogether.
std::string birdElement(int type, float size = 1.0f, const std::string& effect = " effName='Idle'")
{
    return "<Bird type='" + std::to_string(type) + "' Number='0' timeScale='40' size='" + std::to_string(size) + "'" +
           effect + "><posCenter x='0' y='0'/><posHead x='0' y='0'/><posHeadLeft x='0' y='0'/>"
                    "<posHeadRight x='0' y='0'/></Bird>";
}

std::string pointsElement(int number, const std::string& name, const std::string& points)
{
    return "<Points Number='" + std::to_string(number) + "' name='" + name + "'>" + points + "</Points>";
}

// Loads a small flock from XML text and steps it by hand. Tests set birds' timers and states
// directly to bring about the moment they want, then check what the next Update or click does.
class BirdTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        for (const char* picture : {"BirdRight", "BirdRightRight", "BirdBody", "BirdHead", "BirdHeadLeft"})
            textures.add(picture, 10, 10, [](int, int) { return true; });
        textures.add("BirdStand", 20, 20, [](int, int) { return true; });
        Core::InputState::reset();
        // Destinations, sitting times and waypoints are random. The seed makes them repeat, which
        // matters for tests that count outcomes.
        math::srand(17);
    }

    void TearDown() override
    {
        Core::InputState::reset();
        // The birds and the effects they own go while the base fixture is still up.
        flock.birds.clear();
        SceneObjectTest::TearDown();
    }

    // The "Birds" element's sets (sorted, all enabled unless told) and birds (all enabled).
    void load(const std::string& content, bool enableSets = true)
    {
        scenetest::XmlText text("<Birds>" + content + "</Birds>");
        // Only the sets are emptied here. The leaves and cages are passed on to the flock below,
        // so a test has to add its hosts before it calls load.
        sets.clear();
        for (auto* points = text.root().first_node("Points"); points; points = points->next_sibling("Points")) {
            sets.emplace_back();
            sets.back().Load(*points);
            sets.back().SetEnabled(enableSets);
        }
        // Sorted before the flock is loaded, because birds refer to sets by index.
        SortFlightPathSets(sets, "Birds");
        flock.Load(text.root(), sets, leaves, cages);
        // The three kinds are tree birds (0), cage birds (1) and ground birds (2). A disabled kind
        // does not react to the mouse.
        for (int kind = 0; kind < 3; ++kind)
            flock.SetPerchEnabled(true, kind);
    }

    // Frames of dt until the bird is perched again after having left, or the frames run out.
    void flyUntilPerched(Bird& bird, float dt = 0.05f, int frames = 4000)
    {
        // A bird is perched to begin with, so without this flag the loop would end at its first
        // frame. Running out of frames, 200 seconds at the default step, is not reported: the
        // caller has to check the state itself.
        bool left = false;
        for (int i = 0; i < frames; ++i) {
            bird.Update(dt);
            left = left || bird.state != Bird::kPerched;
            if (left && bird.state == Bird::kPerched)
                return;
        }
    }

    std::vector<FlightPathSet> sets;
    std::vector<GardenObject*> leaves;
    std::vector<GardenObject*> cages;
    BirdFlock flock;
};

} // namespace

TEST_F(BirdTest, WithNoUsableSetBirdsFlyToAwayPoints)
{
    // The one set is loaded but disabled, so neither the tree bird nor the ground bird has a place
    // to go.
    load(pointsElement(0, "Trees", "<Point0 x='100' y='100' z='0' x2='200' y2='100' z2='0'/>") + birdElement(0) +
             birdElement(2),
         false);
    for (int round = 0; round < 3; ++round)
        for (Bird& bird : flock.birds) {
            flyUntilPerched(bird);
            ASSERT_EQ(bird.state, Bird::kPerched);
            EXPECT_TRUE(bird.flyingAway);
            // Away points lie in a band at the right, x from 706 to 900 and y from 354 to 500.
            // Repeated rounds check that later flights, which start from such a point, end there
            // too.
            EXPECT_GE(bird.x, 706.0f);
            EXPECT_LE(bird.x, 900.0f);
            EXPECT_GE(bird.y, 354.0f);
            EXPECT_LE(bird.y, 500.0f);
            const auto& keys = bird.path.getKeys();
            ASSERT_GE(keys.size(), 4u);
            EXPECT_EQ(keys.back().value, bird.target) << "the last key is the away point";
            // The path holds at most kMaxWaypoints random points between its fixed keys, so its
            // length has an upper bound.
            EXPECT_LE(keys.size(), 2u + Bird::kMaxWaypoints + 2u);
        }
}

TEST_F(BirdTest, FreeFlightsEndWithTheirApproachKeysAndLand)
{
    // Two ground sets are given, so the bird has another one to fly to whichever it starts from.
    load(pointsElement(0, "Ground", "<Point0 x='100' y='100' z='5' x2='300' y2='120' z2='5'/>") +
         pointsElement(1, "Ground", "<Point0 x='400' y='100' z='5' x2='500' y2='100' z2='5'/>") + birdElement(2));
    Bird& bird = flock.birds.front();
    flyUntilPerched(bird);
    ASSERT_EQ(bird.state, Bird::kPerched);
    EXPECT_FALSE(bird.flyingAway);
    const auto& keys = bird.path.getKeys();
    const math::Vector3 last = keys.back().value;
    // The key before the last is the approach point, which fixes the side the bird comes in from.
    const math::Vector3 approach = keys[keys.size() - 2].value;
    EXPECT_EQ(last, bird.target) << "a ground flight's last key is the perch";
    EXPECT_LT(approach.x, last.x) << "the ground is approached from the left";
    EXPECT_FLOAT_EQ(bird.x, bird.target.x);
    EXPECT_GE(bird.sitTimer, 0.0f);
}

TEST_F(BirdTest, AGatheringSendsAtMostThreeBirdsAndSkipsLandingOnes)
{
    // The PointsForSat element names the set used for gatherings, here the one at index 1. Without
    // such an element no gathering takes place.
    load(pointsElement(0, "Ground", "<Point0 x='100' y='100' z='0' x2='120' y2='100' z2='0'/>") +
         pointsElement(1, "Sat", "<Point0 x='100' y='300' z='0' x2='400' y2='300' z2='0'/>") + birdElement(2) +
         birdElement(2) + birdElement(2) + birdElement(2) + birdElement(2) + "<PointsForSat name='Sat'/>");
    flock.birds[1].state = Bird::kLanding;
    // A timer below zero makes the gathering due. The update takes zero time, so the birds are
    // checked before they move.
    flock.gatherTimer = -1.0f;
    flock.Update(0.0f);
    EXPECT_GE(flock.gatherTimer, 40.0f);
    // Bird 1 is passed over without using up a place, so birds 0, 2 and 3 get the parameters 0.25,
    // 0.5 and 0.75 in turn.
    const std::vector<int> sent {0, 2, 3};
    const float params[] = {0.25f, 0.5f, 0.75f};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const Bird& bird = flock.birds[static_cast<std::size_t>(sent[i])];
        EXPECT_TRUE(bird.directed) << "bird " << sent[i];
        EXPECT_EQ(bird.setIndex, 1);
        EXPECT_FLOAT_EQ(bird.pointParam, params[i]);
        // The set runs from x = 100 to 400, and a target may stray by 0.15 of that length to
        // either side. For 0.25 this gives 100 + 300 * 0.1 = 130 up to 100 + 300 * 0.4 = 220.
        EXPECT_GE(bird.target.x, 100.0f + 300.0f * (params[i] - 0.15f) - 0.01f);
        EXPECT_LE(bird.target.x, 100.0f + 300.0f * (params[i] + 0.15f) + 0.01f);
    }
    EXPECT_FALSE(flock.birds[1].directed);
    EXPECT_FALSE(flock.birds[4].directed) << "t = 1 is refused: a fourth bird stays";
}

TEST_F(BirdTest, AGatheringWithoutPlacesLeavesTheBirdsAlone)
{
    load(pointsElement(0, "Ground", "<Point0 x='100' y='100' z='0' x2='120' y2='100' z2='0'/>") + birdElement(2));
    flock.gatherTimer = -1.0f;
    flock.Update(0.0f);
    EXPECT_FALSE(flock.birds.front().directed);
    // The lack of a gathering place is reported once.
    EXPECT_EQ(log.count("never gather"), 1u);
}

TEST_F(BirdTest, LandingOnTreesShakesTheNamedLeavesWithTheBirdsSize)
{
    PushedHost leavesObject("Leaves1");
    // The host is registered before load, since the flock receives the leaves there and finds them
    // by the point's name.
    leaves.push_back(&leavesObject);
    load(pointsElement(0, "Trees", "<Point0 x='100' y='200' z='3' x2='300' y2='200' z2='3' name='Leaves1'/>") +
         pointsElement(1, "Ground", "<Point0 x='400' y='100' z='5' x2='500' y2='100' z2='5'/>") + birdElement(0, 1.5f));
    Bird& bird = flock.birds.front();
    float t = 0.5f;
    // The parameter is passed by reference. FlyTo uses 0.5 for this bird and moves it on by 0.25,
    // ready for the next bird to be sent.
    bird.FlyTo(0, 0, t);
    EXPECT_FLOAT_EQ(t, 0.75f);
    flyUntilPerched(bird);
    ASSERT_EQ(bird.state, Bird::kPerched);
    EXPECT_TRUE(bird.onLeaves);
    // One push for the landing. Its strength is the bird's size, 1.5, and its place is where the
    // bird sits.
    ASSERT_EQ(leavesObject.pushes.size(), 1u);
    EXPECT_FLOAT_EQ(leavesObject.pushes[0].strength, 1.5f);
    EXPECT_FLOAT_EQ(leavesObject.pushes[0].at.x, bird.x);
    // With no sitting time left, the next Update makes the bird choose a destination and leave.
    bird.sitTimer = 0.0f;
    bird.Update(0.01f);
    EXPECT_EQ(bird.state, Bird::kTakingOff);
    EXPECT_EQ(leavesObject.pushes.size(), 2u) << "leaving shakes them again";
    EXPECT_FALSE(bird.onLeaves);
}

TEST_F(BirdTest, ACageBirdStaysInTheCage)
{
    PushedHost cage("Cage1");
    cages.push_back(&cage);
    // Both segments name the same cage, which gives the bird somewhere to move to without leaving
    // it.
    load(pointsElement(0, "Cage", "<Point0 x='300' y='300' z='2' x2='320' y2='300' z2='2' name='Cage1'/>"
                                  "<Point0 x='330' y='310' z='2' x2='350' y2='310' z2='2' name='Cage1'/>") +
         birdElement(1));
    Bird& bird = flock.birds.front();
    // Puts the bird into the cage directly, with no flight, and somewhere on the first segment.
    flock.SitCageBirds();
    ASSERT_TRUE(bird.inCage);
    EXPECT_GE(bird.x, 300.0f);
    EXPECT_LE(bird.x, 320.0f);
    int stayed = 0;
    for (int i = 0; i < 20; ++i) {
        // Each pass forces a new decision. Moving inside the cage leaves the bird perched with a
        // new sitting time, while any other outcome ends the loop.
        bird.sitTimer = 0.0f;
        bird.Update(0.01f);
        if (bird.state == Bird::kPerched && bird.inCage) {
            ++stayed;
            EXPECT_GE(bird.sitTimer, 0.7f);
            EXPECT_LT(bird.sitTimer, 4.0f);
            // Such moves go to the second end of a segment, (320, 300) or (350, 310), and not to a
            // point along it.
            EXPECT_TRUE(bird.target.x == 320.0f || bird.target.x == 350.0f) << "another end point of the cage";
        } else {
            break;
        }
    }
    // The choice is random, so this lower bound depends on the seed set in SetUp.
    EXPECT_GE(stayed, 10) << "a cage bird usually moves inside the cage";
    float t = 0.5f;
    bird.inCage = true;
    bird.FlyTo(0, 0, t);
    // The parameter is unchanged, so the place it stands for remains free for another bird.
    EXPECT_FLOAT_EQ(t, 0.5f) << "a bird in the cage is not sent anywhere";
}

TEST_F(BirdTest, AClickStartlesTheBirdWithAChirpPannedByItsPlace)
{
    load(pointsElement(0, "Ground", "<Point0 x='100' y='100' z='0' x2='120' y2='100' z2='0'/>") + birdElement(2) +
         birdElement(2));
    struct Case
    {
        float x;
        float pan;
    };
    // The expected pans fit (x - 400) / 400 with nothing below 0: 600 gives 0.5 and 800 gives 1,
    // while 200 gives 0 and not -0.5.
    const Case cases[] = {{200.0f, 0.0f}, {600.0f, 0.5f}, {800.0f, 1.0f}};
    for (const Case& c : cases) {
        Bird& bird = flock.birds.front();
        // The previous case left the bird taking off, so it is put back on a perch at the new
        // place with plenty of time to sit.
        bird.state = Bird::kPerched;
        bird.x = c.x;
        bird.y = 100.0f;
        bird.sitTimer = 50.0f;
        sounds.calls.clear();
        const IPoint on(static_cast<int>(c.x) + 1, 105);
        ASSERT_TRUE(flock.MouseMove(on));
        EXPECT_TRUE(flock.IsAnyUnderMouse());
        ASSERT_TRUE(flock.MouseDown(on));
        // The click itself does not move the bird. It clears the sitting time and starts the
        // hurry, and the take-off follows in the Update below.
        EXPECT_EQ(bird.state, Bird::kPerched);
        EXPECT_EQ(bird.sitTimer, 0.0f) << "it chooses a destination at its next update";
        EXPECT_FLOAT_EQ(bird.hurryTimer, 3.0f);
        EXPECT_TRUE(bird.noShadow);
        ASSERT_EQ(sounds.calls.size(), 2u);
        // Just the beginning of the name is compared, which leaves room for several chirps.
        EXPECT_EQ(sounds.calls[0].rfind("Play(ClickOnBird", 0), 0u) << sounds.calls[0];
        // The number goes through FloatToString so that it is written like the one in the recorded
        // call, and it is compared with the end of that call.
        const std::string pan = "," + FloatToString(c.pan) + ")";
        EXPECT_EQ(sounds.calls[1].substr(sounds.calls[1].size() - pan.size()), pan) << sounds.calls[1] << " at x = " << c.x;
        bird.Update(0.01f);
        EXPECT_EQ(bird.state, Bird::kTakingOff) << "the bird leaves its perch";
    }
    EXPECT_GT(flock.birds.front().effects.container.size(), 0u) << "the click effect runs on the bird";
    EXPECT_FALSE(flock.MouseMove(IPoint(10, 10)));
    EXPECT_FALSE(flock.MouseDown(IPoint(10, 10))) << "no bird there";
}

TEST_F(BirdTest, NoReactionWithTheRightButtonHeldOrWhenDisabled)
{
    load(pointsElement(0, "Ground", "<Point0 x='100' y='100' z='0' x2='120' y2='100' z2='0'/>") + birdElement(2));
    Bird& bird = flock.birds.front();
    bird.x = 200.0f;
    bird.y = 100.0f;
    bird.sitTimer = 50.0f;
    // The bird is under the pointer and does react to it, so the refusal that follows comes from
    // the button alone.
    ASSERT_TRUE(flock.MouseMove(IPoint(201, 105)));
    Core::InputState::rightPressed();
    EXPECT_FALSE(flock.MouseDown(IPoint(201, 105)));
    EXPECT_EQ(bird.sitTimer, 50.0f);
    // Released first, so the next refusals can only come from the disabled kind. It also leaves no
    // button held in the shared input state.
    Core::InputState::rightReleased();
    flock.SetPerchEnabled(false, Bird::kGroundBird);
    EXPECT_FALSE(flock.MouseMove(IPoint(201, 105)));
    EXPECT_FALSE(flock.MouseDown(IPoint(201, 105)));
    EXPECT_TRUE(sounds.calls.empty());
}

TEST_F(BirdTest, PerchSetNoticesSendBirdsOffExceptFromTrees)
{
    load(pointsElement(0, "Trees", "<Point0 x='100' y='100' z='0' x2='300' y2='100' z2='0'/>") +
         pointsElement(1, "Kover", "<Point0 x='100' y='100' z='0' x2='300' y2='100' z2='0'/>") + birdElement(0) +
         birdElement(2));
    for (Bird& bird : flock.birds)
        bird.sitTimer = 50.0f;
    // The ground bird is placed on "Kover" by hand, since a notice is matched against the set a
    // bird is on.
    flock.birds[1].setIndex = 1;
    flock.NotifyPerchSet("Trees", true);
    // The tree bird keeps its 50 seconds although the notice names the trees.
    EXPECT_EQ(flock.birds[0].sitTimer, 50.0f);
    flock.NotifyPerchSet("Kover", true);
    EXPECT_EQ(flock.birds[0].sitTimer, 50.0f);
    EXPECT_EQ(flock.birds[1].sitTimer, 0.0f);
    // Given time again, so that the effect of the empty name starts from a known state.
    flock.birds[1].sitTimer = 50.0f;
    flock.NotifyPerchSet("", false);
    EXPECT_EQ(flock.birds[0].sitTimer, 0.0f) << "an empty name sends every bird off";
}

TEST_F(BirdTest, MissingSetsOrEffectsAreLoggedAndNothingIndexesAnEmptyList)
{
    // The set exists but has no points, and the first bird has no effect name. Choosing a place
    // must cope with the empty list.
    load(pointsElement(0, "Ground", "") + birdElement(1, 1.0f, "") + birdElement(2));
    EXPECT_EQ(log.count("has no \"effName\""), 1u);
    flock.CallToCage();
    EXPECT_FALSE(flock.birds[0].directed) << "there is no set 8";
    flock.SitCageBirds();
    EXPECT_EQ(flock.birds[0].state, Bird::kPerched);
    // Ten seconds of updates and a click with no checks on the result: the test passes if nothing
    // here indexes the empty set.
    for (int i = 0; i < 200; ++i)
        flock.Update(0.05f);
    IPoint at(static_cast<int>(flock.birds[0].x), static_cast<int>(flock.birds[0].y));
    flock.MouseMove(at);
    flock.MouseDown(at);
}

TEST_F(BirdTest, AFlockIsKeptToAHundredBirds)
{
    std::string birds;
    for (int i = 0; i < 5000; ++i)
        birds += birdElement(i % 3);
    load(pointsElement(0, "Ground", "<Point0 x='100' y='100' z='0' x2='120' y2='100' z2='0'/>") + birds);
    EXPECT_EQ(flock.GetBirdCount(), 100);
    // The log has one entry for the 4900 birds left out and not one for each.
    EXPECT_EQ(log.count("Butterfly_Bird.xml: more than 100 \"Bird\" elements; the rest are left out"), 1u);
    // The shortened flock must still be able to run a frame.
    flock.Update(0.05f);
}
