#pragma once
// The level-end money tally: walks the "Number" rows of the statistics sheet in file order and
// settles the level's money by each row's name: the money customers paid ("SellMoney", with the
// top-up of the first two levels), the found money plus a price for every hint left
// ("FoundMoney"), the time bonus ("TimeBonus") and the total, which goes into the player's cash
// ("TotalMoney"). Each row's figure is recorded in the statistics table "HO" when "IsSaveStat" is on.
#include "Levels/StatNumberRow.h"

#include <vector>

class LevelMoney;

// What one tally found: a figure per row (in row order) and what the statistics sheet and its
// butler read.
struct TallyFigures
{
    std::vector<int> values;
    bool greatResult = false;
    float sellTime = 0.0f;
    float foundTime = 0.0f;
    float bonusTime = 0.0f;
    float totalTime = 0.0f;
};

class MoneyTally
{
public:
    static constexpr const char* kStatTable = "HO";

    // remainingFraction: the share of the level's time left (1 in relax mode). withPanel: the
    // statistics sheet runs the tally, and the time bonus becomes part of the level's money.
    MoneyTally(LevelMoney& money, float remainingFraction, bool withPanel);

    // The cash gets the level's total once, however many "TotalMoney" rows the sheet has.
    TallyFigures run(const std::vector<StatNumberRow>& rows);

private:
    int rowValue(const StatNumberRow& row, TallyFigures& figures);
    int sellMoney(const StatNumberRow& row, TallyFigures& figures);
    // The first two levels guarantee enough money for the first purchases.
    void topUp(int sold);
    int foundMoney(const StatNumberRow& row, TallyFigures& figures);
    int timeBonus(const StatNumberRow& row, TallyFigures& figures);
    int totalMoney(const StatNumberRow& row, TallyFigures& figures);

    LevelMoney& money;
    float fraction;
    bool withPanel;
    bool relax;
    bool credited = false;
};
