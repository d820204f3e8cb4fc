#pragma once
// The row templates of "Statistics.xml" besides the money figures (StatNumberRow): plain records
// copied into running pieces when the sheet starts. A missing attribute reads 0 (or false, or
// empty), a missing timeScale 1.
#include "Levels/StatAttributes.h"
#include "math/IPoint.h"

#include <string>

// "HorizontalLine": a rule revealed sideways.
struct StatRuleRow : StatRowTiming
{
    bool fromLeftToRight = false;
    bool needPlaySound = false;
    std::string name; // texture id

    static StatRuleRow read(StatAttributes::Node* element, StatAttributes& attributes);
};

// "Plus": a plus sign drawn bar by bar.
struct StatPlusRow : StatRowTiming
{
    static StatPlusRow read(StatAttributes::Node* element, StatAttributes& attributes);
};

// "Circle": a ring drawn as a growing pie around the total.
struct StatCircleRow : StatRowTiming
{
    std::string texID;
    float startAngle = 0.0f; // fraction of a full turn, clockwise from straight up

    static StatCircleRow read(StatAttributes::Node* element, StatAttributes& attributes);
};
