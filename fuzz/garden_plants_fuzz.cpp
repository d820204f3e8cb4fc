// An element of a purchases file read as each of the garden's moving kinds (leaves, tree, swing,
// lantern, other lantern, gnome), then pushed by the pointer, clicked, sent the swing's messages,
// updated through an appearance, drawn in every way and written back as XML.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/EffectObserver.h"
#include "Estate/GardenGnome.h"
#include "Estate/GardenLantern.h"
#include "Estate/GardenLeaves.h"
#include "Estate/GardenOtherLantern.h"
#include "Estate/GardenSwing.h"
#include "Estate/GardenTree.h"
#include "Xml/ReadOnlyDocument.h"

#include <tinyxml.h>

namespace {

void exercisePlant(GardenObject& object)
{
    for (const IPoint& pos : {IPoint(0, 0), IPoint(9, 60), IPoint(-4, 20), IPoint(47, 40), IPoint(1000, 1000)}) {
        object.MouseMove(pos);
        object.MouseDown(pos);
    }
    Message setAngle("SetAngle");
    setAngle.getVariables().setFloat("time", 0.7f);
    object.AcceptMessage(setAngle);
    object.AcceptMessage(Message("Swing"));
    object.Reset(true, GardenObject::kConfiguredPause);
    for (int frame = 0; frame < 4; ++frame) {
        object.Update(0.4f);
        object.Draw();
        object.DrawHighlighted(0.3f);
        object.DrawBlinking();
    }
    object.GetRect();
    object.IsActiveUnderMouse();
    TiXmlElement element("Object");
    object.WriteXml(&element);
}

template <class Kind>
void readAs(const rapidxml::xml_node<char>& node)
{
    Kind made(node, "fuzz");
    exercisePlant(made);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    Xml::ReadOnlyDocument document;
    if (document.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz") && document.root()) {
        const rapidxml::xml_node<char>& node = *document.root();
        readAs<GardenLeaves>(node);
        readAs<GardenTree>(node);
        readAs<GardenSwing>(node);
        readAs<GardenLantern>(node);
        readAs<GardenOtherLantern>(node);
        readAs<GardenGnome>(node);
    }
    Core::effectObserver.Update(0.0f);
    return 0;
}
