#pragma once
// One player's profile: the player's variables, the scripts' scratch store and the progress
// collections (hints, story history, scenes, levels played, purchases). Held by shared pointer, so a
// record that scripts or the game still hold outlives its removal from the profile list.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Shell/GameState/MyDataStore.h"
#include "Shell/GameState/StatRecord.h"

class PlayerInfo
{
public:
    using ProgressList = std::vector<std::pair<int, int>>;  // (progress, num)

    static constexpr std::size_t kLastLevelsKept = 5;

    MyDataStore variables;
    MyDataStore scriptStore;
    float totalTime = 0.0f;
    std::set<std::string> showedHints;
    std::set<std::string> hintsBegun;                     // begun, not yet shown to the end (not saved)
    std::set<std::string> historyInfo;
    std::map<std::string, std::string> scenesInfo;        // scene -> group
    std::map<std::string, ProgressList> newPurchase;
    std::map<std::string, int> showLevelInfo;             // level -> times played
    std::deque<std::string> lastLevels;                   // oldest first
    std::map<std::string, int> purchaseLevelInfo;         // purchase id -> absolute level number
    std::map<std::string, StatRecord> stats;              // statistics tables by name (not saved here)

    // key := value in the newest row of the table; a table nobody defined is made, with one row.
    void SetStatValue(const std::string& table, const std::string& key, const std::string& value);
    // The key's value in the table's newest row; "-1" without the table, a row or the key.
    std::string GetStatValue(const std::string& table, const std::string& key) const;

    // Records a level: flag -1 after it was played, 0 to register it; remembers it among the last five.
    void AddShowLevel(const std::string& level, int flag);
    // False when the level is one of the last three played.
    bool IsNotRecentLevel(const std::string& level) const;
    // A random level, weighted down by the times played, avoiding the last five; "" without levels.
    std::string ChooseNextLevel() const;
    // A random scene of the group (of all scenes for ""); "" when there is none (reported when the
    // list is not empty but the group has no scene).
    std::string GetRandomScene(const std::string& group) const;

    bool operator==(const PlayerInfo&) const = default;
};
