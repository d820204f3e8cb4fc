/*
 * Reads a scene's grid of cells from XML and answers steps from cell to cell. Load and Parse both
 * clear the map and hand their document to readDocument, which logs a failure or lets read fill
 * the rows. The first row fixes the column count and later rows are cut or filled to it, so that
 * the cells form one unbroken rectangle that a row and a column can index. Once the rows are in,
 * they are copied as the state later changes are compared with.
 */
#include "Characters/PathMap.h"

#include <rapidxml.hpp>

#include "Characters/PathDirections.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

// A cell a short row lacks stands far off the scene, so that no point snaps to it, and is not walkable.
constexpr int kMissingCellPoint = -1000000;
// The shipped maps are 100 x 100 cells; a search costs about the square of the side. Larger maps
// are cut to this many rows and columns.
constexpr int kLargestSide = 200;

// Set when present with any value but exactly "0".
bool flagAttribute(const rapidxml::xml_node<char>& element, const char* name)
{
    return Xml::getStringAttribute(&element, name, "0") != "0";
}

PathCell readCell(const rapidxml::xml_node<char>& element, bool& lacksPoint)
{
    PathCell cell;
    // Stays true once one cell lacks a coordinate, so a whole map gets one log line for it.
    lacksPoint = lacksPoint || !Xml::hasAttribute(&element, "x") || !Xml::hasAttribute(&element, "y");
    cell.x = Xml::getIntAttribute(&element, "x", 0);
    cell.y = Xml::getIntAttribute(&element, "y", 0);
    cell.transparent = flagAttribute(element, "t");
    cell.height = Xml::getIntAttribute(&element, "h", 0);
    cell.numPerson = Xml::getIntAttribute(&element, "numPerson", 0);
    cell.numSound = Xml::getIntAttribute(&element, "numSound", 0);
    cell.notUse = flagAttribute(element, "notUse");
    return cell;
}

PathCell missingCell()
{
    PathCell cell;
    cell.x = kMissingCellPoint;
    cell.y = kMissingCellPoint;
    return cell;
}

} // namespace

PathMap& PathMap::garden()
{
    static PathMap map;
    return map;
}

PathMap& PathMap::hall()
{
    static PathMap map;
    return map;
}

void PathMap::ResetShared()
{
    // Clear leaves the loaded flag alone, so it is reset separately.
    garden().Clear();
    garden().loaded = false;
    hall().Clear();
    hall().loaded = false;
}

void PathMap::Clear()
{
    rows = 0;
    columns = 0;
    cells.clear();
    loadedCells.clear();
}

bool PathMap::Load(const std::string& file)
{
    Clear();
    Xml::ReadOnlyDocument document;
    return readDocument(document, document.load(file), file);
}

bool PathMap::Parse(const std::string& text, const std::string& name)
{
    Clear();
    Xml::ReadOnlyDocument document;
    return readDocument(document, document.parse(text, name), name);
}

// The parameter hides the member of the same name: it is the outcome of the load or parse, and the
// member is not set here.
bool PathMap::readDocument(Xml::ReadOnlyDocument& document, bool loaded, const std::string& name)
{
    if (!loaded || !document.root()) {
        logError("Path map \"" + name + "\" could not be read; the characters of its scene have no paths");
        return false;
    }
    read(*document.root(), name);
    return true;
}

void PathMap::read(const rapidxml::xml_node<char>& root, const std::string& name)
{
    bool lacksPoint = false;
    bool unequalRows = false;
    bool tooLarge = false;
    for (const rapidxml::xml_node<char>* line = root.first_node("Line"); line; line = line->next_sibling("Line")) {
        // Checked only when another line follows, so a map of exactly kLargestSide rows is not
        // reported as cut.
        if (rows == kLargestSide) {
            tooLarge = true;
            break;
        }
        const std::size_t rowStart = cells.size();
        int count = 0;
        for (const rapidxml::xml_node<char>* elem = line->first_node("Elem"); elem; elem = elem->next_sibling("Elem")) {
            // Only the first row needs this check; later rows already stop at its column count.
            if (rows == 0 && count == kLargestSide) {
                tooLarge = true;
                break;
            }
            if (rows > 0 && count == columns) {
                unequalRows = true;
                break;
            }
            cells.push_back(readCell(*elem, lacksPoint));
            ++count;
        }
        if (rows == 0) {
            // Every row is as long as the first; a map whose first row is empty has no cells.
            if (count == 0)
                break;
            columns = count;
        } else if (count < columns) {
            unequalRows = true;
            // Only the end of this row grows: with 10 columns, a row of 7 cells gets 3 missing
            // ones. Without them every later row would be indexed at the wrong offset.
            cells.resize(rowStart + static_cast<std::size_t>(columns), missingCell());
        }
        ++rows;
    }
    loadedCells = cells;
    if (lacksPoint)
        logError("Path map \"" + name + "\": an \"Elem\" without \"x\" or \"y\" stands at 0 there");
    if (tooLarge)
        logError("Path map \"" + name + "\": more than " + IntToString(kLargestSide) + " rows or columns; the map is cut to " +
                 IntToString(rows) + " x " + IntToString(columns) + " cells");
    if (unequalRows)
        logError("Path map \"" + name + "\": rows of unequal length are cut or filled to the first row's " +
                 IntToString(columns) + " cells; the filled cells are not walkable");
}

CellIndex PathMap::Step(const CellIndex& from, int direction) const
{
    // The direction must be 0..7; it indexes the table unchecked.
    const GridStep& step = kDirectionSteps[direction];
    const CellIndex next(from.row + step.row, from.column + step.column);
    return Contains(next) ? next : CellIndex();
}

CellIndex PathMap::Neighbour(const CellIndex& from, int direction) const
{
    CellIndex next = Step(from, direction);
    // Keeps the same direction, so the loop ends at the grid's edge at the latest; fillers right
    // up to the edge give no cell.
    while (next.valid() && Cell(next).notUse)
        next = Step(next, direction);
    return next;
}
