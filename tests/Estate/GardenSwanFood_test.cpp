// Swan food: its throw, its arc, its life on the water and the refusal of a food that never lands.
#include "Core/App/Message.h"
#include "Estate/GardenSwanFood.h"
#include "GardenWaterTestSupport.h"

namespace {


// Builds on the water fixture and adds the one picture the food draws. The tests make a food
// directly, with its time scale and its wait in seconds as the last two arguments, or through a
// message; then they step it in small frames and read its state, its two paths and its splash.
class GardenSwanFoodTest : public watertest::WaterTest
{
protected:
    void SetUp() override
    {
        watertest::WaterTest::SetUp();
        textures.add("SwanFood", 16, 16);
    }

    static Message addSwanFood(int x, int y, int arrow, float timeScale)
    {
        Message message("AddSwanFood");
        message.getVariables().setPoint("pos", IPoint(x, y));
        message.getVariables().setInt("arrow", arrow);
        message.getVariables().setFloat("timeScale", timeScale);
        return message;
    }
};

TEST_F(GardenSwanFoodTest, ThrownRightOrLeftItFliesInAnArcDownIntoTheWater)
{
    const struct
    {
        int arrow;
        FPoint start;
        float minDx, maxDx, minDy, maxDy;
    } throws[] = {
        {7, {105.0f, 258.0f}, 60.0f, 80.0f, -130.0f, -80.0f},
        {1, {92.0f, 258.0f}, -90.0f, -60.0f, -150.0f, -110.0f},
    };
    for (const auto& t : throws) {
        GardenSwanFood food(100, 200, t.arrow, 1.0f, 0.5f);
        const auto& xs = food.pathX.getKeys();
        const auto& ys = food.pathY.getKeys();
        ASSERT_EQ(xs.size(), 21u);
        // Arrow 7 starts 5 right of and 58 above the given point (100, 200); arrow 1 starts 8 left
        // of it at the same height.
        EXPECT_FLOAT_EQ(xs.front().value, t.start.x);
        EXPECT_FLOAT_EQ(ys.front().value, t.start.y);
        const float dx = xs.back().value - t.start.x;
        const float dy = ys.back().value - t.start.y;
        EXPECT_GE(dx, std::min(t.minDx, t.maxDx)) << t.arrow;
        EXPECT_LE(dx, std::max(t.minDx, t.maxDx)) << t.arrow;
        EXPECT_GE(dy, t.minDy) << t.arrow;
        EXPECT_LE(dy, t.maxDy) << t.arrow;
        // It leaves the hand horizontally (the height barely changes over the first key) and drops
        // steeply into the water.
        EXPECT_LT(std::fabs(ys[1].value - ys[0].value), std::fabs(xs[1].value - xs[0].value));
        // Index 20 is the last of the 21 keys, so this compares the final segment.
        EXPECT_GT(std::fabs(ys[20].value - ys[19].value), std::fabs(xs[20].value - xs[19].value));
    }
}

TEST_F(GardenSwanFoodTest, ItWaitsFliesFloatsAndIsFinishedOnlyAfterSinking)
{
    GardenSwanFood& food = *new GardenSwanFood(100, 200, 7, 1.0f, 0.5f);
    objectsToDelete.emplace_back(&food);
    // Waiting: nothing drawn.
    run(food, 0.45f);
    EXPECT_TRUE(drawnPictures(food).empty());
    // Flying a quarter of a second at time scale 1, then floating with its splash.
    run(food, 0.35f);
    // 0.45 + 0.35 = 0.8 s have passed: 0.5 s of waiting, 0.25 s of flight and about 0.05 s on the
    // water.
    EXPECT_EQ(food.state, GardenSwanFood::kFloating);
    EXPECT_TRUE(decorationtest::alive(food.effects, food.splash, "FoodWater"));
    EXPECT_FLOAT_EQ(food.splash->x, food.pathX.getKeys().back().value);
    EXPECT_FLOAT_EQ(food.splash->y, food.pathY.getKeys().back().value - 2.0f);
    EXPECT_EQ(drawnPictures(food), (std::set<std::string> {"SwanFood"}));
    EXPECT_FALSE(food.IsFinished());
    // Floating and sinking take 2.5 to 3.3 s each.
    run(food, 2.4f);
    EXPECT_FALSE(food.IsFinished());
    // The floating time varies, so the loop steps until the state changes; its limit of 200
    // frames, 10 s, lies far beyond the longest 3.3 s and keeps the test from hanging.
    for (int frame = 0; frame < 200 && food.state != GardenSwanFood::kSinking; ++frame)
        food.Update(0.05f);
    EXPECT_EQ(food.state, GardenSwanFood::kSinking);
    EXPECT_FALSE(food.IsFinished());
    run(food, 2.4f);
    EXPECT_FALSE(food.IsFinished());
    // 2.4 + 1.0 = 3.4 s of sinking exceed the longest time of 3.3 s.
    run(food, 1.0f);
    EXPECT_TRUE(food.IsFinished());
}

TEST_F(GardenSwanFoodTest, WithAnotherArrowItStaysOffScreenAndStillRunsItsCourse)
{
    GardenSwanFood& food = *new GardenSwanFood(100, 200, 3, 2.0f, 0.1f);
    objectsToDelete.emplace_back(&food);
    for (int frame = 0; frame < 400 && !food.IsFinished(); ++frame) {
        food.Update(0.05f);
        // Sinking is left out: the place at (-100, -100) is required just for the states before
        // it.
        if (food.state != GardenSwanFood::kSinking) {
            EXPECT_FLOAT_EQ(food.x, -100.0f);
            EXPECT_FLOAT_EQ(food.y, -100.0f);
        }
    }
    EXPECT_TRUE(food.IsFinished());
}

TEST_F(GardenSwanFoodTest, AMessageMakesTheFoodUnlessItsTimeScaleWouldNeverLand)
{
    std::unique_ptr<GardenObject> food = GardenSwanFood::FromMessage(addSwanFood(100, 200, 7, 2.0f));
    ASSERT_TRUE(food);
    // The clock starts below zero and the time scale shortens the wait: at scale 2 it starts at
    // -0.2725.
    EXPECT_FLOAT_EQ(static_cast<GardenSwanFood&>(*food).time, -0.545f / 2.0f);
    EXPECT_FLOAT_EQ(food->yBound, 500.0f);
    EXPECT_FALSE(food->activeObject);
    // NaN fails every ordered comparison, so a plain "0 or less" test would let it through; it
    // must be refused too.
    for (float timeScale : {0.0f, -1.0f, std::nanf("")})
        EXPECT_EQ(GardenSwanFood::FromMessage(addSwanFood(100, 200, 7, timeScale)), nullptr) << timeScale;
    // The three refusals together leave one such line in the log.
    EXPECT_EQ(log.count("\"timeScale\" of 0 or less is refused"), 1u);
}

} // namespace
