#include "Hall/HallObjectTypes.h"

#include <map>

#include "Estate/GardenStaticTexture.h"
#include "Hall/PictureCharacter.h"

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
