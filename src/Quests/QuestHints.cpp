// The running quest's hint button: its charge, the tutorial offer when the player seems stuck, the
// search for what to do next and the sparkles that fly there.
#include "Quests/QuestManager.h"

#include <algorithm>
#include <memory>

#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Estate/SceneSounds.h"
#include "GUI/Widget.h"
#include "Quests/QuestFlyHint.h"
#include "Quests/QuestItem.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"

namespace Quest {

namespace {

const FPoint kHintStart(745.0f, 20.0f);

bool layerShown(const char* layerName)
{
    return Core::screen && Core::screen->isLayerOnScreen(layerName);
}

FPoint positionOf(const Item& item)
{
    return FPoint(item.x, item.y);
}

void offerTutorialHint()
{
    Layer* layer = Core::GUIManager::hasLayer("Shop") ? Core::GUIManager::getLayer("Shop") : nullptr;
    if (GUI::Widget* shop = layer ? layer->getWidget("Shop") : nullptr)
        shop->AcceptMessage(Message("ShowTutorialQuestHint"));
}

// What the sparkle flies to: one target, or a panel item and then where it is used.
struct HintSearch
{
    FPoint first, second;
    bool found = false;
    bool twoLegs = false;

    void oneLeg(const FPoint& target)
    {
        first = target;
        found = true;
        twoLegs = false;
    }
    void legs(const FPoint& from, const FPoint& to)
    {
        first = from;
        second = to;
        found = true;
        twoLegs = true;
    }
};

bool incompleteCollection(const Item& item)
{
    return item.kind == Item::Collection && item.collected < item.number;
}

} // namespace

// Step 1 of the update. The tutorial offer goes out when the clock passes 15 s, once each time
// (after a hint or a taken click resets it): sent every frame past it, it would queue the tutorial
// again and again.
void Manager::updateHintClock(float dt)
{
    if (!gameInfo.HintWasShowed("TrainQuestHint") && !hintLocked) {
        const bool before = hintTimer > 15.0f;
        hintTimer += dt;
        if (hintTimer > 15.0f && !before)
            offerTutorialHint();
    }
    if (hintCharge < 1.0f) {
        hintCharge += dt / 30.0f;
        if (hintCharge >= 1.0f)
            sceneSounds().PlaySample("HintFill", false);
    }
}

void Manager::updateFlyHints(float dt)
{
    // By index: an arriving chained sparkle appends its second leg, which flies on in this frame.
    for (std::size_t i = 0; i < flyHints.size();) {
        if (!flyHints[i]->Advance(dt)) {
            ++i;
            continue;
        }
        std::shared_ptr<FlyHint> arrived = std::move(flyHints[i]);
        flyHints.erase(flyHints.begin() + static_cast<std::ptrdiff_t>(i));
        arrived.reset();
    }
}

void Manager::ShowHint()
{
    if (hintLocked)
        return;
    hintTimer = -15.0f;
    hintCharge = 0.0f;
    HintSearch search;
    const auto consider = [&](const Item& item) {
        if (item.kind == Item::Means || item.kind == Item::Part) {
            search.oneLeg(positionOf(item));
        } else if (item.kind == Item::Plain && item.working) {
            if (item.needs.empty())
                search.oneLeg(positionOf(item));
            for (const Item* held : panelItems)
                for (const std::string& need : item.needs)
                    if (held->visible && need == held->name && !incompleteCollection(*held))
                        search.legs(positionOf(*held), positionOf(item));
        }
        if (!search.found || item.areaName.empty())
            return;
        const Item* area = find(item.areaName);
        if (area && area != openArea)
            (search.twoLegs ? search.second : search.first) = positionOf(*area);
    };
    const bool hall = layerShown("Hall");
    const bool garden = layerShown("Garden");
    for (std::size_t i = 0; i < sceneItems.size() && !search.found; ++i) {
        const Item& item = *sceneItems[i];
        if (!item.visible || !((item.scene == "Hall" && hall) || (item.scene == "Garden" && garden)))
            continue;
        if (item.kind != Item::Area) {
            consider(item);
            continue;
        }
        for (const std::string& inside : item.insideNames)
            if (const Item* insideItem = find(inside))
                consider(*insideItem);
    }
    // The butler's and the dog's needs. Only visible panel items count, as for the scene: a used
    // item stays in the list, hidden, and would send the sparkle to an empty slot.
    const auto characterNeeds = [&](const std::vector<std::string>& needs, GardenObject* character, float dx, float dy) {
        if (!character)
            return;
        for (const std::string& need : needs)
            for (const Item* held : panelItems)
                if (held->visible && held->name == need) {
                    search.legs(positionOf(*held), FPoint(character->x + dx, character->y + dy));
                    break;
                }
    };
    if (!search.found)
        characterNeeds(velmerNeeds, hall ? static_cast<GardenObject*>(ScriptCharacters::hallButler())
                                         : static_cast<GardenObject*>(ScriptCharacters::gardenButler()),
                       10.0f, 24.0f);
    if (!search.found)
        characterNeeds(dogNeeds, hall ? static_cast<GardenObject*>(ScriptCharacters::hallDog())
                                      : static_cast<GardenObject*>(ScriptCharacters::gardenDog()),
                       0.0f, 0.0f);
    if (!search.found)
        return;
    sceneSounds().PlaySample("ShowHint", false);
    if (search.twoLegs)
        flyHints.push_back(std::make_shared<FlyHint>(*this, kHintStart, search.first, search.second));
    else
        flyHints.push_back(std::make_shared<FlyHint>(*this, kHintStart, search.first));
}

} // namespace Quest
