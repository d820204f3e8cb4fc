// Layer files: every "Layer" element with its position, angle, resource groups, handlers and
// widgets (the engine's widget types), then the mouse mapped through it.
#include "FuzzSupport.h"
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptInterface.h"
#include "Xml/TinyXml.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const bool ready = [] {
        Lua::Init();
        Lua::RegisterEngineApi(Lua::mainState);
        GUI::RegisterEngineWidgetTypes();
        // The plain widget under a name of its own: every layer file reaches the common widget
        // reading (position, flags, input mask) even before the engine's widget types exist.
        GUI::WidgetFactory::RegisterWidgetType("Widget", GUI::WidgetFactory::creatorOf<GUI::Widget>());
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Xml::TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr)
        return 0;
    for (const TiXmlElement* element = root->FirstChildElement("Layer"); element;
         element = element->NextSiblingElement("Layer")) {
        auto layer = std::make_unique<Layer>(element);
        for (const IPoint point : {IPoint(0, 0), IPoint(400, 300), IPoint(-5, 799)}) {
            layer->screenToLayer(point);
            layer->MouseMove(point);
            layer->MouseDown(point);
            layer->MouseUp(point);
        }
    }
    return 0;
}
