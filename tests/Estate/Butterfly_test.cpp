// Butterflies, seeded: the pointer's scare box and the startled pace, flight rates and the turn
// toward a new heading, calls and releases, flights out through the edges, and the occupants count.
#include "Estate/Butterfly.h"
#include "Garden/Support/SceneTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds six linked sets and butterflies placed by hand, so a test can begin in the middle of a
// butterfly's life and step it from there.
class ButterflyTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        // Fixes the random sitting times, startle times and destinations.
        math::srand(23);
        for (int n = 1; n <= 4; ++n)
            textures.add("Butterfly" + std::to_string(n) + "Right", 8, 8);
        // Six sets 0 to 5; set k names the next one as where its butterflies go.
        for (int k = 0; k < Butterfly::kStartSets; ++k) {
            // The modulo closes the chain: set 0 names 1, set 1 names 2, and set 5 names 0 again.
            // A butterfly leaving set 0 is therefore expected on set 1.
            scenetest::XmlText text("<Points Number='" + std::to_string(k) + "'><OtherPurchase num='" +
                                    std::to_string((k + 1) % Butterfly::kStartSets) + "'/>" +
                                    "<Point0 x='100' y='100' z='0' x2='200' y2='100' z2='0'/></Points>");
            sets.emplace_back();
            sets.back().Load(text.root());
            sets.back().SetEnabled(true);
        }
    }

    // A butterfly perched at (400, 300) on set 0 with time left to sit.
    Butterfly& perched()
    {
        // The returned reference points into the vector, so a test that keeps one while making
        // another butterfly must reserve room first. The set index is written directly, without
        // counting an occupant on the set.
        butterflies.emplace_back("Butterfly", sets, false);
        Butterfly& made = butterflies.back();
        made.setIndex = 0;
        made.x = 400.0f;
        made.y = 300.0f;
        made.yBound = 0.0f;
        made.timer = 5.0f;
        made.state = Butterfly::kPerched;
        return made;
    }

    std::vector<FlightPathSet> sets;
    std::vector<Butterfly> butterflies;
};

} // namespace

TEST_F(ButterflyTest, APointerNineUnitsAwayScaresItAndTenDoNot)
{
    butterflies.reserve(8);
    struct Case
    {
        IPoint pointer;
        bool scares;
    };
    // The reach is a box and not a circle. The pointer at (391, 309) is 9 away on both axes,
    // nearly 13 in a straight line, and still scares.
    const Case cases[] = {{IPoint(409, 300), true},  {IPoint(400, 291), true},  {IPoint(391, 309), true},
                          {IPoint(410, 300), false}, {IPoint(400, 290), false}, {IPoint(390, 300), false}};
    for (const Case& c : cases) {
        Butterfly& b = perched();
        b.MouseMove(c.pointer);
        EXPECT_EQ(b.state == Butterfly::kTakingOff, c.scares) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(b.startled, c.scares);
        if (c.scares) {
            EXPECT_GE(b.startledTimer, 1.0f);
            EXPECT_LT(b.startledTimer, 3.0f);
            EXPECT_EQ(b.setIndex, 1) << "it flies to the set its set names";
        }
    }
}

TEST_F(ButterflyTest, AStartledButterflyIgnoresThePointerAndRunsFaster)
{
    // Keeps "calm" valid when the second butterfly is added.
    butterflies.reserve(2);
    Butterfly& calm = perched();
    Butterfly& scared = perched();
    scared.MouseMove(IPoint(401, 301));
    ASSERT_TRUE(scared.startled);
    const math::Vector3 destination = scared.destination;
    scared.MouseMove(IPoint(static_cast<int>(scared.x), static_cast<int>(scared.y)));
    EXPECT_EQ(scared.destination, destination) << "a startled butterfly takes no notice of the pointer";
    // Brings the calm one into the same state as the scared one with equal progress, so that only
    // the pace differs.
    calm.state = Butterfly::kTakingOff;
    calm.progress = scared.progress = 0.0f;
    calm.Update(0.1f);
    scared.Update(0.1f);
    // Take-off runs at 2 per second, so 0.1 seconds give 0.2. The startled one counts 0.12 seconds
    // and reaches 0.24.
    EXPECT_FLOAT_EQ(calm.progress, 0.2f);
    EXPECT_FLOAT_EQ(scared.progress, 0.24f) << "1.2 times the frame time";
    // Less time than the next frame takes, so the fright ends within that update.
    scared.startledTimer = 0.05f;
    scared.Update(0.1f);
    EXPECT_FALSE(scared.startled);
}

TEST_F(ButterflyTest, FlightRatesAreCappedByDistance)
{
    Butterfly& b = perched();
    b.start = math::Vector3(100, 100, 0);
    b.destination = math::Vector3(135, 100, 0);
    b.StartFlight();
    // The rate is the share of the flight done per second. The 700 units below run at 70 units per
    // second, which over 35 units would give 2, so a short flight is held at 0.6.
    EXPECT_FLOAT_EQ(b.rate, 0.6f) << "35 units take 1/0.6 s";
    b.destination = math::Vector3(100, 800, 0);
    b.StartFlight();
    EXPECT_FLOAT_EQ(b.rate, 0.1f) << "700 units take 10 s";
}

TEST_F(ButterflyTest, TheHeadingTurnsTheShortWayRound)
{
    Butterfly& b = perched();
    b.startHeading = 350.0f;
    b.start = math::Vector3(0, 0, 0);
    b.destination = math::Vector3(100, 17.7f, 0);   // 10 degrees
    b.StartFlight();
    // The target may leave the range 0 to 360 so that turning evenly from start to target goes the
    // short way: 350 to 370 is 20 degrees, while 350 to 10 would be 340 backwards. Headings are
    // whole degrees, as the slope of 17.7 in 100 is slightly over 10.
    EXPECT_FLOAT_EQ(b.targetHeading, 370.0f);
    b.startHeading = 10.0f;
    b.destination = math::Vector3(100, -17.7f, 0);   // -10 degrees
    b.StartFlight();
    EXPECT_FLOAT_EQ(b.targetHeading, -10.0f);
    b.startHeading = 10.0f;
    b.destination = math::Vector3(-100, -17.7f, 0);   // 190 degrees
    b.StartFlight();
    // A half turn is equally long both ways, and the heading is left as it is.
    EXPECT_FLOAT_EQ(b.targetHeading, 190.0f);
    b.startHeading = 370.5f;
    b.targetHeading = 725.0f;
    b.NormalizeHeadings();
    // Full turns are taken off and the fraction is dropped: 370.5 becomes 10 and 725 becomes 5.
    EXPECT_FLOAT_EQ(b.startHeading, 10.0f);
    EXPECT_FLOAT_EQ(b.targetHeading, 5.0f);
}

TEST_F(ButterflyTest, CallsHoldTheButterflyUntilTheSameKindOfRelease)
{
    Butterfly& b = perched();
    b.CallTo(IPoint(500, 300), true, false);
    EXPECT_TRUE(b.held);
    EXPECT_EQ(b.state, Butterfly::kTakingOff);
    EXPECT_EQ(b.destination, math::Vector3(500, 300, -80));
    EXPECT_FLOAT_EQ(b.rate, 1.5f) << "150 units per second over 100 units";
    b.CallTo(IPoint(10, 10), false, true);
    EXPECT_EQ(b.destination, math::Vector3(500, 300, -80)) << "a held butterfly is not called again";
    // Five seconds at most. At a rate of 1.5 the flight itself takes two thirds of a second.
    for (int i = 0; i < 100 && b.state != Butterfly::kPerched; ++i)
        b.Update(0.05f);
    EXPECT_EQ(b.state, Butterfly::kPerched);
    // The long sitting time keeps a called butterfly in its place until it is released.
    EXPECT_FLOAT_EQ(b.timer, 100.0f);
    EXPECT_FLOAT_EQ(b.x, 500.0f);
    // The argument is compared with the first flag of the call that holds the butterfly, which was
    // true.
    b.Release(false);
    EXPECT_TRUE(b.held) << "a release of the other kind does not free it";
    b.Release(true);
    EXPECT_FALSE(b.held);
    // Clearing the time is what sends it off at the next update.
    EXPECT_EQ(b.timer, 0.0f);
    b.Update(0.01f);
    EXPECT_EQ(b.state, Butterfly::kTakingOff);
}

TEST_F(ButterflyTest, WithoutAUsableSetItLeavesThroughAnEdgeAndOccupantsStayAboveZero)
{
    for (FlightPathSet& set : sets)
        set.SetEnabled(false);
    Butterfly& b = perched();
    b.timer = 0.0f;
    b.Update(0.01f);
    EXPECT_EQ(b.state, Butterfly::kTakingOff);
    EXPECT_EQ(b.destination.z, -1000.0f) << "an away point";
    // The point lies beyond one of the edges, by at least 10 units at the left, right and bottom.
    EXPECT_TRUE(b.destination.x <= -10.0f || b.destination.x >= 810.0f || b.destination.y >= 600.0f ||
                b.destination.y <= -10.0f);
    // The butterfly was put on set 0 without being counted, so its departure must not take the
    // number below zero.
    EXPECT_EQ(sets[0].GetOccupants(), 0);
    for (int i = 0; i < 400 && b.state != Butterfly::kPerched; ++i)
        b.Update(0.05f);
    EXPECT_EQ(b.state, Butterfly::kPerched);
    EXPECT_GE(b.timer, 2.0f);
    for (FlightPathSet& set : sets)
        EXPECT_GE(set.GetOccupants(), 0);
}

TEST_F(ButterflyTest, ArrivingOnASetCountsAnOccupantAndASetChangeSendsItOff)
{
    Butterfly& b = perched();
    b.timer = 0.0f;
    // It is perched at the start as well, with no time left, so a positive timer is what marks the
    // arrival.
    for (int i = 0; i < 400 && !(b.state == Butterfly::kPerched && b.timer > 0.0f); ++i)
        b.Update(0.05f);
    ASSERT_EQ(b.setIndex, 1);
    EXPECT_EQ(sets[1].GetOccupants(), 1);
    EXPECT_GE(b.x, 100.0f);
    EXPECT_LE(b.x, 200.0f);
    // The name does not match that of its set, so the butterfly stays.
    b.OnSetChanged("nothing");
    EXPECT_GT(b.timer, 0.0f);
    b.OnSetChanged("");
    EXPECT_EQ(b.timer, 0.0f) << "the set's name is empty";
    b.Update(0.01f);
    // The place is given up at take-off and not at the next landing.
    EXPECT_EQ(sets[1].GetOccupants(), 0);
}
