// An estate scene object's element of a purchases file ("Object", with its "Children"), read by the
// picture object and the plain base through the scene object factory, then moved over, updated,
// drawn in every way, sent the trigger messages, reset and written back as XML.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/EffectObserver.h"
#include "Estate/GardenStaticTexture.h"
#include "Estate/EstateObjectFactory.h"
#include "Xml/ReadOnlyDocument.h"

#include <tinyxml.h>

namespace {

class Factory : public EstateObjectFactory
{
public:
    GardenObject* CreateObject(const std::string& type, const rapidxml::xml_node<char>& element,
                               const std::string& name) override
    {
        if (type == "staticTexture")
            return new GardenStaticTexture(element, name);
        if (type == "object")
            return new GardenObject(element, name);
        return nullptr;
    }
};

void exercise(GardenObject& object)
{
    for (const IPoint& pos : {IPoint(0, 0), IPoint(3, 5), IPoint(-4, 20), IPoint(1000, 1000)}) {
        object.MouseMove(pos);
        object.MouseDown(pos);
        object.MouseUp(pos);
    }
    object.AcceptMessage(Message("triggerSet"));
    object.AcceptMessage(Message("trigger2"));
    object.AcceptMessage(Message("SetTexture", "#other"));
    for (const bool appear : {true, false}) {
        object.Reset(appear, GardenObject::kConfiguredPause);
        for (int frame = 0; frame < 3; ++frame) {
            object.Update(0.5f);
            object.SetDrawn(true);
            object.Draw();
            object.DrawHighlighted(0.3f);
            object.DrawBlinking();
            object.DrawOverlay();
        }
    }
    std::vector<GardenObject*> children;
    object.CollectChildren(children);
    object.GetRect();
    TiXmlElement element("Object");
    object.WriteXml(&element);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    static Factory factory;
    setSceneTextureSource(&textures);
    setHallObjectFactory(&factory);
    Xml::ReadOnlyDocument document;
    if (document.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz") && document.root()) {
        const rapidxml::xml_node<char>& node = *document.root();
        GardenStaticTexture picture(node, "fuzz");
        exercise(picture);
        GardenObject plain(node, "fuzz");
        exercise(plain);
    }
    Core::effectObserver.Update(0.0f);
    return 0;
}
