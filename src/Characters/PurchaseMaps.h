#pragma once
// What hall purchases do to the hall's path map ("Hall_PurchasesMaps.xml"). While a purchase is in
// a state, the rectangles of its purchase maps give their cells walkability, persons and height,
// and those of its sound maps the footstep variant. A map's name is a purchase kind, optionally
// followed by one digit: the state (variant) it belongs to. Rectangles are in cells: rows from
// `row`, columns from `column`.
#include <functional>
#include <map>
#include <string>
#include <vector>

class PathMap;

struct PurchaseMapRect
{
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    bool transparent = false;
    int numPerson = 0;
    // -1 leaves the cells' heights alone.
    int height = -1;
};

struct SoundMapRect
{
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    int numSound = 0;
};

// Keyed by a running number from 1000 and the map's name ("1000Kamin", "1001Kamin1"): file order,
// and equal names do not collide.
using PurchaseMapTable = std::map<std::string, std::vector<PurchaseMapRect>>;
// Keyed by name; of two maps of one name the first read stays.
using SoundMapTable = std::map<std::string, std::vector<SoundMapRect>>;
// The state of a hall purchase by kind number (0 not bought, k variant k shown).
using PurchaseStateOf = std::function<int(int kind)>;

namespace PurchaseMaps {

inline constexpr const char* kFile = "Hall_PurchasesMaps.xml";

// The program's one purchase-map table.
PurchaseMapTable& table();

// Read from a file or from text (`name` labels the log lines); a missing file leaves the table
// empty without a word.
void LoadPurchaseMaps(const std::string& file, PurchaseMapTable& maps);
void ParsePurchaseMaps(const std::string& text, const std::string& name, PurchaseMapTable& maps);
void LoadSoundMaps(const std::string& file, SoundMapTable& maps);
void ParseSoundMaps(const std::string& text, const std::string& name, SoundMapTable& maps);

// Write the maps of the purchases' current states into the map. A purchase map of variant 0
// that does not apply gives its cells their loaded walkability back ("Library" excepted).
void ApplyPurchaseMaps(const PurchaseMapTable& maps, const PurchaseStateOf& stateOf, PathMap& map);
void ApplySoundMaps(const SoundMapTable& maps, const PurchaseStateOf& stateOf, PathMap& map);

} // namespace PurchaseMaps
