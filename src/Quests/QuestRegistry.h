#pragma once
// What the quest subsystem keeps for the whole program: the permanent items (made by the hall from
// the "global" element, never updated, never clicked), the item table that tells later items of a
// name that they are a collection's part or lie inside an area, the scene name that decides which
// quest items are updated, drawn and clicked, and the one looping sound an item may start.
#include <map>
#include <memory>
#include <string>

namespace Render {
class Texture;
}

namespace Quest {

class Item;
class Manager;

std::map<std::string, std::unique_ptr<Item>>& permanentItems();

// Reads the "item" children of the first "global" element under the root of the file as permanent
// items. An item without "permanent" there is logged and dropped: it would belong to no quest.
// A missing or broken file adds none (logged).
void LoadGlobalItems(const std::string& file);

struct TableEntry
{
    bool part = false;
    bool insideArea = false;
    Render::Texture* collectionTexture = nullptr;
    std::string areaName;
    // The quest whose reading made the entry (none for permanent items): its entries go with it.
    const Manager* owner = nullptr;
};

std::map<std::string, TableEntry>& itemTable();
// Drops the entries the quest made, so that an item of the same name in a later quest is read as
// what its own element says.
void DropTableEntries(const Manager* quest);

// The quest scene name ("Hall" until a script sets it): shared with the script function
// "QuestSetLayer".
const std::string& sceneName();
// Items of this scene or of the panel ("Shop") are updated and drawn.
bool inShownScene(const std::string& scene);

// The looping "WaterFlow" sound an item started, -1 when none; stopping forgets it.
int loopingSound();
void setLoopingSound(int handle);
void stopLoopingSound();

} // namespace Quest
