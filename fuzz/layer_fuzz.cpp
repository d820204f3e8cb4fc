// Layer files: every "Layer" element with its position, angle, resource groups, handlers and
// widgets (the engine's widget types), then the mouse mapped through it.
#include "XmlTarget.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpScripts([] {
        GUI::RegisterEngineWidgetTypes();
        // The plain widget under a name of its own: every layer file reaches the common widget
        // reading (position, flags, input mask) even before the engine's widget types exist.
        GUI::WidgetFactory::RegisterWidgetType("Widget", GUI::WidgetFactory::creatorOf<GUI::Widget>());
    });
    Xml::TiXmlDocument document;
    if (const TiXmlElement* root = fuzz::parseXml(document, data, size))
        fuzz::exerciseLayers(root);
    return 0;
}
