/*
 * Keeps the player profiles and answers questions about the one now playing. Names map to shared
 * records, and activeRecord points at the current one; the local variables, hints, purchases and
 * progress string are read and written through it, so a change of player redirects them together.
 * Switching always goes through switchActivePlayer, which also refreshes the published texts and
 * the cursor, while setActivePlayer adds the reload of the hall. Values shared by the profiles,
 * such as the next unique number, are global variables instead.
 */
#include "Shell/GameState/GameInfo.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

#include "Core/App/Application.h"
#include "Core/App/Message.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "Lua/CallLuaFunction.h"
#include "math/CheckedMath.h"

GameInfo gameInfo;

namespace {

// Twenty places, none bought: GetFirstNotBuy gives 0 for it and getGardenIter gives 1.
const std::string kUnboughtProgress(20, '0');

// Hands the message (publisher = text) straight to a widget of a layer; nothing when either is
// missing.
void sendToWidget(const std::string& layerName, const std::string& widgetName, const std::string& text)
{
    Layer* layer = Core::GUIManager::getLayer(layerName);
    GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
    if (widget)
        widget->AcceptMessage(Message(text));
}

} // namespace

// Starts with an empty record that is not in the list, so the local accessors have something to
// work on before a player is chosen.
GameInfo::GameInfo()
    : activeRecord(std::make_shared<PlayerInfo>())
{
    setGlobalBool("NeedDrawDebag", false);
}

GameInfo::~GameInfo() = default;

// --- Profiles ---------------------------------------------------------------------------------------

bool GameInfo::AddNewPlayer(const std::string& name)
{
    if (name.empty()) {
        logMessage("A player profile needs a name: none is made");
        return false;
    }
    // A name already taken is refused without making that player active.
    if (players.count(name))
        return false;
    // The restart name is exempt from the limit because RestartGame holds the old and the new
    // profile side by side for a moment.
    if (players.size() >= kMostPlayers && name != kRestartName) {
        logError("GameInfo", "there are " + std::to_string(kMostPlayers) + " players, the most the game keeps; \""
                                 + name + "\" is not made");
        return false;
    }
    // Listed before the switch: ActivateByName looks the name up, and would otherwise make a
    // separate record that is not in the list.
    players[name] = std::make_shared<PlayerInfo>();
    // The hall loads the new player once the defaults below are in place.
    switchActivePlayer(name);

    PlayerInfo& player = *activeRecord;
    player.variables.setString("uniqueName", "UN-" + std::to_string(NextUniqueId()));
    player.showedHints.clear();
    player.historyInfo.clear();
    MyDataStore& v = player.variables;
    v.setBool("HintsEnabled", true);
    v.setString("next level type", "match3");
    v.setInt("LevelNumber", 0);
    v.setInt("AbsoluteLevelNumber", 0);
    v.setInt("Cash", getGlobalInt("StartCash", 0));
    v.setInt("LevelAfterEndGame", 0);
    v.setString("GardenProgress", kUnboughtProgress);
    v.setFloat("TotalTime", 0.0f);
    v.setInt("NeedShowSale", 0);
    player.totalTime = 0.0f;
    player.newPurchase.clear();

    if (statisticsLink)
        statisticsLink->LoadStatDefinitions(player);
    player.showedHints.clear();
    if (hallLink)
        hallLink->ResetForNewGame();
    // The script runs after the defaults, so it can change them, and before the hall loads, so the
    // hall sees its values.
    CallLuaFunction("SetStartParameters");
    if (hallLink)
        hallLink->LoadHall();
    return true;
}

void GameInfo::DeletePlayer(const std::string& name)
{
    // If this is the active player, activeRecord still holds the record: local reads and writes go
    // on working, but on a profile that is no longer listed.
    players.erase(name);
}

void GameInfo::RenamePlayer(const std::string& newName, const std::string& oldName)
{
    if (newName.empty() || newName == oldName)
        return;
    auto old = players.find(oldName);
    if (old == players.end())
        return;
    // Renaming onto another profile's name would silently throw that profile away.
    if (players.count(newName)) {
        logError("Player \"" + oldName + "\" is not renamed: a player \"" + newName + "\" exists");
        return;
    }
    // This shared pointer keeps the record alive between the erase and the insertion under the new
    // name.
    PlayerPtr record = old->second;
    players.erase(old);
    players[newName] = record;
    // The record is the same under its new key, so setActivePlayer finds no change and publishes
    // the name without loading the hall again.
    if (oldName == activePlayerName)
        setActivePlayer(newName);
}

void GameInfo::ActivateByName(const std::string& name)
{
    auto found = players.find(name);
    // An unknown name gets a fresh, unlisted record rather than null, so code here can use
    // activeRecord without a test.
    activeRecord = found != players.end() ? found->second : std::make_shared<PlayerInfo>();
}

// A hall loaded for one player refuses to save into another's progress, so a change of player
// loads that player's hall: without it, nothing bought after the change would be saved.
void GameInfo::setActivePlayer(const std::string& name)
{
    const PlayerInfo* before = activeRecord.get();
    switchActivePlayer(name);
    // Records are compared, not names. An unknown name counts as a change, since ActivateByName
    // makes a new record for it.
    if (hallLink && activeRecord.get() != before)
        hallLink->LoadHall();
}

// Activation comes before publishing, which reads the level number from the new record.
// AddNewPlayer calls this directly to put off loading the hall.
void GameInfo::switchActivePlayer(const std::string& name)
{
    activePlayerName = name;
    ActivateByName(name);
    publishActivePlayer();
    applyCustomCursor();
}

void GameInfo::publishActivePlayer()
{
    setString("local:ActivePlayer", activePlayerName);
    // A player who has no such number yet is shown "1". Both strings are set before the texts are
    // refreshed.
    setString("local:Match3LevelNumberForShow", getLocalString("Match3LevelNumberForShow", "1"));
    Core::ResourceManagerImpl::instance().UpdateTexts();
}

void GameInfo::RestartGame()
{
    // A copy, because AddNewPlayer overwrites activePlayerName.
    const std::string name = activePlayerName;
    AddNewPlayer(kRestartName);
    if (name != kRestartName)
        players.erase(name);
    // For a player "Ann", the new record is made under the restart name, the old "Ann" is erased,
    // and the new record takes over her name. RenamePlayer refuses a name in use, so the erase has
    // to come first.
    RenamePlayer(name, kRestartName);
    ContinueSavedGame();
}

void GameInfo::ContinueSavedGame()
{
    sendToWidget("Hall", "Hall", "LoadHall");
    sendToWidget("Shop", "Shop", "InitShop");
}

std::string GameInfo::getPlayerName(int index) const
{
    // Counts in the container's own order, so an index may mean another player once a profile is
    // added, removed or renamed.
    if (index < 0 || index >= static_cast<int>(players.size()))
        return "";
    return std::next(players.begin(), index)->first;
}

std::string GameInfo::getUniqueName() const
{
    return activeRecord->variables.getString("uniqueName", "UN-1");
}

int GameInfo::NextUniqueId()
{
    // Brings the counter into 0 to INT_MAX - 1, so adding one below cannot overflow. A stored 7 is
    // handed out as 7 and leaves 8.
    checkNextUniqueId();
    const int id = getGlobalInt("nextUniqueId", 0);
    setGlobalInt("nextUniqueId", id + 1);
    return id;
}

int GameInfo::freeUniqueId() const
{
    // Wider than int, so that one past the largest number can be formed without overflow.
    std::set<long long> used;
    for (const auto& [name, player] : players) {
        const std::string unique = player->variables.getString("uniqueName", "");
        // Needs the prefix and at least one more character.
        if (unique.size() < 4 || unique.compare(0, 3, "UN-") != 0)
            continue;
        char* end = nullptr;
        const long long n = std::strtoll(unique.c_str() + 3, &end, 10);
        // The whole rest must be a number, so "UN-12x" is passed over. Digits too long for the
        // type come back as its largest value, which the upper limit rejects.
        if (*end == '\0' && n >= 0 && n <= INT_MAX)
            used.insert(n);
    }
    // One past the largest in use while that can still be handed out, else the smallest free one.
    if (used.empty())
        return 0;
    // With 0, 1 and 5 in use this gives 6. With 0, 1 and INT_MAX - 1 it fails, and the walk below
    // finds 2.
    if (*used.rbegin() + 1 < INT_MAX)
        return static_cast<int>(*used.rbegin() + 1);
    long long free = 0;
    // The set is sorted, so the first number that differs from the running count marks a gap.
    for (const long long n : used) {
        if (n != free)
            break;
        ++free;
    }
    return static_cast<int>(free);
}

void GameInfo::checkNextUniqueId()
{
    // A missing counter needs no repair: NextUniqueId reads it as 0.
    if (!hasGlobal("nextUniqueId"))
        return;
    const int next = getGlobalInt("nextUniqueId", 0);
    // INT_MAX itself is refused, because the number after it could not be stored.
    if (next >= 0 && next < INT_MAX)
        return;
    const int replacement = freeUniqueId();
    logError("Saved game", "The next profile number " + std::to_string(next) + " is out of range (0 to "
                               + std::to_string(INT_MAX - 1) + "); " + std::to_string(replacement) + " is used");
    setGlobalInt("nextUniqueId", replacement);
}

std::shared_ptr<MyDataStore> GameInfo::activeScriptStore() const
{
    // Points at the store but shares ownership of the whole record, so a holder keeps the profile
    // alive even after it is deleted or another player becomes active.
    return std::shared_ptr<MyDataStore>(activeRecord, &activeRecord->scriptStore);
}

// --- The active player's variables ------------------------------------------------------------------

int GameInfo::getLocalInt(const std::string& key, int defaultValue) const
{
    return activeRecord->variables.getInt(key, defaultValue);
}

void GameInfo::setLocalInt(const std::string& key, int value)
{
    activeRecord->variables.setInt(key, value);
}

bool GameInfo::getLocalBool(const std::string& key, bool defaultValue) const
{
    return activeRecord->variables.getBool(key, defaultValue);
}

void GameInfo::setLocalBool(const std::string& key, bool value)
{
    activeRecord->variables.setBool(key, value);
}

float GameInfo::getLocalFloat(const std::string& key, float defaultValue) const
{
    return activeRecord->variables.getFloat(key, defaultValue);
}

void GameInfo::setLocalFloat(const std::string& key, float value)
{
    activeRecord->variables.setFloat(key, value);
}

std::string GameInfo::getLocalString(const std::string& key, const std::string& defaultValue)
{
    return activeRecord->variables.getString(key, defaultValue);
}

void GameInfo::setLocalString(const std::string& key, const std::string& value)
{
    activeRecord->variables.setString(key, value);
}

std::string GameInfo::GetDogName() const
{
    return activeRecord->variables.getString("DogName", "Bobik");
}

void GameInfo::SetDogName(const std::string& name)
{
    activeRecord->variables.setString("DogName", name);
}

// --- Hints and purchases ----------------------------------------------------------------------------

void GameInfo::BeginHint(const std::string& name)
{
    activeRecord->hintsBegun.insert(name);
}

void GameInfo::ShowHint(const std::string& name)
{
    // Moves the hint from begun to shown, so the name is in only one of the two sets.
    activeRecord->hintsBegun.erase(name);
    activeRecord->showedHints.insert(name);
}

void GameInfo::HintClear(const std::string& name)
{
    activeRecord->hintsBegun.erase(name);
    activeRecord->showedHints.erase(name);
}

bool GameInfo::HintWasShowed(const std::string& name) const
{
    // A hint that has begun already counts, so it is not offered as new while it is still running.
    return activeRecord->showedHints.count(name) != 0 || activeRecord->hintsBegun.count(name) != 0;
}

void GameInfo::ClearShowedHints()
{
    activeRecord->hintsBegun.clear();
    activeRecord->showedHints.clear();
}

void GameInfo::SetPurchaseLevel(const std::string& id)
{
    // Only the first call for an id counts: bought at level 5 and set again at level 9, it stays
    // at 5, and GetLevelAfterPurchase gives 4 at level 9.
    activeRecord->purchaseLevelInfo.try_emplace(id, getLocalInt("AbsoluteLevelNumber", 0));
}

int GameInfo::GetLevelAfterPurchase(const std::string& id) const
{
    auto found = activeRecord->purchaseLevelInfo.find(id);
    // An id without a recorded level gives -1.
    if (found == activeRecord->purchaseLevelInfo.end())
        return -1;
    // Stops at the limits of int instead of overflowing, whatever levels a saved game holds.
    return math::saturatingSub(getLocalInt("AbsoluteLevelNumber", 0), found->second);
}

void GameInfo::SetNewPurchaseProgress(const std::string& name, const PlayerInfo::ProgressList& list)
{
    activeRecord->newPurchase[name] = list;
}

PlayerInfo::ProgressList GameInfo::GetNewPurchaseProgress(const std::string& name) const
{
    auto found = activeRecord->newPurchase.find(name);
    // Returns a copy, so changes have to be written back with SetNewPurchaseProgress.
    return found == activeRecord->newPurchase.end() ? PlayerInfo::ProgressList() : found->second;
}

// --- Purchase-progress string -----------------------------------------------------------------------

std::string GameInfo::GetGardenProgress() const
{
    return activeRecord->variables.getString("GardenProgress", kUnboughtProgress);
}

void GameInfo::SetGardenProgress(const std::string& text)
{
    // The limits are applied on writing; GetGardenProgress returns the stored text as it is.
    activeRecord->variables.setString("GardenProgress", NormaliseGardenProgress(text));
}

int GameInfo::GetFirstNotBuy() const
{
    const std::string progress = GetGardenProgress();
    const std::size_t first = progress.find('0');
    // A text without '0' gives its full length. For "1101" this is 2, although GetNumberOfPurchase
    // counts 3, since later places may be bought before earlier ones.
    return static_cast<int>(first == std::string::npos ? progress.size() : first);
}

int GameInfo::GetNumberOfPurchase() const
{
    const std::string progress = GetGardenProgress();
    return static_cast<int>(std::count_if(progress.begin(), progress.end(), [](char c) { return c != '0'; }));
}

int GameInfo::getGardenIter() const
{
    const int n = GetFirstNotBuy();
    // Steps of four: 0 to 3 give 1, 4 to 7 give 2, 8 to 11 give 3, 12 to 15 give 4, and 16 or more
    // give 5.
    if (n < 4)
        return 1;
    if (n < 8)
        return 2;
    if (n <= 11)
        return 3;
    if (n <= 15)
        return 4;
    return 5;
}

std::string GameInfo::NormaliseGardenProgress(const std::string& text) const
{
    // Without the global limit text nothing is capped, in either variant.
    if (!hasGlobal("progress_for_check"))
        return text;
    const std::string check = getGlobalString("progress_for_check", "");
    std::string result = text;
    // Each place is capped by the digit at the same place of the limit: "3312" against "2222"
    // becomes "2212". Places past the end of the limit stay as they are.
    if (premium) {
        // Compared as signed bytes: a byte above 127 in the text never exceeds a digit.
        for (std::size_t i = 0; i < result.size() && i < check.size(); ++i)
            if (static_cast<signed char>(result[i]) > static_cast<signed char>(check[i]))
                result[i] = check[i];
    } else {
        // Here one limit holds for the whole text, and the digits of progress_for_check are not
        // used: "1452" becomes "1332".
        for (char& c : result)
            if (static_cast<signed char>(c) > '3')
                c = '3';
    }
    return result;
}

// --- Levels and time --------------------------------------------------------------------------------

void GameInfo::SetFirstInNewIter(bool first)
{
    setLocalBool("FirstInNewIter", first);
    // Clearing the flag has no further effect; only setting it starts the new round below.
    if (!first)
        return;
    sendToWidget("ISpyField", "ISpyField", "StartNewIter");
    // AbsoluteLevelNumber is left alone, so purchase levels and the script parameters keep
    // counting across rounds.
    setLocalInt("LevelNumber", 0);
}

void GameInfo::LoadISpyParameters()
{
    // The script's answer depends on the level at the time of the call, so it has to be fetched
    // again after the level changes.
    iSpyParameters = CallLuaFunctionReturningVariableSet("GetISpyParameters", getLocalInt("AbsoluteLevelNumber", 0));
}

void GameInfo::AddTime(float seconds)
{
    // Time spent on the loading screen is not counted. With no screen at all it is.
    if (Core::screen && Core::screen->getMainLayerName() == "LoadScreen")
        return;
    gameTime += seconds;
    // The player's own total, kept apart from gameTime, which runs on across a change of player.
    activeRecord->totalTime += seconds;
}

void GameInfo::SetScreenSaverMode(bool on)
{
    screenSaver = on;
    // Runs on each call, even when the flag keeps its value.
    InitLoadProgress();
}
