// The layered animation's scene file ("mults.xml"): read as the widget reads it (the file through
// the XML loader, its first "LayerSet" into a layer set), then every layer is drawn, shown,
// hidden, advanced and commanded, so that objects made from odd attributes are exercised too.
#include "FuzzSupport.h"

#include "Anim/Layered/LayerSet.h"
#include "Anim/Layered/LayeredAnimation.h"
#include "Xml/TinyXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(GUI::LayeredAnimation::kSceneFile, data, size);
    Xml::TiXmlDocument document;
    if (!document.LoadFile(GUI::LayeredAnimation::kSceneFile) || !document.RootElement())
        return 0;
    LayerSet set;
    set.Load(document.RootElement()->FirstChildElement("LayerSet"));
    for (const char* command : {"Reset", "WrapH", "WrapV", "Additive", "Finish", "Alpha"}) {
        set.Update(0.4f);
        set.Draw();
        for (const auto& layer : set.layers) {
            layer->isVisible = !layer->isVisible;
            for (const auto& object : layer->objects)
                object->Command(command);
        }
    }
    return 0;
}
