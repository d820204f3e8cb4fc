#include "Shell/ScriptInterface/QuestScriptLink.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

QuestScriptLink* registered = nullptr;

void neutral(const char* operation)
{
    reportUnavailable(std::string("Quest::Manager::") + operation);
}

} // namespace

void QuestScriptLink::CreateQuest(const TiXmlElement&) { neutral("CreateQuest"); }
void QuestScriptLink::FinishQuest() { neutral("FinishQuest"); }
void QuestScriptLink::LockHint() { neutral("LockHint"); }
void QuestScriptLink::CloseArea(bool) { neutral("CloseArea"); }
void QuestScriptLink::AddText(const std::string&, const std::string&) { neutral("AddText"); }
void QuestScriptLink::ChangeText(const std::string&, const std::string&) { neutral("ChangeText"); }
void QuestScriptLink::RemoveText(const std::string&) { neutral("RemoveText"); }
bool QuestScriptLink::TextExist(const std::string&)
{
    neutral("TextExist");
    return false;
}
void QuestScriptLink::VelmerAddNeed(const std::string&) { neutral("VelmerAddNeed"); }
void QuestScriptLink::DogAddNeed(const std::string&) { neutral("DogAddNeed"); }
void QuestScriptLink::ItemAddNeed(const std::string&, const std::string&) { neutral("ItemAddNeed"); }
void QuestScriptLink::ItemSetWork(const std::string&, bool) { neutral("ItemSetWork"); }
void QuestScriptLink::ItemSetPosition(const std::string&, const IPoint&) { neutral("ItemSetPosition"); }
FPoint QuestScriptLink::ItemGetPosition(const std::string&)
{
    neutral("ItemGetPosition");
    return FPoint();
}
void QuestScriptLink::ItemSetVisible(const std::string&, bool, bool) { neutral("ItemSetVisible"); }
void QuestScriptLink::ItemUserGet(const std::string&) { neutral("ItemUserGet"); }
void QuestScriptLink::PermanentItemSetVisible(const std::string&, bool) { neutral("PermanentItemSetVisible"); }

QuestScriptLink& questScriptLink()
{
    static QuestScriptLink neutralQuests;
    return registered ? *registered : neutralQuests;
}

void setQuestScriptLink(QuestScriptLink* quests)
{
    registered = quests;
}
