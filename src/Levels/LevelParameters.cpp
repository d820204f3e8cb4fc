/*
 * Reads single values by name from a VariableSet and adds to saved statistics. The four typed
 * readers share one template, which answers a missing name or another kind with a default value,
 * and the level parameter calls go through them with the game state's set.
 */
#include "Levels/LevelParameters.h"

#include "Core/Util/Log.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/Unavailable.h"

#include <cstdlib>

namespace {

template <typename T>
T readAs(const VariableSet& set, const std::string& name, const char* kind)
{
    const auto found = set.values().find(name);
    if (found == set.values().end())
        return T();
    // The pointer form of boost::get gives null on another kind instead of throwing. Nothing is
    // converted, so an int asked for as a float reads 0.
    if (const T* value = boost::get<T>(&found->second))
        return *value;
    if (firstTimeInProcess("Level values: " + name + "/" + kind))
        logError("Level values", "\"" + name + "\" is not stored as " + kind + "; read as 0");
    return T();
}

} // namespace

int readInt(const VariableSet& set, const std::string& name)
{
    return readAs<int>(set, name, "an int");
}

float readFloat(const VariableSet& set, const std::string& name)
{
    return readAs<float>(set, name, "a float");
}

std::string readString(const VariableSet& set, const std::string& name)
{
    return readAs<std::string>(set, name, "a text");
}

IPoint readPoint(const VariableSet& set, const std::string& name)
{
    return readAs<IPoint>(set, name, "a point");
}

int levelParameterInt(const std::string& key)
{
    return readInt(gameInfo.getISpyParameters(), key);
}

float levelParameterFloat(const std::string& key)
{
    return readFloat(gameInfo.getISpyParameters(), key);
}

void addToLevelStat(const std::string& key, int amount)
{
    if (!gameInfo.getGlobalBool("IsSaveStat", false))
        return;
    // atoi gives 0 for a text without leading digits.
    const int old = std::atoi(gameInfo.GetStatValue("HO", key).c_str());
    gameInfo.SaveStat("HO", key, old + amount);
}
