#include "Hall/HallObjectTypes.h"

#include <map>

#include "Estate/GardenStaticTexture.h"
#include "Hall/PictureCharacter.h"
// Purchases that appear on stage, and the butler's fireplace, chair and drums.
#include "Hall/Armour.h"
#include "Hall/Dog_Miska.h"
#include "Hall/Drums.h"
#include "Hall/Furniture.h"
#include "Hall/GardenPhone.h"
#include "Hall/HallKamin.h"
#include "Hall/RockingChair.h"

namespace {

// Person numbers on the path maps.
constexpr int kButlerPerson = 1;
constexpr int kDogPerson = 2;

struct Table
{
    std::map<std::string, HallObjectMaker> makers;
    HallCageFrontMaker cageFront;
};

template <class Kind>
HallObjectMaker makerOf()
{
    return [](const rapidxml::xml_node<char>& element, const std::string& name) -> GardenObject* {
        return new Kind(element, name);
    };
}

// The kinds of the hall today. The butler and the dog are pictures until the characters walk; the
// cage is a picture with an empty front until the bird cage arrives.
Table& table()
{
    static Table kinds = [] {
        Table made;
        made.makers["staticTexture"] = makerOf<GardenStaticTexture>();
        made.makers["Cage"] = makerOf<GardenStaticTexture>();
        made.makers["littlePeople"] = [](const rapidxml::xml_node<char>& element, const std::string& name) {
            return static_cast<GardenObject*>(new PictureButler(element, name, kButlerPerson));
        };
        made.makers["Dog"] = [](const rapidxml::xml_node<char>& element, const std::string& name) {
            return static_cast<GardenObject*>(new PictureDog(element, name, kDogPerson));
        };
        // Purchases that appear on stage, and the butler's fireplace, chair and drums.
        made.makers["Furniture"] = makerOf<Furniture>();
        made.makers["Dog_Miska"] = makerOf<Dog_Miska>();
        made.makers["Phone"] = makerOf<GardenPhone>();
        made.makers["Armour"] = makerOf<Armour>();
        made.makers["HallKamin"] = makerOf<HallKamin>();
        made.makers["RockingChair"] = makerOf<RockingChair>();
        made.makers["Drums"] = makerOf<Drums>();
        made.cageFront = [](const std::string& frontName, GardenObject&) { return new GardenObject(frontName); };
        return made;
    }();
    return kinds;
}

} // namespace

void RegisterHallObjectType(const std::string& type, HallObjectMaker maker) { table().makers[type] = std::move(maker); }

void RegisterHallCageFront(HallCageFrontMaker maker) { table().cageFront = std::move(maker); }

HallObjectMaker findHallObjectMaker(const std::string& type)
{
    if (type == "Swan" || type == "CageFront")
        return HallObjectMaker();
    const auto found = table().makers.find(type);
    return found == table().makers.end() ? HallObjectMaker() : found->second;
}

HallCageFrontMaker hallCageFrontMaker() { return table().cageFront; }
