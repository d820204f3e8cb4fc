// An end-of-game object's element of a purchases file, with its "AddParameters": read as a rocket,
// a guest and a balloon, then started, updated through its shots and dances, finished, drawn and
// written back as XML.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/EffectObserver.h"
#include "Hall/HallBubble.h"
#include "Hall/HallEndParticle.h"
#include "Hall/HallEndPerson.h"
#include "Xml/ReadOnlyDocument.h"

#include <tinyxml.h>

namespace {

void celebrate(GardenObject& object)
{
    object.MouseMove(IPoint(3, 5));
    for (const char* message : {"Start0", "Start", "Finish", "Start"}) {
        object.AcceptMessage(Message(message));
        for (int frame = 0; frame < 4; ++frame) {
            object.Update(0.4f);
            object.Draw();
        }
    }
    TiXmlElement element("Object");
    object.WriteXml(&element);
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
        {
            HallEndParticle rocket(node, "fuzz");
            celebrate(rocket);
        }
        HallEndPerson guest(node, "fuzz");
        celebrate(guest);
        HallBubble balloon(node, "fuzz");
        celebrate(balloon);
    }
    Core::effectObserver.Update(0.0f);
    return 0;
}
