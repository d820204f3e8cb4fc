// The collector level's start: a normal start but for the collector flag, the kept field lock and
// the count of levels since the last collector level starting again.
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"
#include "Shell/GameState/GameInfo.h"

void ISpyWidget::StartCollectorLevel(const std::string& levelId)
{
    levelName = levelInfos.count(levelId) || levelInfos.empty() ? levelId : levelInfos.begin()->first;
    isCollectorLevel = 1;
    gameInfo.setLocalInt("LevelsAfterCollector", 0);
    beginLevel(currentLevel());
}
