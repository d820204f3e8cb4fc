#pragma once
// The row templates of "Statistics.xml" besides the money figures (StatNumberRow): plain records
// copied into running pieces when the sheet starts. A missing attribute reads 0 (or false, or
// empty), a missing timeScale 1.
#include "Levels/StatAttributes.h"
#include "math/IPoint.h"

#include <string>

// "HorizontalLine": a rule revealed sideways.
struct StatRuleRow
{
    float pause = 0.0f;
    float pauseRelax = 0.0f;
    IPoint pos;
    float timeScale = 1.0f;
    bool fromLeftToRight = false;
    bool needPlaySound = false;
    std::string name; // texture id

    float time(bool relax) const { return relax ? pauseRelax : pause; }
    static StatRuleRow read(StatAttributes::Node* element, StatAttributes& attributes);
};

// "Plus": a plus sign drawn bar by bar.
struct StatPlusRow
{
    float pause = 0.0f;
    float pauseRelax = 0.0f;
    IPoint pos;
    float timeScale = 1.0f;

    static StatPlusRow read(StatAttributes::Node* element, StatAttributes& attributes);
};

// "Circle": a ring drawn as a growing pie around the total.
struct StatCircleRow
{
    float pause = 0.0f;
    float pauseRelax = 0.0f;
    IPoint pos;
    std::string texID;
    float startAngle = 0.0f; // fraction of a full turn, clockwise from straight up
    float timeScale = 1.0f;

    float time(bool relax) const { return relax ? pauseRelax : pause; }
    static StatCircleRow read(StatAttributes::Node* element, StatAttributes& attributes);
};
