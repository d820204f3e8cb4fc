// The estate panel's cash counter and the spent-money pop-up: the counting steps up and down, one
// step per update whatever the frame's length, the delay, the glow, the freeze away from the rest
// position, the click per step, and the pop-up's life, replacement and kinds.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/MoneyCounter.h"
#include "Shop/SpentMoneyText.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MoneyCounterTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        widgettest::WidgetFixture::SetUp();
        gameInfo.setLocalInt("Cash", 100);
    }
    void TearDown() override
    {
        gameInfo.setLocalInt("Cash", 0);
        widgettest::WidgetFixture::TearDown();
    }
    // A frame of the shop: the counter drawn at rest, then updated.
    static void frame(MoneyCounter& counter, float dt)
    {
        counter.Draw(FPoint(MoneyCounter::kRestX, MoneyCounter::kRestY));
        counter.Update(dt);
    }
    // The numbers shown after each frame of dt until the counter stands.
    static std::vector<int> countAll(MoneyCounter& counter, float dt)
    {
        std::vector<int> shown;
        for (int i = 0; i < 200 && counter.GetShown() != counter.GetCash(); ++i)
        {
            frame(counter, dt);
            shown.push_back(counter.GetShown());
        }
        return shown;
    }
    long clicks() const { return std::count(sounds.begin(), sounds.end(), "ChangeMoney"); }
};

TEST_F(MoneyCounterTest, CountsByTenthsThenOneByOneWithAClickPerStep)
{
    MoneyCounter counter;
    EXPECT_EQ(counter.GetShown(), 100);
    counter.Add(11, 0.0f);
    EXPECT_EQ(gameInfo.getLocalInt("Cash", 0), 111);
    EXPECT_EQ(countAll(counter, 0.026f), (std::vector<int> {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111}));
    EXPECT_EQ(clicks(), 11);

    counter.Spend(25, 0.0f);
    EXPECT_EQ(gameInfo.getLocalInt("Cash", 0), 86);
    EXPECT_EQ(countAll(counter, 0.016f),
              (std::vector<int> {109, 107, 105, 104, 103, 102, 101, 100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89, 88,
                                 87, 86}));
    // Down goes every 0.015 s, up only every 0.025 s.
    MoneyCounter rising;
    rising.Add(5, 0.0f);
    frame(rising, 0.016f);
    EXPECT_EQ(rising.GetShown(), 86);
    frame(rising, 0.016f);
    EXPECT_EQ(rising.GetShown(), 87);
}

TEST_F(MoneyCounterTest, ALongFrameTakesOneStepAndKeepsTheRest)
{
    MoneyCounter counter;
    counter.Add(1000, 0.0f);
    frame(counter, 0.1f);
    EXPECT_EQ(counter.GetShown(), 200);
    // 0.075 s are left over: the next two frames of no time still step, one step each.
    frame(counter, 0.0f);
    EXPECT_EQ(counter.GetShown(), 290);
    frame(counter, 0.0f);
    EXPECT_EQ(counter.GetShown(), 371);
}

TEST_F(MoneyCounterTest, ADelayHoldsCountingAndGlowThenTheGainGlows)
{
    MoneyCounter counter;
    counter.Add(0, 1.0f);
    counter.Add(50, 1.0f);
    EXPECT_FLOAT_EQ(counter.getGlowAlpha(), 0.33f);
    for (int i = 0; i < 9; ++i)
        frame(counter, 0.1f);
    EXPECT_EQ(counter.GetShown(), 100) << "held";
    EXPECT_FLOAT_EQ(counter.getGlowAlpha(), 0.33f);
    frame(counter, 0.11f);
    frame(counter, 0.03f);
    EXPECT_GT(counter.GetShown(), 100);
    EXPECT_LT(counter.getGlowAlpha(), 0.33f);
    EXPECT_GT(counter.getFlash(), 0.0f);
}

TEST_F(MoneyCounterTest, AFrameDrawnAwayFromRestFreezesTheNextUpdate)
{
    MoneyCounter counter;
    counter.Add(1000, 0.0f);
    counter.Update(0.1f); // the draw of the frame before was at rest (the counter starts enabled)
    EXPECT_EQ(counter.GetShown(), 200);
    counter.Draw(FPoint(0.0f, 536.0f));
    counter.Update(0.1f);
    EXPECT_EQ(counter.GetShown(), 200);
    counter.Update(0.1f);
    EXPECT_EQ(counter.GetShown(), 200) << "no draw at all";
    frame(counter, 0.1f);
    EXPECT_EQ(counter.GetShown(), 290);
}

TEST_F(MoneyCounterTest, ReloadCountsTowardTheSavedCashAndReloadAndShowJumps)
{
    MoneyCounter counter;
    gameInfo.setLocalInt("Cash", 130);
    counter.Reload();
    EXPECT_EQ(counter.GetCash(), 130);
    EXPECT_EQ(counter.GetShown(), 100);
    frame(counter, 0.03f);
    EXPECT_EQ(counter.GetShown(), 103);
    gameInfo.setLocalInt("Cash", 7);
    counter.ReloadAndShow();
    EXPECT_EQ(counter.GetShown(), 7);
    counter.Set(9);
    EXPECT_EQ(gameInfo.getLocalInt("Cash", 0), 9);
    EXPECT_EQ(counter.GetShown(), 7);
}

TEST_F(MoneyCounterTest, AbsurdAmountsStopAtTheEndsOfTheRange)
{
    MoneyCounter counter;
    counter.Add(2147483600, 0.0f);
    EXPECT_EQ(counter.GetCash(), 2147483647);
    counter.Set(-2147483600);
    counter.Spend(1000, 0.0f);
    EXPECT_EQ(counter.GetCash(), -2147483647 - 1);
}

class SpentMoneyTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        widgettest::WidgetFixture::SetUp();
        Core::ResourceManagerImpl::instance().addText({"MoneyPrefix", "", "$"});
    }
    void TearDown() override
    {
        Core::ResourceManagerImpl::instance().removeText("MoneyPrefix");
        widgettest::WidgetFixture::TearDown();
    }
};

TEST_F(SpentMoneyTest, ShowsTheAmountForItsSecondAfterTheDelay)
{
    SpentMoneyText spent;
    EXPECT_FALSE(spent.isActive());
    spent.Show(250, IPoint(300, 200), 0.5f);
    ASSERT_TRUE(spent.isActive());
    EXPECT_EQ(spent.getText()->getKind(), 13);
    EXPECT_EQ(spent.getText()->getFont(), "BigMoney");
    EXPECT_FLOAT_EQ(spent.getText()->getTime(), -0.5f);
    spent.Update(0.5f);
    spent.Update(0.9f);
    spent.Draw();
    EXPECT_TRUE(spent.isActive());
    spent.Update(0.2f);
    EXPECT_FALSE(spent.isActive());

    // A new amount replaces the one showing at once.
    spent.Show(10, IPoint(0, 0), 0.0f);
    spent.Update(0.6f);
    spent.Show(20, IPoint(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(spent.getText()->getTime(), 0.0f);
    spent.Clear();
    EXPECT_FALSE(spent.isActive());
}

TEST_F(SpentMoneyTest, TheDeveloperToggleSwitchesBetweenTwoKinds)
{
    SpentMoneyText spent;
    std::vector<int> kinds;
    for (int i = 0; i < 3; ++i)
    {
        spent.ToggleKind();
        kinds.push_back(spent.getKind());
    }
    EXPECT_EQ(kinds, (std::vector<int> {12, 1, 12}));
    spent.Show(5, IPoint(0, 0), 0.0f);
    EXPECT_EQ(spent.getText()->getKind(), 12);
}

} // namespace
