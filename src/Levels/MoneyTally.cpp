#include "Levels/MoneyTally.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Levels/LevelMoney.h"
#include "Render/Text/TText.h"
#include "Shell/GameState/GameInfo.h"
#include "math/CheckedMath.h"
#include "math/Random.h"

namespace {

constexpr const char* kMoneyText = "TrainAfterFirstLevel1";

int hintsLeft()
{
    return gameInfo.getLocalInt("HintsCount", 3);
}

int moneyForHint()
{
    return gameInfo.getLocalInt("MoneyForHint", 25);
}

// The text that tells the player after the first level what he earned.
void showEarnings(int total)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    if (resources.hasText(kMoneyText))
        resources.getText(kMoneyText)->setVariable("Money", std::to_string(total));
}

} // namespace

MoneyTally::MoneyTally(LevelMoney& money, float remainingFraction, bool withPanel)
    : money(money), fraction(remainingFraction), withPanel(withPanel), relax(gameInfo.isRelaxMode())
{
}

TallyFigures MoneyTally::run(const std::vector<StatNumberRow>& rows)
{
    TallyFigures figures;
    for (const StatNumberRow& row : rows)
    {
        const int value = rowValue(row, figures);
        figures.values.push_back(value);
        gameInfo.SaveStat(kStatTable, row.name, value);
    }
    return figures;
}

int MoneyTally::rowValue(const StatNumberRow& row, TallyFigures& figures)
{
    if (row.name == "SellMoney")
        return sellMoney(row, figures);
    if (row.name == "FoundMoney")
        return foundMoney(row, figures);
    if (row.name == "TimeBonus")
        return timeBonus(row, figures);
    if (row.name == "TotalMoney")
        return totalMoney(row, figures);
    return 0;
}

int MoneyTally::sellMoney(const StatNumberRow& row, TallyFigures& figures)
{
    const int sold = money.getSellMoney();
    figures.sellTime = row.pause; // the butler's cue, the same in both modes
    topUp(sold);
    return sold;
}

void MoneyTally::topUp(int sold)
{
    const int level = gameInfo.getLocalInt("LevelNumber", 0);
    if (level != 0 && level != 1)
        return;
    const int timeBonus = relax ? 0 : money.calcTimeBonus(fraction);
    // Cash and the hint figures come from the saved game: summed wide, so that no absurd value wraps.
    const std::int64_t expected = static_cast<std::int64_t>(gameInfo.getLocalInt("Cash", 0)) + timeBonus
                                  + math::saturatingMul(std::int64_t{moneyForHint()}, std::int64_t{hintsLeft()});
    const int target = level == 0 ? 450 : 700;
    if (expected + sold >= target)
        return;
    // Below the target by at most the target plus the int range: clamped, the gift stays an int.
    const int missing = math::saturateToInt(target - expected);
    if (relax)
    {
        // In relax mode the gift is found money: the missing sum rounded up to fives, plus 5 to 20.
        const int r = level == 0 ? math::randomRange(1, 3) : math::randomRange(3, 5);
        const int roundUp = (5 - (missing % 5 + 5) % 5) % 5;
        money.addFoundMoney(math::saturateToInt(std::int64_t{missing} + roundUp + 5 * r - sold));
    }
    else
    {
        const int r = level == 0 ? math::randomRange(5, 11) : math::randomRange(15, 21);
        money.addBonus(math::saturateToInt(std::int64_t{missing} + r - sold));
    }
}

int MoneyTally::foundMoney(const StatNumberRow& row, TallyFigures& figures)
{
    money.addFoundMoney(math::saturatingMul(hintsLeft(), moneyForHint()));
    figures.foundTime = row.time(relax);
    return money.getFoundMoney();
}

int MoneyTally::timeBonus(const StatNumberRow& row, TallyFigures& figures)
{
    const int bonus = money.calcTimeBonus(fraction);
    const int before = money.getBonus();
    if (withPanel && !relax)
        money.addBonus(bonus);
    figures.bonusTime = row.time(relax);
    return math::saturatingAdd(bonus, before);
}

int MoneyTally::totalMoney(const StatNumberRow& row, TallyFigures& figures)
{
    const int total = money.getTotal();
    gameInfo.setLocalInt("MoneyInLevel", total);
    if (!credited)
    {
        // Saturated like the shop's counter: a huge level total never wraps the player's cash.
        gameInfo.setLocalInt("Cash", math::saturatingAdd(gameInfo.getLocalInt("Cash", 0), total));
        credited = true;
        logMessage("Level earnings " + std::to_string(total) + ", cash " + std::to_string(gameInfo.getLocalInt("Cash", 0)));
    }
    showEarnings(total);
    figures.greatResult = fraction > 0.4f && hintsLeft() > 3;
    figures.totalTime = row.time(relax) + 0.8f;
    return total;
}
