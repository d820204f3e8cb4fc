#pragma once
// How scene objects make their children: every "Children" element is read through the current
// hall's object factory, in the garden too. The hall registers its factory when it exists. Before
// there is a hall (a scene that is built first), the scene that is reading its objects lends its
// own factory for that time (OwnerFactoryScope), so that children are still made instead of lost.
#include <string>

class GardenObject;
namespace rapidxml {
template <class Ch> class xml_node;
}

class EstateObjectFactory
{
public:
    virtual ~EstateObjectFactory() = default;
    // A new object of the kind `type` that reads its attributes from element; null for a kind the
    // factory does not make.
    virtual GardenObject* CreateObject(const std::string& type, const rapidxml::xml_node<char>& element,
                                       const std::string& name) = 0;
};

// The current hall's factory; null unregisters.
void setHallObjectFactory(EstateObjectFactory* factory);
EstateObjectFactory* hallObjectFactory();

// While it lives, the scene's factory makes children when no hall has registered one. Scopes nest.
class OwnerFactoryScope
{
public:
    explicit OwnerFactoryScope(EstateObjectFactory& ownerFactory);
    ~OwnerFactoryScope();
    OwnerFactoryScope(const OwnerFactoryScope&) = delete;
    OwnerFactoryScope& operator=(const OwnerFactoryScope&) = delete;

private:
    EstateObjectFactory* previous;
};

// The factory that makes children now: the hall's, else the lending scene's, else null.
EstateObjectFactory* childObjectFactory();
