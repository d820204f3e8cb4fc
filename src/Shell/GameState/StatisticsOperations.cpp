// Recording the statistics tables: the player's tables and the game state's operations on the
// active player's, which do something only while the global bool "IsSaveStat" is true.
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameState/PlayerInfo.h"
#include "Core/Util/Parse.h"

void PlayerInfo::SetStatValue(const std::string& table, const std::string& key, const std::string& value)
{
    auto found = stats.find(table);
    if (found == stats.end()) // a table nobody defined: kept in memory only, with one row
        found = stats.emplace(table, StatRecord {"", "", {MyDataStore()}}).first;
    found->second.SetValue(key, value);
}

std::string PlayerInfo::GetStatValue(const std::string& table, const std::string& key) const
{
    auto found = stats.find(table);
    return found == stats.end() ? "-1" : found->second.GetValue(key);
}

void GameInfo::StatNewRow(const std::string& table)
{
    if (getGlobalBool("IsSaveStat", false))
        activeRecord->stats[table].NewRow();
}

void GameInfo::saveStat(const std::string& table, const std::string& key, const std::string& value)
{
    if (getGlobalBool("IsSaveStat", false))
        activeRecord->SetStatValue(table, key, value);
}

void GameInfo::SaveStat(const std::string& table, const std::string& key, int value)
{
    saveStat(table, key, std::to_string(value));
}

void GameInfo::SaveStat(const std::string& table, const std::string& key, float value)
{
    saveStat(table, key, FloatToString(value));
}

void GameInfo::SaveStat(const std::string& table, const std::string& key, bool value)
{
    saveStat(table, key, value ? "1" : "0");
}

void GameInfo::SaveStat(const std::string& table, const std::string& key, const std::string& value)
{
    saveStat(table, key, value);
}

void GameInfo::SaveStat(const std::string& table, const std::string& key, const char* value)
{
    saveStat(table, key, value ? value : "");
}

std::string GameInfo::GetStatValue(const std::string& table, const std::string& key) const
{
    if (!getGlobalBool("IsSaveStat", false))
        return "";
    return activeRecord->GetStatValue(table, key);
}
