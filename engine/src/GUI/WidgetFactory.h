#pragma once
// Layer files name their widgets by element: "Button", "Text", "Panel" ... The factory maps such a
// type name (case-sensitive) to a creator. The game registers its own types before the engine's
// registration runs, and the first registration of a name wins, so the game's class of a shared
// name is the one layer files create.
#include <functional>
#include <map>
#include <string>

class TiXmlElement;

namespace GUI {

class Widget;

class WidgetFactory
{
public:
    // Makes a new widget (owned by the caller) from its element.
    using Creator = std::function<Widget*(const TiXmlElement* element)>;

    // False, and nothing changes, when the name is taken.
    static bool RegisterWidgetType(const std::string& typeName, Creator creator);
    // The widget for the element's tag; null for an unregistered tag.
    static Widget* Create(const TiXmlElement* element);
    static bool isRegistered(const std::string& typeName);

    // The usual creator: the name from the "name" attribute ("" when absent), then T(name, element).
    template <class T>
    static Creator creatorOf()
    {
        return [](const TiXmlElement* element) -> Widget* { return new T(nameOf(element), element); };
    }
    static std::string nameOf(const TiXmlElement* element);

    // Forgets every type (tests only).
    static void clear();

private:
    static std::map<std::string, Creator>& creators();
};

// The engine's own widget types, in their fixed order; each joins the list as its class lands.
void RegisterEngineWidgetTypes();

} // namespace GUI
