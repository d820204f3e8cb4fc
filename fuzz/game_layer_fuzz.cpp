// Layer files with the game's widget types: every game widget reads its own element (and children)
// when a layer is made, so each one meets broken and odd elements here, beside the engine's types.
#include "XmlTarget.h"
#include "Core/Screens/Layer.h"
#include "Shell/GameTypes.h"
#include "Shell/Splash/SplashesWidget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpScripts([] {
        RegisterGameTypes();
        // One splash, whose picture is missing here: the reading and the missing-file path run.
        SplashesWidget::splashCount = 1;
    });
    Xml::TiXmlDocument document;
    if (const TiXmlElement* root = fuzz::parseXml(document, data, size))
        fuzz::exerciseLayers(root, [](Layer& layer) {
            layer.Update(0.6f);
            layer.Update(4.0f);
            layer.Draw(1.0f, 0.0f);
        });
    return 0;
}
