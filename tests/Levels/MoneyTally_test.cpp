// The level-end money tally: the four money rows in file order, the top-up of the first two
// levels (also in relax mode), the time bonus with and without the statistics sheet, the cash
// credited once, the statistics table, and both tallies of one level through the panel.
#include "Levels/ISpyWidget.h"
#include "Levels/LevelMoney.h"
#include "Levels/LevelTimer.h"
#include "Levels/MoneyTally.h"
#include "Levels/StatPanel.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The order of the rows fixes the indices the tests use on the figures: 0 sales, 1 found money, 2
// time bonus, 3 total. Only the first row sets shift and fromLeftToRight, so the panel test can
// check a value that was read and, in the second row, the default.
const char* const kStatistics = R"(<Statistics>
  <Number name="SellMoney" pause="1.5" pauseRelax="0.5" timeScale="2" shift="14" fromLeftToRight="true">
    <Pos x="120" y="40"/></Number>
  <Number name="FoundMoney" pause="2" pauseRelax="1"><Pos x="120" y="10"/></Number>
  <Number name="TimeBonus" pause="2.5" pauseRelax="1.5"><Pos x="120" y="-20"/></Number>
  <Number name="TotalMoney" pause="3" pauseRelax="2"><Pos x="120" y="-60"/></Number>
</Statistics>)";

// The pauses count up from 1 s and the relax pause is half of each, so the four usual rows get 1,
// 2, 3, 4 and 0.5, 1, 1.5, 2. A time in the figures then tells which of a row's two pauses was
// used.
std::vector<StatNumberRow> rows(std::initializer_list<const char*> names)
{
    std::vector<StatNumberRow> made;
    float pause = 1.0f;
    for (const char* name : names)
    {
        StatNumberRow row;
        row.name = name;
        row.pause = pause;
        row.pauseRelax = pause / 2.0f;
        pause += 1.0f;
        made.push_back(row);
    }
    return made;
}

const std::vector<StatNumberRow> kFourRows = rows({"SellMoney", "FoundMoney", "TimeBonus", "TotalMoney"});

// The tally reads the player from the global gameInfo and the level's earnings from the fixture's
// money. Unless a test says otherwise it starts at level 0 with no cash, 3 hints and a time bonus
// of up to 1000 in steps of 50.
class Tally : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        player(0, 0, 3);
        bonusParameters(1000, 50);
    }
    // gameInfo outlives the test, so what a case changed is put back here. MoneyForHint returns to
    // 25 because the huge-figure cases give it other values.
    void TearDown() override
    {
        bonusParameters(0, 0);
        gameInfo.setRelaxMode(false);
        for (const char* name : {"LevelNumber", "Cash", "MoneyInLevel"})
            gameInfo.setLocalInt(name, 0);
        gameInfo.setLocalInt("MoneyForHint", 25);
        leveltest::LevelTest::TearDown();
    }
    // Hints left over are paid as found money at 25 each, so 3 hints are worth 75. The price is
    // set back to 25 on each call, so a test that wants another one must set it after calling
    // this.
    static void player(int levelNumber, int cash, int hints)
    {
        gameInfo.setLocalInt("LevelNumber", levelNumber);
        gameInfo.setLocalInt("Cash", cash);
        gameInfo.setLocalInt("HintsCount", hints);
        gameInfo.setLocalInt("MoneyForHint", 25);
    }
    static void bonusParameters(int most, int quantum)
    {
        gameInfo.getISpyParameters().setInt("Money_Max_Time_Bonus", most);
        gameInfo.getISpyParameters().setInt("Money_Quantum_Time_Bonus", quantum);
    }
    // The draw the top-up will make with that seed.
    static int drawWithSeed(unsigned seed, int lo, int hi)
    {
        math::srand(seed);
        const int r = math::randomRange(lo, hi);
        // Seeding again rewinds the generator, so the tally's own draw gives the number just seen.
        // Nothing may draw between this call and the tally. The upper bound is exclusive: a range
        // of 5 to 11 gives 5 to 10.
        math::srand(seed);
        return r;
    }
    // Each call runs a new MoneyTally over the same money, and the run writes the hint money and
    // the bonus into it. A test that tallies another level must therefore call money.clear()
    // first.
    TallyFigures tally(float fraction, bool withPanel, const std::vector<StatNumberRow>& sheet = kFourRows)
    {
        return MoneyTally(money, fraction, withPanel).run(sheet);
    }

    LevelMoney money;
};

} // namespace

TEST_F(Tally, TheFirstLevelIsToppedUpTo450PlusAFewCoinsAsBonus)
{
    money.addSellMoney(200);
    money.addFoundMoney(30); // a coin found in the scene
    const int r = drawWithSeed(11, 5, 11);
    ASSERT_GE(r, 5);
    ASSERT_LE(r, 10);
    const TallyFigures figures = tally(0.0f, true);
    EXPECT_EQ(money.getBonus(), 175 + r) << "C = 75, a = 375, less the 200 sold";
    // The coin found in the scene is not counted towards the 450, so it comes on top: 200 + (30 +
    // 75) + (175 + r) = 480 + r.
    EXPECT_EQ(figures.values, std::vector<int>({200, 30 + 75, 175 + r, 450 + r + 30}));
    EXPECT_EQ(gameInfo.getLocalInt("MoneyInLevel", -1), 450 + r + 30);
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 450 + r + 30);
}

// Level 0 is filled up to 450 and level 1 to 700, later levels not at all. The sum compared is
// cash, hints and sales: 425 + 75 + 200 is exactly 700 and gets nothing, while 424 gives 699 and
// is topped up.
TEST_F(Tally, TheTopUpTable)
{
    struct Case
    {
        const char* what;
        int level;
        int cash;
        int sold;
        int expectedTotal; // -1: topped up
    };
    const Case cases[] = {
        {"level 1 with C + V exactly 700 gets nothing", 1, 425, 200, 200 + 75},
        {"level 1 one short of 700 is topped up", 1, 424, 200, -1},
        {"level 2 never", 2, 0, 10, 10 + 75},
        {"level 0 with enough money", 0, 300, 100, 100 + 75},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        money.clear();
        player(c.level, c.cash, 3);
        money.addSellMoney(c.sold);
        // Level 1 draws its extra coins from 15 to 20, where level 0 draws from 5 to 10. In the
        // cases without a top-up the value of r is not used.
        const int r = drawWithSeed(3, 15, 21);
        tally(0.0f, true);
        if (c.expectedTotal >= 0) {
            EXPECT_EQ(money.getTotal(), c.expectedTotal);
        } else {
            EXPECT_EQ(c.cash + money.getTotal(), 700 + r) << "the cash reaches 700 and 15 to 20 more";
        }
        EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), c.cash + money.getTotal());
    }
}

TEST_F(Tally, TheTimeLeftCountsInTheTopUpAndBecomesMoneyOnlyWithTheSheet)
{
    // f = 0.33: bonus 350 (7 quanta of 50); C = 0 + 350 + 75 = 425; 425 + 10 < 450, a = 25.
    player(0, 0, 3);
    money.addSellMoney(10);
    const int r = drawWithSeed(5, 5, 11);
    // The parts add up to the target: 10 sold + 75 for hints + 350 for time + 15 missing + r = 450
    // + r. The 15 is what remains of a = 25 after the 10 sold.
    TallyFigures figures = tally(0.33f, true);
    EXPECT_EQ(figures.values[2], 350 + 15 + r) << "the top-up shows in the time bonus figure";
    EXPECT_EQ(money.getBonus(), 350 + 15 + r);
    EXPECT_EQ(figures.values[3], 450 + r) << "the time bonus counted in the top-up is paid with the sheet";

    money.clear();
    // Level 2 has no top-up, so the total of 175 is just 100 sold and 75 for the hints, and the
    // 350 in the figure is shown without being paid.
    player(2, 0, 3);
    money.addSellMoney(100);
    figures = tally(0.33f, false);
    EXPECT_EQ(figures.values[2], 350) << "the figure still shows the bonus";
    EXPECT_EQ(money.getBonus(), 0) << "alone, the tally adds no time bonus";
    EXPECT_EQ(figures.values[3], 175);
}

TEST_F(Tally, RelaxModeGivesTheTopUpAsFoundMoneyAndStillRecordsTheTimeBonus)
{
    gameInfo.setRelaxMode(true);
    gameInfo.setGlobalBool("IsSaveStat", true);
    money.addSellMoney(100);
    // In relax mode the draw is 1 or 2 and counts in steps of 5, so the top-up ends 5 or 10 above
    // the target. The full time bonus of 1000 is left out of the sum; otherwise no top-up would be
    // due.
    const int r = drawWithSeed(9, 1, 3);
    ASSERT_TRUE(r == 1 || r == 2);
    const TallyFigures figures = tally(1.0f, true);
    EXPECT_EQ(money.getFoundMoney(), 275 + 5 * r + 75) << "a = 375 is already a multiple of 5";
    EXPECT_EQ(money.getBonus(), 0) << "no time bonus in relax mode";
    EXPECT_EQ(figures.values[2], 1000);
    EXPECT_EQ(gameInfo.GetStatValue("HO", "TimeBonus"), "1000");
    EXPECT_EQ(gameInfo.GetStatValue("HO", "SellMoney"), "100");
    EXPECT_EQ(gameInfo.GetStatValue("HO", "TotalMoney"), std::to_string(100 + 350 + 5 * r));
    // The sell row has the pauses 1 and 0.5, and 1 is expected even here. The other rows use their
    // relax pause: 1, 1.5, and 2 for the total, which gets 0.8 s more.
    EXPECT_FLOAT_EQ(figures.sellTime, 1.0f) << "the sell time is the pause in both modes";
    EXPECT_FLOAT_EQ(figures.foundTime, 1.0f);
    EXPECT_FLOAT_EQ(figures.bonusTime, 1.5f);
    EXPECT_FLOAT_EQ(figures.totalTime, 2.0f + 0.8f);
}

TEST_F(Tally, TheCashGetsTheTotalOnceAndNothingWithoutATotalRow)
{
    player(5, 40, 0);
    money.addSellMoney(60);
    // A row with an unknown name keeps its place with the figure 0, so figures and rows stay
    // aligned by index. With no hints the total is the 60 sold, and 40 + 60 = 100 in cash.
    const TallyFigures twice = tally(0.0f, true, rows({"SellMoney", "TotalMoney", "Mystery", "TotalMoney"}));
    EXPECT_EQ(twice.values, std::vector<int>({60, 60, 0, 60}));
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 100) << "a second total row shows the total, not pays it";

    money.clear();
    money.addSellMoney(60);
    tally(0.0f, true, rows({"SellMoney", "FoundMoney"}));
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 100);
}

TEST_F(Tally, AGreatResultNeedsMoreThan40PercentOfTheTimeAndMoreThanThreeHints)
{
    struct Case
    {
        float fraction;
        int hints;
        bool great;
    };
    // Both limits are exclusive: exactly 0.4 of the time fails with enough hints, and exactly 3
    // hints fail with plenty of time.
    for (const Case& c : {Case {0.41f, 4, true}, Case {0.4f, 4, false}, Case {0.9f, 3, false}})
    {
        money.clear();
        player(3, 0, c.hints);
        EXPECT_EQ(tally(c.fraction, true).greatResult, c.great) << c.fraction << " " << c.hints;
    }
}

TEST_F(Tally, TheEarningsTextGetsTheTotal)
{
    // The tally replaces #Money# in the stored text itself, so the text is added for this test and
    // removed at its end. Level 4 gets no top-up and there are no hints, which leaves the 123 sold
    // as the total.
    Core::ResourceManagerImpl::instance().addText({"TrainAfterFirstLevel1", "", "Earned #Money# coins"});
    player(4, 0, 0);
    money.addSellMoney(123);
    tally(0.0f, true);
    EXPECT_EQ(Core::ResourceManagerImpl::instance().getText("TrainAfterFirstLevel1")->getText(), "Earned 123 coins");
    Core::ResourceManagerImpl::instance().removeText("TrainAfterFirstLevel1");
}

TEST_F(Tally, ThePanelReadsTheNumberRowsAndCreditsALevelOnceWhicheverTallyRuns)
{
    filetest::writeFile(StatPanel::kFile, kStatistics);
    StatPanel panel(nullptr);
    ASSERT_EQ(panel.getNumberRows().size(), 4u);
    const StatNumberRow& sell = panel.getNumberRows()[0];
    EXPECT_EQ(sell.name, "SellMoney");
    EXPECT_FLOAT_EQ(sell.pauseRelax, 0.5f);
    EXPECT_EQ(sell.pos, IPoint(120, 40));
    EXPECT_EQ(sell.shift, 14);
    EXPECT_TRUE(sell.fromLeftToRight);
    EXPECT_FALSE(panel.getNumberRows()[1].fromLeftToRight);

    panel.setLevelMoney(&money);
    // Without a time bonus both kinds of tally would give the same money, 80 + 2 * 25 = 130, so a
    // second payment would show at once as 360 instead of 230.
    bonusParameters(0, 0);
    player(3, 100, 2);
    money.addSellMoney(80);
    panel.tallyWithoutPanel();
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 100 + 80 + 50);
    const std::vector<int> stored = panel.getFigures().values;
    panel.start();
    panel.tallyWithoutPanel();
    EXPECT_TRUE(panel.isRunning());
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 100 + 80 + 50) << "credited once";
    EXPECT_EQ(money.getFoundMoney(), 50) << "the hints are paid once";
    EXPECT_EQ(panel.getFigures().values, stored) << "the sheet shows the stored figures";

    // reset() makes the panel forget its tally; without it start() would keep the stored figures
    // and pay nothing. The player still has 2 hints, so the new level is worth 20 + 50 = 70 and
    // the cash goes from 230 to 300.
    panel.reset(); // the next level
    money.clear();
    money.addSellMoney(20);
    panel.start();
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 230 + 20 + 50);
    EXPECT_EQ(panel.getFigures().values[3], 70);
}

TEST_F(Tally, WithoutStatisticsFileThePanelHasNoRowsAndSaysSo)
{
    StatPanel panel(nullptr);
    panel.setLevelMoney(&money);
    money.addSellMoney(80);
    panel.start();
    EXPECT_TRUE(panel.getNumberRows().empty());
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 0);
    EXPECT_EQ(log.count("Statistics.xml is missing or unreadable: the level's money is not tallied"), 1u);

    // A file that breaks off inside a tag counts as unreadable and gives no rows, not even the one
    // it began.
    filetest::writeFile(StatPanel::kFile, "<Statistics><Number name='TotalMoney'");
    StatPanel broken(nullptr);
    EXPECT_TRUE(broken.getNumberRows().empty());
}

TEST_F(Tally, TheStatisticsScreenOfTheLevelScreenRunsTheTallyAndEndsOnAPress)
{
    writeSettings();
    filetest::writeFile(StatPanel::kFile, kStatistics);
    ISpyWidget screen("ISpyField", nullptr);
    screen.AcceptMessage(Message("FirstStartLayer"));
    screen.getLevelInfos()["Kitchen"].count = 3;
    screen.StartLevel("Kitchen");
    // The player's values are set after StartLevel, so that these are what the tally reads.
    player(3, 10, 1);
    screen.getField().getDesk().getLevelMoney().addSellMoney(90);
    // This pays 90 + 25 and no time bonus, taking the cash from 10 to 125. The sheet that runs
    // later must leave that sum alone, which the last two checks confirm.
    screen.getStatPanel()->tallyWithoutPanel(); // the level ended passed, a customer unserved

    levelState = LevelEnding;
    screen.getBanner().start(true);
    screen.Update(0.05f);
    EXPECT_EQ(levelState, LevelStatistics);
    // The butler comes in (1.44 s) and starts the sheet; a press after its first 0.7 s shows all
    // of it, the next one ends it.
    for (int i = 0; i < 24; ++i)
        screen.Update(0.1f);
    // The 24 steps make 2.4 s, so the sheet has run for almost a second and the first press is no
    // longer ignored.
    EXPECT_TRUE(screen.getStatPanel()->isRunning());
    screen.MouseDown(IPoint(400, 300));
    EXPECT_EQ(levelState, LevelStatistics);
    screen.MouseDown(IPoint(400, 300));
    screen.Update(0.05f);
    // Finished; without a "Shop" layer to return to, the level starts again.
    EXPECT_EQ(levelState, LevelPlaying);
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 10 + 90 + 25);
    EXPECT_EQ(gameInfo.getLocalInt("MoneyInLevel", -1), 90 + 25);
}

TEST_F(Tally, TheShippedSheetHasTheFourMoneyRowsInOrder)
{
    filetest::writeFile(StatPanel::kFile, filetest::readFile(std::string(QD_TEST_DATA_DIR) + "/Statistics.xml"));
    StatPanel panel(nullptr);
    std::vector<std::string> names;
    for (const StatNumberRow& row : panel.getNumberRows())
        names.push_back(row.name);
    // Other tests pick figures by index, so the real sheet must keep this order too.
    EXPECT_EQ(names, std::vector<std::string>({"SellMoney", "FoundMoney", "TimeBonus", "TotalMoney"}));
}

TEST_F(Tally, TheClockStopsBeforeTheTallyReadsTheTimeLeft)
{
    gameInfo.getISpyParameters().setFloat("Level_Time_Limit", 100.0f);
    LevelTimer timer;
    timer.reset();
    levelState = LevelPlaying;
    // The first 20 steps add up to 2 s and the other 20 to 60 s, which leaves a good part of the
    // 100 s limit and so a time bonus between nothing and 1000.
    for (int frame = 0; frame < 40; ++frame) // the intro, then 60 s of play in big steps
        timer.Update(frame < 20 ? 0.1f : 3.0f);
    ASSERT_FALSE(timer.isStopped());
    const float elapsed = timer.getElapsed();
    ASSERT_GT(elapsed, 50.0f);
    levelState = LevelStatistics;

    player(4, 0, 0);
    filetest::writeFile(StatPanel::kFile, "<Statistics><Number name='TimeBonus'/></Statistics>");
    StatPanel sheet(nullptr);
    sheet.setLevelMoney(&money);
    sheet.setLevelTimer(&timer);
    sheet.start();
    EXPECT_TRUE(timer.isStopped());
    // The sheet has a single row, hence a single figure. It must match the bonus for the share of
    // time left when the clock was read before start().
    EXPECT_EQ(sheet.getFigures().values, std::vector<int>({money.calcTimeBonus(1.0f - elapsed / 100.0f)}));
    EXPECT_LT(sheet.getFigures().values[0], 1000) << "not the whole bonus of a running clock";
    gameInfo.getISpyParameters().setFloat("Level_Time_Limit", 0.0f);
}

TEST_F(Tally, HugeFiguresFromTheSaveOrTheLevelSaturateLikeTheShopsCounter)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case
    {
        const char* what;
        int level;
        int cash;
        int hints;
        int moneyForHint;
        int sold;
        int cashAfter; // 0: any value (the case only must not overflow)
    };
    // With the usual hints the first case adds 100 + 75 to a cash only 10 below the limit. A
    // million hints at a million each make 10^12, far beyond an int. In the last two cases the gap
    // up to 450 does not fit an int either, so the top-up itself has to saturate.
    const Case cases[] = {
        {"a level total added to the largest cash", 5, kMax - 10, 3, 25, 100, kMax},
        {"a level worth more than an int", 5, 7, 3, 25, kMax, kMax},
        {"hints worth more than an int", 5, 7, 1000000, 1000000, 0, kMax},
        {"the first level's top-up with the most negative cash", 0, kMin, 3, 25, 0, 0},
        {"the first level's top-up with hints worth minus an int", 0, 0, 2000000, -2000000, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        money.clear();
        player(c.level, c.cash, c.hints);
        // This must follow player(), which has just set the price to 25.
        gameInfo.setLocalInt("MoneyForHint", c.moneyForHint);
        money.addSellMoney(c.sold);
        tally(0.0f, true);
        if (c.cashAfter != 0) {
            EXPECT_EQ(gameInfo.getLocalInt("Cash", 0), c.cashAfter);
        }
    }
}
