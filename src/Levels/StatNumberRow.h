#pragma once
// One "Number" row of "Statistics.xml": a money figure of the statistics sheet. Its name says
// which money it shows ("SellMoney", "FoundMoney", "TimeBonus", "TotalMoney"; any other shows 0).
#include "Levels/StatAttributes.h"
#include "math/IPoint.h"

#include <string>
#include <vector>

struct StatNumberRow : StatRowTiming
{
    std::string name;
    int shift = 0;
    bool fromLeftToRight = false;
    std::string nameEff;
    float pauseEff = 0.0f;

    // A missing attribute reads 0 (or empty, or false; timeScale 1); a flag is set only by "true".
    static StatNumberRow read(StatAttributes::Node* element, StatAttributes& attributes);
    // Every "Number" child of the root, in file order.
    static std::vector<StatNumberRow> readAll(StatAttributes::Node* root, StatAttributes& attributes);
};
