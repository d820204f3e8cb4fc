// The credits screen's two files and its layer element in one input, cut at "\n--\n":
// "Credits_Purchases.xml" (its objects, read when the screen is made), "Credits_Settings.xml" (the
// timetable and flight paths, read on "Reset") and the widget's element with its "Label" pages (three
// short pages when the input has no third part). The screen is then run through its pages, clicked
// and drawn, and reset again by the developer key.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Bonus/Credits.h"
#include "Core/App/EffectObserver.h"
#include "Core/App/MessageManagerImpl.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/TinyXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    const auto [objects, rest] = fuzz::splitInput(data, size);
    const auto [settings, element] = fuzz::splitInput(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
    fuzz::writeFile(Credits::kPurchasesFile, objects);
    fuzz::writeFile(Credits::kSettingsFile, settings);
    gameInfo.setGlobalBool("DevMode", true);
    Xml::TiXmlDocument layer;
    layer.Parse(!element.empty() ? element.c_str()
                                 : "<Credits name='Credits'><Label time='0.6' text='none' image='none' pause='0.2'/>"
                                   "<Label/><Label time='0.3'/></Credits>");
    {
        Credits credits("Credits", layer.RootElement());
        credits.AcceptMessage(Message("Reset"));
        for (int frame = 0; frame < 30; ++frame) {
            if (frame == 12)
                credits.MouseDown(IPoint(400, 300));
            if (frame == 20)
                credits.AcceptMessage(Message("KeyPress", "117"));
            Core::effectObserver.Update(0.1f);
            credits.Update(0.1f);
            credits.Draw();
        }
    }
    Core::effectObserver.Update(0.0f);
    Core::MessageManagerImpl::ClearAll();
    setSceneTextureSource(nullptr);
    return 0;
}
