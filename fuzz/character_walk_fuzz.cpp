// A character's outside data as the walk and the drawing read it: the document's root as the
// settings' animation lists ("ContinueAnimForText"), and the same bytes as the garden's path map,
// on which the character then walks a few seconds between far points (paths with zero-length
// segments, odd heights and directions reach the walker).
#include "FuzzSupport.h"

#include "Characters/PathMap.h"
#include "Characters/PeopleParent.h"
#include "Xml/ReadOnlyDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    PathMap& map = PathMap::garden();
    map.Parse(text, "Garden_PathMap.xml");
    map.loaded = true;

    PeopleParent character("LittlePeople", 1, true);
    Xml::ReadOnlyDocument document;
    if (document.parse(text, "Velmer_Settings.xml") && document.root())
        character.ReadAnimationLists(*document.root());
    character.SetPosition(IPoint(0, 0));
    character.AddWalkAction(IPoint(400, 300), 6, 0.5f);
    character.AddWalkAction(IPoint(800, 0), -1, 3.0f);
    for (int frame = 0; frame < 150; ++frame)
        character.Update(1.0f / 15.0f);
    return 0;
}
