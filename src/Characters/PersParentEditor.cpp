// The developer's path-map editor of a character's scene: keys, painting with the mouse, saving,
// and drawing the grid, the panel and the last found path.
#include "Characters/PersParent.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "Characters/PathMap.h"
#include "Core/App/InputState.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/DevDataFolder.h"
#include "Xml/TinyXml.h"
#include "math/CheckedMath.h"

namespace {

// A press farther than this (x plus y distance) from every cell paints nothing.
constexpr int kPaintReach = 1000;
constexpr int kBrushValues = 4;

const Color kBlockedShade(0, 0, 0, 140);
const Color kPanelColour(0, 255, 0, 100);
const Color kPathColour(255, 0, 0, 255);

// The line colour of a walkable cell by who may walk on it.
Color personColour(int numPerson)
{
    switch (numPerson) {
    case 1: return Color(0, 0, 255, 255);
    case 2: return Color(0, 255, 0, 255);
    case 3: return Color(0, 255, 255, 255);
    case 4: return Color(255, 255, 0, 255);
    default: return Color(255, 255, 255, 255);
    }
}

// The cell's point with its height, where characters stand and lines meet.
// Map values come from a file: the sum saturates.
IPoint editorCellPoint(const PathCell& cell) { return IPoint(cell.x, math::saturatingAdd(cell.y, cell.height)); }

// Halfway between two cell points, in whole units truncated towards zero.
math::Vector3 halfwayPoint(const PathCell& a, const PathCell& b)
{
    const auto half = [](int p, int q) { return static_cast<float>((static_cast<std::int64_t>(p) + q) / 2); };
    return math::Vector3(half(a.x, b.x), half(a.y, b.y), 0.0f);
}

// The cell's own "Elem" element, attributes in the order the map files use. Only the brush's value
// is taken as it is now; walkability, height and sound are written as loaded, so that what the
// purchase maps changed for the purchases of the moment never overwrites the map's own values.
void writeCell(TiXmlElement& line, const PathCell& cell, const PathCell& loaded)
{
    TiXmlElement* elem = line.InsertEndChild(TiXmlElement("Elem"))->ToElement();
    elem->SetAttribute("x", cell.x);
    elem->SetAttribute("y", cell.y);
    if (loaded.height != 0)
        elem->SetAttribute("h", loaded.height);
    if (loaded.transparent)
        elem->SetAttribute("t", 1);
    if (cell.notUse)
        elem->SetAttribute("notUse", 1);
    if (cell.numPerson != 0)
        elem->SetAttribute("numPerson", cell.numPerson);
    if (loaded.numSound != 0)
        elem->SetAttribute("numSound", loaded.numSound);
}

std::string pathMapText(const PathMap& map)
{
    Xml::TiXmlDocument document;
    TiXmlElement* root = document.InsertEndChild(TiXmlElement("root"))->ToElement();
    for (int r = 0; r < map.RowCount(); ++r) {
        TiXmlElement* line = root->InsertEndChild(TiXmlElement("Line"))->ToElement();
        for (int c = 0; c < map.ColumnCount(); ++c)
            writeCell(*line, map.Cell(CellIndex(r, c)), map.LoadedCell(CellIndex(r, c)));
    }
    Xml::TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

// The neighbours a grid cell's lines go to, skipping filler cells; no cell when a run of fillers
// reaches the edge.
struct GridNeighbours
{
    CellIndex row;
    CellIndex column;
    CellIndex diagonal;
};

// From (row, column) on in steps of (dr, dc): the first cell that is no filler, or no cell.
CellIndex firstInUse(const PathMap& map, CellIndex at, int dr, int dc)
{
    while (map.Contains(at) && map.Cell(at).notUse)
        at = CellIndex(at.row + dr, at.column + dc);
    return map.Contains(at) ? at : CellIndex();
}

GridNeighbours gridNeighbours(const PathMap& map, const CellIndex& cell)
{
    GridNeighbours found;
    found.row = firstInUse(map, CellIndex(cell.row + 1, cell.column), 1, 0);
    found.column = firstInUse(map, CellIndex(cell.row, cell.column + 1), 0, 1);
    if (found.row.valid())
        found.diagonal = firstInUse(map, CellIndex(found.row.row, cell.column + 1), 0, 1);
    return found;
}

} // namespace

// --- Keys and painting -----------------------------------------------------------------------------------

void PersParent::EditorKey(int key)
{
    switch (key) {
    case 'a': SavePathMap(); break;
    case 'q': heightBrush -= 1; break;
    case 'z': heightBrush -= 5; break;
    case 'x': heightBrush += 5; break;
    case 'b': vertical = !vertical; break;
    case 'l':
        LoadPathMap();
        LoadPurchaseMaps();
        ApplyPurchaseMaps();
        // The designer sees which copy was read: the developer folder's or the data folder's.
        if (Map().RowCount() > 0)
            logMessage("Path map reloaded: " + DevDataReadPath(inGarden ? kGardenMapFile : kHallMapFile));
        break;
    default: break;
    }
}

CellIndex PersParent::nearestPaintCell(const IPoint& point) const
{
    const PathMap& map = Map();
    const std::vector<PathCell>& cells = map.Cells();
    long long best = kPaintReach;
    CellIndex found;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const long long distance = std::llabs(static_cast<long long>(cells[i].x) - point.x) +
                                   std::llabs(static_cast<long long>(cells[i].y) - point.y);
        if (distance < best) {
            best = distance;
            found = map.IndexAt(i);
        }
    }
    return found;
}

void PersParent::StartPaint(const IPoint& point)
{
    if (Core::InputState::isRightButtonDown()) {
        brush = (brush + 1) % kBrushValues;
        return;
    }
    const CellIndex cell = nearestPaintCell(point);
    if (!cell.valid())
        return;
    Map().Cell(cell).numPerson = brush;
    painting = true;
}

void PersParent::Paint(const IPoint& point)
{
    if (!painting)
        return;
    const CellIndex cell = nearestPaintCell(point);
    if (cell.valid())
        Map().Cell(cell).numPerson = brush;
}

void PersParent::EditorSwitched(bool on)
{
    if (on)
        gridFaultReported = false;
    else
        painting = false;
}

// --- Saving -------------------------------------------------------------------------------------------------

bool PersParent::SavePathMap()
{
    const char* file = inGarden ? kGardenMapFile : kHallMapFile;
    saveFailed = !WriteDevDataFile(file, pathMapText(Map()));
    if (saveFailed)
        logError("Path map \"" + std::string(file) + "\" was not saved; the old file is kept");
    else
        logMessage("Path map saved: " + DevDataFolder() + file);
    return !saveFailed;
}

// --- Drawing ------------------------------------------------------------------------------------------------

void PersParent::DrawLine(const IPoint& from, const IPoint& to)
{
    // Points of a map file may lie far apart: the difference is taken wide, the length clamped.
    const float dx = static_cast<float>(static_cast<std::int64_t>(to.x) - from.x);
    const float dy = static_cast<float>(static_cast<std::int64_t>(to.y) - from.y);
    const int length = math::toIntClamped(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    Render::device->EnableTexturing(false);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(from.x), static_cast<float>(from.y), 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), std::atan2(dy, dx) * 180.0f / 3.14159265f);
    Render::DrawRect(IRect(0, 0, length, 1));
    Render::device->PopMatrix();
    Render::device->EnableTexturing(true);
}

namespace {

// The shade over a cell nobody may walk on, through the points halfway to its four diagonal
// neighbours (the cell is neither in the first row or column nor in the last).
void drawBlockedCell(const PathMap& map, const CellIndex& at)
{
    if (at.row <= 0 || at.column <= 0)
        return;
    const PathCell& cell = map.Cell(at);
    const math::Vector3 left = halfwayPoint(cell, map.Cell(CellIndex(at.row - 1, at.column + 1)));
    const math::Vector3 top = halfwayPoint(cell, map.Cell(CellIndex(at.row + 1, at.column + 1)));
    const math::Vector3 right = halfwayPoint(cell, map.Cell(CellIndex(at.row + 1, at.column - 1)));
    const math::Vector3 bottom = halfwayPoint(cell, map.Cell(CellIndex(at.row - 1, at.column - 1)));
    Render::device->EnableTexturing(false);
    Render::BeginColor(kBlockedShade);
    // Corners in strip order: the four points around the cell, in turn, make one filled shape.
    Render::DrawQuad(left, top, bottom, right, 0.0f, 1.0f, 0.0f, 1.0f);
    Render::EndColor();
    Render::device->EnableTexturing(true);
}

void drawCellLines(const PathMap& map, const PathCell& cell, const GridNeighbours& next)
{
    Render::BeginColor(personColour(cell.numPerson));
    if (map.Cell(next.row).transparent)
        PersParent::DrawLine(editorCellPoint(cell), editorCellPoint(map.Cell(next.row)));
    if (map.Cell(next.column).transparent)
        PersParent::DrawLine(editorCellPoint(cell), editorCellPoint(map.Cell(next.column)));
    Render::EndColor();
}

} // namespace

bool PersParent::drawGrid(const PathMap& map)
{
    for (int r = 0; r + 1 < map.RowCount(); ++r) {
        for (int c = 0; c + 1 < map.ColumnCount(); ++c) {
            const CellIndex at(r, c);
            const PathCell& cell = map.Cell(at);
            if (cell.notUse && !cell.transparent) {
                drawBlockedCell(map, at);
                continue;
            }
            const GridNeighbours next = gridNeighbours(map, at);
            if (!next.row.valid() || !next.column.valid() || !next.diagonal.valid()) {
                if (!gridFaultReported)
                    ReportAssertionFailure("Assertion failed", "very match not use point", __FILE__, __LINE__);
                gridFaultReported = true;
                return false;
            }
            if (cell.transparent)
                drawCellLines(map, cell, next);
            else
                drawBlockedCell(map, at);
        }
    }
    return true;
}

void PersParent::drawPanel() const
{
    Render::device->EnableTexturing(false);
    Render::BeginColor(kPanelColour);
    Render::DrawRect(IRect(0, 0, 210, 80));
    Render::EndColor();
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PrintStringXY(5, 60, "PATH MAP EDITOR MODE");
    Render::PrintStringXY(5, 45, "CurHeightEditor = " + IntToString(heightBrush));
    Render::PrintStringXY(5, 85, "CurPerson = " + IntToString(brush));
    if (saveFailed)
        Render::PrintStringXY(5, 30, "SAVE FAILED");
    Render::PrintStringXY(5, 15, vertical ? "PoVerticali" : "PoGorizontali");
    Render::PrintStringXY(5, 0, firstClick ? "FirstClick" : "SecondClick");
}

void PersParent::DrawPathMapEditor()
{
    if (drawGrid(Map()))
        drawPanel();
}

void PersParent::DrawPath()
{
    if (pathPoints.size() < 2)
        return;
    Render::BeginColor(kPathColour);
    for (std::size_t i = 0; i + 1 < pathPoints.size(); ++i) {
        const PathPoint& a = pathPoints[i];
        const PathPoint& b = pathPoints[i + 1];
        DrawLine(IPoint(a.x, math::saturatingAdd(a.y, a.height)), IPoint(b.x, math::saturatingAdd(b.y, b.height)));
    }
    Render::BindFont("arial");
    for (std::size_t i = 0; i < pathPoints.size(); ++i)
        Render::PrintStringXY(math::saturatingAdd(pathPoints[i].x, 20), pathPoints[i].y, IntToString(static_cast<int>(i)));
    Render::EndColor();
}
