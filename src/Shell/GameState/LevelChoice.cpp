// Shuffle bags, level counts, scenes and the story history of the active player.
#include "Shell/GameState/GameInfo.h"

#include "Core/Util/Log.h"

#include <string>

// The first call for a name creates its bag and fills it for the range; later calls go straight to
// Draw, which refills it when needed.
int GameInfo::getRandom(const std::string& bag, int min, int max)
{
    auto [entry, created] = bags.try_emplace(bag);
    // firstTooWide changes the bag's flag, so it must stay behind the width test: a narrow range
    // then does not use up the single log line.
    if (RandomBag::isTooWide(min, max) && entry->second.firstTooWide())
        logMessage("Random bag \"" + bag + "\": " + std::to_string(min) + " ... " + std::to_string(max)
                   + " holds more than " + std::to_string(RandomBag::kMostValues)
                   + " values; they are drawn at random, not once each per round");
    if (created)
        entry->second.Refill(min, max, -1);
    return entry->second.Draw(min, max);
}

int GameInfo::GetCostLevel(const std::string& level) const
{
    auto found = activeRecord->showLevelInfo.find(level);
    return found == activeRecord->showLevelInfo.end() ? 0 : found->second;
}

// A scene that is already listed keeps its first group.
void GameInfo::AddSceneInfo(const std::string& scene, const std::string& group)
{
    activeRecord->scenesInfo.try_emplace(scene, group);
}

void GameInfo::DeleteSceneInfo(const std::string& scene)
{
    activeRecord->scenesInfo.erase(scene);
}

void GameInfo::DeleteSceneGroup(const std::string& group)
{
    std::erase_if(activeRecord->scenesInfo, [&](const auto& entry) { return entry.second == group; });
}

// The old "LastHistory" has to move to "LastLastHistory" before it is overwritten. After "A" and
// then "B", they hold "B" and "A".
void GameInfo::SetShowHistory(const std::string& name)
{
    activeRecord->historyInfo.insert(name);
    setLocalString("LastLastHistory", getLocalString("LastHistory", ""));
    setLocalString("LastHistory", name);
}

// A name that is not in the history changes nothing, not even "LastHistory".
void GameInfo::KillSomeHistory(const std::string& name)
{
    if (activeRecord->historyInfo.erase(name) == 0)
        return;
    setLocalString("LastHistory", getLocalString("LastLastHistory", ""));
}

bool GameInfo::HistoryWasShow(const std::string& name) const
{
    return activeRecord->historyInfo.count(name) != 0;
}
