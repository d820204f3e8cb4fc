#pragma once
// Stand-in for the quest items until the quest subsystem arrives: an "item" element of
// "GameQuests.xml" read for what the estate scenes use of it (name, place, picture, depth bound,
// visibility, scene), its scene object, and the process-wide registry of permanent items, which an
// item with the attribute "permanent" enters by itself. Items are not updated and take no clicks.
#include <map>
#include <memory>
#include <string>

#include "Estate/GardenObject.h"

class TiXmlElement;

namespace Quest {

class Item
{
public:
    // The scene object that shows an item: its picture at the item's place.
    class Ward : public GardenObject
    {
    public:
        explicit Ward(std::string name) : GardenObject(std::move(name)) {}
        void Draw() override;
        IRect GetRect() override;
    };

    explicit Item(const TiXmlElement& element);

    std::string name;
    std::string scene = "Hall";
    bool permanent = false;
    bool visible = true;
    Ward ward;
};

// The permanent items by name; an item lives here until the program ends (or a test clears it).
std::map<std::string, std::unique_ptr<Item>>& permanentItems();

// Reads the "item" children of the first "global" element under the root of "GameQuests.xml" as
// permanent items (each item enters the registry itself). A missing or broken file adds none (logged).
void LoadGlobalItems(const std::string& file);

} // namespace Quest
