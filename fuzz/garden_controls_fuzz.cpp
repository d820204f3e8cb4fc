// The garden walls' settings file ("GardenControls.xml"): a wall reads its first "Walls"/"Wall"
// entry, then appears (jingle, path effect along its keys, reveal), is drawn and written back. The
// fountain, the pond and the lotus read their entries ("Fountains", "Ponds", "Lotos" with texID
// "Water"), build, are clicked, drawn and written back.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/ControllerManager.h"
#include "Core/App/EffectObserver.h"
#include "Estate/GardenFountain.h"
#include "Estate/GardenLotos.h"
#include "Estate/GardenPond.h"
#include "Estate/GardenWall.h"
#include "Xml/ReadOnlyDocument.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    fuzz::writeFile(GardenWall::kSettingsFile, data, size);
    Xml::ReadOnlyDocument element;
    if (!element.parse("<Object texID=\"wall\" x=\"3\" y=\"4\"/>", "wall"))
        return 0;
    {
        GardenWall wall(*element.root(), "Wall");
        for (const float pause : {0.0f, -1000.0f}) {
            wall.Reset(true, pause);
            for (int frame = 0; frame < 40 && wall.appearing; ++frame) {
                wall.Update(0.1f);
                wall.Draw();
            }
        }
        TiXmlElement saved("Object");
        wall.WriteXml(&saved);
    }
    {
        GardenFountain fountain(*element.root(), "Water");
        GardenPond pond(*element.root(), "Water");
        GardenLotos lotus(*element.root(), "Water");
        for (GardenObject* water : {static_cast<GardenObject*>(&fountain), static_cast<GardenObject*>(&pond),
                                    static_cast<GardenObject*>(&lotus)}) {
            water->Reset(true, 0.0f);
            for (int frame = 0; frame < 45 && water->appearing; ++frame) {
                water->Update(0.1f);
                water->Draw();
            }
            water->MouseMove(IPoint(8, 8));
            water->MouseDown(IPoint(8, 8));
            water->Draw();
            TiXmlElement saved("Object");
            water->WriteXml(&saved);
        }
    }
    Core::controllerManager.clear();
    Core::effectObserver.Update(0.0f);
    setSceneTextureSource(nullptr);
    return 0;
}
