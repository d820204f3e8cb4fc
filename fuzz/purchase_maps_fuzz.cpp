// The hall's purchase and sound maps ("Hall_PurchasesMaps.xml"), read as the characters read them
// and laid over a 10 x 10 hall map in two sets of purchase states.
#include "FuzzSupport.h"

#include "Characters/PathMap.h"
#include "Characters/PurchaseMaps.h"

#include <string>

namespace {

PathMap& smallHall()
{
    static PathMap& map = [] () -> PathMap& {
        std::string text = "<root>";
        for (int r = 0; r < 10; ++r) {
            text += "<Line>";
            for (int c = 0; c < 10; ++c)
                text += "<Elem x=\"" + std::to_string(r * 8) + "\" y=\"" + std::to_string(c * 6) + "\" t=\"1\"/>";
            text += "</Line>";
        }
        PathMap::hall().Parse(text + "</root>", "hall");
        return PathMap::hall();
    }();
    return map;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    PurchaseMapTable purchases;
    SoundMapTable sounds;
    PurchaseMaps::ParsePurchaseMaps(text, PurchaseMaps::kFile, purchases);
    PurchaseMaps::ParseSoundMaps(text, PurchaseMaps::kFile, sounds);
    for (int round = 0; round < 2; ++round) {
        const PurchaseStateOf stateOf = [round](int kind) { return (kind + round) % 4; };
        PurchaseMaps::ApplyPurchaseMaps(purchases, stateOf, smallHall());
        PurchaseMaps::ApplySoundMaps(sounds, stateOf, smallHall());
    }
    return 0;
}
