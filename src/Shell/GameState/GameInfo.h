#pragma once
// The game's persistent state: the player profiles and the active player, the game-wide variables of
// the engine's store, start-up flags, the game time, options, the level choice and the shuffle bags.
// One object lives for the whole process (`gameInfo`); it is filled from the saved game at start-up
// and written back at exit. Every profile is a shared record, and the active record is never null:
// without profiles it is an anonymous record outside the list, so variables can be used at any time.
#include <map>
#include <memory>
#include <string>

#include "Core/App/VariableSet.h"
#include "Core/GameData/IGameInfo.h"
#include "Shell/GameState/GameLinks.h"
#include "Shell/GameState/PlayerInfo.h"
#include "Shell/GameState/RandomBag.h"

class TiXmlDocument;
class TiXmlElement;

class GameInfo : public IGameInfo
{
public:
    using PlayerInfo = ::PlayerInfo;
    using PlayerPtr = std::shared_ptr<PlayerInfo>;

    // The temporary name RestartGame builds the fresh profile under; never saved.
    static constexpr const char* kRestartName = "~NewPlayer";
    static constexpr const char* kSaveFileName = "GameInfo.xml";

    GameInfo();
    ~GameInfo() override;

    // --- Profiles ---------------------------------------------------------------------------------
    // The most profiles the game keeps, made or read from the saved game: a saved game with a
    // hundred thousand took gigabytes to load and many seconds to save at exit.
    static constexpr std::size_t kMostPlayers = 100;
    // False, nothing changed, when the name is empty or exists, or (logged) when kMostPlayers
    // profiles exist already; RestartGame's temporary profile, which replaces one, is let through.
    bool AddNewPlayer(const std::string& name);
    void DeletePlayer(const std::string& name);   // the active record stays alive as it is
    // Refused (logged) onto a name another profile has; nothing for an empty, equal or unknown name.
    void RenamePlayer(const std::string& newName, const std::string& oldName);
    void setActivePlayer(const std::string& name);
    void RestartGame();
    void ContinueSavedGame();
    bool NoPlayers() const { return players.empty(); }
    int getNumberOfPlayers() const { return static_cast<int>(players.size()); }
    bool isPlayerExist(const std::string& name) const { return players.count(name) != 0; }
    std::string getPlayerName(int index) const;   // in byte order of the names; "" out of range
    const std::string& getName() const { return activePlayerName; }
    std::string getUniqueName() const;
    // The global "nextUniqueId", which then goes up by one. One that a new profile cannot take (below
    // 0, or the largest int, whose successor would overflow) is first replaced, with a log line, by
    // a number no profile's "uniqueName" holds.
    int NextUniqueId();

    PlayerInfo& activePlayer() { return *activeRecord; }
    const PlayerInfo& activePlayer() const { return *activeRecord; }
    // The active record's script store, sharing ownership of the record: it stays valid whatever
    // happens to the profile list later.
    std::shared_ptr<MyDataStore> activeScriptStore() const;
    const std::map<std::string, PlayerPtr>& getPlayers() const { return players; }

    // --- The active player's variables ------------------------------------------------------------
    int getLocalInt(const std::string& key, int defaultValue) const;
    void setLocalInt(const std::string& key, int value);
    bool getLocalBool(const std::string& key, bool defaultValue) const;
    void setLocalBool(const std::string& key, bool value);
    float getLocalFloat(const std::string& key, float defaultValue) const;
    void setLocalFloat(const std::string& key, float value);
    std::string getLocalString(const std::string& key, const std::string& defaultValue) override;
    void setLocalString(const std::string& key, const std::string& value) override;
    std::string GetDogName() const;
    void SetDogName(const std::string& name);

    // --- Hints and purchases ----------------------------------------------------------------------
    // A lesson or story task that has begun (a task queue's done key as its task starts): it counts
    // as shown for this run, so that nobody queues it again, but only ShowHint, once it has ended,
    // puts it into the saved game. A lesson cut by a stop or by its owner comes again next time.
    void BeginHint(const std::string& name);
    void ShowHint(const std::string& name);
    void HintClear(const std::string& name);
    // Shown, or begun in this run.
    bool HintWasShowed(const std::string& name) const;
    void ClearShowedHints();
    void SetPurchaseLevel(const std::string& id);            // the first purchase's level is kept
    int GetLevelAfterPurchase(const std::string& id) const;  // -1 without a record
    void SetNewPurchaseProgress(const std::string& name, const PlayerInfo::ProgressList& list);
    PlayerInfo::ProgressList GetNewPurchaseProgress(const std::string& name) const;

    // --- Purchase-progress string ("GardenProgress") ----------------------------------------------
    std::string GetGardenProgress() const;
    void SetGardenProgress(const std::string& text);
    int GetFirstNotBuy() const;
    int StartGardenMusic() const { return GetFirstNotBuy(); }
    int GetNumberOfPurchase() const;
    int getGardenIter() const;
    std::string NormaliseGardenProgress(const std::string& text) const;

    // --- Levels and time --------------------------------------------------------------------------
    void SetFirstInNewIter(bool first);
    void LoadISpyParameters();
    VariableSet& getISpyParameters() { return iSpyParameters; }
    void AddTime(float seconds);
    float getGameTime() const { return gameTime / 60.0f; }
    float GetTotalTime() const { return activeRecord->totalTime; }

    // --- Flags ------------------------------------------------------------------------------------
    bool IsScreenSaver() const { return screenSaver; }
    void SetScreenSaverMode(bool on);

    // --- Screensaver registration and options -----------------------------------------------------
    // "enableScreenSaver" := whether the registered screensaver is one of ours; "ScreensaverMode"
    // := its scene when it is.
    void CheckInstallSS();
    // Registers the screensaver of the current "ScreensaverMode", or removes the registration.
    void InstallScreensaver(bool install);
    // Nothing when the screensaver is off and stays off; else stores and (un)registers.
    void setEnableSS(bool on);
    bool getEnableSS() const { return getGlobalBool("enableScreenSaver", false); }
    void setMuteSS(bool on) { setGlobalBool("muteScreenSaver", on); }
    bool getMuteSS() const { return getGlobalBool("muteScreenSaver", false); }
    void setRainSS(bool on) { setGlobalBool("enableRainInScreenSaver", on); }
    bool isRainInScreenSaver() const { return getGlobalBool("enableRainInScreenSaver", false); }
    int getMusicVolumeInScreenSaver() const { return getGlobalInt("ScreenSaverMusicVolume", 0); }
    void setMusicVolumeInScreenSaver(int v) { setGlobalInt("ScreenSaverMusicVolume", clampVolume(v)); }
    int getSoundVolumeInScreenSaver() const { return getGlobalInt("ScreenSaverSoundVolume", 0); }
    void setSoundVolumeInScreenSaver(int v) { setGlobalInt("ScreenSaverSoundVolume", clampVolume(v)); }
    int getEnvVolumeInScreenSaver() const { return getGlobalInt("ScreenSaverEnvVolume", 0); }
    void setEnvVolumeInScreenSaver(int v) { setGlobalInt("ScreenSaverEnvVolume", clampVolume(v)); }
    int getRainStrenghtSS() const { return getGlobalInt("ScreenSaverRainStrenght", 0); }
    void setRainStrenghtSS(int v) { setGlobalInt("ScreenSaverRainStrenght", v); }
    // The key/value file of the registration (tests point it elsewhere).
    void setScreensaverFile(const std::string& path) { screensaverFile = path; }
    std::string getScreensaverFile() const;
    bool PremiumMode() const { return premium; }
    void SetPremiumMode(bool on) { premium = on; }
    bool IsMoreGames() const { return moreGames; }
    void SetMoreGames(bool on) { moreGames = on; }
    float GetTextSpeed() const { return textSpeed; }
    void SetTextSpeed(float speed) { textSpeed = speed; }

    // --- Statistics tables of the active player (only while the global bool "IsSaveStat" is true) -
    void StatNewRow(const std::string& table);
    void saveStat(const std::string& table, const std::string& key, const std::string& value);
    void SaveStat(const std::string& table, const std::string& key, int value);
    // A float with the stream's default precision, a bool as "1" or "0", a text unchanged.
    void SaveStat(const std::string& table, const std::string& key, float value);
    void SaveStat(const std::string& table, const std::string& key, bool value);
    void SaveStat(const std::string& table, const std::string& key, const std::string& value);
    // A literal is a text, not a bool.
    void SaveStat(const std::string& table, const std::string& key, const char* value);
    // "" while switched off.
    std::string GetStatValue(const std::string& table, const std::string& key) const;

    // --- The saved game ---------------------------------------------------------------------------
    // The folder that holds the saved game (ending in "/"); the user's data folder unless set.
    void setSaveFolder(const std::string& folder) { saveFolder = folder; }
    std::string getSavePath() const;
    // Writes the saved game (never in screensaver mode); false, logged, when the write failed.
    bool Save();
    // Saves now, so that the marks just set (a story counted from its start) outlive a kill before
    // the next save. Only for a profile of the list, not half-way through a restart, and not while
    // a quest runs: the shut-down closes a running quest before it saves, and a save now would keep
    // it open; the marks then reach the saved game with the next save. True when it was written.
    bool SaveMarksNow();
    // Reads the saved game. A file that does not parse is kept aside and the state starts fresh.
    void Load();
    // Reads a saved game's text; false, with the reason, when it does not parse (nothing changes).
    bool LoadFromText(const std::string& text, std::string& reason);

    // --- Level choice, scenes, story history, shuffle bags ----------------------------------------
    int getRandom(const std::string& bag, int min, int max);
    void AddShowLevel(const std::string& level, int flag) { activeRecord->AddShowLevel(level, flag); }
    int GetCostLevel(const std::string& level) const;
    bool MakeShowCollector(const std::string& level) const { return activeRecord->IsNotRecentLevel(level); }
    std::string ChooseNextLevel() const { return activeRecord->ChooseNextLevel(); }
    void AddSceneInfo(const std::string& scene, const std::string& group);
    void DeleteSceneInfo(const std::string& scene);
    void DeleteSceneGroup(const std::string& group);
    std::string GetRandomScene(const std::string& group) const { return activeRecord->GetRandomScene(group); }
    void SetShowHistory(const std::string& name);
    void KillSomeHistory(const std::string& name);
    bool HistoryWasShow(const std::string& name) const;
    bool HistoryWasNotShow(const std::string& name) const { return !HistoryWasShow(name); }

    // --- Options ----------------------------------------------------------------------------------
    // Volumes are percentages: a setter keeps the value within 0 ... 100.
    static constexpr int kLoudest = 100;
    static int clampVolume(int value) { return value < 0 ? 0 : value > kLoudest ? kLoudest : value; }
    int getMusicVolume() const { return getGlobalInt("MusicVolume", 0); }
    void setMusicVolume(int value) { setGlobalInt("MusicVolume", clampVolume(value)); }
    int getSoundVolume() const { return getGlobalInt("SoundVolume", 0); }
    void setSoundVolume(int value) { setGlobalInt("SoundVolume", clampVolume(value)); }
    int getEnvVolume() const { return getGlobalInt("SoundEnvironment", 75); }
    void setEnvVolume(int value) { setGlobalInt("SoundEnvironment", clampVolume(value)); }
    int getSpeedText() const { return getGlobalInt("SpeedText", 0); }
    void setSpeedText(int value) { setGlobalInt("SpeedText", value); }
    bool isFullScreen() const { return getGlobalBool("FullScreen", false); }
    void setFullScreen(bool on);
    bool isISpyHint() const { return getGlobalBool("ISpyHint", false); }
    void setISpyHint(bool on) { setGlobalBool("ISpyHint", on); }
    bool isHintsEnabled() const { return getLocalBool("HintsEnabled", false); }
    void setHintsEnabled(bool on) { setLocalBool("HintsEnabled", on); }
    bool isCustomCursor() const;
    void setCustomCursor(bool on);
    bool isRelaxMode() const;
    void setRelaxMode(bool on) { setLocalBool("RelaxMode", on); }

    // Game-wide variables as scripts see them.
    bool getBool(const std::string& key) const { return getGlobalBool(key, false); }
    void setBool(const std::string& key, bool value) { setGlobalBool(key, value); }
    int getInt(const std::string& key) const { return getGlobalInt(key, 0); }
    float getFloat(const std::string& key) const { return getGlobalFloat(key, 0.0f); }
    std::string GetGlobalStringOrEmpty(const std::string& key) const { return getGlobalString(key, ""); }

    // Developer switches.
    void ToggleSoundsScreen();
    void ShowDebagScreen();
    void ChangeResolution();

    // Command-line mode: the rest of a command line that begins with "--mode=".
    void SetModeFromArgument(const std::string& commandLine);
    const std::string& GetMode() const { return mode; }

    // How many load steps the last load of this kind took, under a key per kind of run.
    std::string GetLoadScreenKey() const;
    void InitLoadProgress();
    void CountLoadStep();
    int GetExpectedLoadSteps() const { return expectedLoadSteps; }

    // Opens the maker's site at exit when the settings ask for it (never in screensaver mode).
    void GoToSite();

    // --- Links to later subsystems (not owned; null until they register) -------------------------
    void setHall(IHallLink* hall) { hallLink = hall; }
    void setStatistics(IStatisticsLink* statistics) { statisticsLink = statistics; }

private:
    // Makes the named profile the active record; an unknown name gets a fresh anonymous record.
    void ActivateByName(const std::string& name);
    // setActivePlayer without telling the hall.
    void switchActivePlayer(const std::string& name);
    void applyCustomCursor() const;
    void publishActivePlayer();
    void buildSaveDocument(TiXmlDocument& document);
    void readSaveDocument(const TiXmlElement* root);
    // A number for "nextUniqueId" that no profile's "uniqueName" ("UN-<n>") holds.
    int freeUniqueId() const;
    // Replaces a "nextUniqueId" that NextUniqueId could not hand out (see there), with a log line.
    void checkNextUniqueId();
    void keepCorruptSaveAside(const std::string& path, const std::string& reason) const;

    std::string mode;
    float gameTime = 0.0f;  // seconds, all players
    int version = 0;
    int expectedLoadSteps = 0;
    std::string loadScreenKey;
    std::string activePlayerName;
    std::map<std::string, PlayerPtr> players;
    bool screenSaver = false;
    bool premium = false;
    bool moreGames = true;
    std::map<std::string, RandomBag> bags;
    float textSpeed = 1.0f;
    VariableSet iSpyParameters;
    PlayerPtr activeRecord;
    std::string saveFolder;
    std::string screensaverFile;
    IHallLink* hallLink = nullptr;
    IStatisticsLink* statisticsLink = nullptr;
};

// The process's one game state.
extern GameInfo gameInfo;
