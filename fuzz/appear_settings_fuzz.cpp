// "AppearObject_Settings.xml", the staged appearances of bought hall objects: the input is the
// file, read by a piece of furniture, the phone and the armour, which then appear in full (every
// layer updated and drawn, effects started and moved), are hovered, sent their messages and saved.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/EffectObserver.h"
#include "Hall/Armour.h"
#include "Hall/Dog_Miska.h"
#include "Hall/GardenPhone.h"
#include "Xml/ReadOnlyDocument.h"

#include <tinyxml.h>

namespace {

// The objects' own elements; their names are those the seeds' entries use.
const char* const kAppearObjectElement =
    "<Object x=\"10\" y=\"20\" buyPause=\"0.2\" tPause=\"0.3\" buyTimeScale=\"0.7\" texAuraID=\"aura\""
    " texID2=\"after\" buildEffect=\"Build\"><posBEffect x=\"3\" y=\"4\"/></Object>";

void exerciseAppearance(TarnelAppearObject& object)
{
    object.Reset(true, GardenObject::kConfiguredPause);
    for (int frame = 0; frame < 12; ++frame) {
        object.Update(0.25f);
        object.Draw();
        object.DrawHighlighted(0.3f);
        object.DrawBlinking();
        object.DrawOverlay();
        object.MouseMove(IPoint(12 + frame, 25 + frame));
    }
    object.AcceptMessage(Message("triggerSet"));
    object.AcceptMessage(Message("trigger2"));
    object.AcceptMessage(Message("StartDzin"));
    object.AcceptMessage(Message("StartAppear"));
    object.Update(0.6f);
    object.Draw();
    TiXmlElement element("Object");
    object.WriteXml(&element);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    fuzz::writeFile(TarnelAppearObject::kSettingsFile, data, size);
    Xml::ReadOnlyDocument document;
    if (document.parse(kAppearObjectElement, "fuzz object") && document.root()) {
        const rapidxml::xml_node<char>& node = *document.root();
        Furniture sofa(node, "Sofa");
        exerciseAppearance(sofa);
        Dog_Miska bowl(node, "Bowl");
        exerciseAppearance(bowl);
        GardenPhone phone(node, "Phone");
        exerciseAppearance(phone);
        Armour knight(node, "Knight");
        exerciseAppearance(knight);
    }
    Core::effectObserver.Update(0.0f);
    return 0;
}
