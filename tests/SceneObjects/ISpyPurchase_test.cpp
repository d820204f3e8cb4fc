// The findable object: its icon size, its flight's speed, the find states and the one
// "OnEndFlyItem".
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyPurchase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Fixture for one findable cup of 40 x 20 at (100, 100), small enough to fly at its full size.
class Purchase : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        writePicture("pics/cup.png", 40, 20);
        loadTextures(R"(<Resources><texture2D id="cup" path="pics/cup.png"/></Resources>)");
        // One seat, so that an ended flight is heard at the desk.
        field->LoadSettings(settingsRoot("<ISpySettings><Desk><Customers><Customer/></Customers></Desk></ISpySettings>"));
    }
    // The end of a flight is observed through the sound it causes, so this counts how often the
    // end was announced, not merely whether it was.
    long flightsEnded() const { return std::count(sounds.samples.begin(), sounds.samples.end(), "ISpyItemFlyEnd"); }
    // The argument goes into the "attributes" child, not into the picture tag. The text0 child
    // gives the cup its name.
    std::unique_ptr<ISpyPurchase> cup(const std::string& attributes = "")
    {
        return std::make_unique<ISpyPurchase>(node("<picture textureId='cup' x='100' y='100' objectId='cup'>"
                                                   "<attributes " + attributes + "/><text0 value='Cup'/></picture>"),
                                              field.get());
    }
    // Builds the message that starts a flight. "pos" is the customer's point before it is taken
    // into the field; the item subtracts the field's offset itself.
    static Message found(const IPoint& customer)
    {
        Message message("FindPurchase");
        message.getVariables().setPoint("pos", customer);
        return message;
    }
    // Updates in steps of dt until the state changes or the time is up; the seconds it took.
    static float runUntilStateChanges(ISpyPurchase& item, float dt = 0.01f, float limit = 5.0f)
    {
        const int state = item.getFindState();
        float t = 0.0f;
        // The time limit keeps a state that never changes from hanging the test: the result is
        // then about 5 seconds, which fails the caller's comparison.
        while (item.getFindState() == state && t < limit)
        {
            item.Update(dt);
            // The step in which the state changed is counted too, so the result can exceed the
            // true time by up to one dt. The callers' tolerance of 0.02 covers this.
            t += dt;
        }
        return t;
    }
};

} // namespace

TEST(FlightScale, FitsSixtyByThirtyAndNeverEnlarges)
{
    struct Case
    {
        int w, h;
        float scale;
        bool tall;
    };
    const Case cases[] = {
        {100, 40, 0.6f, false},      // 60 / 100 is smaller than 30 / 40
        {20, 20, 1.0f, false},       // never enlarged
        {30, 70, 60.0f / 70.0f, true},
        {40, 60, 0.5f, false},       // 1.5 times as high: not tall
        {40, 70, 0.75f, true},       // 1.75 times: tall, 30 / 40 < 60 / 70
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(ISpyPurchase::flightScaleFor(c.w, c.h), c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(ISpyPurchase::isTall(c.w, c.h), c.tall) << c.w << "x" << c.h;
    }
}

TEST(FlightSpeed, IsCappedForShortPaths)
{
    EXPECT_FLOAT_EQ(ISpyPurchase::speedFor(300.0f), 1.2f);
    EXPECT_FLOAT_EQ(ISpyPurchase::speedFor(833.0f), 1.2f);
    EXPECT_FLOAT_EQ(ISpyPurchase::speedFor(2000.0f), 0.5f);
    EXPECT_FLOAT_EQ(ISpyPurchase::speedFor(0.0f), 1.2f);
}

TEST_F(Purchase, ATallPictureFliesOnItsSide)
{
    writePicture("pics/bottle.png", 30, 70);
    loadTextures(R"(<Resources><texture2D id="bottle" path="pics/bottle.png"/></Resources>)");
    ISpyPurchase bottle(node("<picture textureId='bottle' x='0' y='0' objectId='b'><text0 value='B'/></picture>"),
                        field.get());
    // The tilt varies between objects, so a range is checked: within 10 degrees of 90 for a tall
    // picture, within 10 degrees of upright for the cup.
    EXPECT_GE(bottle.getFlightTilt(), 80.0f);
    EXPECT_LT(bottle.getFlightTilt(), 100.0f);
    EXPECT_FLOAT_EQ(bottle.getFlightScale(), 60.0f / 70.0f);
    EXPECT_LT(std::fabs(cup()->getFlightTilt()), 10.01f);
}

// A find passes through PickedUp, Flying and Gone, driven by Update alone. The first two each last
// 1 / speed seconds, here 1 / 1.2 = 0.83.
TEST_F(Purchase, BouncesFliesToItsCustomerAndReportsTheEndOnce)
{
    auto item = cup();
    EXPECT_FALSE(item->IsFound());
    item->AcceptMessage(found(IPoint(500, 300)));
    EXPECT_EQ(item->getFindState(), ISpyPurchase::PickedUp);
    EXPECT_TRUE(item->IsFound());
    // The picture's centre arrives at the customer's point, taken into the field.
    EXPECT_FLOAT_EQ(item->getTarget().x, 500.0f - 157.0f - 20.0f);
    // Only x has a field offset, 157; both axes subtract half the picture. The target is therefore
    // (323, 290), about 293 from the start at (100, 100), far below the length of 833 where the
    // speed cap ends.
    EXPECT_FLOAT_EQ(item->getTarget().y, 300.0f - 10.0f);
    EXPECT_FLOAT_EQ(item->getSpeed(), 1.2f); // a short path

    EXPECT_NEAR(runUntilStateChanges(*item), 1.0f / 1.2f, 0.02f);
    EXPECT_EQ(item->getFindState(), ISpyPurchase::Flying);
    EXPECT_NEAR(runUntilStateChanges(*item), 1.0f / 1.2f, 0.02f);
    EXPECT_EQ(item->getFindState(), ISpyPurchase::Gone);
    EXPECT_EQ(flightsEnded(), 1);
    // The last step is cut to the end of the path: the item rests exactly on its target and at its
    // icon scale, however far dt overshot.
    EXPECT_FLOAT_EQ(item->getFlyPosition().x, item->getTarget().x);
    EXPECT_FLOAT_EQ(item->getFlyScale(), item->getFlightScale());
    // Five more seconds in the Gone state must not announce the end again, or a customer would be
    // served twice for one object.
    for (int i = 0; i < 100; ++i)
        item->Update(0.05f);
    EXPECT_EQ(flightsEnded(), 1);
    EXPECT_FALSE(item->RunGlitter("glitter")); // a found object no longer sparkles
}

TEST_F(Purchase, HiddenInFlightItNeverReportsTheEnd)
{
    auto item = cup();
    item->AcceptMessage(found(IPoint(500, 300)));
    runUntilStateChanges(*item);
    // Leaves the item about a quarter of the way along its 0.83 second flight, so Hide meets a
    // flight that is really under way.
    item->Update(0.2f);
    item->Hide();
    EXPECT_EQ(item->getFindState(), ISpyPurchase::Gone);
    EXPECT_FALSE(item->hasFlyingShadow());
    // Runs well past the moment the flight would have ended, so an end that was merely delayed
    // would be caught.
    for (int i = 0; i < 100; ++i)
        item->Update(0.05f);
    EXPECT_EQ(flightsEnded(), 0);
}

TEST_F(Purchase, SetActiveSwitchesTheObjectAndItsFlyingShadow)
{
    // The attribute works by being there; its value is empty.
    auto item = cup("no_flying_shadow=''");
    EXPECT_FALSE(item->hasFlyingShadow());
    item->SetActive(false);
    EXPECT_EQ(item->getFindState(), ISpyPurchase::Gone);
    item->SetActive(true);
    EXPECT_EQ(item->getFindState(), ISpyPurchase::InScene);
    // Activating switches the flying shadow on even for an item whose node had turned it off.
    EXPECT_TRUE(item->hasFlyingShadow());
}

TEST_F(Purchase, TheScaleKeysBounceThenShrinkToTheIcon)
{
    auto item = cup(); // 40 x 20: icon scale min(30 / 20, 60 / 40) = 1.5, capped at 1
    EXPECT_FLOAT_EQ(item->getFlightScale(), 1.0f);
    EXPECT_FLOAT_EQ(item->getScaleKey(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(item->getScaleKey(1.0f / 9.0f), 1.2f);
    // The last key is the icon scale. For this cup that is the capped 1.0, so the curve comes back
    // to its starting value after the rise to 1.2 at one ninth of the time.
    EXPECT_FLOAT_EQ(item->getScaleKey(1.0f), 1.0f);
}
