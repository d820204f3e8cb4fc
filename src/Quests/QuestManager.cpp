// The running quest: starting, ending, the per-frame update and the drawing.
#include "Quests/QuestManager.h"

#include <algorithm>

#include "Characters/DialogContainer.h"
#include "Core/App/InputState.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "GUI/Widget.h"
#include "Lua/CallLuaFunction.h"
#include "Lua/LuaHost.h"
#include "Quests/QuestFlyHint.h"
#include "Quests/QuestItem.h"
#include "Quests/QuestRegistry.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/DataStoreCall.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace Quest {

namespace {

// Main thread only, as every scene.
Manager* running = nullptr;
// Set while a quest being made ends the running one, with the new quest's name.
bool replacing = false;
std::string startingQuest;

GUI::Widget* widgetOf(const std::string& layerName, const std::string& widgetName)
{
    Layer* layer = Core::GUIManager::hasLayer(layerName) ? Core::GUIManager::getLayer(layerName) : nullptr;
    return layer ? layer->getWidget(widgetName) : nullptr;
}

void tell(const std::string& layerName, const Message& message)
{
    if (GUI::Widget* widget = widgetOf(layerName, layerName))
        widget->AcceptMessage(message);
}

void readNames(const TiXmlElement& quest, const char* tag, std::vector<std::string>& into)
{
    for (const TiXmlElement* e = quest.FirstChildElement(tag); e; e = e->NextSiblingElement(tag))
        if (const char* itemName = e->Attribute("name"))
            into.emplace_back(itemName);
}

} // namespace

Manager* runningQuest() { return running; }
void setRunningQuest(Manager* quest) { running = quest; }

// Quests ended while one of their own operations was still on the stack (a script started the next
// quest from an item's callback): freed once nothing of theirs runs any more.
static std::vector<Manager*>& endedQuests()
{
    static std::vector<Manager*> ended;
    return ended;
}

void FreeEndedQuests()
{
    auto& ended = endedQuests();
    for (std::size_t i = 0; i < ended.size();) {
        if (ended[i]->busy > 0) {
            ++i;
            continue;
        }
        Manager* quest = ended[i];
        ended.erase(ended.begin() + static_cast<std::ptrdiff_t>(i));
        delete quest;
    }
}

void EndRunningQuest()
{
    Manager* quest = running;
    running = nullptr;
    if (quest && quest->busy > 0) {
        quest->End();
        endedQuests().push_back(quest);
        return;
    }
    delete quest;
}

Manager::Manager(const TiXmlElement& quest)
{
    FreeEndedQuests();
    dialogs = std::make_unique<DialogContainer>();
    dialogs->Load(widgetOf("Shop", "Shop"), "DialogWindowQuest.xml");
    readNeeds(quest);
    name = Xml::getStringAttribute(&quest, "name");
    if (running) {
        // The ended quest's scripts may not start another quest meanwhile (StartRefused): this one
        // is then the only quest left.
        replacing = true;
        startingQuest = name;
        EndRunningQuest();
        replacing = false;
    }
    running = this;
    for (const TiXmlElement* e = quest.FirstChildElement("item"); e; e = e->NextSiblingElement("item")) {
        auto item = std::make_unique<Item>(*e);
        if (item->permanent) {
            const std::string key = item->name;
            permanentItems()[key] = std::move(item);
        } else {
            owned.push_back(std::move(item));
        }
    }
    for (const std::vector<std::string>* list : {&velmerNeeds, &dogNeeds})
        for (const std::string& need : *list)
            if (!find(need))
                logError("Quests", "quest \"" + name + "\": a need names no item: \"" + need + "\"");
}

void Manager::readNeeds(const TiXmlElement& quest)
{
    readNames(quest, "velmer_need", velmerNeeds);
    readNames(quest, "dog_need", dogNeeds);
}

Manager::~Manager()
{
    End();
    // After End: the sparkles see the quest ended and leave no burst or chained flight behind.
    flyHints.clear();
    heldItem = nullptr;
    openArea = nullptr;
    panelItems.clear();
    sceneItems.clear();
    items.clear();
    owned.clear();
}

void Manager::End()
{
    if (ended)
        return;
    ended = true;
    // The pointer goes first: a script that starts a quest from "…Finish" or "AfterQuest" gets a new
    // one instead of ending this one a second time.
    if (running == this)
        running = nullptr;
    CallLuaFunction(Callback("Finish").c_str());
    gameInfo.setLocalString("QuestName", "");
    sendEndMessages();
    DropTableEntries(this);
    stopLoopingSound();
}

void Manager::sendEndMessages()
{
    tell("Shop", Message("InitShopAfterQuest"));
    tell("Hall", Message("EndQuestMode"));
    if (name != "Quest2" && name != "Quest4")
        tell("Garden", Message("EndQuestMode"));
    tell("Shop", Message("EndQuestMode", name));
}

Item* Manager::find(const std::string& itemName) const
{
    const auto found = items.find(itemName);
    return found == items.end() ? nullptr : found->second;
}

ParticleEffect* Manager::AddEffect(const std::string& effectName, float x, float y)
{
    ParticleEffect* effect = effects.AddEffect(effectName);
    if (effect) {
        effect->SetPosition(FPoint(x, y));
        effect->Reset();
    }
    return effect;
}

void Manager::Update(float dt)
{
    FreeEndedQuests();
    if (finished || ended)
        return;
    const Busy busyNow(*this);
    runPendingCallbacks();
    if (finished || ended)
        return;
    updateHintClock(dt);
    updateTexts(dt);
    // By index: an item's update never changes the lists, but a copy would hide that mistake.
    for (std::size_t i = 0; i < sceneItems.size(); ++i)
        sceneItems[i]->Update(dt);
    for (std::size_t i = 0; i < panelItems.size(); ++i)
        panelItems[i]->Update(dt);
    updateInsideItems(dt);
    checkDeveloperKeys();
    dialogs->Update(dt);
    updateFlyHints(dt);
}

// The items waiting inside the open area are in neither list: without this their done, begin and
// end timers would never run out while the close-up shows them, and "ItemActivate" of an item used
// there would never come.
void Manager::updateInsideItems(float dt)
{
    if (!openArea)
        return;
    for (const std::string& insideName : openArea->insideNames) {
        Item* item = find(insideName);
        if (item && std::find(panelItems.begin(), panelItems.end(), item) == panelItems.end() &&
            std::find(sceneItems.begin(), sceneItems.end(), item) == sceneItems.end())
            item->Update(dt);
    }
}

void Manager::QueueCallback(const char* suffix, const MyDataStore& store)
{
    if (!ended)
        pendingCallbacks.push_back({Callback(suffix), store});
}

void Manager::runPendingCallbacks()
{
    std::vector<PendingCallback> due;
    due.swap(pendingCallbacks);
    for (const PendingCallback& call : due) {
        // A callback that started another quest or finished this one: the rest belong to a quest
        // that is over.
        if (finished || ended)
            return;
        CallLuaFunctionWithDataStore(call.function, call.store);
    }
}

// T reloads the quest texts, P takes the first item of the scene; both work without "DevMode".
void Manager::checkDeveloperKeys()
{
    if (Core::InputState::isKeyDown('T')) {
        Core::InputState::setKeyDown('T', false);
        Lua::DoFile("QuestTextReload.lua");
    }
    if (Core::InputState::isKeyDown('P')) {
        Core::InputState::setKeyDown('P', false);
        for (Item* item : sceneItems)
            if (item->scene == sceneName() && (item->kind == Item::Means || item->kind == Item::Part)) {
                item->Activate();
                break;
            }
    }
}

void Manager::Draw()
{
    const Busy busyNow(*this);
    if (openArea)
        openArea->DrawArea();
    drawTexts();
    for (Item* item : panelItems)
        item->DrawFlyEffect();
    for (Item* item : panelItems)
        if (item->visible && item != heldItem)
            item->DrawInPanel();
    effects.Draw();
    if (heldItem)
        heldItem->DrawInPanel();
    dialogs->Draw();
}

void Manager::GetHallItems(std::vector<GardenObject*>& out)
{
    for (Item* item : sceneItems)
        if (inShownScene(item->scene))
            out.push_back(&item->ward);
}

void Manager::CloseArea(int lock)
{
    if (openArea)
        openArea->CloseArea(lock);
}

bool StartRefused(const std::string& questName)
{
    if (!replacing)
        return false;
    logError("Quests", "StartQuest(\"" + questName + "\") came from the end of the quest that \"" + startingQuest +
                           "\" replaces; refused: \"" + startingQuest + "\" starts");
    return true;
}

void StartQuest(const std::string& questName)
{
    if (StartRefused(questName))
        return;
    FreeEndedQuests();
    Xml::TiXmlDocument document = Xml::openDocument("GameQuests.xml");
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    const TiXmlElement* first = root ? root->FirstChildElement("quest") : nullptr;
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        const char* candidate = e->Attribute("name");
        if (!candidate || questName != candidate)
            continue;
        Manager* quest = new Manager(*e);
        CallLuaFunction(quest->Callback("Start").c_str());
        return;
    }
    logError("Quests", "StartQuest: GameQuests.xml has no quest \"" + questName + "\"; nothing starts");
}

void FinishQuest()
{
    if (running)
        running->Finish();
}

} // namespace Quest
