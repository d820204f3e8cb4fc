// The running quest's mouse: hover, clicks on the panel, the open area, the scene, the butler and
// the dog.
#include "Quests/QuestManager.h"

#include <algorithm>
#include <cmath>

#include "Characters/DialogContainer.h"
#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Core/App/InputState.h"
#include "Core/Screens/ScreenImpl.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneSounds.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/QuestItem.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"

namespace Quest {

bool Manager::MouseMove(const IPoint& point)
{
    const Busy busyNow(*this);
    bool hit = false;
    // Every item is asked: the test also sets each one's hover flag.
    for (Item* item : panelItems)
        hit = item->HitTest(point) || hit;
    for (Item* item : sceneItems)
        hit = item->HitTest(point) || hit;
    dialogs->MouseMove(point);
    return hit;
}

bool Manager::taken()
{
    if (hintTimer > 0.0f)
        hintTimer = 0.0f;
    return true;
}

void Manager::returnHeldItem()
{
    if (!heldItem)
        return;
    heldItem->StartMove("backToPanel");
    heldItem = nullptr;
}

bool Manager::MouseDown(const IPoint& point)
{
    if (ended)
        return false;
    const Busy busyNow(*this);
    if (heldItem && Core::InputState::isRightButtonDown()) {
        returnHeldItem();
        return taken();
    }
    // A copy: a merge or a take changes the panel while it is walked.
    const std::vector<Item*> panel = panelItems;
    for (Item* item : panel)
        if (item != heldItem && item->visible && item->PanelClick(point))
            return taken();
    if (openArea)
        return clickOpenArea(point);
    return clickScene(point);
}

// Inside items first; the area's rectangle keeps every other click inside it. A click outside
// returns a held item, or else closes the area.
bool Manager::clickOpenArea(const IPoint& point)
{
    Item& area = *openArea;
    const std::vector<std::string> inside = area.insideNames;
    for (const std::string& insideName : inside)
        if (Item* item = find(insideName); item && item->SceneClick(point))
            return taken();
    const float px = static_cast<float>(point.x);
    const float py = static_cast<float>(point.y);
    if (px > area.x && px < area.x + area.width && py > area.y && py < area.y + area.height)
        return true;
    if (heldItem) {
        returnHeldItem();
    } else {
        area.CloseArea(0);
        sceneSounds().PlaySample("DisappearQuestGame3", false);
    }
    return false;
}

bool Manager::clickScene(const IPoint& point)
{
    const std::vector<Item*> waiting = sceneItems;
    for (Item* item : waiting)
        if (item->SceneClick(point))
            return taken();
    const bool hall = Core::screen && Core::screen->isLayerOnScreen("Hall");
    GardenObject* butler = hall ? static_cast<GardenObject*>(ScriptCharacters::hallButler())
                                : static_cast<GardenObject*>(ScriptCharacters::gardenButler());
    GardenObject* dog = hall ? static_cast<GardenObject*>(ScriptCharacters::hallDog())
                             : static_cast<GardenObject*>(ScriptCharacters::gardenDog());
    const float px = static_cast<float>(point.x);
    const float py = static_cast<float>(point.y);
    if (butler && std::fabs(butler->x - px) < 20.0f && std::fabs(butler->y + 48.0f - py) < 48.0f)
        return clickCharacter(butler, 48.0f, velmerNeeds, true);
    if (dog && std::fabs(dog->x - px) < 20.0f && std::fabs(dog->y + 32.0f - py) < 32.0f)
        return clickCharacter(dog, 32.0f, dogNeeds, false);
    returnHeldItem();
    dialogs->MouseDown(point);
    return false;
}

// The butler's and the dog's table: an empty hand asks the script, a wrong or incomplete item stays
// in the hand, the right one is given. The dog is silent and never takes the click.
bool Manager::clickCharacter(GardenObject* character, float lift, const std::vector<std::string>& needs, bool butler)
{
    const char* who = butler ? "Velmer" : "Dog";
    if (!heldItem) {
        CallLuaFunction(Callback(butler ? "ClickOnVelmer" : "ClickOnDog").c_str());
        return false;
    }
    const auto placeEffect = [&](const char* effectName) {
        AddEffect(effectName, character->x, character->y + lift);
    };
    const auto sample = [&](const char* sampleName) {
        if (butler)
            sceneSounds().PlaySample(sampleName, false);
    };
    Item* held = heldItem;
    if (std::find(needs.begin(), needs.end(), held->name) == needs.end()) {
        sample("quest_item_wrong");
        CallLuaFunctionWithString(Callback(butler ? "VelmerWrongItemActivate" : "DogWrongItemActivate").c_str(), held->name);
        placeEffect("QuestWrongUseFromArea");
        return butler;
    }
    if (held->kind == Item::Collection && held->collected < held->number) {
        CallLuaFunctionWithString((name + who + "WrongNumberItem").c_str(), held->name);
        placeEffect("QuestWrongUseFromArea");
        sample("quest_item_wrong");
        return butler;
    }
    placeEffect("QuestUseFromArea");
    held->RemoveFromPanel();
    heldItem = nullptr;
    CallLuaFunctionWithString((name + who + "UseItem").c_str(), held->name);
    sample("quest_use");
    return butler;
}

} // namespace Quest
