// A path map ("Garden_PathMap.xml", "Hall_PathMap.xml"), read as the characters read it, then
// searched: nearest cells, a path between two points and the height borders.
#include "FuzzSupport.h"

#include "Characters/PathMap.h"
#include "Characters/PersParent.h"

namespace {

struct Walker : PersParent
{
    Walker() : PersParent(1, false) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    PathMap& map = PathMap::hall();
    map.Parse(std::string(reinterpret_cast<const char*>(data), size), "Hall_PathMap.xml");
    map.loaded = true;
    Walker walker;
    walker.FindPath(IPoint(0, 0), IPoint(400, 300));
    walker.FindPath(IPoint(800, 600), IPoint(0, 0));
    for (int row = -1; row <= map.RowCount(); row += 3)
        walker.IsHeightBorder(CellIndex(row, row % 5));
    return 0;
}
