#pragma once
// The hall's object kinds as a registration table: the "type" of an object element names a maker.
// The hall itself fills the kinds it has today; each object kind that arrives later registers its
// maker here. A type without a maker creates nothing. "Swan" (the hall has no swan) and "CageFront"
// (cage fronts exist only through their cage) never create anything, whatever is registered.
#include <functional>
#include <string>

class GardenObject;
namespace rapidxml {
template <class Ch> class xml_node;
}

using HallObjectMaker = std::function<GardenObject*(const rapidxml::xml_node<char>& element, const std::string& name)>;
// The front part of a cage, drawn over what sits in it: made for the cage named `cageName` under
// the name cageName + "Front".
using HallCageFrontMaker = std::function<GardenObject*(const std::string& frontName, GardenObject& cage)>;

// Replaces the maker of that type.
void RegisterHallObjectType(const std::string& type, HallObjectMaker maker);
void RegisterHallCageFront(HallCageFrontMaker maker);

// The maker of the type, or an empty function.
HallObjectMaker findHallObjectMaker(const std::string& type);
HallCageFrontMaker hallCageFrontMaker();
