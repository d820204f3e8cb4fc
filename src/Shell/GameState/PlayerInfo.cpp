/*
 * Keeps a player's level history and makes random choices from it. AddShowLevel updates both the
 * play counts and the short list of last levels; IsNotRecentLevel reads that list, and
 * ChooseNextLevel uses both to favour levels that are neither recent nor often played.
 * GetRandomScene picks evenly among the listed scenes.
 */
#include "Shell/GameState/PlayerInfo.h"

#include <algorithm>
#include <vector>

#include "Core/Util/AssertionReport.h"
#include "math/Random.h"

namespace {

// rand() / 32768 scaled to n and truncated: an index below n.
std::size_t drawIndex(std::size_t n)
{
    // The generator gives at most 32767, so the result stays below n: for n = 4 the largest
    // product is 3.9999, which truncates to 3.
    return static_cast<std::size_t>(static_cast<double>(math::rand()) / 32768.0 * static_cast<double>(n));
}

// 0.9 to the power of the times played, in single precision step by step; 1 for 0 or below.
float levelWeight(int timesPlayed)
{
    float weight = 1.0f;
    for (int i = 0; i < timesPlayed; ++i)
        weight *= 0.9f;
    return weight;
}

} // namespace

void PlayerInfo::AddShowLevel(const std::string& level, int flag)
{
    // Calls with flags -1, -1 and 0 for a new level give counts of 1, 2 and 2.
    auto [entry, created] = showLevelInfo.try_emplace(level, flag != 0 ? 1 : 0);
    if (!created && flag == -1)
        ++entry->second;
    // A saved game may hold more than five; the next level trims them.
    while (lastLevels.size() >= kLastLevelsKept)
        lastLevels.pop_front();
    lastLevels.push_back(level);
}

bool PlayerInfo::IsNotRecentLevel(const std::string& level) const
{
    // Limited to the list's size, as stepping back three from the end of a shorter list would pass
    // its start.
    const std::size_t recent = std::min<std::size_t>(3, lastLevels.size());
    return std::find(lastLevels.end() - static_cast<std::ptrdiff_t>(recent), lastLevels.end(), level)
           == lastLevels.end();
}

std::string PlayerInfo::ChooseNextLevel() const
{
    if (showLevelInfo.empty())
        return "";
    std::vector<std::pair<const std::string*, int>> candidates;
    for (const auto& [name, count] : showLevelInfo)
        if (std::find(lastLevels.begin(), lastLevels.end(), name) == lastLevels.end())
            candidates.emplace_back(&name, count);
    // With few levels all of them may be recent; then every level is a candidate again.
    if (candidates.empty())
        for (const auto& [name, count] : showLevelInfo)
            candidates.emplace_back(&name, count);

    // Counts 0, 1 and 2 weigh 1, 0.9 and 0.81, with running sums 1, 1.9 and 2.71. A rand() of
    // 16384 gives v = 1.355, and the first sum that reaches it is the second, so the level played
    // once is chosen.
    std::vector<float> runningSums;
    float sum = 0.0f;
    for (const auto& candidate : candidates) {
        sum += levelWeight(candidate.second);
        runningSums.push_back(sum);
    }
    const float v = static_cast<float>(math::rand()) / 32768.0f * sum;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (runningSums[i] >= v)
            return *candidates[i].first;
    return *candidates.front().first;
}

std::string PlayerInfo::GetRandomScene(const std::string& group) const
{
    if (scenesInfo.empty())
        return "";
    std::vector<const std::string*> scenes;
    for (const auto& [scene, sceneGroup] : scenesInfo)
        if (group.empty() || sceneGroup == group)
            scenes.push_back(&scene);
    if (scenes.empty()) {
        ReportAssertionFailure("Assertion failed", "No any name scene in GetRandomScene with group = " + group,
                               __FILE__, __LINE__);
        return "";
    }
    return *scenes[drawIndex(scenes.size())];
}
