/*
 * Reads named lists of cell rectangles from XML and writes them into the hall's path map according
 * to the state of each purchase. Files and texts go through the same two readers, one for purchase
 * maps and one for sound maps, which fill a table. The apply functions split a map's name into a
 * kind and a variant digit, ask the caller's stateOf for the kind's state and write the rectangles
 * of the maps that match. Where rectangles overlap, the map later in the table wins, so table
 * order matters.
 */
#include "Characters/PurchaseMaps.h"

#include <algorithm>

#include <rapidxml.hpp>

#include "Characters/PathMap.h"
#include "Characters/PersParent.h"
#include "Characters/PurchaseKind.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

using Node = rapidxml::xml_node<char>;

int intAttribute(const Node& element, const char* name, int fallback)
{
    return Xml::getIntAttribute(&element, name, fallback);
}

// What one file's readers noticed, logged once per file.
struct ReadNotes
{
    bool unnamed = false;
    bool noHeight = false;
};

template <class Rect>
void readArea(const Node& element, Rect& rect)
{
    // The rectangle attributes name cells here: "x" the first row, "y" the first column, "width"
    // the row count, "height" the column count.
    rect.row = intAttribute(element, "x", 0);
    rect.column = intAttribute(element, "y", 0);
    rect.rows = intAttribute(element, "width", 0);
    rect.columns = intAttribute(element, "height", 0);
}

std::vector<PurchaseMapRect> readPurchaseRects(const Node& purchase, ReadNotes& notes)
{
    std::vector<PurchaseMapRect> rects;
    for (const Node* element = purchase.first_node("IRect"); element; element = element->next_sibling("IRect")) {
        PurchaseMapRect rect;
        readArea(*element, rect);
        // Only the exact text "true" makes the cells transparent; a missing attribute or another
        // spelling gives false.
        rect.transparent = Xml::getStringAttribute(element, "transparent") == "true";
        rect.numPerson = intAttribute(*element, "numPerson", 0);
        // The note stays set once a rectangle lacks "h", so a file with many of them logs one
        // line.
        notes.noHeight = notes.noHeight || !Xml::hasAttribute(element, "h");
        rect.height = intAttribute(*element, "h", -1);
        rects.push_back(rect);
    }
    return rects;
}

std::vector<SoundMapRect> readSoundRects(const Node& sound)
{
    std::vector<SoundMapRect> rects;
    for (const Node* element = sound.first_node("Rect"); element; element = element->next_sibling("Rect")) {
        SoundMapRect rect;
        readArea(*element, rect);
        rect.numSound = intAttribute(*element, "numSound", 0);
        rects.push_back(rect);
    }
    return rects;
}

// The reader numbers the maps it keeps, starting at 1000. Unnamed elements are skipped before the
// counter moves, so they use up no number.
void readPurchaseMaps(const Node& root, const std::string& name, PurchaseMapTable& maps)
{
    ReadNotes notes;
    int counter = 1000;
    for (const Node* purchase = root.first_node("Purchase"); purchase; purchase = purchase->next_sibling("Purchase")) {
        if (!Xml::hasAttribute(purchase, "name")) {
            notes.unnamed = true;
            continue;
        }
        // The number makes the table's string order the file order and keeps equal names apart.
        // Its four digits are what ApplyPurchaseMaps cuts off again, so the two must change
        // together.
        maps.emplace(IntToString(counter) + Xml::getStringAttribute(purchase, "name"),
                     readPurchaseRects(*purchase, notes));
        ++counter;
    }
    if (notes.unnamed)
        logError("Purchase maps \"" + name + "\": a \"Purchase\" without \"name\" is left out");
    if (notes.noHeight)
        logError("Purchase maps \"" + name + "\": an \"IRect\" without \"h\" keeps the cells' heights");
}

void readSoundMaps(const Node& root, const std::string& name, SoundMapTable& maps)
{
    bool unnamed = false;
    for (const Node* sound = root.first_node("Sound"); sound; sound = sound->next_sibling("Sound")) {
        if (!Xml::hasAttribute(sound, "name")) {
            unnamed = true;
            continue;
        }
        maps.emplace(Xml::getStringAttribute(sound, "name"), readSoundRects(*sound));
    }
    if (unnamed)
        logError("Sound maps \"" + name + "\": a \"Sound\" without \"name\" is left out");
}

// The table is emptied before the document is opened, so a failed load leaves no maps of an
// earlier file behind.
template <class Read, class Table>
void loadFile(const std::string& file, Table& maps, Read read)
{
    maps.clear();
    Xml::ReadOnlyDocument document;
    if (document.load(file) && document.root())
        read(*document.root(), file, maps);
}

template <class Read, class Table>
void parseText(const std::string& text, const std::string& name, Table& maps, Read read)
{
    maps.clear();
    Xml::ReadOnlyDocument document;
    if (document.parse(text, name) && document.root())
        read(*document.root(), name, maps);
}

// The variant digit at the end of a map name; 0 when the name ends in no digit.
int variantOf(const std::string& name)
{
    const char last = name.empty() ? '\0' : name.back();
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

std::string withoutLast(const std::string& name)
{
    // The empty name is caught first, since size() - 1 would wrap around for it.
    return name.empty() ? name : name.substr(0, name.size() - 1);
}

// Calls visit(cell index) for every cell of the rectangle inside the grid.
template <class Rect, class Visit>
void forCellsOf(const Rect& rect, const PathMap& map, Visit visit)
{
    // The ends are summed as long long so that large values from a file cannot overflow int.
    // Clipping keeps cells inside the grid: row -2 with 5 rows visits rows 0 to 2. A count of zero
    // or less visits nothing.
    const long long rowEnd = std::min<long long>(map.RowCount(), static_cast<long long>(rect.row) + rect.rows);
    const long long columnEnd =
        std::min<long long>(map.ColumnCount(), static_cast<long long>(rect.column) + rect.columns);
    for (long long row = std::max(rect.row, 0); row < rowEnd; ++row)
        for (long long column = std::max(rect.column, 0); column < columnEnd; ++column)
            visit(CellIndex(static_cast<int>(row), static_cast<int>(column)));
}

constexpr int kNoKind = static_cast<int>(PurchaseKind::None);

} // namespace

namespace PurchaseMaps {

PurchaseMapTable& table()
{
    static PurchaseMapTable maps;
    return maps;
}

void LoadPurchaseMaps(const std::string& file, PurchaseMapTable& maps) { loadFile(file, maps, readPurchaseMaps); }

void ParsePurchaseMaps(const std::string& text, const std::string& name, PurchaseMapTable& maps)
{
    parseText(text, name, maps, readPurchaseMaps);
}

void LoadSoundMaps(const std::string& file, SoundMapTable& maps) { loadFile(file, maps, readSoundMaps); }

void ParseSoundMaps(const std::string& text, const std::string& name, SoundMapTable& maps)
{
    parseText(text, name, maps, readSoundMaps);
}

// Maps are applied in key order, and that order shows in the result. In state 2, a map "1000Kamin"
// first gives its cells their loaded walkability back and "1001Kamin2" then writes its own; the
// other way round, the restoring would undo shared cells.
void ApplyPurchaseMaps(const PurchaseMapTable& maps, const PurchaseStateOf& stateOf, PathMap& map)
{
    for (const auto& [key, rects] : maps) {
        // Drops the four-digit number: "1001Kamin1" becomes "Kamin1".
        const std::string name = key.substr(4);
        int kind = PersParent::GetPurchaseType(name, false);
        int variant = 0;
        // The whole name is tried as a kind first, which means variant 0. Only if that fails is
        // the last character taken off: "Kamin1" gives kind "Kamin" and variant 1.
        if (kind == kNoKind) {
            const std::string kindName = withoutLast(name);
            kind = PersParent::GetPurchaseType(kindName, false);
            if (kind == kNoKind) {
                ReportAssertionFailure("Assertion failed", "In PurchasesMaps.xml : No such purchase as: " + kindName,
                                       __FILE__, __LINE__);
                // An unknown name costs only its own map; the rest of the table is still applied.
                continue;
            }
            variant = variantOf(name);
        }
        if (stateOf(kind) == variant) {
            for (const PurchaseMapRect& rect : rects)
                forCellsOf(rect, map, [&](const CellIndex& index) {
                    PathCell& cell = map.Cell(index);
                    cell.transparent = rect.transparent;
                    cell.numPerson = rect.numPerson;
                    // Height is the one value a rectangle may leave alone; walkability and person
                    // number are overwritten in each cell it covers.
                    if (rect.height != -1)
                        cell.height = rect.height;
                });
        } else if (variant == 0 && name != "Library") {
            // The library's old shelves stay where they were put: only other unbought maps let go.
            for (const PurchaseMapRect& rect : rects)
                forCellsOf(rect, map, [&](const CellIndex& index) {
                    // Only walkability goes back to its loaded value here; the person number and
                    // height that a map wrote earlier stay in the cell.
                    map.Cell(index).transparent = map.BaseTransparent(index);
                });
        }
    }
}

// Writes footstep variants only, and a map that does not match leaves its cells as they are. The
// table is keyed by bare name, so overlapping maps apply in alphabetical order, not file order.
void ApplySoundMaps(const SoundMapTable& maps, const PurchaseStateOf& stateOf, PathMap& map)
{
    for (const auto& [name, rects] : maps) {
        // The last character always counts as the variant here: "Kamin1" applies while "Kamin" is
        // in state 1. An unknown kind is passed over without a report.
        const int kind = PersParent::GetPurchaseType(withoutLast(name), false);
        if (kind == kNoKind || stateOf(kind) != variantOf(name))
            continue;
        for (const SoundMapRect& rect : rects)
            forCellsOf(rect, map, [&](const CellIndex& index) { map.Cell(index).numSound = rect.numSound; });
    }
}

} // namespace PurchaseMaps
