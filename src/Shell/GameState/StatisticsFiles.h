#pragma once
// The players' statistics tables for play testing: "StatInfo.xml" in the game folder defines them
// ("StatInFile" elements: "param" the column keys, "fileName" + "typeFile" the file, "nameStat" the
// table's name); each player's files live under the user folder in "Log/<unique name>/". A unique
// name outside [A-Za-z0-9_-] becomes "0", and a file name that could leave that folder is refused,
// so data can never make the game write elsewhere.
#include <map>
#include <string>

#include "Shell/GameState/GameLinks.h"
#include "Shell/GameState/StatRecord.h"

class StatisticsFiles : public IStatisticsLink
{
public:
    // The folder the tables' paths are relative to, ending in "/".
    void setUserFolder(const std::string& folder) { userFolder = folder; }

    // The tables "StatInfo.xml" defines, with what their files already hold.
    void LoadStatDefinitions(PlayerInfo& player) override;
    void SaveStats(const PlayerInfo& player) override;

    // The tables a definitions text defines for a player of that unique name, empty (no rows); the
    // first definition of a name wins. Broken XML and refused file names are logged.
    static std::map<std::string, StatRecord> ReadDefinitions(const std::string& xmlText, const std::string& uniqueName);
    // The unique name as a folder name: itself when made of letters, digits, "_" and "-", else "0".
    static std::string FolderName(const std::string& uniqueName);

private:
    std::string userFolder;
};
