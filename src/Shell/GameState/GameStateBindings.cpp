/*
 * Describes the game state and the variable store to Lua and puts one object of each into a Lua
 * state. RegisterClasses registers both classes, and SetGlobals sets the globals "gameInfo" and
 * "lua_Info". Each binding is a small lambda that forwards to the C++ method, so the text in def
 * is the name scripts use and the method behind it can change without them. Calls through
 * "gameInfo" look up the active player anew each time, while "lua_Info" holds the store of one
 * particular record.
 */
#include "Shell/GameState/GameStateBindings.h"

#include "Lua/Binding.h"
#include "Shell/GameState/GameInfo.h"

namespace GameState {

namespace {

using Lua::class_;
using S = const std::string&;

// The variable store as scripts see it. Each getter takes the value to fall back on as its last
// parameter, and array elements go in as text through addArrayElem. The lambdas name no return
// type, so whatever a getter returns reaches the binding as a value, not as a reference into the
// store.
Lua::Scope dataStoreClass()
{
    return class_<MyDataStore>("DataStore")
        .def("getInt", [](MyDataStore& d, S key, int value) { return d.getInt(key, value); })
        .def("getBool", [](MyDataStore& d, S key, bool value) { return d.getBool(key, value); })
        .def("getString", [](MyDataStore& d, S key, S value) { return d.getString(key, value); })
        .def("getFloat", [](MyDataStore& d, S key, float value) { return d.getFloat(key, value); })
        .def("setString", [](MyDataStore& d, S key, S value) { d.setString(key, value); })
        .def("setInt", [](MyDataStore& d, S key, int value) { d.setInt(key, value); })
        .def("setBool", [](MyDataStore& d, S key, bool value) { d.setBool(key, value); })
        .def("setFloat", [](MyDataStore& d, S key, float value) { d.setFloat(key, value); })
        .def("getSizeArray", [](MyDataStore& d, S key) { return d.getSizeArray(key); })
        .def("clearArray", [](MyDataStore& d, S key) { d.clearArray(key); })
        .def("addArrayElem", [](MyDataStore& d, S key, S value) { d.addArrayElem(key, value); })
        .def("getArrayElem", [](MyDataStore& d, S key, int index) { return d.getArrayElem(key, index); });
}

// Adds scenes, level choice and options to the class description and hands it on. The options live
// in two places: volumes, text speed, full screen and the ISpy hint are game-wide, while hints,
// custom cursor and relax mode belong to the active player and so can change when the player does.
// The volume setters keep 0 to 100, so a script that sets 130 reads back 100; setSpeedText stores
// its number unchanged.
class_<GameInfo> levelsAndOptions(class_<GameInfo> c)
{
    return c.def("AddSceneInfo", [](GameInfo& g, S scene, S group) { g.AddSceneInfo(scene, group); })
        .def("DeleteSceneInfo", [](GameInfo& g, S scene) { g.DeleteSceneInfo(scene); })
        .def("DeleteSceneGroup", [](GameInfo& g, S group) { g.DeleteSceneGroup(group); })
        .def("GetRandomScene", [](GameInfo& g, S group) { return g.GetRandomScene(group); })
        .def("RestartGame", [](GameInfo& g) { g.RestartGame(); })
        .def("MakeShowCollector", [](GameInfo& g, S level) { return g.MakeShowCollector(level); })
        .def("GetLevelAfterPurchase", [](GameInfo& g, S id) { return g.GetLevelAfterPurchase(id); })
        .def("GetCostLevel", [](GameInfo& g, S level) { return g.GetCostLevel(level); })
        .def("setMusicVolume", [](GameInfo& g, int v) { g.setMusicVolume(v); })
        .def("getMusicVolume", [](GameInfo& g) { return g.getMusicVolume(); })
        .def("setSoundVolume", [](GameInfo& g, int v) { g.setSoundVolume(v); })
        .def("setSpeedText", [](GameInfo& g, int v) { g.setSpeedText(v); })
        .def("getSoundVolume", [](GameInfo& g) { return g.getSoundVolume(); })
        .def("getSpeedText", [](GameInfo& g) { return g.getSpeedText(); })
        .def("setEnvVolume", [](GameInfo& g, int v) { g.setEnvVolume(v); })
        .def("getEnvVolume", [](GameInfo& g) { return g.getEnvVolume(); })
        .def("setHintsEnabled", [](GameInfo& g, bool on) { g.setHintsEnabled(on); })
        .def("isHintsEnabled", [](GameInfo& g) { return g.isHintsEnabled(); })
        .def("setFullScreen", [](GameInfo& g, bool on) { g.setFullScreen(on); })
        .def("isFullScreen", [](GameInfo& g) { return g.isFullScreen(); })
        .def("setISpyHint", [](GameInfo& g, bool on) { g.setISpyHint(on); })
        .def("isISpyHint", [](GameInfo& g) { return g.isISpyHint(); })
        .def("setCustomCursor", [](GameInfo& g, bool on) { g.setCustomCursor(on); })
        .def("isCustomCursor", [](GameInfo& g) { return g.isCustomCursor(); })
        .def("setRelaxMode", [](GameInfo& g, bool on) { g.setRelaxMode(on); })
        .def("isRelaxMode", [](GameInfo& g) { return g.isRelaxMode(); });
}

// Adds profiles, the active player's variables and the story history. RenamePlayer takes the new
// name first and the old one second, as the C++ method does; swapped arguments would still be
// accepted, since both are texts. AddNewPlayer passes its result on, so a script can tell that a
// name was refused, whereas the binding of Save returns nothing and a failed write shows in the
// log alone. getName returns a copy, because a lambda without a return type drops the reference.
class_<GameInfo> profilesAndVariables(class_<GameInfo> c)
{
    return c.def("AddNewPlayer", [](GameInfo& g, S name) { return g.AddNewPlayer(name); })
        .def("DeletePlayer", [](GameInfo& g, S name) { g.DeletePlayer(name); })
        .def("RenamePlayer", [](GameInfo& g, S newName, S oldName) { g.RenamePlayer(newName, oldName); })
        .def("setActivePlayer", [](GameInfo& g, S name) { g.setActivePlayer(name); })
        .def("NoPlayers", [](GameInfo& g) { return g.NoPlayers(); })
        .def("getName", [](GameInfo& g) { return g.getName(); })
        .def("getPlayerName", [](GameInfo& g, int index) { return g.getPlayerName(index); })
        .def("getNumberOfPlayers", [](GameInfo& g) { return g.getNumberOfPlayers(); })
        .def("GetFirstNotBuy", [](GameInfo& g) { return g.GetFirstNotBuy(); })
        .def("GetNumberOfPurchase", [](GameInfo& g) { return g.GetNumberOfPurchase(); })
        .def("isPlayerExist", [](GameInfo& g, S name) { return g.isPlayerExist(name); })
        .def("ContinueSavedGame", [](GameInfo& g) { g.ContinueSavedGame(); })
        .def("ToggleSoundsScreen", [](GameInfo& g) { g.ToggleSoundsScreen(); })
        .def("ShowDebagScreen", [](GameInfo& g) { g.ShowDebagScreen(); })
        .def("getGardenIter", [](GameInfo& g) { return g.getGardenIter(); })
        .def("getLocalInt", [](GameInfo& g, S key, int v) { return g.getLocalInt(key, v); })
        .def("getLocalBool", [](GameInfo& g, S key, bool v) { return g.getLocalBool(key, v); })
        .def("getLocalString", [](GameInfo& g, S key, S v) { return g.getLocalString(key, v); })
        .def("getLocalFloat", [](GameInfo& g, S key, float v) { return g.getLocalFloat(key, v); })
        .def("setLocalString", [](GameInfo& g, S key, S v) { g.setLocalString(key, v); })
        .def("setLocalInt", [](GameInfo& g, S key, int v) { g.setLocalInt(key, v); })
        .def("setLocalBool", [](GameInfo& g, S key, bool v) { g.setLocalBool(key, v); })
        .def("setLocalFloat", [](GameInfo& g, S key, float v) { g.setLocalFloat(key, v); })
        .def("PremiumMode", [](GameInfo& g) { return g.PremiumMode(); })
        .def("HistoryWasNotShow", [](GameInfo& g, S name) { return g.HistoryWasNotShow(name); })
        .def("HistoryWasShow", [](GameInfo& g, S name) { return g.HistoryWasShow(name); })
        .def("SetShowHistory", [](GameInfo& g, S name) { g.SetShowHistory(name); })
        .def("KillSomeHistory", [](GameInfo& g, S name) { g.KillSomeHistory(name); })
        .def("StartGardenMusic", [](GameInfo& g) { return g.StartGardenMusic(); })
        .def("Save", [](GameInfo& g) { g.Save(); });
}

// Adds the game-wide variables, hints, screensaver options and switches. getBool, getInt and
// getFloat take no fallback and give false, 0 or 0.0 for a missing key; the getGlobal variants let
// the script choose it. setEnableSS does more than store a flag, as it also registers or
// unregisters the screensaver. The three screensaver volumes are kept within 0 to 100, but the
// rain strength is stored as given. getGameTime answers in minutes: 90 seconds of play give 1.5.
class_<GameInfo> globalsAndSwitches(class_<GameInfo> c)
{
    return c.def("getBool", [](GameInfo& g, S key) { return g.getBool(key); })
        .def("setBool", [](GameInfo& g, S key, bool v) { g.setBool(key, v); })
        .def("getInt", [](GameInfo& g, S key) { return g.getInt(key); })
        .def("getFloat", [](GameInfo& g, S key) { return g.getFloat(key); })
        .def("getGlobalInt", [](GameInfo& g, S key, int v) { return g.getGlobalInt(key, v); })
        .def("setGlobalInt", [](GameInfo& g, S key, int v) { g.setGlobalInt(key, v); })
        .def("getGlobalFloat", [](GameInfo& g, S key, float v) { return g.getGlobalFloat(key, v); })
        .def("getGlobalString", [](GameInfo& g, S key, S v) { return g.getGlobalString(key, v); })
        .def("setGlobalString", [](GameInfo& g, S key, S v) { g.setGlobalString(key, v); })
        .def("HintWasShowed", [](GameInfo& g, S name) { return g.HintWasShowed(name); })
        .def("ShowHint", [](GameInfo& g, S name) { g.ShowHint(name); })
        .def("HintClear", [](GameInfo& g, S name) { g.HintClear(name); })
        .def("IsScreenSaver", [](GameInfo& g) { return g.IsScreenSaver(); })
        .def("SetScreenSaverMode", [](GameInfo& g, bool on) { g.SetScreenSaverMode(on); })
        .def("getEnableSS", [](GameInfo& g) { return g.getEnableSS(); })
        .def("setEnableSS", [](GameInfo& g, bool on) { g.setEnableSS(on); })
        .def("CheckInstallSS", [](GameInfo& g) { g.CheckInstallSS(); })
        .def("setMuteSS", [](GameInfo& g, bool on) { g.setMuteSS(on); })
        .def("getMuteSS", [](GameInfo& g) { return g.getMuteSS(); })
        .def("setRainSS", [](GameInfo& g, bool on) { g.setRainSS(on); })
        .def("isRainInScreenSaver", [](GameInfo& g) { return g.isRainInScreenSaver(); })
        .def("getMusicVolumeInScreenSaver", [](GameInfo& g) { return g.getMusicVolumeInScreenSaver(); })
        .def("setMusicVolumeInScreenSaver", [](GameInfo& g, int v) { g.setMusicVolumeInScreenSaver(v); })
        .def("getSoundVolumeInScreenSaver", [](GameInfo& g) { return g.getSoundVolumeInScreenSaver(); })
        .def("setSoundVolumeInScreenSaver", [](GameInfo& g, int v) { g.setSoundVolumeInScreenSaver(v); })
        .def("getEnvVolumeInScreenSaver", [](GameInfo& g) { return g.getEnvVolumeInScreenSaver(); })
        .def("setEnvVolumeInScreenSaver", [](GameInfo& g, int v) { g.setEnvVolumeInScreenSaver(v); })
        .def("getRainStrenghtSS", [](GameInfo& g) { return g.getRainStrenghtSS(); })
        .def("setRainStrenghtSS", [](GameInfo& g, int v) { g.setRainStrenghtSS(v); })
        .def("getRandom", [](GameInfo& g, S bag, int min, int max) { return g.getRandom(bag, min, max); })
        .def("ChangeResolution", [](GameInfo& g) { g.ChangeResolution(); })
        .def("GetGardenProgress", [](GameInfo& g) { return g.GetGardenProgress(); })
        .def("SetGardenProgress", [](GameInfo& g, S text) { g.SetGardenProgress(text); })
        .def("getGameTime", [](GameInfo& g) { return g.getGameTime(); })
        .def("GetMode", [](GameInfo& g) { return g.GetMode(); });
}

} // namespace

// Makes the description above reachable from outside the unnamed namespace.
Lua::Scope DataStoreClass()
{
    return dataStoreClass();
}

// Builds one description of GameInfo in three steps. Each helper takes the description by value
// and returns it with its own methods added, so the innermost call runs first and a new helper has
// to be put into this chain for its methods to reach scripts.
Lua::Scope GameInfoClass()
{
    return globalsAndSwitches(profilesAndVariables(levelsAndOptions(class_<GameInfo>("GameInfo"))));
}

void RegisterClasses(lua_State* L)
{
    // The inner parentheses make the comma an operator between the two scopes; without them C++23
    // would read two subscript arguments.
    Lua::module(L)[(DataStoreClass(), GameInfoClass())];
}

// Sets both globals in the given state. Each push is followed at once by lua_setglobal, which
// takes the value off again, so the Lua stack ends as it began.
void SetGlobals(lua_State* L, GameInfo& info)
{
    // Pushed as a reference, so info has to outlive the Lua state; the process-wide object does.
    Lua::pushReference(L, info);
    lua_setglobal(L, "gameInfo");
    // The pointer shares ownership of the active record, so scripts can go on using the store
    // after that profile is deleted. It stays with the record that is active now: after a change
    // of player the global has to be set again to reach the new player's variables.
    Lua::push(L, info.activeScriptStore());
    lua_setglobal(L, "lua_Info");
}

} // namespace GameState
