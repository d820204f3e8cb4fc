/*
 * Holds the single definitions of the level's shared values and the reset that brings them back.
 * The start-up values are written twice, so a change to an initialiser belongs in
 * resetLevelGlobals as well.
 */
#include "Levels/LevelGlobals.h"

#include "Quests/TaskTutorial.h"

int levelState = LevelIdle;
TaskTutorial* levelTutorial = nullptr;
int isCollectorLevel = 0;
int defaultLevelCount = 20;
bool testMode = false;
bool editMode = false;
std::string bonusLevelName;
int wideScreenMargin = 0;
SplinePath<float> itemScaleSpline;
SplinePath<float> hintFlyScaleSpline;

float fieldTime = 0.0f;
float photoTimer = -7.0f;
float timeSinceLastFind = 100.0f;
int findStreak = 0;

void resetLevelGlobals()
{
    levelState = LevelIdle;
    // Only the pointer is dropped; the tutorial itself is not deleted here.
    levelTutorial = nullptr;
    isCollectorLevel = 0;
    defaultLevelCount = 20;
    testMode = false;
    editMode = false;
    bonusLevelName.clear();
    wideScreenMargin = 0;
    itemScaleSpline.Clear();
    hintFlyScaleSpline.Clear();
    fieldTime = 0.0f;
    photoTimer = -7.0f;
    timeSinceLastFind = 100.0f;
    findStreak = 0;
}

bool isTutorialStep(const std::string& name)
{
    return levelTutorial ? levelTutorial->IsCurrentStep(name) : name.empty();
}
