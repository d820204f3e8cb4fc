// Layer files with the game's widget types: every game widget reads its own element (and children)
// when a layer is made, so each one meets broken and odd elements here, beside the engine's types.
#include "FuzzSupport.h"
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptInterface.h"
#include "Shell/GameTypes.h"
#include "Shell/Splash/SplashesWidget.h"
#include "Xml/TinyXml.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const bool ready = [] {
        Lua::Init();
        Lua::RegisterEngineApi(Lua::mainState);
        RegisterGameTypes();
        // One splash, whose picture is missing here: the reading and the missing-file path run.
        SplashesWidget::splashCount = 1;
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
            layer->MouseMove(point);
            layer->MouseDown(point);
            layer->MouseUp(point);
        }
        layer->Update(0.6f);
        layer->Update(4.0f);
        layer->Draw(1.0f, 0.0f);
    }
    return 0;
}
