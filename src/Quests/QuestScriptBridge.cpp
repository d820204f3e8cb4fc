// The quest subsystem as the scripts' quest link: each operation works on the running quest (and
// does nothing while none runs) or on the permanent items.
#include "Quests/QuestManager.h"

#include "Core/Util/Log.h"
#include "Quests/QuestItem.h"
#include "Quests/QuestRegistry.h"
#include "Shell/ScriptInterface/QuestScriptLink.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace Quest {

namespace {

// A name the running quest does not hold is logged once: a script may ask for it every frame.
Item* runningItem(const std::string& itemName)
{
    Manager* quest = runningQuest();
    // No running quest is a normal case and stays silent; only a name missing from a running quest
    // is logged.
    if (!quest)
        return nullptr;
    Item* item = quest->find(itemName);
    // The key holds the item name without the quest's, so a name already reported isn't logged
    // again for a later quest.
    if (!item && firstTimeInProcess("Quests: no item " + itemName))
        logError("Quests", "quest \"" + quest->name + "\" has no item \"" + itemName + "\"; the script call does nothing");
    return item;
}

// Holds no quest pointer: each call asks runningQuest() afresh, because a script call can end or
// replace the quest between two operations.
class ScriptBridge : public QuestScriptLink
{
public:
    // The pointer isn't lost: the constructor ends the previous quest and stores itself as the
    // running one, which EndRunningQuest later deletes. Unlike StartQuest, this doesn't call the
    // "Start" callback.
    void CreateQuest(const TiXmlElement& quest) override { new Manager(quest); }
    bool RefusesStart(const std::string& name) override { return StartRefused(name); }
    // The qualifier is needed, since the plain name would call this method again without end. The
    // quest is only flagged here, so it isn't destroyed under the calling script.
    void FinishQuest() override { Quest::FinishQuest(); }
    void LockHint() override
    {
        // The flag belongs to the Manager, so the next quest starts unlocked.
        if (Manager* quest = runningQuest())
            quest->hintLocked = true;
    }
    void CloseArea(int lock) override
    {
        if (Manager* quest = runningQuest())
            quest->CloseArea(lock);
    }
    void AddText(const std::string& id, const std::string& textId) override
    {
        if (Manager* quest = runningQuest())
            quest->AddText(id, textId);
    }
    void ChangeText(const std::string& id, const std::string& textId) override
    {
        if (Manager* quest = runningQuest())
            quest->ChangeText(id, textId);
    }
    void RemoveText(const std::string& id) override
    {
        if (Manager* quest = runningQuest())
            quest->RemoveText(id);
    }
    bool TextExist(const std::string& id) override
    {
        Manager* quest = runningQuest();
        return quest && quest->TextExist(id);
    }
    void VelmerAddNeed(const std::string& need) override
    {
        // The constructor's check that a need names an item has already run, so an unknown name
        // added here isn't logged. A repeated need changes nothing, as clickCharacter only looks
        // for a match.
        if (Manager* quest = runningQuest())
            quest->velmerNeeds.push_back(need);
    }
    void DogAddNeed(const std::string& need) override
    {
        if (Manager* quest = runningQuest())
            quest->dogNeeds.push_back(need);
    }
    void ItemAddNeed(const std::string& itemName, const std::string& need) override
    {
        if (Item* item = runningItem(itemName))
            item->needs.push_back(need);
    }
    void ItemSetWork(const std::string& itemName, bool work) override
    {
        if (Item* item = runningItem(itemName))
            item->working = work;
    }
    void ItemSetPosition(const std::string& itemName, const IPoint& point) override
    {
        if (Item* item = runningItem(itemName))
            item->SetPosition(FPoint(static_cast<float>(point.x), static_cast<float>(point.y)));
    }
    FPoint ItemGetPosition(const std::string& itemName) override
    {
        Item* item = runningItem(itemName);
        // A missing item gives a default point, which the script can't tell from a real position.
        return item ? FPoint(item->x, item->y) : FPoint();
    }
    void ItemSetVisible(const std::string& itemName, bool visible, bool now) override
    {
        if (Item* item = runningItem(itemName))
            item->SetVisible(visible, now);
    }
    void ItemUserGet(const std::string& itemName) override
    {
        if (Item* item = runningItem(itemName))
            item->UserGet();
    }
    void PermanentItemSetVisible(const std::string& itemName, bool visible) override
    {
        // find rather than operator[], which would insert a null Item for an unknown name. This
        // works without a running quest, and an unknown name is ignored without a log line.
        const auto found = permanentItems().find(itemName);
        if (found != permanentItems().end())
            found->second->visible = visible;
    }
};

} // namespace

void RegisterScriptLink()
{
    // Static because the link is handed the object's address, which must stay valid after this
    // function returns.
    static ScriptBridge bridge;
    setQuestScriptLink(&bridge);
}

} // namespace Quest
