// The garden's rain drops and puddles: the splash chosen by a point's place and the garden's ground,
// a drop that waits for its splash, puddles that fill, ring, dry and glint, answer the dog and the
// alpha query, and take clicks on their water only.
#include "Estate/DecorationTestSupport.h"
#include "Estate/GardenControls.h"
#include "Estate/GardenPuddle.h"
#include "Estate/GardenRainDrop.h"
#include "Estate/GardenRainLink.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

using decorationtest::drawnQuads;

constexpr const char* kRainEffects = "<Effects version=\"2\">"
                                     "<Effect name=\"DropPart\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                     "<Effect name=\"DropWater\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                     "<Effect name=\"PuddleRing\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                     "<Effect name=\"PuddleBubble\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                     "<Effect name=\"RainStar\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                     "</Effects>";

// The garden as the drops and puddles see it.
class RainyGarden : public GardenRainLink
{
public:
    bool IsRain() override { return raining; }
    float GetRainIntensity() override { return intensity; }
    int GetPurchaseState(int index) const override
    {
        const auto found = states.find(index);
        return found == states.end() ? 0 : found->second;
    }

    bool raining = false;
    float intensity = 0.0f;
    std::map<int, int> states;
};

class RainObjectsTest : public decorationtest::DecorationTest
{
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        filetest::writeFile("rain_fx.xml", kRainEffects);
        ASSERT_TRUE(EffectsLibrary::Load("rain_fx.xml", "Common"));
        textures.add("RainDrop", 256, 64);
        // Water on the right half only.
        textures.add("puddle", 40, 30, [](int px, int) { return px >= 20; });
        setGardenRainLink(&garden);
        math::srand(7);
    }

    void TearDown() override
    {
        setGardenRainLink(nullptr);
        DecorationTest::TearDown();
    }

    GardenPuddle& puddle(float px = 100.0f, float py = 200.0f, const char* ringsXml = "")
    {
        auto made = std::make_unique<GardenPuddle>("GardenPuddle0");
        GardenPuddle& p = *made;
        objectsToDelete.push_back(std::move(made));
        p.SetTexture("puddle");
        scenetest::XmlText element(std::string("<Puddle>") + ringsXml + "</Puddle>");
        p.LoadRings(element.root());
        p.x = px;
        p.y = py;
        return p;
    }

    // The name of the effect when it lives in the container, else "".
    static std::string living(EffectsContainer& effects, ParticleEffect* effect)
    {
        return effect && effects.IsAlive(effect) ? effect->name : "";
    }

    RainyGarden garden;
    std::vector<IPoint> points;
};

TEST_F(RainObjectsTest, SplashKindCountsFromTheListsEnd)
{
    // Sixty points: 0..12 kind 1, 13..20 kind 2, 21..48 kind 3, 49..59 kind 4.
    const std::vector<std::pair<int, int>> firstOfKind = {{0, 1}, {13, 2}, {21, 3}, {49, 4}};
    for (int index = 0; index < 60; ++index) {
        int expected = 0;
        for (const auto& [first, kind] : firstOfKind)
            if (index >= first)
                expected = kind;
        EXPECT_EQ(GardenRainDrop::SplashKindOf(index, 60), expected) << index;
    }
    // Fewer points: the last eleven are still kind 4, so five points are all kind 4.
    EXPECT_EQ(GardenRainDrop::SplashKindOf(0, 5), 4);
    EXPECT_EQ(GardenRainDrop::SplashKindOf(8, 20), 3);
    EXPECT_EQ(GardenRainDrop::SplashKindOf(9, 20), 4);
}

TEST_F(RainObjectsTest, SplashEffectFollowsTheGardensGround)
{
    struct Case
    {
        int kind;
        int purchase2;
        int purchase14;
        const char* effect;
    };
    const Case cases[] = {{1, 1, 0, "DropPart"},  {2, 0, 1, "DropWater"}, {3, 0, 0, "DropPart"},
                          {3, 1, 0, "DropWater"}, {4, 0, 0, "DropWater"}, {4, 0, 1, "DropPart"}};
    for (const Case& c : cases) {
        garden.states = {{2, c.purchase2}, {14, c.purchase14}};
        EXPECT_STREQ(GardenRainDrop::SplashEffectOf(c.kind), c.effect)
            << c.kind << " " << c.purchase2 << " " << c.purchase14;
    }
}

TEST_F(RainObjectsTest, DropSplashesBeforeItLandsAndFallsAgainOnlyAfterTheSplash)
{
    points = {IPoint(300, 120)};
    garden.raining = true;
    garden.intensity = 1.0f;
    GardenRainDrop drop("GardenDrop0", points);
    EXPECT_FLOAT_EQ(drop.target.x, 300.0f);
    EXPECT_FLOAT_EQ(drop.start.y, 620.0f);
    EXPECT_EQ(drop.splashKind, 4);
    // In a full rain a fall lasts 0.67 to 1 s.
    EXPECT_GE(drop.fallSpeed, 1.0f);
    EXPECT_LT(drop.fallSpeed, 1.5f);
    EXPECT_GE(drop.streakThickness, 0.1f);
    EXPECT_LT(drop.streakThickness, 0.2f);

    // Halfway down: the streak is drawn there, at full alpha in a full rain.
    drop.Update(0.5f / drop.fallSpeed);
    drop.Draw();
    EXPECT_NEAR(drop.x, 325.0f, 1e-3f);
    EXPECT_NEAR(drop.y, 370.0f, 1e-3f);
    const auto quads = drawnQuads(recorder);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].picture, "RainDrop");
    EXPECT_EQ(quads[0].alpha[0], 255u);
    EXPECT_EQ(drop.effects.size(), 0u);

    drop.Update(0.42f / drop.fallSpeed);
    EXPECT_FALSE(drop.landed);
    EXPECT_EQ(living(drop.effects, drop.splash), "DropWater");
    EXPECT_EQ(drop.effects.size(), 1u);
    drop.Update(0.1f / drop.fallSpeed);
    EXPECT_TRUE(drop.landed);
    // However long the splash lasts, the drop waits on the ground, and draws no streak.
    for (int i = 0; i < 40; ++i)
        drop.Update(0.25f);
    EXPECT_TRUE(drop.landed);
    freshDrawing();
    drop.Draw();
    EXPECT_TRUE(drawnQuads(recorder).empty());
    drop.effects.KillAll();
    Core::effectObserver.Update(0.0f);
    drop.Update(0.01f);
    EXPECT_FALSE(drop.landed);
    EXPECT_FALSE(drop.splashed);
    EXPECT_FLOAT_EQ(drop.fallProgress, 0.0f);
}

TEST_F(RainObjectsTest, PuddleFillsWhileItRainsAndDriesSlowlyAfter)
{
    GardenPuddle& p = puddle();
    // Dry: nothing drawn.
    p.fill = 0.0f;
    p.Draw();
    EXPECT_TRUE(recorder.calls().empty());

    garden.raining = true;
    garden.intensity = 1.0f;
    p.Update(0.0f);
    // The rain has just started: a random wait, then it grows at its own pace.
    const float waiting = p.fill;
    EXPECT_LT(waiting, 0.0f);
    EXPECT_GE(waiting, -1.0f);
    EXPECT_EQ(p.QueryState(Message("GetAlpha")).getVariables().getInt("alpha"), 0);
    const float rate = p.growRate;
    EXPECT_GE(rate, 0.05f);
    EXPECT_LT(rate, 0.15f);
    p.Update(1.0f);
    EXPECT_NEAR(p.fill, waiting + rate, 1e-5f);
    run(p, 30.0f, 0.25f);
    EXPECT_FLOAT_EQ(p.fill, 1.0f);

    garden.raining = false;
    p.fill = 0.5f;
    p.Update(2.0f);
    EXPECT_NEAR(p.fill, 0.5f - rate * 2.0f * 0.15f, 1e-5f);
    // Half full: alpha 105, drawn at 0.82 × fill and half its size about its centre.
    p.fill = 0.5f;
    Message alpha = p.QueryState(Message("GetAlpha"));
    EXPECT_TRUE(alpha.is("Alpha"));
    EXPECT_EQ(alpha.getVariables().getInt("alpha"), 105);
    freshDrawing();
    p.Draw();
    const auto quads = drawnQuads(recorder);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].alpha[0], static_cast<unsigned>(std::lround(0.41f * 255.0f)));
    EXPECT_FLOAT_EQ(quads[0].x0, 120.0f - 20.0f);
    // Dry at last, never below empty.
    run(p, 200.0f, 0.5f);
    EXPECT_FLOAT_EQ(p.fill, 0.0f);
    EXPECT_TRUE(p.QueryState(Message("Other")).getPublisher().empty());
}

TEST_F(RainObjectsTest, ResetEmptiesAPuddleThatThenRefillsAtOnce)
{
    GardenPuddle& p = puddle();
    garden.raining = true;
    garden.intensity = 1.0f;
    p.Update(0.0f);
    p.fill = 0.6f;
    p.AcceptMessage(Message("Reset"));
    EXPECT_FLOAT_EQ(p.fill, 0.0f);
    // No new wait: the wait is drawn only when the rain starts.
    p.Update(0.5f);
    EXPECT_NEAR(p.fill, p.growRate * 0.5f, 1e-6f);
}

TEST_F(RainObjectsTest, FullPuddleRingsUnderTheRainAndOneWithoutSpotsStaysCalm)
{
    GardenPuddle& ringed = puddle(100.0f, 200.0f, "<Ring x='5' y='6'/>");
    GardenPuddle& plain = puddle(300.0f, 200.0f);
    garden.raining = true;
    garden.intensity = 0.5f;
    for (GardenPuddle* p : {&ringed, &plain}) {
        p->Update(0.0f);
        p->fill = 0.8f;
        // 0.5 to 1.5 s at 2 × 0.5 per second.
        run(*p, 1.6f, 0.1f);
    }
    ASSERT_EQ(living(ringed.effects, ringed.lastEffect), "PuddleRing");
    EXPECT_EQ(plain.effects.size(), 0u);
    EXPECT_FLOAT_EQ(ringed.lastEffect->x, 105.0f);
    EXPECT_FLOAT_EQ(ringed.lastEffect->y, 206.0f);
    // A strong rain also bubbles, a third of the time.
    garden.intensity = 1.0f;
    int bubbles = 0;
    for (int i = 0; i < 600; ++i) {
        ParticleEffect* before = ringed.lastEffect;
        ringed.Update(0.1f);
        bubbles += ringed.lastEffect != before && living(ringed.effects, ringed.lastEffect) == "PuddleBubble";
    }
    EXPECT_GT(bubbles, 0);
}

TEST_F(RainObjectsTest, HalfFullPuddleGlintsAfterTheRainOnlyWhileItShowsNoEffect)
{
    GardenPuddle& p = puddle();
    p.fill = 1.0f;
    p.growRate = 0.05f;
    // At 0.15 × growRate per second it stays above half full for a minute at least.
    run(p, 60.0f, 0.1f);
    // One glint only: the next waits until it has ended.
    ASSERT_EQ(living(p.effects, p.lastEffect), "RainStar");
    EXPECT_EQ(p.effects.size(), 1u);
    EXPECT_NEAR(p.lastEffect->x, 120.0f, 2.0f);
    EXPECT_NEAR(p.lastEffect->y, 215.0f, 2.0f);
}

TEST_F(RainObjectsTest, ClickTakenOnlyOnTheWaterOfAPuddleAboveATenth)
{
    GardenPuddle& p = puddle();
    const IPoint water(130, 210);
    p.fill = 0.1f;
    EXPECT_FALSE(p.MouseDown(water));
    p.fill = 0.11f;
    EXPECT_FALSE(p.MouseDown(IPoint(105, 210)));   // a clear pixel
    EXPECT_FALSE(p.MouseDown(IPoint(140, 210)));   // the right edge is outside
    EXPECT_EQ(p.effects.size(), 0u);
    EXPECT_TRUE(p.MouseDown(water));
    EXPECT_EQ(living(p.effects, p.lastEffect), "PuddleRing");
    EXPECT_FLOAT_EQ(p.lastEffect->x, 130.0f);

    // Without a picture a puddle is inert.
    GardenPuddle& bare = puddle();
    bare.SetTexture("missing");
    bare.fill = 1.0f;
    EXPECT_FALSE(bare.MouseDown(water));
    freshDrawing();
    bare.Draw();
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(RainObjectsTest, PuddleTellsTheDogWhereToStand)
{
    GardenPuddle& p = puddle(100.0f, 200.0f);
    struct Case
    {
        IPoint dog;
        IPoint pos;
        int arrow;
    };
    // The puddle spans 100..140 × 200..230.
    const Case cases[] = {{IPoint(150, 100), IPoint(120, 200), 4},
                          {IPoint(150, 200), IPoint(140, 215), 2},
                          {IPoint(150, 229), IPoint(140, 215), 2},
                          {IPoint(150, 230), IPoint(120, 230), 0},
                          {IPoint(100, 100), IPoint(100, 215), 6}};
    for (const Case& c : cases) {
        Message query("GetPos");
        query.getVariables().setPoint("posDog", c.dog);
        Message answer = p.QueryState(query);
        EXPECT_EQ(answer.getVariables().getPoint("pos"), c.pos) << c.dog.x << "," << c.dog.y;
        EXPECT_EQ(answer.getVariables().getInt("arrow"), c.arrow) << c.dog.x << "," << c.dog.y;
    }
}

} // namespace

TEST_F(RainObjectsTest, APuddleAtTheEdgeOfTheIntRangeClampsItsPlace)
{
    // x="2147483647" reads as the float 2^31, one past the largest int.
    const std::pair<float, float> places[] = {
        {2147483647.0f, 200.0f}, {-std::numeric_limits<float>::infinity(), 200.0f}, {100.0f, 1e30f}, {-2147483648.0f, -3e9f}};
    for (const auto& [px, py] : places)
    {
        GardenPuddle& p = puddle(px, py);
        p.fill = 1.0f;
        const IRect rect = p.GetRect();
        EXPECT_EQ(rect.width, 40) << px << "," << py;
        EXPECT_FALSE(p.MouseDown(IPoint(130, 210))) << px << "," << py;
        p.PlaceForDog(IPoint(0, 0));
        p.PlaceForDog(IPoint(2147483647, -2147483647 - 1));
    }
    EXPECT_EQ(puddle(2147483647.0f, -std::numeric_limits<float>::infinity()).GetRect(), IRect(2147483647, -2147483647 - 1, 40, 30));
}

TEST_F(RainObjectsTest, APictureLocalPointOfAFarObjectSaturates)
{
    // Any garden object will do: the place is read from a file (y="-1e39" reads as minus infinity).
    const IPoint scene(300, 2147483647);
    EXPECT_EQ(PictureLocal(puddle(10.0f, -std::numeric_limits<float>::infinity()), IPoint(0, 5), scene), IPoint(290, 2147483647));
    EXPECT_EQ(PictureLocal(puddle(1e30f, 0.0f), IPoint(0, 0), IPoint(-1000, 0)).x, -2147483647 - 1);
    EXPECT_EQ(PictureLocal(puddle(10.0f, 20.0f), IPoint(1, 2), IPoint(30, 40)), IPoint(19, 18));
}
