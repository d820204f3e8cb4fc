#pragma once
// A scene's object kinds as a registration table: the "type" of an object element names a maker.
// Each scene fills the kinds it has; a kind that arrives later registers its maker. A type without
// a maker creates nothing. "Swan" and "CageFront" never create anything, whatever is registered
// (cage fronts exist only through their cage).
#include <functional>
#include <map>
#include <string>

class GardenObject;
namespace rapidxml {
template <class Ch> class xml_node;
}

using SceneObjectMaker = std::function<GardenObject*(const rapidxml::xml_node<char>& element, const std::string& name)>;
// The front part of a cage, drawn over what sits in it, made under the name frontName.
using SceneCageFrontMaker = std::function<GardenObject*(const std::string& frontName, GardenObject& cage)>;

class SceneObjectKinds
{
public:
    // Replaces the maker of that type.
    void Register(const std::string& type, SceneObjectMaker maker) { makers[type] = std::move(maker); }
    void RegisterCageFront(SceneCageFrontMaker maker) { cageFront = std::move(maker); }
    // The maker of the type, or an empty function.
    SceneObjectMaker Find(const std::string& type) const;
    const SceneCageFrontMaker& CageFront() const { return cageFront; }

private:
    std::map<std::string, SceneObjectMaker> makers;
    SceneCageFrontMaker cageFront;
};

// The maker that builds Kind from (element, name).
template <class Kind>
SceneObjectMaker sceneObjectMakerOf()
{
    return [](const rapidxml::xml_node<char>& element, const std::string& name) -> GardenObject* {
        return new Kind(element, name);
    };
}
