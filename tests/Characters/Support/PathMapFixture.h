#pragma once
// Path maps drawn as text for the path-search tests. One string per row, one character per cell:
// '.' walkable, '#' wall, '-' filler (notUse), '1'..'4' walkable for that person number only
// ('0' is '.'), 'h' walkable 10 units up. Cell (r, c) stands at x = 200 + 8 (r - c),
// y = 100 + 6 (r + c): rows advance up-right, columns up-left. The fixture works in a temporary
// folder with both shared maps, the purchase-map table and the current hall reset around each test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Characters/CharacterHall.h"
#include "Characters/PathMap.h"
#include "Characters/PersParent.h"
#include "Characters/PurchaseMaps.h"
#include "Support/FileTestSupport.h"
#include "CharacterTestHall.h"

namespace pathtest {

inline IPoint at(int row, int column) { return IPoint(200 + 8 * (row - column), 100 + 6 * (row + column)); }

inline std::string cellXml(char kind, int row, int column)
{
    const IPoint point = at(row, column);
    std::string text = "<Elem x=\"" + std::to_string(point.x) + "\" y=\"" + std::to_string(point.y) + "\"";
    if (kind == 'h')
        text += " h=\"10\"";
    if (kind != '#')
        text += " t=\"1\"";
    if (kind == '-')
        text += " notUse=\"1\"";
    if (kind >= '1' && kind <= '4')
        text += std::string(" numPerson=\"") + kind + "\"";
    return text + "/>";
}

inline std::string mapXml(const std::vector<std::string>& rows)
{
    std::string text = "<root>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        text += "<Line>";
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            text += cellXml(rows[r][c], static_cast<int>(r), static_cast<int>(c));
        text += "</Line>";
    }
    return text + "</root>";
}

// A character of a person number on the garden's or the hall's map.
struct Walker : PersParent
{
    Walker(int person, bool inGarden) : PersParent(person, inGarden) {}
};

class PathMapTest : public ::testing::Test
{
protected:
    PathMapTest() { resetShared(); }
    ~PathMapTest() override
    {
        resetShared();
        setCharacterHall(nullptr);
    }

    static void resetShared()
    {
        PathMap::ResetShared();
        PurchaseMaps::table().clear();
    }
    void writeGarden(const std::vector<std::string>& rows) { filetest::writeFile("Garden_PathMap.xml", mapXml(rows)); }
    void writeHall(const std::vector<std::string>& rows) { filetest::writeFile("Hall_PathMap.xml", mapXml(rows)); }
    void writePurchaseMaps(const std::string& body)
    {
        filetest::writeFile(PurchaseMaps::kFile, "<PurchasesMaps>" + body + "</PurchasesMaps>");
    }

    filetest::TempWorkingFolder folder;
};

} // namespace pathtest
