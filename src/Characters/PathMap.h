#pragma once
// A scene's path map: rows of cells as the file lists them ("Line" elements of "Elem" cells), all
// rows as long as row 0, and each cell as it was loaded (purchase maps restore its walkability, and
// the editor saves its walkability, height and sound as loaded, whatever purchases changed since). The program has two, the garden's and the hall's, each loaded once by the
// first character of its scene and kept for the whole run.
#include <string>
#include <vector>

#include "Characters/CellIndex.h"
#include "Characters/PathCell.h"

namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Xml {
class ReadOnlyDocument;
}

class PathMap
{
public:
    static PathMap& garden();
    static PathMap& hall();
    // Both shared maps empty and not loaded, as at the start of a run (tests).
    static void ResetShared();

    // Reads the file into the map; an unreadable file leaves it empty (logged) and gives false.
    bool Load(const std::string& file);
    // The same from text in memory; `name` labels the log lines.
    bool Parse(const std::string& text, const std::string& name);
    void Clear();

    int RowCount() const { return rows; }
    int ColumnCount() const { return columns; }
    bool Empty() const { return cells.empty(); }
    bool Contains(const CellIndex& index) const
    {
        return index.row >= 0 && index.row < rows && index.column >= 0 && index.column < columns;
    }
    // The index must be inside the grid.
    PathCell& Cell(const CellIndex& index) { return cells[offset(index)]; }
    const PathCell& Cell(const CellIndex& index) const { return cells[offset(index)]; }
    bool BaseTransparent(const CellIndex& index) const { return loadedCells[offset(index)].transparent; }
    const PathCell& LoadedCell(const CellIndex& index) const { return loadedCells[offset(index)]; }
    // One grid step in a direction; no cell when it leaves the grid.
    CellIndex Step(const CellIndex& from, int direction) const;
    // One step in a direction and on over filler cells: the first cell that is no filler, or no
    // cell when the stepping leaves the grid.
    CellIndex Neighbour(const CellIndex& from, int direction) const;

    std::vector<PathCell>& Cells() { return cells; }
    const std::vector<PathCell>& Cells() const { return cells; }
    // The cell at a position of Cells().
    CellIndex IndexAt(std::size_t position) const
    {
        return CellIndex(static_cast<int>(position) / columns, static_cast<int>(position) % columns);
    }

    // Set once the scene's first character has read the map (also when the file was missing).
    bool loaded = false;

private:
    std::size_t offset(const CellIndex& index) const
    {
        return static_cast<std::size_t>(index.row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(index.column);
    }
    // The document's root read into the map, or the failure logged.
    bool readDocument(Xml::ReadOnlyDocument& document, bool loaded, const std::string& name);
    void read(const rapidxml::xml_node<char>& root, const std::string& name);

    int rows = 0;
    int columns = 0;
    std::vector<PathCell> cells;
    std::vector<PathCell> loadedCells;
};
