// The pond's water settings ("water.xml", read with TinyXML): a pond with complete pictures and
// ripples loads them, is dragged over with the left button held, clicked, updated, drawn and saved.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/ControllerManager.h"
#include "Core/App/EffectObserver.h"
#include "Core/App/InputState.h"
#include "Estate/GardenPond.h"
#include "Xml/ReadOnlyDocument.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    // Static, so the pointer handed over on the next line stays valid between runs, even after the
    // early return below, which skips the reset to null.
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    // The texID matches the name the pond is constructed with below; only the water settings file
    // carries the fuzzed bytes.
    fuzz::writeFile("GardenControls.xml", "<C><Ponds texID=\"Pond\" texBack=\"b\" texWater=\"w\" texBottom=\"f\">"
                                          "<posWater x=\"1\" y=\"2\"/></Ponds></C>");
    fuzz::writeFile("SwanAnimConst.xml", "<S><MouseShleif tex=\"r\" minSize=\"1\" maxSize=\"2\" minTimeScale=\"1\" "
                                         "maxTimeScale=\"3\" alpha=\"1\" minSpeed=\"1\" maxSpeed=\"9\" startPos=\"3\"/></S>");
    fuzz::writeFile(WaterSurface::kSettingsFile, data, size);
    Xml::ReadOnlyDocument element;
    if (!element.parse("<Object texAuraID=\"a\"><posAura x=\"0\" y=\"0\"/></Object>", "pond"))
        return 0;
    {
        GardenPond pond(*element.root(), "Pond");
        Core::InputState::leftPressed();
        // Thirty steps of 0.1 make three seconds. The remainders 8 and 5 share no factor, so no
        // point repeats within 40 frames: x runs 4 to 11, y 4 to 8, and frame 9 gives (5, 8).
        for (int frame = 0; frame < 30; ++frame) {
            pond.MouseMove(IPoint(4 + frame % 8, 4 + frame % 5));
            pond.Update(0.1f);
            pond.Draw();
        }
        Core::InputState::leftReleased();
        pond.MouseDown(IPoint(8, 8));
        pond.DrawHighlighted(1.0f);
        pond.DrawBlinking();
        TiXmlElement saved("Object");
        pond.WriteXml(&saved);
    }
    // The pond's block has closed, so it is destroyed before this process-wide state is reset for
    // the next input.
    Core::InputState::reset();
    Core::controllerManager.clear();
    Core::effectObserver.Update(0.0f);
    setSceneTextureSource(nullptr);
    return 0;
}
