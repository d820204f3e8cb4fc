// The butterfly: scared off by a quick onto-off-onto sweep of the mouse (a slow one does nothing),
// its flight at 50 units per second with its heading and turn, the boxed one released once by its
// box's "OpenBox", and the waypoints read up to the first incomplete one.
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyBoxAnim.h"
#include "SceneObjects/ISpyButterfly.h"
#include "SceneObjects/SceneObjectFactory.h"

#include "Core/App/InputState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Butterfly : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        writePicture("pics/wing.png", 20, 20);
        writePicture("pics/box.png", 40, 40);
        loadTextures(R"(<Resources><texture2D id="wing" path="pics/wing.png"/><texture2D id="box" path="pics/box.png"/>)"
                     R"(</Resources>)");
    }
    // Two waypoints: the start and 100 units to the right.
    static constexpr const char* kTwoPoints = "x1='0' y1='0' s1='1' bright1='1' x2='100' y2='0' s2='1' bright2='0.5'";

    ISpyButterfly* add(const std::string& attributes, const std::string& names = "")
    {
        auto item = std::make_unique<ISpyButterfly>(
            node("<picture textureId='wing' x='200' y='200' objectId='fly'><attributes type='Butterfly' " + attributes
                 + "/>" + names + "</picture>"),
            field.get());
        ISpyButterfly* raw = item.get();
        field->getItems().push_back(std::move(item));
        return raw;
    }
    // The mouse at a field point.
    static void mouseAt(const IPoint& p)
    {
        Core::InputState::setMousePixel(p.x + ISpyField::getScreenOffsetX(), 599 - p.y);
    }
    static void run(ISpyItem& item, float seconds, float dt = 0.01f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            item.Update(dt);
    }
    // Onto the body, off it (still near) and onto it again, the first two sweeps followed by that
    // pause, the last by one frame.
    static void sweep(ISpyButterfly& fly, float pause)
    {
        const IPoint onto = fly.GetCenter();
        mouseAt(onto);
        run(fly, pause);
        mouseAt(onto + IPoint(30, 0));
        run(fly, pause);
        mouseAt(onto);
        fly.Update(0.01f);
    }
    std::size_t drawnRects() const
    {
        std::size_t n = 0;
        for (const std::string& name : device.callNames())
            n += name.find("Draw") != std::string::npos ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(Butterfly, ASlowSweepIsIgnoredAQuickOneSendsItOffAtFiftyUnitsASecond)
{
    ISpyButterfly& fly = *add(std::string(kTwoPoints) + " angleGlobal='30'");
    sweep(fly, 0.3f);
    EXPECT_TRUE(fly.isArrived());

    mouseAt(IPoint(0, 0));
    run(fly, 0.3f);
    sweep(fly, 0.05f);
    ASSERT_FALSE(fly.isArrived());
    EXPECT_FLOAT_EQ(fly.getTarget().x, 100.0f);
    EXPECT_NEAR(fly.getFlightDuration(), 2.0f, 1e-3f); // 100 units at 50 per second
    EXPECT_NEAR(fly.getGlobalTurn(), 30.0f, 1.0f);      // turned most at the start

    mouseAt(IPoint(0, 0));
    float flown = 0.0f;
    while (fly.getFlightParameter() < 0.5f)
    {
        fly.Update(0.01f);
        flown += 0.01f;
    }
    EXPECT_NEAR(flown, 1.0f, 0.02f);
    EXPECT_NEAR(fly.getHeading(), 90.0f, 5.0f); // flying right
    EXPECT_NEAR(fly.getGlobalTurn(), 0.0f, 0.5f);
    while (!fly.isArrived() && flown < 5.0f)
    {
        fly.Update(0.01f);
        flown += 0.01f;
    }
    EXPECT_NEAR(flown, 2.0f, 0.02f);
    EXPECT_FLOAT_EQ(fly.getHeading(), 0.0f); // facing up again
    EXPECT_NEAR(fly.getGlobalTurn(), 30.0f, 1.0f);
    EXPECT_NEAR(fly.getCurrent().x, 100.0f, 0.01f);
    EXPECT_EQ(fly.GetCenter().x, 210 + static_cast<int>(fly.getCurrent().x));
    EXPECT_NEAR(fly.getBrightness(), 0.5f, 1e-5f);
}

TEST_F(Butterfly, ABoxedOneShowsAndFliesOnceWhenItsBoxOpens)
{
    auto boxItem = std::make_unique<ISpyBoxAnim>(
        node("<picture textureId='box' x='180' y='180' objectId='chest'><attributes type='BoxAnim'/></picture>"),
        field.get());
    ISpyBoxAnim& box = *boxItem;
    field->getItems().push_back(std::move(boxItem));
    ISpyButterfly& fly = *add(std::string(kTwoPoints) + " parentBox='chest'");
    EXPECT_TRUE(fly.isInBox());

    device.clearCalls();
    fly.Draw();
    EXPECT_EQ(drawnRects(), 0u); // hidden in the box
    sweep(fly, 0.05f);           // and deaf to the mouse
    EXPECT_TRUE(fly.isArrived());
    fly.AcceptMessage(Message("OpenBox", "another"));
    EXPECT_TRUE(fly.isInBox());

    // The box's click reaches it through the field.
    box.MouseMove(IPoint(190, 190));
    ASSERT_TRUE(box.OnClick(IPoint(190, 190)));
    EXPECT_FALSE(fly.isInBox());
    EXPECT_FALSE(fly.isArrived());
    device.clearCalls();
    fly.Draw();
    EXPECT_GT(drawnRects(), 0u);

    run(fly, 2.5f);
    ASSERT_TRUE(fly.isArrived());
    const float restX = fly.getCurrent().x;
    fly.AcceptMessage(Message("OpenBox", "chest"));
    sweep(fly, 0.05f);
    EXPECT_TRUE(fly.isArrived()); // one flight only
    EXPECT_FLOAT_EQ(fly.getCurrent().x, restX);
}

TEST_F(Butterfly, WaypointsStopAtTheFirstIncompleteOne)
{
    ISpyButterfly& fly = *add("x1='10' y1='-5' s1='0.5' bright1='0.8' x2='60' y2='0' s2='1' x3='90' y3='0' s3='1' bright3='1'");
    ASSERT_EQ(fly.getWaypoints().size(), 1u);
    // It starts on the first: moved by its offset, at its scale and brightness.
    EXPECT_EQ(fly.GetCenter(), IPoint(210 + 10, 210 - 5));
    EXPECT_EQ(fly.GetPosition(), IPoint(200 + 10, 200 - 5));
    EXPECT_FLOAT_EQ(fly.getScale(), 0.5f);
    EXPECT_FLOAT_EQ(fly.getBrightness(), 0.8f);
    sweep(fly, 0.05f);
    EXPECT_TRUE(fly.isArrived()); // one waypoint: it never flies
    EXPECT_FALSE(fly.StartFlight());
}

TEST_F(Butterfly, WithEveryWaypointTooNearTheDrawGivesUpAndNothingFlies)
{
    ISpyButterfly& fly = *add("x1='0' y1='0' s1='1' bright1='1' x2='10' y2='10' s2='1' bright2='1'");
    EXPECT_FALSE(fly.StartFlight());
    EXPECT_TRUE(fly.isArrived());
    EXPECT_EQ(log.count("has no waypoint far enough away"), 1u);
    sweep(fly, 0.05f);
    EXPECT_TRUE(fly.isArrived());
}

TEST_F(Butterfly, AFindableButterflyIsLoggedAndNeverOrdered)
{
    SceneObjectFactory::Made made = SceneObjectFactory::Create(
        node(std::string("<picture textureId='wing' x='0' y='0' objectId='fly'><attributes type='Butterfly' ") + kTwoPoints
             + "/><text0 value='Butterfly'/></picture>"),
        field.get());
    ASSERT_NE(dynamic_cast<ISpyButterfly*>(made.item.get()), nullptr);
    EXPECT_FALSE(made.findable);
    EXPECT_EQ(log.count("'fly' of type Butterfly cannot be ordered"), 1u);
    Message found("FindPurchase");
    found.getVariables().setPoint("pos", IPoint(500, 300));
    made.item->AcceptMessage(found);
    EXPECT_FALSE(made.item->IsFound());
}
