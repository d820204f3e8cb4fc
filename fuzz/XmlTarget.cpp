/*
 * Takes a target from raw bytes to live layers: the bytes become a document, and its "Layer"
 * elements become layers driven by the pointer. Scripts must be set up first, since layers call
 * into Lua while they are read. The caller keeps the document alive and checks the root for null
 * before exerciseLayers, which dereferences it.
 */
#include "XmlTarget.h"

#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptInterface.h"

#include <memory>
#include <string>

namespace fuzz {

void setUpScripts(void (*registerTypes)())
{
    // The static initialiser runs once per process, so a different registerTypes passed later is
    // ignored.
    static const bool ready = [registerTypes] {
        Lua::Init();
        Lua::RegisterEngineApi(Lua::mainState);
        registerTypes();
        return true;
    }();
    (void)ready;
}

TiXmlElement* parseXml(Xml::TiXmlDocument& document, const std::uint8_t* data, std::size_t size)
{
    // The copy supplies the terminator Parse relies on; input after an embedded zero byte is not
    // read.
    const std::string text(reinterpret_cast<const char*>(data), size);
    document.Parse(text.c_str());
    return document.RootElement();
}

void exerciseLayers(const TiXmlElement* root, const std::function<void(Layer&)>& more)
{
    for (const TiXmlElement* element = root->FirstChildElement("Layer"); element;
         element = element->NextSiblingElement("Layer")) {
        auto layer = std::make_unique<Layer>(element);
        for (const IPoint point : {IPoint(0, 0), IPoint(400, 300), IPoint(-5, 799)}) {
            layer->screenToLayer(point);
            layer->MouseMove(point);
            layer->MouseDown(point);
            layer->MouseUp(point);
        }
        if (more)
            more(*layer);
    }
}

} // namespace fuzz
