#pragma once
// What every estate character knows of its scene's path map: who it is on the map (person 1 the
// butler, 2 the dog), which of the two shared maps it walks (garden or hall), the nearest cells of
// points and the path search. The first character of a scene loads its map (the hall's with the
// purchase maps); each character reads its own sound maps. A search copies the map, spreads costs
// from the start cell (filler cells are jumped as one step), walks back from the reached cell
// nearest the goal, then looks for a chain as short with fewer straight runs, and turns the cells
// into path points from the exact start to the exact goal.
//
// The developer's path-map editor lives here too (PersParentEditor.cpp): it draws the map over the
// scene coloured by who may walk where, paints a brush value into the cells' persons with the mouse,
// reloads the map and the purchase maps, and writes the map into the developer data folder.
#include <cstddef>
#include <string>
#include <vector>

#include "Characters/CellIndex.h"
#include "Characters/PathPoint.h"
#include "Characters/PurchaseMaps.h"
#include "math/IPoint.h"

class PathMap;

class PersParent
{
public:
    static constexpr const char* kGardenMapFile = "Garden_PathMap.xml";
    static constexpr const char* kHallMapFile = "Hall_PathMap.xml";
    // The refinement of a search on a map of this many cells stops after this many visits and
    // keeps the best chain found by then: one search never costs more than a small part of a frame.
    static long long RefineVisitBudget(std::size_t cells);

    PersParent(int personNumber, bool inGarden);
    virtual ~PersParent() = default;

    // --- Virtual operations, in their slot order ---------------------------------------------------
    // Edit mode makes every search a straight segment between the two snapped cells.
    virtual void SetEditMode(bool on) { editMode = on; }
    virtual bool IsWalking() { return walking; }

    // --- The path map -------------------------------------------------------------------------------
    // (Re)reads the file of the character's scene into the shared map.
    void LoadPathMap();
    PathMap& Map() const;
    // The cell whose standing point is nearest (first of equals), no farther than 1000 units; no
    // cell otherwise.
    CellIndex FindNearestCell(const IPoint& point) const;
    // The cell itself when it may be stood on, else the nearest such cell by index distance; the
    // cell itself when there is none. With mustBeReached only cells a search reached count.
    CellIndex FindNearestWalkableCell(const CellIndex& cell, bool mustBeReached, const PathMap& grid) const;
    bool CanWalkOn(int numPerson) const;
    bool IsCellTransparent(const CellIndex& cell) const;
    int GetCellPerson(const CellIndex& cell) const;
    int GetCellHeight(const CellIndex& cell) const;
    // (x, y + height).
    IPoint GetCellPoint(const CellIndex& cell) const;
    // A neighbour of another height (hall only).
    bool IsHeightBorder(const CellIndex& cell) const;

    // --- The search -----------------------------------------------------------------------------------
    // Replaces pathCells and pathPoints. A start or goal without a nearest cell gives no points.
    void FindPath(const IPoint& start, const IPoint& goal);
    // The angle of (dx, dy) in degrees, 0 up to 360.
    static float AngleDegrees(float dx, float dy);

    // --- Purchase kinds and maps ----------------------------------------------------------------------
    // "Mebel" 0 ... "Tree" 19 (exact spelling); any other name is 20, reported when `report` is set.
    static int GetPurchaseType(const std::string& kind, bool report);
    // The name of a kind number; empty for 20 and anything outside the table.
    static std::string GetPurchaseName(int kind);
    // The state of the current hall's purchase of that kind; 0 without a hall.
    static int GetHallPurchaseState(int kind);
    static void LoadPurchaseMaps();
    void LoadSoundMaps();
    // Write the purchase and sound maps of the current purchases into the hall's map; nothing for
    // a garden character.
    void ApplyPurchaseMaps();
    void ApplySoundMaps();

    // --- The path-map editor --------------------------------------------------------------------------
    // A typed character while the editor is on: "a" saves, "q" / "z" / "x" change the height brush
    // by -1 / -5 / +5, "b" toggles vertical, "l" reloads the map and the purchase maps; any other
    // key does nothing.
    void EditorKey(int key);
    // A press: with the right button held the brush steps 0, 1, 2, 3, 0 and nothing is painted;
    // otherwise the cell nearest the point (x plus y distance, below 1000) takes the brush and
    // painting starts. A press far from every cell starts nothing.
    void StartPaint(const IPoint& point);
    // A move while painting: the cell nearest the point takes the brush.
    void Paint(const IPoint& point);
    void StopPaint() { painting = false; }
    // Writes the map (walkability as loaded, never as purchases changed it) into the developer data
    // folder under the scene's file name. False, logged and shown in the panel, when it was not
    // written; the old file then stays as it was.
    bool SavePathMap();
    // To be called when the editor is switched on or off: a map the grid cannot be drawn for is
    // reported once per switching on; switching off ends a stroke.
    void EditorSwitched(bool on);
    // The grid over the scene and the editor's panel.
    void DrawPathMapEditor();
    // The last found path in red, with the number of each point.
    void DrawPath();
    // A line one unit thick, drawn as a turned rectangle in the current colour.
    static void DrawLine(const IPoint& from, const IPoint& to);

    // --- Fields ---------------------------------------------------------------------------------------
    int personNumber = 0;
    bool inGarden = true;
    bool editMode = false;
    // Set while the character follows a found path.
    bool walking = false;
    // The cells of the last found path, start first.
    std::vector<CellIndex> pathCells;
    // The refinement's best chain (goal first) and its bounds.
    std::vector<CellIndex> bestChain;
    float bestLength = 0.0f;
    int bestTurns = 0;
    std::vector<PathPoint> pathPoints;
    SoundMapTable soundMaps;

    // The editor's state; nothing of it is saved.
    int heightBrush = 0;
    bool firstClick = true;
    bool vertical = false;
    // The value painted into the cells' persons (0 to 3), shown as "CurPerson".
    int brush = 0;
    bool painting = false;
    // The last save failed (shown in the panel until a save succeeds).
    bool saveFailed = false;
    // The grid could not be drawn since the editor was switched on, and that was reported.
    bool gridFaultReported = false;

    // What the last refinement cost: its visits and its deepest chain.
    long long refineVisits = 0;
    int refineDepth = 0;

private:
    // Costs from the start cell over the working copy.
    void spreadCosts(PathMap& work, const CellIndex& start) const;
    // The chain from the goal back to the start, goal first.
    std::vector<CellIndex> walkBack(const PathMap& work, const CellIndex& start, const CellIndex& goal) const;
    // Looks for a chain from the goal to the start as short as the found one with fewer runs.
    void RefinePath(const PathMap& work, const CellIndex& start, const CellIndex& goal);
    void buildPoints(const PathMap& work, const IPoint& start, const IPoint& goal);
    void straighten();
    void setRates();
    float walkSpeed() const { return personNumber == 2 ? 50.0f : 75.0f; }
    // The cell nearest the point by x plus y distance (height not counted), below 1000; no cell
    // otherwise.
    CellIndex nearestPaintCell(const IPoint& point) const;
    // False when a run of filler cells reaches the edge of the grid (reported once).
    bool drawGrid(const PathMap& map);
    void drawPanel() const;
};
