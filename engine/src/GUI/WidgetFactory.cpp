#include "GUI/WidgetFactory.h"

#include "GUI/Widget.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

std::map<std::string, WidgetFactory::Creator>& WidgetFactory::creators()
{
    static std::map<std::string, Creator> registry;
    return registry;
}

bool WidgetFactory::RegisterWidgetType(const std::string& typeName, Creator creator)
{
    if (!creator)
        return false;
    return creators().emplace(typeName, std::move(creator)).second;
}

bool WidgetFactory::isRegistered(const std::string& typeName) { return creators().count(typeName) != 0; }

Widget* WidgetFactory::Create(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    const auto found = creators().find(element->ValueStr());
    if (found == creators().end())
        return nullptr;
    return found->second(element);
}

std::string WidgetFactory::nameOf(const TiXmlElement* element) { return Xml::getStringAttribute(element, "name"); }

void WidgetFactory::clear() { creators().clear(); }

void RegisterEngineWidgetTypes()
{
    // In this order: "Button", "OldButton", "EditBox", "ListBox", "CheckBox", "Panel", "Slider",
    // "Text", "LayeredAnimation", "RoundButton", "SolidRect", "VideoWidget", "MoviePlayerWidget",
    // "TimeFactorWidget", "ProgressBar", "DelegateWidget", "StretchBoxPanel". Each is registered
    // here with WidgetFactory::creatorOf<Class>() as its class lands.
}

} // namespace GUI
