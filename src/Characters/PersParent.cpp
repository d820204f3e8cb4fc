/*
 * Answers a character's questions about its scene's path grid: which cell lies nearest a point,
 * who may stand there and where, and what the hall's purchases change. Every query goes through
 * Map(), which picks one of two shared grids by inGarden, so a write by one character is seen by
 * the others on that grid. The constructor fills the shared grid once and then reads sound maps
 * into the object itself. Loading only fills tables; the Apply methods write them into the hall's
 * grid using the purchase states at the moment of the call.
 */
#include "Characters/PersParent.h"

#include <array>

#include "Characters/CharacterHall.h"
#include "Characters/PathDirections.h"
#include "Characters/PathMap.h"
#include "Characters/PathMath.h"
#include "Characters/PurchaseKind.h"
#include "Core/Util/AssertionReport.h"
#include "Shell/DevDataFolder.h"

namespace {

// In the order of PurchaseKind.
const std::array<const char*, kPurchaseKindCount> kKinds = {
    "Mebel", "Kamin",  "Ground", "Kennel", "Library", "TV",    "Kover", "Cage",  "Aquarium", "Wall",
    "Ballustrada", "Clock", "Chair", "Sculpture", "Lantern", "Dospeh", "Blinds", "Piano", "Fountain", "Tree"};

// Nothing farther than 1000 units snaps to a cell.
constexpr float kNearestLimit = 1000000.0f;
// A squared index distance, so a substitute cell must lie less than 1000 index steps away.
constexpr int kIndexLimit = 1000000;

} // namespace

PersParent::PersParent(int personNumber, bool inGarden) : personNumber(personNumber), inGarden(inGarden)
{
    PathMap& map = Map();
    // The flag sits on the shared map, so a second character of the scene skips the load and keeps
    // what has already been applied or painted there.
    if (!map.loaded) {
        LoadPathMap();
        if (!inGarden)
            LoadPurchaseMaps();
        map.loaded = true;
    }
    LoadSoundMaps();
}

PathMap& PersParent::Map() const { return inGarden ? PathMap::garden() : PathMap::hall(); }

// A developer's run reads the editor's saved copy first.
void PersParent::LoadPathMap() { Map().Load(DevDataReadPath(inGarden ? kGardenMapFile : kHallMapFile)); }

CellIndex PersParent::FindNearestCell(const IPoint& point) const
{
    const PathMap& map = Map();
    const std::vector<PathCell>& cells = map.Cells();
    float best = kNearestLimit;
    CellIndex found;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const float dx = static_cast<float>(cells[i].x) - static_cast<float>(point.x);
        const float dy = static_cast<float>(standingY(cells[i])) - static_cast<float>(point.y);
        const float distance = dx * dx + dy * dy;
        // Squared distances are compared, which saves the root: an offset of (300, 400) gives
        // 250000 and qualifies, while exactly 1000 units gives 1000000 and does not. The strict
        // test also keeps the earlier of two equal cells.
        if (distance < best) {
            best = distance;
            found = map.IndexAt(i);
        }
    }
    return found;
}

CellIndex PersParent::FindNearestWalkableCell(const CellIndex& cell, bool mustBeReached, const PathMap& grid) const
{
    if (!grid.Contains(cell))
        return CellIndex();
    const PathCell& own = grid.Cell(cell);
    // The cell's own numPerson is not tested here; CanWalkOn only filters the substitutes below.
    if (own.transparent && !own.notUse && (own.reached || !mustBeReached))
        return cell;
    const std::vector<PathCell>& cells = grid.Cells();
    long long best = kIndexLimit;
    CellIndex found = cell;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const PathCell& candidate = cells[i];
        if ((!candidate.reached && mustBeReached) || !candidate.transparent || candidate.notUse)
            continue;
        const CellIndex index = grid.IndexAt(i);
        // Rows and columns count alike whatever the spacing on screen: 3 rows and 4 columns away
        // gives 9 + 16 = 25.
        const long long dr = index.row - cell.row;
        const long long dc = index.column - cell.column;
        const long long distance = dr * dr + dc * dc;
        if (distance < best && CanWalkOn(candidate.numPerson)) {
            best = distance;
            found = index;
        }
    }
    return found;
}

// 4 admits everyone and 0 everyone but person 3; any other value admits only the person of that
// number. Person 1 may therefore walk on 0, 1 and 4.
bool PersParent::CanWalkOn(int numPerson) const
{
    if (numPerson == 4)
        return true;
    if (numPerson == 0)
        return personNumber != 3;
    return numPerson == personNumber;
}

bool PersParent::IsCellTransparent(const CellIndex& cell) const
{
    return Map().Contains(cell) && Map().Cell(cell).transparent;
}

int PersParent::GetCellPerson(const CellIndex& cell) const
{
    // Outside the grid the answer is 0, the same as for a cell holding 0, so callers that must
    // tell them apart check Contains themselves.
    return Map().Contains(cell) ? Map().Cell(cell).numPerson : 0;
}

int PersParent::GetCellHeight(const CellIndex& cell) const
{
    return Map().Contains(cell) ? Map().Cell(cell).height : 0;
}

IPoint PersParent::GetCellPoint(const CellIndex& cell) const
{
    if (!Map().Contains(cell))
        return IPoint();
    const PathCell& found = Map().Cell(cell);
    return IPoint(found.x, standingY(found));
}

bool PersParent::IsHeightBorder(const CellIndex& cell) const
{
    const PathMap& map = Map();
    if (inGarden || !map.Contains(cell))
        return false;
    for (int d = 0; d < 8; ++d) {
        const CellIndex next = map.Step(cell, d);
        if (next.valid() && map.Cell(next).height != map.Cell(cell).height)
            return true;
    }
    return false;
}

// --- Purchase kinds and maps -------------------------------------------------------------------------

std::string PersParent::GetPurchaseName(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kKinds.size()))
        return std::string();
    return kKinds[static_cast<std::size_t>(kind)];
}

int PersParent::GetPurchaseType(const std::string& kind, bool report)
{
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kind == kKinds[i])
            return static_cast<int>(i);
    if (report)
        ReportAssertionFailure("Assertion failed", "No such purchase: " + kind, __FILE__, __LINE__);
    // One past the last index, which GetPurchaseName turns into an empty name.
    return static_cast<int>(kKinds.size());
}

int PersParent::GetHallPurchaseState(int kind)
{
    const CharacterHall* hall = characterHall();
    return hall ? hall->GetPurchaseState(kind) : 0;
}

void PersParent::LoadPurchaseMaps() { PurchaseMaps::LoadPurchaseMaps(PurchaseMaps::kFile, PurchaseMaps::table()); }

void PersParent::LoadSoundMaps() { PurchaseMaps::LoadSoundMaps(PurchaseMaps::kFile, soundMaps); }

void PersParent::ApplyPurchaseMaps()
{
    // The target below is always the hall's map, so without this test a garden character would
    // alter a scene it does not walk in.
    if (!inGarden)
        PurchaseMaps::ApplyPurchaseMaps(PurchaseMaps::table(), GetHallPurchaseState, PathMap::hall());
}

void PersParent::ApplySoundMaps()
{
    if (!inGarden)
        PurchaseMaps::ApplySoundMaps(soundMaps, GetHallPurchaseState, PathMap::hall());
}
