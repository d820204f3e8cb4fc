// The saved game "GameInfo.xml": globals, one "Player" per profile and the active player's name.
// Written to a temporary file, synced and renamed over the old one, so a crash mid-save leaves the
// old or the new file, never half of one. A file that does not parse is kept aside, not overwritten.
#include "Shell/GameState/GameInfo.h"

#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Core/GameData/DataElem.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Platform/Folders.h"
#include "Shell/GameState/KeptFiles.h"
#include "Xml/TinyXml.h"

namespace {

// The returned pointer is for filling in the element only; it must not be deleted, and it ends
// with the document.
TiXmlElement* addChild(TiXmlElement* parent, const char* name)
{
    auto* child = new TiXmlElement(name);
    parent->LinkEndChild(child);  // the parent owns it from here
    return child;
}

// A container element with one child per name, the name under the given attribute.
template <class Names>
void writeNames(TiXmlElement* player, const char* container, const char* item, const char* attribute,
                const Names& names)
{
    // The container is written even when there are no names in it.
    TiXmlElement* list = addChild(player, container);
    for (const std::string& name : names)
        addChild(list, item)->SetAttribute(attribute, name.c_str());
}

// Writes one profile in the layout that readPlayer expects, so element and attribute names must
// change in both together. The statistics tables and the hints begun but not finished are not
// written here.
void writePlayer(TiXmlElement* players, const std::string& name, const PlayerInfo& player)
{
    TiXmlElement* element = addChild(players, "Player");
    element->SetAttribute("name", name.c_str());
    element->SetAttribute("TotalTime", DataElem::formatFloat(player.totalTime).c_str());
    // The variables become direct children of "Player", while the scripts' store gets an element
    // of its own: both use "DataElem" children, and the nesting is what keeps them apart.
    player.variables.SaveXml(element);
    player.scriptStore.SaveXml(addChild(element, "Lua_Info"));
    writeNames(element, "ShowedHints", "Hint", "name", player.showedHints);
    writeNames(element, "HistoryInfo", "History", "name", player.historyInfo);
    TiXmlElement* levels = addChild(element, "ShowLevelInfo");
    for (const auto& [level, count] : player.showLevelInfo) {
        TiXmlElement* info = addChild(levels, "LevelInfo");
        info->SetAttribute("id", level.c_str());
        info->SetAttribute("cost", IntToString(count).c_str());
    }
    TiXmlElement* scenes = addChild(element, "ScenesInfo");
    for (const auto& [scene, group] : player.scenesInfo) {
        TiXmlElement* info = addChild(scenes, "SceneInfo");
        info->SetAttribute("scene", scene.c_str());
        info->SetAttribute("group", group.c_str());
    }
    TiXmlElement* purchases = addChild(element, "PurchaseLevelInfo");
    for (const auto& [id, level] : player.purchaseLevelInfo) {
        TiXmlElement* info = addChild(purchases, "PurchaseLevel");
        info->SetAttribute("id", id.c_str());
        info->SetAttribute("level", IntToString(level).c_str());
    }
    // Written oldest first and appended in the same order on reading, so the level that
    // AddShowLevel drops first is still the oldest.
    writeNames(element, "LastLevels", "level", "name", player.lastLevels);
    // These markers stand directly under "Player", one for each purchase, without a container
    // around them. That is why readPlayer walks them with its own loop and not with forEachItem.
    for (const auto& [purchase, list] : player.newPurchase) {
        TiXmlElement* marker = addChild(element, "NewPurchase");
        marker->SetAttribute("name", purchase.c_str());
        for (const auto& [progress, num] : list) {
            TiXmlElement* object = addChild(marker, "Object");
            object->SetAttribute("progress", IntToString(progress).c_str());
            object->SetAttribute("num", IntToString(num).c_str());
        }
    }
}

std::string text(const TiXmlElement* element, const char* attribute)
{
    const char* value = element->Attribute(attribute);
    return value ? value : "";
}

int number(const TiXmlElement* element, const char* attribute)
{
    return ParseInt(element->Attribute(attribute));
}

// Calls read for every item child of the named container, when the container is there.
template <class Read>
void forEachItem(const TiXmlElement* player, const char* container, const char* item, Read read)
{
    // A save without this container still loads; the collection is simply left as it was.
    const TiXmlElement* list = player->FirstChildElement(container);
    if (!list)
        return;
    for (const TiXmlElement* child = list->FirstChildElement(item); child; child = child->NextSiblingElement(item))
        read(child);
}

// Expects a freshly made record: the two stores are emptied by LoadXml, but the other collections
// are only added to. Where a key comes twice in a map, try_emplace keeps the first one.
void readPlayer(const TiXmlElement* element, PlayerInfo& player)
{
    player.variables.LoadXml(element);
    // The scripts' store comes back too: scripts that keep values in it expect to find them again.
    player.scriptStore.LoadXml(element->FirstChildElement("Lua_Info"));
    player.totalTime = element->Attribute("TotalTime") ? ParseFloat(element->Attribute("TotalTime")) : 0.0f;
    forEachItem(element, "ShowedHints", "Hint", [&](auto* e) { player.showedHints.insert(text(e, "name")); });
    forEachItem(element, "HistoryInfo", "History", [&](auto* e) { player.historyInfo.insert(text(e, "name")); });
    forEachItem(element, "ShowLevelInfo", "LevelInfo",
                [&](auto* e) { player.showLevelInfo.try_emplace(text(e, "id"), number(e, "cost")); });
    forEachItem(element, "ScenesInfo", "SceneInfo",
                [&](auto* e) { player.scenesInfo.try_emplace(text(e, "scene"), text(e, "group")); });
    forEachItem(element, "PurchaseLevelInfo", "PurchaseLevel",
                [&](auto* e) { player.purchaseLevelInfo.try_emplace(text(e, "id"), number(e, "level")); });
    forEachItem(element, "LastLevels", "level", [&](auto* e) { player.lastLevels.push_back(text(e, "name")); });
    for (const TiXmlElement* marker = element->FirstChildElement("NewPurchase"); marker;
         marker = marker->NextSiblingElement("NewPurchase")) {
        auto [entry, created] = player.newPurchase.try_emplace(text(marker, "name"));
        // A repeated purchase is skipped whole; otherwise its objects would be appended to the
        // first one's list.
        if (!created)
            continue;
        for (const TiXmlElement* object = marker->FirstChildElement("Object"); object;
             object = object->NextSiblingElement("Object"))
            entry->second.emplace_back(number(object, "progress"), number(object, "num"));
    }
    // Gives ChooseNextLevel at least one level to return. A count of -1 weighs 1, the same as 0,
    // and the first AddShowLevel with flag -1 raises it to 0.
    if (player.showLevelInfo.empty())
        player.showLevelInfo["BayWindow"] = -1;
}

} // namespace

// No separator is put between the two parts, so the folder or the file name has to bring it.
std::string GameInfo::getSavePath() const
{
    return (saveFolder.empty() ? Platform::userDataFolder() : saveFolder) + kSaveFileName;
}

// Fills the document from the current state: globals first, then the profiles, then the active
// name. It is not const because leaving out an unfinished restart also changes activePlayerName.
void GameInfo::buildSaveDocument(TiXmlDocument& document)
{
    TiXmlElement* root = new TiXmlElement("root");
    document.LinkEndChild(root);
    TiXmlElement* globalsElement = addChild(root, "GameInfo");
    globalsElement->SetAttribute("version", IntToString(version).c_str());
    saveGlobals(globalsElement);

    TiXmlElement* playersElement = addChild(root, "Players");
    // Stays empty when there is no profile to write, so the file then names no active player.
    std::string activeToWrite;
    for (const auto& [name, player] : players) {
        if (name == kRestartName) {
            if (activePlayerName != kRestartName)
                continue;
            // A restart that never finished: its profile is not kept, the first other one is active.
            const auto other = std::find_if(players.begin(), players.end(),
                                            [](const auto& entry) { return entry.first != kRestartName; });
            // With the restart profile active beside "A" and "B", where "A" comes first, "A" is
            // written as active. The member is changed as well, because the profiles still to come
            // in this loop copy it into activeToWrite.
            activeToWrite = other == players.end() ? std::string() : other->first;
            activePlayerName = activeToWrite;
            continue;
        }
        writePlayer(playersElement, name, *player);
        // Statistics go out through the link, not into this document, and only when the global
        // "IsSaveStat" is set.
        if (statisticsLink && getGlobalBool("IsSaveStat", false))
            statisticsLink->SaveStats(*player);
        activeToWrite = activePlayerName;
    }
    addChild(root, "ActivePlayer")->SetAttribute("name", activeToWrite.c_str());
}

// Brings the stored values up to date, builds the document and writes it. True means either that
// the file was written or that this is a screensaver run, which has nothing to write.
bool GameInfo::Save()
{
    if (screenSaver)
        return true;  // a screensaver run never writes the saved game
    if (hallLink)
        hallLink->SaveHall();
    // These values must be set before buildSaveDocument, which writes the globals and variables as
    // they stand at that moment. "GameTime" is what readSaveDocument later restores gameTime from.
    setGlobalFloat("GameTime", gameTime);
    setGlobalBool("OldLevelSystem", false);
    activeRecord->variables.setInt("NumOfAssert", 0);
    setGlobalBool("NeedDrawActiveSound", false);

    Xml::TiXmlDocument document;
    buildSaveDocument(document);
    const std::string path = getSavePath();
    if (!document.SaveFile(path)) {
        logError("Saved game", "Could not write " + path + "; the previous saved game is kept");
        return false;
    }
    return true;
}

// Saves in the middle of play, but only when the active profile is a listed one and not the
// restart profile, whose name buildSaveDocument would replace. False therefore also means that no
// save was tried, and a screensaver run gives false here although Save itself would give true.
bool GameInfo::SaveMarksNow()
{
    if (screenSaver || activePlayerName == kRestartName || !players.count(activePlayerName))
        return false;
    // A "QuestName" that is not empty holds the save back.
    if (!getLocalString("QuestName", "").empty())
        return false;
    return Save();
}

// Only moves the file and logs the outcome; the game state is not touched. If the move fails, the
// log line gives both the parse error and the reason for the failed move.
void GameInfo::keepCorruptSaveAside(const std::string& path, const std::string& reason) const
{
    // Two corrupt files in the same second get "-1", "-2" ... after the time.
    std::string error;
    const std::string target = keepFileAside(path, error);
    if (target.empty())
        logError("Saved game", path + " does not parse (" + reason + ") and could not be kept aside ("
                                   + error + "); a new game starts");
    else
        logError("Saved game", path + " does not parse (" + reason + "); kept as " + target
                                   + ", a new game starts");
}

// Without a file, or with one that does not parse, the state stays as it was before the call.
// CheckInstallSS runs only after a successful read.
void GameInfo::Load()
{
    const std::string path = getSavePath();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        logMessage("No saved game at " + path + "; a new game starts");
        return;
    }
    std::ostringstream content;
    content << file.rdbuf();
    // Closed here because keepCorruptSaveAside may move the file next.
    file.close();

    std::string reason;
    if (!LoadFromText(content.str(), reason)) {
        keepCorruptSaveAside(path, reason);
        return;
    }
    CheckInstallSS();
}

// Checks everything before readSaveDocument changes any member, so a false result leaves the
// current state alone. Well-formed XML whose top element is not "root" is refused too; reason is
// set only on failure.
bool GameInfo::LoadFromText(const std::string& text, std::string& reason)
{
    Xml::TiXmlDocument document;
    document.ParseText(text);
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || !root || root->ValueStr() != "root") {
        reason = document.Error() ? document.ErrorText() : std::string("no \"root\" element");
        return false;
    }
    readSaveDocument(root);
    return true;
}

// Replaces globals, version, profiles and active player with those of the document. The order
// matters: the profiles must be in the list before the active name is looked up, and the globals
// set at the end must come after loadGlobals to override what was saved.
void GameInfo::readSaveDocument(const TiXmlElement* root)
{
    const TiXmlElement* globalsElement = root->FirstChildElement("GameInfo");
    loadGlobals(globalsElement);
    // A document without a "GameInfo" element counts as version 0.
    version = globalsElement ? ParseInt(globalsElement->Attribute("version")) : 0;

    players.clear();
    if (const TiXmlElement* list = root->FirstChildElement("Players"))
        for (const TiXmlElement* element = list->FirstChildElement("Player"); element;
             element = element->NextSiblingElement("Player")) {
            // A profile must have a name, and one name names one profile: the first one read.
            const std::string name = text(element, "name");
            if (name.empty()) {
                logError("Saved game", "A player without a name (line " + std::to_string(element->Row())
                                           + ") is left out");
                continue;
            }
            if (players.count(name)) {
                logError("Saved game", "A second player \"" + name + "\" (line " + std::to_string(element->Row())
                                           + ") is left out; the first one is kept");
                continue;
            }
            // Tested before adding, so exactly kMostPlayers profiles can be kept. Leaving the loop
            // gives one log line for all the rest, where the cases above log each player they
            // skip.
            if (players.size() == kMostPlayers) {
                logError("Saved game", "more than " + std::to_string(kMostPlayers) + " players: \"" + name
                                           + "\" (line " + std::to_string(element->Row()) + ") and those after it are left out");
                break;
            }
            auto player = std::make_shared<PlayerInfo>();
            readPlayer(element, *player);
            // The tables are not part of the saved game, so each profile gets its definitions
            // through the link.
            if (statisticsLink)
                statisticsLink->LoadStatDefinitions(*player);
            // Stored back in normalised form before the profile joins the list; a profile without
            // the key gets the normalised form of an empty text.
            player->variables.setString("GardenProgress",
                                        NormaliseGardenProgress(player->variables.getString("GardenProgress", "")));
            players[name] = player;
        }
    checkNextUniqueId();

    if (!players.empty()) {
        const TiXmlElement* active = root->FirstChildElement("ActivePlayer");
        activePlayerName = active ? text(active, "name") : "";
        if (!players.count(activePlayerName)) {
            // Never leave the game without a profile to play: the first one takes over.
            logMessage("Saved active player \"" + activePlayerName + "\" does not exist; \""
                       + players.begin()->first + "\" is active");
            activePlayerName = players.begin()->first;
        }
        // The name is certain to be in the list by now, either as saved or as replaced just above.
        ActivateByName(activePlayerName);
    } else {
        activePlayerName.clear();
        // Other methods use activeRecord without a null test, so an empty record must stand in. It
        // is not in the players list, so it is not written by a save, and SaveMarksNow declines
        // while it is active.
        activeRecord = std::make_shared<PlayerInfo>();
    }

    // Set after the globals were loaded, so the language of this run wins over the one in the
    // file.
    setGlobalString("locale", Core::LocaleSettings::language);
    setGlobalBool("NeedDrawDebag", false);
    gameTime = getGlobalFloat("GameTime", 0.0f);
}
