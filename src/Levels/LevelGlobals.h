#pragma once
// The process-wide values of the hidden-object level: written by the level screen (the level
// state) or the field, read by the field, the customers, the desk and the clock. One each; never
// saved. resetLevelGlobals puts every one back to its start-up value (tests, a new level screen).
#include "math/SplinePath.h"

#include <string>

class TaskTutorial;

// 0 idle, 1 started, 2 playing, 3 ending, 4 statistics, 5 complete, 6 dialogue before, 7 after.
enum LevelStates
{
    LevelIdle = 0,
    LevelStarted = 1,
    LevelPlaying = 2,
    LevelEnding = 3,
    LevelStatistics = 4,
    LevelComplete = 5,
    LevelDialogBefore = 6,
    LevelDialogAfter = 7,
};

extern int levelState;
extern TaskTutorial* levelTutorial;
extern int isCollectorLevel;
extern int defaultLevelCount;
extern bool testMode;
extern bool editMode;
extern std::string bonusLevelName;
// (logical width − 1024) / 2, truncated: the levels are laid out 1024 units wide.
extern int wideScreenMargin;
extern SplinePath<float> itemScaleSpline;
extern SplinePath<float> hintFlyScaleSpline;

// The field's own process-wide values.
extern float fieldTime;          // sum of every field update's frame time
extern float photoTimer;         // while positive, finds earn the photo bonus
extern float timeSinceLastFind;
extern int findStreak;

void resetLevelGlobals();

// The level tutorial's current step is that one; with no tutorial only the empty step is current.
bool isTutorialStep(const std::string& name);
