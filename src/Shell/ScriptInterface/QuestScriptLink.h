#pragma once
// What scripts ask of the running quest. The quest subsystem registers itself when it exists; until
// then a neutral quest manager answers: each operation logs once and gives false, 0 or nothing.
#include <string>

#include "math/FPoint.h"
#include "math/IPoint.h"

class TiXmlElement;

class QuestScriptLink
{
public:
    virtual ~QuestScriptLink() = default;
    // Makes the "quest" element of "GameQuests.xml" the running quest.
    virtual void CreateQuest(const TiXmlElement& quest);
    // True when a start of the named quest must not happen now (the reason is logged).
    virtual bool RefusesStart(const std::string& name);
    virtual void FinishQuest();
    virtual void LockHint();
    // A lock other than 0 keeps the area closed for good.
    virtual void CloseArea(int lock);
    // Quest texts: id -> text resource id.
    virtual void AddText(const std::string& id, const std::string& textId);  // nothing when the id exists
    virtual void ChangeText(const std::string& id, const std::string& textId);
    virtual void RemoveText(const std::string& id);
    virtual bool TextExist(const std::string& id);
    virtual void VelmerAddNeed(const std::string& need);
    virtual void DogAddNeed(const std::string& need);
    // Quest items by name.
    virtual void ItemAddNeed(const std::string& item, const std::string& need);
    virtual void ItemSetWork(const std::string& item, bool work);
    virtual void ItemSetPosition(const std::string& item, const IPoint& point);
    virtual FPoint ItemGetPosition(const std::string& item);
    virtual void ItemSetVisible(const std::string& item, bool visible, bool now);
    virtual void ItemUserGet(const std::string& item);
    virtual void PermanentItemSetVisible(const std::string& item, bool visible);
};

QuestScriptLink& questScriptLink();
void setQuestScriptLink(QuestScriptLink* quests);
