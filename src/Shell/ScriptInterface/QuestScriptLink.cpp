/*
 * Stands between the quest script functions and the quest subsystem. Calls go through
 * questScriptLink to the registered object, or to a plain QuestScriptLink that reports the
 * operation and changes nothing. Queries then give a neutral value, so scripts run on without a
 * quest subsystem.
 */
#include "Shell/ScriptInterface/QuestScriptLink.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

QuestScriptLink* registeredQuests = nullptr;

void questsUnavailable(const char* operation)
{
    reportUnavailable(std::string("Quest::Manager::") + operation);
}

} // namespace

void QuestScriptLink::CreateQuest(const TiXmlElement&) { questsUnavailable("CreateQuest"); }
// Does not log, unlike its neighbours: StartQuest asks this first, and false lets it go on to
// CreateQuest, whose report then names the operation that did nothing.
bool QuestScriptLink::RefusesStart(const std::string&) { return false; }
void QuestScriptLink::FinishQuest() { questsUnavailable("FinishQuest"); }
void QuestScriptLink::LockHint() { questsUnavailable("LockHint"); }
void QuestScriptLink::CloseArea(int) { questsUnavailable("CloseArea"); }
void QuestScriptLink::AddText(const std::string&, const std::string&) { questsUnavailable("AddText"); }
void QuestScriptLink::ChangeText(const std::string&, const std::string&) { questsUnavailable("ChangeText"); }
void QuestScriptLink::RemoveText(const std::string&) { questsUnavailable("RemoveText"); }
bool QuestScriptLink::TextExist(const std::string&)
{
    questsUnavailable("TextExist");
    return false;
}
void QuestScriptLink::VelmerAddNeed(const std::string&) { questsUnavailable("VelmerAddNeed"); }
void QuestScriptLink::DogAddNeed(const std::string&) { questsUnavailable("DogAddNeed"); }
void QuestScriptLink::ItemAddNeed(const std::string&, const std::string&) { questsUnavailable("ItemAddNeed"); }
void QuestScriptLink::ItemSetWork(const std::string&, bool) { questsUnavailable("ItemSetWork"); }
void QuestScriptLink::ItemSetPosition(const std::string&, const IPoint&) { questsUnavailable("ItemSetPosition"); }
// QuestItemGetX and QuestItemGetY each call this and round one coordinate, so both share the
// single log line for "ItemGetPosition".
FPoint QuestScriptLink::ItemGetPosition(const std::string&)
{
    questsUnavailable("ItemGetPosition");
    return FPoint();
}
void QuestScriptLink::ItemSetVisible(const std::string&, bool, bool) { questsUnavailable("ItemSetVisible"); }
void QuestScriptLink::ItemUserGet(const std::string&) { questsUnavailable("ItemUserGet"); }
void QuestScriptLink::PermanentItemSetVisible(const std::string&, bool) { questsUnavailable("PermanentItemSetVisible"); }

// The neutral object is built at the first call and holds no state, so nothing needs carrying over
// when a real one registers.
QuestScriptLink& questScriptLink()
{
    static QuestScriptLink neutralQuests;
    return registeredQuests ? *registeredQuests : neutralQuests;
}

// Ownership stays with the caller; null brings the neutral manager back.
void setQuestScriptLink(QuestScriptLink* quests)
{
    registeredQuests = quests;
}
