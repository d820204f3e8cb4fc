// The level money: a pile's coins fall, wait for the click and fly to the counter one after
// another; the amount arrives with the first coin; found coins fly at once; the counter counts up;
// every amount is paid once, also at the level end; jumps, sparkles and the time bonus.
#include "Levels/LevelMoney.h"
#include "LevelScreenRecorder.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Each test drives `money` by hand through Update and reads the effects elsewhere: payments from
// the recorder's `screen->money` list, in the order they were made, and sounds from
// `sounds.samples`. SetUp supplies the coin strip and its animation.
class Money : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        screen = &leveltest::installLevelScreenRecorder();
        // 64 frames of 16 pixels fill the 1024 pixel width, matching the frame count in the
        // animation below.
        widgettest::declareTexture("ISpyMoneyStrip", 1024, 16);
        // TearDown does not remove the animation, so a description loaded by an earlier test may
        // still be there; the file is written and loaded only when the lookup fails.
        if (!Core::ResourceManagerImpl::instance().findStoredDescription("Animations", "ISpyMoneyAnim", stored))
        {
            filetest::writeFile("money_anim.xml",
                                "<Resources><Animations><animation id='ISpyMoneyAnim' texture='ISpyMoneyStrip'>"
                                "<frames width='16' height='16' count='64'/><playback fps='24'/></animation>"
                                "</Animations></Resources>");
            Core::ResourceManagerImpl::instance().LoadResource("money_anim.xml");
        }
    }
    void TearDown() override
    {
        // The parameters live in gameInfo, not in the fixture, so the bonus values set by one test
        // are zeroed before the next.
        VariableSet& parameters = gameInfo.getISpyParameters();
        parameters.setInt("Money_Max_Time_Bonus", 0);
        parameters.setInt("Money_Quantum_Time_Bonus", 0);
        Core::GUIManager::clear();
        leveltest::LevelTest::TearDown();
    }
    // Updates in steps of 0.05 s for that long.
    void run(float seconds)
    {
        // Adding 0.5 rounds to the nearest step before the cast truncates: 0.15 s gives 3 steps
        // even if the division lands just below 3.
        for (int steps = static_cast<int>(seconds / 0.05f + 0.5f); steps > 0; --steps)
            money.Update(0.05f);
    }
    long count(const std::string& sample) const { return std::count(sounds.samples.begin(), sounds.samples.end(), sample); }

    Core::StoredDescription stored;
    leveltest::LevelScreenRecorder* screen = nullptr;
    // Built with the fixture, so every test starts with a new one, and built before SetUp has
    // declared the strip.
    LevelMoney money;
};

} // namespace

TEST_F(Money, AFourCoinPileWaits2point3SecondsThenItsCoinsLeaveLastFirstAndTheAmountArrivesWithCoinOne)
{
    // The arguments begin with the pile's key, its amount and its number of coins; clicks and
    // hovers name the pile by that key.
    money.addPile(200, 25, 4, 100, 200);
    EXPECT_FALSE(money.clickPile(200)) << "the coins are still falling";
    // 44 steps end at 2.2 s, just short of the 2.3 s wait; the three steps further down reach 2.35
    // s, just past it.
    run(2.2f);
    EXPECT_FALSE(money.clickPile(200));
    run(0.15f);
    const MoneyPile& pile = *money.getPiles().front();
    // No coin is in the Waiting state when the click is accepted, so a click must not be made to
    // depend on that state.
    for (const auto& coin : pile.getCoins())
        EXPECT_NE(coin->getState(), MoneyCoin::Waiting) << "the last coin is still dropping in";
    EXPECT_TRUE(money.clickPile(200));
    EXPECT_FALSE(money.clickPile(200)) << "a pile is clicked once";
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"ISpyMoneyClick"}));

    // The coins are destroyed with their pile during the loop. These pointers serve afterwards
    // only as map keys and must not be dereferenced.
    std::vector<const MoneyCoin*> coins;
    for (const auto& coin : pile.getCoins())
        coins.push_back(coin.get());
    std::map<const MoneyCoin*, float> leftAt;
    float paidAt = -1.0f;
    // The pile goes once its coins have arrived and the money text has played (0.7 s).
    for (float t = 0.05f; t < 1.2f; t += 0.05f)
    {
        // t starts at 0.05, so after this update it is the time passed since the click.
        money.Update(0.05f);
        if (paidAt < 0.0f && !screen->money.empty())
            paidAt = t;
        // The update may have removed the pile, so front() below needs this check, and the earlier
        // `pile` reference is no longer used.
        if (money.getPiles().empty())
            break;
        // A coin time below 1 means the coin has taken off; only the first sighting is kept.
        for (const auto& coin : money.getPiles().front()->getCoins())
            if (coin->getCoinTime() < 1.0f && !leftAt.count(coin.get()))
                leftAt[coin.get()] = t;
    }
    // One flight sound for the whole pile, not one for each coin.
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"ISpyMoneyClick", "FlyISpyMoney"}));
    ASSERT_EQ(leftAt.size(), 4u);
    // The last coin leaves at about 0.1 s and the first at about 0.4 s. The tolerance of 0.051
    // allows one update step of error.
    for (int i = 3; i > 0; --i)
        EXPECT_NEAR(leftAt[coins[static_cast<std::size_t>(i - 1)]] - leftAt[coins[static_cast<std::size_t>(i)]], 0.1f,
                    0.051f)
            << "coin " << i << " leaves 0.1 s after coin " << i + 1;
    EXPECT_EQ(screen->money, std::vector<int>({25}));
    // Coin one leaves last, at 0.4 s, and the amount is paid about half a second later.
    EXPECT_NEAR(paidAt, 0.9f, 0.051f);
    EXPECT_NEAR(leftAt[coins[0]], 0.4f, 0.051f);

    // Running on well past the last arrival shows that nothing is paid a second time.
    run(3.0f);
    EXPECT_TRUE(money.getPiles().empty()) << "gone once every coin has arrived and its text ended";
    EXPECT_EQ(screen->money, std::vector<int>({25}));
}

TEST_F(Money, TheCounterShowsTheOldSumAndCountsUpWithinASecond)
{
    money.addSellMoney(100);
    // The sum changes at once while the displayed number moves only with updates: about 50 after
    // 0.5 s, 100 after 1.05 s.
    EXPECT_EQ(money.getDisplayedMoney(), 0);
    EXPECT_EQ(money.getSellMoney(), 100);
    run(0.5f);
    EXPECT_NEAR(money.getDisplayedMoney(), 50, 1);
    run(0.55f);
    EXPECT_EQ(money.getDisplayedMoney(), 100);
    money.addBonus(7);
    money.addFoundMoney(3);
    // The total joins sales, bonus and found money, 100 + 7 + 3, without waiting for an update.
    EXPECT_EQ(money.getTotal(), 110);
    money.clear();
    EXPECT_EQ(money.getTotal(), 0);
    EXPECT_EQ(money.getDisplayedMoney(), 0);
}

TEST_F(Money, AFoundCoinsPileFliesAtOnceAndPaysWithItsFirstCoin)
{
    money.addPile(MoneyPile::kFoundCoinKey, 10, 5, 300, 300);
    const MoneyPile& pile = *money.getPiles().front();
    ASSERT_EQ(pile.getCoins().size(), 5u);
    // A found pile starts out collected, which is why the click below is refused.
    EXPECT_TRUE(pile.isCollected());
    EXPECT_FALSE(money.clickPile(MoneyPile::kFoundCoinKey));
    EXPECT_EQ(pile.getCoins()[0]->getAmount(), 10);
    // Coins with an even index have a trail, the odd one checked here has none.
    EXPECT_TRUE(pile.getCoins()[0]->hasTrail() && !pile.getCoins()[1]->hasTrail() && pile.getCoins()[2]->hasTrail());
    money.Update(0.05f);
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"FlyISpyMoney"}));
    // Together with the step above this makes 0.95 s, still unpaid; the next 0.1 s crosses the
    // arrival at about 1 s.
    run(0.9f);
    EXPECT_TRUE(screen->money.empty());
    run(0.1f);
    EXPECT_EQ(screen->money, std::vector<int>({10}));
    EXPECT_EQ(count("FlyISpyMoney"), 1);
}

TEST_F(Money, TheFoundCoinsCurveEndsAtTheCounterAndBendsTheOtherWayAboveY300)
{
    for (int y : {200, 400})
    {
        MoneyCoin coin(300, y, 0.0f, 0.0f, false, 0, true);
        // The path runs backwards: parameter 0 is the counter and 1 the starting place, in line
        // with a coin time that drops below 1 in flight.
        EXPECT_NEAR(coin.getPathX().getValue(0.0f), 25.0f, 1e-4);
        EXPECT_NEAR(coin.getPathY().getValue(0.0f), 4.0f, 1e-4);
        EXPECT_NEAR(coin.getPathX().getValue(1.0f), 300.0f, 1e-4);
        // The 0.67 key lies off the straight line, on the side that depends on y.
        const float dx = (25.0f - 300.0f) / 3.0f;
        const float dy = (5.0f - static_cast<float>(y)) / 3.0f;
        // The cross product's sign tells the side of the straight line. dx is about -91.7, so a
        // point 10 further down in y gives about +917: positive means the curve runs at larger y
        // than the line.
        const float offLine = (coin.getPathX().getValue(0.67f) - 300.0f - dx) * dy
                              - (coin.getPathY().getValue(0.67f) - static_cast<float>(y) - dy) * dx;
        if (y <= 299) {
            EXPECT_GT(offLine, 0.0f) << y;
        } else {
            EXPECT_LT(offLine, 0.0f) << y;
        }
    }
}

TEST_F(Money, CollectingAtTheLevelEndThenClickingEveryPilePaysEachAmountOnce)
{
    money.addPile(150, 30, 4, 100, 150);
    money.addPile(250, 40, 8, 100, 250);
    money.addPile(MoneyPile::kFoundCoinKey, 5, 5, 300, 300);
    // Long enough for the found pile to pay by itself, while the two unclicked piles pay nothing.
    run(4.2f);
    EXPECT_EQ(screen->money, std::vector<int>({5}));
    // collectAll pays the outstanding amounts in pile order without an update, and skips the 5
    // already paid.
    money.collectAll();
    EXPECT_EQ(screen->money, std::vector<int>({5, 30, 40}));
    // The coins of the collected piles still have to fly off for the piles to go, but their
    // arrival must not pay again.
    money.clickAll();
    run(5.0f);
    EXPECT_EQ(screen->money, std::vector<int>({5, 30, 40}));
    EXPECT_TRUE(money.getPiles().empty());
}

TEST_F(Money, ClicksFindTheFirstPileOfTheirKey)
{
    EXPECT_FALSE(money.clickPile(100)) << "no pile";
    money.addPile(100, 1, 4, 0, 100);
    money.addPile(100, 2, 4, 0, 100);
    money.setPileHover(100, true);
    EXPECT_TRUE(money.getPiles()[0]->isHovered());
    EXPECT_FALSE(money.getPiles()[1]->isHovered());
    // Past the 2.3 s wait, so the click is accepted, and long enough for the glow to reach its
    // full value.
    run(2.5f);
    EXPECT_FLOAT_EQ(money.getPiles()[0]->getHoverGlow(), MoneyPile::kHoverGlow);
    EXPECT_TRUE(money.clickPile(100));
    EXPECT_FALSE(money.getPiles()[0]->isHovered()) << "a click ends the hover";
    EXPECT_FALSE(money.getPiles()[1]->isCollected());
    EXPECT_FALSE(money.clickPile(100)) << "the first pile of the key answers, already clicked";
}

TEST_F(Money, APileJumpsEveryTenToTwentySecondsAndSparklesOnlyWithTheHintOption)
{
    for (bool hints : {false, true})
    {
        gameInfo.setGlobalBool("ISpyHint", hints);
        sounds.samples.clear();
        money.clear();
        money.addPile(100, 1, 4, 0, 100);
        const float firstGlitter = money.getPiles()[0]->getGlitterTimer();
        ASSERT_GE(money.getPiles()[0]->getJumpTimer(), 10.0f);
        ASSERT_LT(money.getPiles()[0]->getJumpTimer(), 20.0f);
        run(60.0f);
        // Waits of 10 to 20 s allow at most six jumps in 60 s and about three at the least; the
        // lower bound of 2 leaves some slack.
        EXPECT_GE(count("ISpyMoneyJump"), 2) << hints;
        EXPECT_LE(count("ISpyMoneyJump"), 6) << hints;
        // Without the option the glitter timer does not even run, so it keeps its exact first
        // value.
        if (hints) {
            EXPECT_NE(money.getPiles()[0]->getGlitterTimer(), firstGlitter);
        } else {
            EXPECT_EQ(money.getPiles()[0]->getGlitterTimer(), firstGlitter);
        }
    }
    // A clicked pile jumps no more.
    sounds.samples.clear();
    // The pile left by the loop's last pass has lain for 60 s, so it can be clicked.
    ASSERT_TRUE(money.clickPile(100));
    const MoneyPile& pile = *money.getPiles()[0];
    const float jump = pile.getJumpTimer();
    // Kept short because `pile` is a reference: the pile is removed once its coins have arrived
    // and its text has played.
    run(0.5f);
    EXPECT_EQ(pile.getJumpTimer(), jump);
}

TEST_F(Money, TheTimeBonusIsTheMostBonusTimesTheShareRoundedUpToWholeQuanta)
{
    // For a share of 0.33, 1000 * 0.33 = 330 is 6.6 quanta of 50, rounded up to 7, so 350. A
    // quantum of zero or less, or a share that is not a number, gives 0.
    const struct
    {
        int most;
        int quantum;
        float share;
        int bonus;
    } cases[] = {
        {1000, 50, 0.33f, 350}, {1000, 50, 1.0f, 1000}, {1000, 50, 0.0f, 0},  {1000, 50, 0.01f, 50},
        {1000, 0, 0.5f, 0},     {1000, -50, 0.5f, 0},   {0, 50, 0.5f, 0},     {1000, 50, NAN, 0},
    };
    for (const auto& c : cases)
    {
        gameInfo.getISpyParameters().setInt("Money_Max_Time_Bonus", c.most);
        gameInfo.getISpyParameters().setInt("Money_Quantum_Time_Bonus", c.quantum);
        EXPECT_EQ(money.calcTimeBonus(c.share), c.bonus) << c.most << " " << c.quantum << " " << c.share;
    }
}

TEST_F(Money, TheCoinsAreDrawnWhereTheyLieAndTheCounterIsPrinted)
{
    money.addPile(200, 25, 4, 100, 200);
    run(2.5f);
    // Drops the calls recorded so far, so that the quads counted below come from this one Draw.
    device.clearCalls();
    money.Draw();
    const std::vector<std::string> calls = device.callTexts();
    std::vector<std::string> quads;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const std::string& call : calls)
        if (call.rfind("DrawQuad(", 0) == 0)
            quads.push_back(call);
    ASSERT_EQ(quads.size(), 4u);
    // The first coin's picture (16 × 16, frame 10 of the strip, where the drop ends) centred on
    // (200 + 8, 211 + 8), unrotated.
    EXPECT_EQ(quads[0].rfind("DrawQuad(-8 -8 0, 8 -8 0, -8 8 0, 8 8 0, ", 0), 0u) << quads[0];
    // The texture's horizontal range for frame 10: 160 / 1024 = 0.15625 to 176 / 1024 = 0.171875.
    EXPECT_NE(quads[0].find("0.15625, 0.171875"), std::string::npos) << quads[0];
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Translate(208, 219, 0)"), calls.end());
}
