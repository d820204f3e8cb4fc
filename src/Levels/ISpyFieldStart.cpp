// The level start: the level file and its complexity map, the scene objects, the trimmed pickups
// and the orders the customers will place; and the level-end save of the history and statistics.
#include "Core/App/VariableSet.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Core/Util/Utf8.h"
#include "Levels/ComplexityMap.h"
#include "Levels/ISpyField.h"
#include "Levels/LevelFileNodes.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelScreenLink.h"
#include "Platform/StopSignals.h"
#include "Quests/TaskTutorial.h"
#include "SceneObjects/ISpyItem.h"
#include "SceneObjects/SceneObjectFactory.h"
#include "Shell/DevDataFolder.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/UserFolder.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"
#include "math/CheckedMath.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace {

// Prepares a level for play and records its outcome. StartLevel clears the old state, reads the
// level file and its complexity map, creates the objects while sorting them into candidate lists,
// trims the pickups and lets chooseOrders mix the final orders, which wait in preparedOrders until
// customers ask for them. The purchase history must be loaded before the objects are created,
// since it decides which candidates are new. RememberFind adds to that history during play, and
// SaveLevelResult saves it and completes the statistics row opened at the start.
constexpr const char* kStatTable = "HO";
// In tutorial kinds 1 and 3 this object gets an order of its own and stays out of the other
// candidate lists.
constexpr const char* kTutorialObject = "0052";
// Where the search for the lowest fallback score starts; a score of 500 or more never beats it,
// and then the first record is taken.
constexpr float kFallbackBestScore = 500.0f;

// A balance parameter as a number: the script may give an int or a float; anything else is 0.
float parameter(const VariableSet& parameters, const char* name)
{
    const auto found = parameters.values().find(name);
    if (found == parameters.values().end())
        return 0.0f;
    // The pointer form of boost::get returns null when the variant holds another type, so the
    // types can be tried in turn without an exception.
    if (const int* i = boost::get<int>(&found->second))
        return static_cast<float>(*i);
    if (const float* f = boost::get<float>(&found->second))
        return *f;
    return 0.0f;
}

// A missing parameter becomes 0 here as well: without "countCoins", for example, trimPickups
// removes all the coins.
int intParameter(const VariableSet& parameters, const char* name)
{
    // Level parameters come from a file: beyond the int range they clamp.
    return math::toIntClamped(parameter(parameters, name));
}

// A random index below n (n > 0).
std::size_t randomIndex(std::size_t n)
{
    return static_cast<std::size_t>(math::randomRange(0, static_cast<int>(n)));
}

// Moves a random element out and closes the gap, leaving the others in their order. The list must
// not be empty, so callers check that first.
template <class T>
T takeRandom(std::vector<T>& list)
{
    const std::size_t index = randomIndex(list.size());
    T taken = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

// 0 means no tutorial that concerns the level start. The other values steer the tutorial order (1
// and 3) and the pickup that is kept (2 and 3), and the desk receives the number too.
int tutorialKind()
{
    if (!levelTutorial)
        return 0;
    if (levelTutorial->IsCurrentStep("TrainISpyHello1"))
        return 1;
    if (levelTutorial->IsCurrentStep("TrainISpyPhoto1"))
        return 2;
    return levelTutorial->IsCurrentStep("TrainISpyTermo1") ? 3 : 0;
}

// The atlas group of a level path: "HO_" + the part between its first "/" and its first ".".
std::string atlasGroupOf(const std::string& levelPath)
{
    // "levels\room.v2.xml" becomes "levels/room.v2.xml" and gives "HO_room". A path without a
    // slash is read from its beginning, one without a dot to its end.
    std::string path = levelPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.find('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find('.', start);
    return "HO_" + path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

bool saveStat()
{
    return gameInfo.getBool("IsSaveStat");
}

// A level starts within one frame, where the main loop does not look for a stop request: one that
// came meanwhile leaves the level unstarted, as a level that cannot start is left (no objects, no
// orders), so that the loop takes the request at once and shuts the game down in order.
bool stopLeavesLevelUnstarted(const ISpyLevelInfo& info)
{
    if (!Platform::isStopRequested())
        return false;
    logMessage("The level " + info.id + " is not started: the game is asked to stop");
    return true;
}

// The pairs whose two objects the level holds. A pair sets one of two look-alikes aside; one that
// names an object the level lacks would set its other object aside for nothing, never to be
// ordered. The level's own list stays whole (the editor writes it back).
std::vector<ItemPair> pairsOfPresentObjects(rapidxml::xml_node<char>* root, const std::vector<ItemPair>& pairs,
                                            const std::string& levelId)
{
    // The ids are collected in a pass of their own, because a pair may name an object that stands
    // later in the file than its partner.
    std::set<std::string> present;
    forEachLevelNode(root, "objects", "picture",
                     [&](rapidxml::xml_node<char>* picture) { present.insert(attributeText(picture, "objectId")); });
    std::vector<ItemPair> kept;
    for (const ItemPair& pair : pairs)
    {
        if (present.count(pair.objectId1) != 0 && present.count(pair.objectId2) != 0)
            kept.push_back(pair);
        else
            logMessage("Level " + levelId + ": the pair " + pair.objectId1 + "/" + pair.objectId2
                       + " names an object the level lacks; neither is set aside");
    }
    return kept;
}

// The item must not be null. The group fields stay unset, which marks an order for one object.
ISpyOrder singleOrder(ISpyItem* item, const std::string& name)
{
    ISpyOrder order;
    order.name = name;
    order.objects = {item};
    order.objectIds = {item->getObjectId()};
    return order;
}

} // namespace

// The lists the order preparation works on, from the object walk to the final order list.
struct ISpyField::OrderLists
{
    // Starts as the new objects inside the complexity window and ends as the mixed final list.
    std::vector<ISpyOrder> orders;
    // Single objects outside the window or already in the history; chooseOrders draws on them when
    // orders runs short.
    std::vector<ISpyOrder> fallback;
    // Findable objects with more than one name. The same object can also stand among the single
    // candidates.
    std::vector<ISpyOrder> interesting;
    std::vector<ISpyOrder> groups;
    std::vector<ISpyItem*> setAside;
    // A working copy that setAsideByPair uses up; the level's own list is left alone.
    std::vector<ItemPair> pairs;
    // Valid only while hasTutorialOrder is true.
    ISpyOrder tutorialOrder;
    bool hasTutorialOrder = false;
    // How many of the interesting orders have no purchase age yet. After sorting these stand
    // first, so the number bounds the random pick.
    int newInteresting = 0;
};

// The order of the steps matters: the reset comes before anything is read, groups and history
// before the objects, and the orders before the desk starts. An early return leaves the level
// without orders and never starts the desk.
void ISpyField::StartLevel(ISpyLevelInfo& info)
{
    logMessage("ISpy-level started: " + info.id);
    std::string collector = gameInfo.getLocalString("CollectorLevel", "");
    // A bonus level is never treated as a collector level, whatever the saved value says.
    if (!bonusLevelName.empty())
        collector.clear();
    resetForStart(info, collector);
    if (stopLeavesLevelUnstarted(info))
        return;
    // The nodes used below point into this document, so it has to live until the start is
    // finished.
    Xml::ReadOnlyDocument level;
    rapidxml::xml_node<char>* root = loadLevelFile(info.file, level);
    if (!root) {
        logError("ISpyField", "The level " + info.id + " cannot start: its level file " + info.file
                                  + " is missing or unreadable");
        return;
    }
    // Asked again because a stop request may have arrived while the level file and its textures
    // were loading.
    if (stopLeavesLevelUnstarted(info))
        return;
    Xml::ReadOnlyDocument complexFile;
    const std::string complexPath = DevDataReadPath(ComplexityMap::FileName(info.file));
    rapidxml::xml_node<char>* complexRoot = complexFile.load(complexPath) ? complexFile.root() : nullptr;
    // Without its complexity map (written by the build) the level has no customers to serve.
    if (!complexRoot) {
        logError("ISpyField", "The level " + info.id + " cannot start: its complexity map "
                                  + ComplexityMap::FileName(info.file) + " is missing or unreadable");
        return;
    }
    // Filled before the objects are created, because addSingleCandidate looks each single object
    // up here.
    for (auto* picture = complexRoot->first_node("picture"); picture; picture = picture->next_sibling("picture"))
        complexity[attributeText(picture, "name")] = ParseFloat(attributeText(picture, "complex").c_str());

    OrderLists lists;
    readPairs(root);
    lists.pairs = pairsOfPresentObjects(root, pairs, info.id);
    loadHistory(info.id);
    const int kind = tutorialKind();
    readStartGroups(root);
    createStartObjects(root, complexRoot, kind, lists);
    // The developer's attribute panels, one per object, ready before any is selected.
    if (gameInfo.getBool("DevMode"))
        matchPanels();
    applyMultinames(root);
    // The set-aside partners remain in items and are only switched off, so that the player does
    // not meet both look-alikes.
    if (!editMode)
        for (ISpyItem* item : lists.setAside)
            item->SetActive(false);
    trimPickups(kind, !collector.empty());
    if (rapidxml::xml_node<char>* lightNode = root->first_node("light"))
        light = std::move(SceneObjectFactory::Create(lightNode, this).item);
    linkParents();
    chooseOrders(info, !collector.empty(), lists);
    // onFreeCustomer takes orders from the back, so the tutorial's order replaces the last one and
    // is served first. The total grows only if there was no order at all.
    if ((kind == 1 || kind == 3) && lists.hasTutorialOrder)
    {
        if (lists.orders.empty())
            lists.orders.push_back(lists.tutorialOrder);
        else
            lists.orders.back() = lists.tutorialOrder;
    }
    preparedOrders = std::move(lists.orders);
    if (saveStat())
        gameInfo.SaveStat(kStatTable, "costumer", std::to_string(preparedOrders.size()));
    logMessage("Level " + info.id + ": " + std::to_string(items.size()) + " objects, "
               + std::to_string(preparedOrders.size()) + " orders for " + std::to_string(info.count) + " customers");
    // The orders must be in place by now: a request for a customer that meets an empty list seats
    // nobody.
    desk.AcceptMessage(Message("StartDesk", kind));
    if (gameInfo.getBool("DevMode"))
    {
        levelList.AcceptMessage(Message("SetCurrentValue", info.id));
        selected = 0;
    }
    sendToLevelScreen(Message("CalcCountCostumers", 0));
}

void ISpyField::resetLevel(ISpyLevelInfo& info)
{
    loadedInDevMode = gameInfo.getBool("DevMode");
    resetModerator();
    glitters.clear();
    const std::string& language = Core::LocaleSettings::language;
    // 1 selects groupValues2 for the group names in createStartObjects, 0 selects groupValues. An
    // unset language counts as English.
    namesLanguage = language == "English" || language.empty() ? 1 : 0;
    helpTimer = kFirstHelpTime;
    glitterTimer = kFirstGlitterTime;
    buildPhotoSpline();
    Clear();
    ordersGiven = 0;
    // Only the address is kept, so the caller's level info must stay alive while the field uses
    // it.
    levelInfo = &info;
    // The last level's history must not be saved again by this level's end.
    history.Clear();
    pairs.clear();
    groupValues.clear();
    groupValues2.clear();
    complexity.clear();
    desk.reset();
    ReleaseLevelTextures();
    lastTextureFolder.clear();
}

// The returned node belongs to the caller's document and is null when the file cannot be read.
// With "load_atlas" the textures come as one group named after the path; otherwise they are loaded
// from the level's own nodes.
rapidxml::xml_node<char>* ISpyField::loadLevelFile(const std::string& path, Xml::ReadOnlyDocument& document)
{
    rapidxml::xml_node<char>* root = document.load(DevDataReadPath(path)) ? document.root() : nullptr;
    if (gameInfo.getBool("load_atlas"))
    {
        atlasGroup = atlasGroupOf(path);
        Core::ResourceManagerImpl::instance().UploadResourceGroup(atlasGroup);
    }
    else
        LoadLevelTextures(root);
    return root;
}

void ISpyField::resetForStart(ISpyLevelInfo& info, const std::string& collector)
{
    // A missing or negative count becomes 3, while a player who has used up all hints keeps 0.
    // This must precede the statistics row, which records the count as "hint_begin".
    if (gameInfo.getLocalInt("HintsCount", -1) < 0)
        gameInfo.setLocalInt("HintsCount", 3);
    resetLevel(info);
    parameters = gameInfo.getISpyParameters();
    if (saveStat())
        startStatisticsRow(info, collector);
    // Both bounds are needed before the objects are created, as addSingleCandidate sorts by them.
    complexMin = parameter(parameters, "complexMin");
    complexMax = parameter(parameters, "complexMax");
}

// The fields are filled with starting values, so a level that never reaches SaveLevelResult still
// leaves a complete row, with "exitFromMenu" at 1.
void ISpyField::startStatisticsRow(const ISpyLevelInfo& info, const std::string& collector)
{
    gameInfo.StatNewRow(kStatTable);
    gameInfo.SaveStat(kStatTable, "name", info.id);
    gameInfo.SaveStat(kStatTable, "global_time", gameInfo.GetTotalTime());
    gameInfo.SaveStat(kStatTable, "collector", !collector.empty());
    gameInfo.SaveStat(kStatTable, "relax", gameInfo.isRelaxMode());
    gameInfo.SaveStat(kStatTable, "time", 0);
    gameInfo.SaveStat(kStatTable, "timeToLevel", 0);
    gameInfo.SaveStat(kStatTable, "exitFromMenu", 1);
    gameInfo.SaveStat(kStatTable, "Difficulty", gameInfo.getLocalInt("Difficulty", 0));
    for (const char* zero : {"SellMoney", "FoundMoney", "TimeBonus", "TotalMoney", "coin"})
        gameInfo.SaveStat(kStatTable, zero, 0);
    gameInfo.SaveStat(kStatTable, "hint_begin", gameInfo.getLocalInt("HintsCount", 0));
    for (const char* zero : {"hint_find", "hint_used", "find_with_photo", "find_with_termo", "photo_bonus_money",
                             "speed_bonus_money"})
        gameInfo.SaveStat(kStatTable, zero, 0);
    gameInfo.SaveStat(kStatTable, "purchases50", "");
    gameInfo.SaveStat(kStatTable, "ShopBuy", "");
}

void ISpyField::loadHistory(const std::string& levelId)
{
    // The folder text is joined directly to "levels", so it must end with a separator.
    const std::string folder = GetUserDataFolder();
    std::error_code error;
    std::filesystem::create_directories(folder + "levels", error);
    // A failure is only logged and the start goes on; the history is still asked to load.
    if (error)
        logError("ISpyField", "Cannot make the level history folder " + folder + "levels: " + error.message());
    // The player's unique name and the level id both go into the file name, so players do not
    // share a history.
    history.Load(ISpyLevelHistory::FileName(folder, gameInfo.getUniqueName(), levelId), ISpyLevelHistory::kVersion);
}

void ISpyField::readStartGroups(rapidxml::xml_node<char>* root)
{
    readGroupNames(root);
    // The editor keeps all the groups, including those that would never be ordered.
    if (editMode)
        return;
    // In the other language a group whose singular and plural read alike cannot be counted out
    // loud; it is never ordered. A group with fewer than two forms has nothing to compare: kept.
    for (auto group = groupValues.begin(); group != groupValues.end();)
    {
        const std::vector<std::string>& forms = group->second;
        // A group missing from the second map gets an empty entry here, counts as having too few
        // forms and is kept.
        const std::vector<std::string>& forms2 = groupValues2[group->first];
        const bool alike = forms.size() > 1 && forms2.size() > 1 && utf8ToLower(forms[1]) == utf8ToLower(forms2[1]);
        // Erasing returns the next element, so the walk goes on with a valid iterator. Only
        // groupValues shrinks; a game that uses groupValues2 keeps all its groups.
        group = alike ? groupValues.erase(group) : std::next(group);
    }
}

// Creates the level's objects in file order and gives each the candidate lists it qualifies for.
// An object left out by an early return below gets no ordinary order.
void ISpyField::createStartObjects(rapidxml::xml_node<char>* root, rapidxml::xml_node<char>* complexRoot, int kind,
                                   OrderLists& lists)
{
    const auto& activeGroups = namesLanguage == 1 ? groupValues2 : groupValues;
    forEachLevelNode(root, "objects", "picture", [&](rapidxml::xml_node<char>* picture) {
        bool findable = false;
        ISpyItem* item = CreateObject(picture, findable);
        if (!item)
            return;
        const std::string& id = item->getObjectId();
        // The complexity map also holds the object's points; the first entry with its id is used.
        for (auto* points = complexRoot->first_node("picture"); points; points = points->next_sibling("picture"))
            if (attributeText(points, "name") == id)
            {
                item->readPointsInTexture(points);
                break;
            }
        // The object joins the scene before the sorting starts, so one that is left without an
        // order is still there.
        items.emplace_back(item);
        if ((kind == 1 || kind == 3) && id == kTutorialObject)
        {
            lists.tutorialOrder = singleOrder(item, item->getName(-1));
            lists.hasTutorialOrder = true;
            return;
        }
        if (findable && !editMode && setAsideByPair(id, lists.pairs))
        {
            lists.setAside.push_back(item);
            return;
        }
        // There is no return here: an object with several names also goes on to its group or the
        // single candidates. chooseOrders later removes the double.
        if (findable && item->getNameCount() > 1)
        {
            if (history.getPurchaseAge(id) < 0)
                ++lists.newInteresting;
            lists.interesting.push_back(singleOrder(item, item->getName(-1)));
        }
        // An object with a group is not offered as a single candidate, even if its group turns out
        // to have no order.
        const std::string group = attributeText(picture, "group");
        if (!group.empty())
            addToGroupOrder(item, group, activeGroups, lists.groups);
        else if (findable)
            addSingleCandidate(item, lists);
    });
}

// Leaves one object of a pair in play, whichever comes first in the file. If the first draws 1, it
// stays, the pair is marked used and its partner is set aside later. Otherwise the first is set
// aside and the pair is erased, so the partner finds no pair and stays.
bool ISpyField::setAsideByPair(const std::string& objectId, std::vector<ItemPair>& pairCopy)
{
    const auto pair = std::find_if(pairCopy.begin(), pairCopy.end(), [&](const ItemPair& p) {
        return p.objectId1 == objectId || p.objectId2 == objectId;
    });
    if (pair == pairCopy.end())
        return false;
    if (!pair->used && math::RandomInt(2) == 1)
    {
        pair->used = true; // this one may be ordered; its partner will be set aside
        return false;
    }
    pairCopy.erase(pair);
    return true;
}

void ISpyField::addToGroupOrder(ISpyItem* item, const std::string& group,
                                const std::map<std::string, std::vector<std::string>>& activeGroups,
                                std::vector<ISpyOrder>& groups)
{
    // Later members join the order that the group's first object opened, so a group has one order
    // however many objects it holds.
    for (ISpyOrder& order : groups)
        if (order.group == group)
        {
            order.objects.push_back(item);
            order.objectIds.push_back(item->getObjectId());
            return;
        }
    const auto forms = activeGroups.find(group);
    if (forms == activeGroups.end())
        return; // a group the level does not define (or one left out above): no order
    ISpyOrder order;
    // Taken before the order is added, so it equals the order's position in the list at that
    // moment.
    order.index = static_cast<int>(groups.size());
    order.name = group;
    order.group = group;
    order.names = forms->second;
    order.objects = {item};
    order.objectIds = {item->getObjectId()};
    groups.push_back(std::move(order));
}

void ISpyField::addSingleCandidate(ISpyItem* item, OrderLists& lists)
{
    ISpyOrder order = singleOrder(item, item->getName(-1));
    const int age = history.getPurchaseAge(item->getObjectId());
    const auto known = complexity.find(item->getObjectId());
    // Both ends are excluded: with a window of 2 to 5, a complexity of 2 or 5 is outside. An
    // object the map lacks is outside too.
    const bool inWindow = known != complexity.end() && complexMin < known->second && known->second < complexMax;
    if (age < 0 && inWindow)
    {
        lists.orders.push_back(std::move(order));
        return;
    }
    // A new object outside the window has a negative age; raised to 0, it cannot improve its
    // score.
    order.age = std::max(age, 0);
    lists.fallback.push_back(std::move(order));
}

void ISpyField::trimPickups(int kind, bool collectorLevel)
{
    const int hints = gameInfo.getLocalInt("HintsCount", 5);
    // With 3 hints in hand 2 hint pickups stay, with 5 none. On absolute level 0 all of them go.
    const int keep = gameInfo.getLocalInt("AbsoluteLevelNumber", 0) == 0 ? 0 : math::saturatingSub(5, hints);
    // A player with more than five hints makes keep negative: the list only empties.
    while (!editMode && !showHintPickups.empty() && static_cast<int>(showHintPickups.size()) > keep)
        takeRandom(showHintPickups)->SetActive(false);
    if (editMode)
        return;
    // With 6 pickups and a parameter of 2, four go. If there are fewer than the parameter allows,
    // the number is negative and nothing is removed.
    int photoRemove = static_cast<int>(photoHintPickups.size()) - intParameter(parameters, "countPhotoHint");
    int termoRemove = static_cast<int>(termoHintPickups.size()) - intParameter(parameters, "countTermoHint");
    int coinRemove = static_cast<int>(coins.size()) - intParameter(parameters, "countCoins");
    // A collector level keeps no coins, whatever the parameter says.
    if (collectorLevel)
        coinRemove = static_cast<int>(coins.size());
    // The tutorial's own pickup stays in the scene, out of the list, and every other one goes.
    const auto keepTutorialPickup = [](std::vector<ISpyItem*>& list, const char* id, int& remove) {
        const auto found = std::find_if(list.begin(), list.end(), [id](ISpyItem* item) { return item->getObjectId() == id; });
        if (found != list.end())
            list.erase(found);
        remove = 10;
    };
    if (kind == 2)
        keepTutorialPickup(photoHintPickups, "F1", photoRemove);
    if (kind == 3)
        keepTutorialPickup(termoHintPickups, "5012", termoRemove);
    // Each pair is copied out of the list, which lets the number count down. The check for an
    // empty list guards takeRandom when more is to be removed than is there.
    for (auto [list, remove] : {std::pair {&photoHintPickups, photoRemove}, std::pair {&termoHintPickups, termoRemove},
                                std::pair {&coins, coinRemove}})
        for (; remove >= 1 && !list->empty(); --remove)
            takeRandom(*list)->SetActive(false);
}

// The distance to the nearer edge of the window plus the age; lower is better.
float ISpyField::fallbackScore(const ISpyOrder& order) const
{
    // An object the map lacks counts as complexity 0.
    const auto known = order.objects.empty() ? complexity.end() : complexity.find(order.objects.front()->getObjectId());
    const float value = known == complexity.end() ? 0.0f : known->second;
    // With a window of 2 to 5, complexity 6 and age 3, the distances are 4 and 1, so the score is
    // 1 + 3 = 4.
    return std::min(std::fabs(value - complexMin), std::fabs(value - complexMax)) + static_cast<float>(order.age);
}

// Fills the final list in order of priority: interesting objects, then groups, then singles. It is
// cut from the end and then shuffled.
void ISpyField::chooseOrders(ISpyLevelInfo& info, bool collectorLevel, OrderLists& lists)
{
    // These values serve a collector level: one customer, who gets a group order or, if there is
    // no group, a new single object from inside the window.
    int count = 1;
    int groupCount = 1;
    int interestingCount = 0;
    if (!collectorLevel)
    {
        count = intParameter(parameters, "customerAtLevel");
        groupCount = std::min(intParameter(parameters, "groupCustomer"), static_cast<int>(lists.groups.size()));
        interestingCount = std::min(intParameter(parameters, "interestingCount"), static_cast<int>(lists.interesting.size()));
        // At least as many leading entries as will be picked are open to the draw, even when fewer
        // of them are new.
        lists.newInteresting = std::max(lists.newInteresting, interestingCount);
    }
    // onFreeCustomer uses this number as its limit. It is the planned number of customers; fewer
    // orders may be found below.
    info.count = count;

    // With 8 customers, 3 interesting and 2 group orders, 3 singles remain. The loop still gathers
    // 6, because up to 3 of them may be removed as doubles of interesting objects.
    const int singles = count - interestingCount - groupCount;
    while (static_cast<int>(lists.orders.size()) < singles + interestingCount && !lists.fallback.empty())
    {
        // The best record always moves (the first when none scores below the start), so this ends.
        std::size_t best = 0;
        float bestScore = kFallbackBestScore;
        for (std::size_t i = 0; i < lists.fallback.size(); ++i)
            if (const float score = fallbackScore(lists.fallback[i]); score < bestScore)
            {
                best = i;
                bestScore = score;
            }
        lists.orders.push_back(std::move(lists.fallback[best]));
        lists.fallback.erase(lists.fallback.begin() + static_cast<std::ptrdiff_t>(best));
    }

    // Groups already in the history go first, but only until groupCount are left, so old groups
    // may still fill the places when new ones are short.
    for (std::size_t i = 0; i < lists.groups.size() && static_cast<int>(lists.groups.size()) > groupCount;)
        if (history.getGroupAge(lists.groups[i].name) >= 0)
            lists.groups.erase(lists.groups.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;

    // In the same example, with a single candidate the count falls from 8 to 1 + 3 + 2 = 6.
    count = std::min(count, std::min(static_cast<int>(lists.orders.size()), singles) + interestingCount + groupCount);
    std::vector<ISpyOrder> candidates = std::move(lists.orders);
    lists.orders.clear();
    // Negative ages sort first, so new objects lead: ages 4, -1, 2, -1 become -1, -1, 2, 4. The
    // draw below relies on this.
    std::stable_sort(lists.interesting.begin(), lists.interesting.end(), [this](const ISpyOrder& a, const ISpyOrder& b) {
        return history.getPurchaseAge(a.objects.front()->getObjectId()) < history.getPurchaseAge(b.objects.front()->getObjectId());
    });

    for (int k = 0; k < interestingCount && !lists.interesting.empty(); ++k)
    {
        // With two new objects and one pick, the index is 0 or 1. The bound falls by one after
        // each pick, along with the list.
        const std::size_t pick = std::min(randomIndex(static_cast<std::size_t>(std::max(lists.newInteresting, 1))),
                                          lists.interesting.size() - 1);
        ISpyOrder order = std::move(lists.interesting[pick]);
        lists.interesting.erase(lists.interesting.begin() + static_cast<std::ptrdiff_t>(pick));
        const std::string& id = order.objects.front()->getObjectId();
        // The object is taken out of the single candidates, or two customers could ask for the
        // same thing.
        const auto same = std::find_if(candidates.begin(), candidates.end(),
                                       [&](const ISpyOrder& c) { return c.objects.front()->getObjectId() == id; });
        if (same != candidates.end())
            candidates.erase(same);
        order.name = order.objects.front()->getRandomName();
        lists.orders.push_back(std::move(order));
        --lists.newInteresting;
    }
    for (int k = 0; k < groupCount && !lists.groups.empty(); ++k)
        lists.orders.push_back(takeRandom(lists.groups));
    // This may add more than is needed. The cut below works from the end, so surplus singles go
    // before groups and interesting orders.
    for (int k = 0; k < count && !candidates.empty(); ++k)
        lists.orders.push_back(takeRandom(candidates));
    while (static_cast<int>(lists.orders.size()) > std::max(count, 0))
        lists.orders.pop_back();

    // Drawing at random until nothing is left shuffles the list, so the kinds of order do not come
    // in blocks.
    std::vector<ISpyOrder> rest = std::move(lists.orders);
    lists.orders.clear();
    while (!rest.empty())
        lists.orders.push_back(takeRandom(rest));
}

void ISpyField::SaveLevelResult()
{
    // The clock closes first, so the time recorded is the time the level was played.
    desk.stopClock();
    // The history is saved even when statistics are switched off, since the next start of the
    // level reads it.
    history.Save();
    if (!saveStat())
        return;
    gameInfo.SaveStat(kStatTable, "time", desk.getLevelTimer().getTime());
    gameInfo.SaveStat(kStatTable, "timeToLevel", gameInfo.getLocalInt("OldLevelTime", 0));
    gameInfo.SaveStat(kStatTable, "exitFromMenu", gameInfo.getLocalBool("FastFinishLevel", false) ? 1 : 0);
    const int begin = ParseInt(gameInfo.GetStatValue(kStatTable, "hint_begin").c_str());
    const int found = ParseInt(gameInfo.GetStatValue(kStatTable, "hint_find").c_str());
    // Starting with 3 hints, finding 2 and ending with 1 means 3 + 2 - 1 = 4 used.
    gameInfo.SaveStat(kStatTable, "hint_used",
                      math::saturatingSub(math::saturatingAdd(begin, found), gameInfo.getLocalInt("HintsCount", 0)));
}

// Records what the next start will read as group and purchase ages. A find that belongs to a group
// is recorded only when the message's number is 1, and then under the group's name; its object
// never counts as a single purchase.
void ISpyField::RememberFind(const Message& message)
{
    Message copy = message;
    if (copy.getVariables().findName("group_name"))
    {
        if (message.getIntegerParam() == 1)
            history.addGroup(copy.getVariables().getString("group_name"));
        return;
    }
    history.addPurchase(message.getData());
}
