// A character's speech tables as the settings give them: every "Pack" element (at the root or
// under "PhrasePacks") read as a phrase pack and picked from a few times, and the click voice of
// the root's "sound" element played.
#include "FuzzSupport.h"

#include "Characters/PeopleParent.h"
#include "Characters/PhrasePack.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

void pickFromPacks(const rapidxml::xml_node<char>& parent)
{
    for (auto* element = parent.first_node("Pack"); element; element = element->next_sibling("Pack")) {
        PhrasePack pack = ReadPhrasePack(*element);
        std::string textId;
        float pause = 0.0f;
        for (int pick = 0; pick < 8; ++pick)
            PickPhrase(pack, textId, pause);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Xml::ReadOnlyDocument document;
    if (!document.parse(text, "Velmer_Settings.xml") || !document.root())
        return 0;
    const rapidxml::xml_node<char>& root = *document.root();
    pickFromPacks(root);
    if (const rapidxml::xml_node<char>* packs = root.first_node("PhrasePacks"))
        pickFromPacks(*packs);
    PeopleParent character("LittlePeople", 1, true);
    character.ReadClickVoice(root);
    for (int click = 0; click < 6; ++click) {
        character.PlayClickVoice();
        character.Update(0.5f);
    }
    return 0;
}
