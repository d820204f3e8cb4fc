// The second group of script functions: the running quest, the shop's "StartDialog" and
// "LuaCallFunction". Quest functions read their arguments from a VariableSet; a missing entry reads
// as its kind's default (an empty name, false, 0).
#include "Shell/ScriptInterface/ScriptFunctions.h"

#include <cmath>

#include "Auvo/Manager.h"
#include "Core/App/VariableSet.h"
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/ScriptInterface/QuestScriptLink.h"
#include "Shell/ScriptInterface/ShopQuery.h"
#include "Xml/TinyXml.h"
#include "math/CheckedMath.h"

namespace ScriptInterface {

namespace {

using Lua::def;
using S = const std::string&;

std::string& layerName()
{
    static std::string name = "Hall";
    return name;
}


// Rounded to the nearest whole number, halves away from zero; a value beyond the int range (a
// script may place an item anywhere) clamps, not-a-number gives 0.
int rounded(float value)
{
    return math::roundToIntClamped(value);
}

const TiXmlElement* findQuest(const TiXmlDocument& document, S name)
{
    const TiXmlElement* root = document.RootElement();
    // From the first "quest" on, every following element counts, whatever its name.
    for (const TiXmlElement* quest = root ? root->FirstChildElement("quest") : nullptr; quest;
         quest = quest->NextSiblingElement())
        if (const char* questName = quest->Attribute("name"); questName && name == questName)
            return quest;
    return nullptr;
}

// A quest the file does not have starts nothing: no quest is made and no start function runs (the
// running quest's, if any, is left alone).
void StartQuest(S name)
{
    if (questScriptLink().RefusesStart(name))
        return;
    const TiXmlDocument document = Xml::openDocument("GameQuests.xml");
    const TiXmlElement* quest = findQuest(document, name);
    if (!quest) {
        logError("Quests", "StartQuest: GameQuests.xml has no quest \"" + name + "\"; nothing starts");
        return;
    }
    questScriptLink().CreateQuest(*quest);
    CallLuaFunction((name + "Start").c_str());
}

// A function of one VariableSet, bound also without it: called with nothing, it reads every
// argument as its kind's default, as a set without the entry does.
template <auto Fn>
Lua::Scope withSet(const char* name)
{
    return (def(name, Fn), def(name, [] { return Fn(VariableSet()); }));
}

// The functions of one VariableSet are named: GCC refuses a lambda as a template argument (it has no
// linkage there).
void questAddText(VariableSet v) { questScriptLink().AddText(v.getString("id"), v.getString("text")); }
void questChangeText(VariableSet v) { questScriptLink().ChangeText(v.getString("id"), v.getString("text")); }
void questRemoveText(VariableSet v) { questScriptLink().RemoveText(v.getString("id")); }
bool questTextExist(VariableSet v) { return questScriptLink().TextExist(v.getString("id")); }

Lua::Scope questTexts()
{
    return (withSet<&questAddText>("QuestAddText"), withSet<&questChangeText>("QuestChangeText"),
            withSet<&questRemoveText>("QuestRemoveText"), withSet<&questTextExist>("QuestTextExist"));
}

int questItemGetY(VariableSet v) { return rounded(questScriptLink().ItemGetPosition(v.getString("name")).y); }
int questItemGetX(VariableSet v) { return rounded(questScriptLink().ItemGetPosition(v.getString("name")).x); }
void questItemSetWork(VariableSet v) { questScriptLink().ItemSetWork(v.getString("name"), v.getBool("work")); }
void questItemSetPosition(VariableSet v)
{
    questScriptLink().ItemSetPosition(v.getString("name"), IPoint(v.getInt("x"), v.getInt("y")));
}
void questItemAddNeed(VariableSet v) { questScriptLink().ItemAddNeed(v.getString("name"), v.getString("need")); }
void questItemSetVisible(VariableSet v)
{
    questScriptLink().ItemSetVisible(v.getString("name"), v.getBool("visible"), v.getBool("now"));
}
void questItemUserGet(VariableSet v) { questScriptLink().ItemUserGet(v.getString("name")); }
void questDogAddNeed(VariableSet v) { questScriptLink().DogAddNeed(v.getString("need")); }
void questVelmerAddNeed(VariableSet v) { questScriptLink().VelmerAddNeed(v.getString("need")); }

Lua::Scope questItems()
{
    return (def("QuestPermanentItemSetVisible", [](S name, bool visible) { questScriptLink().PermanentItemSetVisible(name, visible); }),
            def("QuestPermanentItemSetVisible", [](S name) { questScriptLink().PermanentItemSetVisible(name, false); }),
            withSet<&questItemGetY>("QuestItemGetY"), withSet<&questItemGetX>("QuestItemGetX"),
            withSet<&questItemSetWork>("QuestItemSetWork"), withSet<&questItemSetPosition>("QuestItemSetPosition"),
            withSet<&questItemAddNeed>("QuestItemAddNeed"), withSet<&questItemSetVisible>("QuestItemSetVisible"),
            withSet<&questItemUserGet>("QuestItemUserGet"), withSet<&questDogAddNeed>("QuestDogAddNeed"),
            withSet<&questVelmerAddNeed>("QuestVelmerAddNeed"));
}

void closeArea(int lock)
{
    questScriptLink().CloseArea(lock);
    Auvo::Manager::Instance().PlaySample("DisappearQuestGame3", false);
}

Lua::Scope questControl()
{
    // The lock is a number; older scripts pass a boolean.
    return (def("QuestLockHint", [] { questScriptLink().LockHint(); }),
            def("QuestCloseArea", [](int lock) { closeArea(lock); }),
            def("QuestCloseArea", [](bool lock) { closeArea(lock ? 1 : 0); }),
            def("QuestCloseArea", [] { closeArea(0); }),
            def("QuestSetLayer", [](S layer) { layerName() = layer; }),
            def("FinishQuest", [] { questScriptLink().FinishQuest(); }),
            def("StartQuest", [](S quest) { StartQuest(quest); }),
            def("StartQuest", [] { StartQuest(""); }));
}

} // namespace

const std::string& questItemLayer()
{
    return layerName();
}

Lua::Scope QuestFunctions()
{
    return (questItems(), questTexts(), questControl(),
            def("StartDialog", [](S dialog, S endHandler, int fade) {
                Message start("StartDialog", dialog);
                start.getVariables().setString("EndHandler", endHandler);
                start.getVariables().setInt("Fade", fade);
                tellShop(start);
            }),
            def("LuaCallFunction", [](S name) { CallLuaFunction(name.c_str()); }));
}

} // namespace ScriptInterface
