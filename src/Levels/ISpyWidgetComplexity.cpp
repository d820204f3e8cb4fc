// The level screen's complexity maps: written for "needComplex" levels while the level list is
// read, into the developer data folder, and only with "DevMode".
#include "Core/Util/Log.h"
#include "Levels/ComplexityMap.h"
#include "Levels/ISpyWidget.h"
#include "Shell/DevDataFolder.h"
#include "Shell/GameState/GameInfo.h"

bool ISpyWidget::GenerateComplexityMap(const std::string& levelPath)
{
    const std::string file = ComplexityMap::FileName(levelPath);
    if (!gameInfo.getBool("DevMode"))
    {
        logMessage("Complexity map not written without DevMode: " + file);
        return false;
    }
    ComplexityMap map;
    map.Build(DevDataReadPath(levelPath)); // an unreadable level gives an empty map
    if (!WriteDevDataFile(file, map.ToXml()))
        return false;
    logMessage("Complexity map written: " + DevDataFolder() + file);
    return true;
}
