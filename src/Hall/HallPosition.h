#pragma once
// One named walk position of "Hall_Positions.xml": a variant per look of the purchase of the same
// name (sorted by progress after reading, so that the purchase's state picks the variant by index),
// each with named groups of points where a character may stand, and the way each point faces.
//
//     <Positions>
//       <Position name="TV">
//         <Variant progress="0"><Points name="Sofa"><Point x="400" y="200" arrow="3"/></Points></Variant>
//       </Position>
//     </Positions>
#include <map>
#include <string>
#include <vector>

#include "math/IPoint.h"

namespace rapidxml {
template <class Ch> class xml_node;
}

class HallPosition
{
public:
    struct Point
    {
        IPoint position;
        int arrow = 0;
    };
    struct Group
    {
        std::string name;
        std::vector<Point> points;
    };
    struct Variant
    {
        int progress = 0;
        std::vector<Group> groups;
    };

    // From a "Position" element; its variants sorted by progress.
    explicit HallPosition(const rapidxml::xml_node<char>& element);

    std::string name;
    std::vector<Variant> variants;
};

// Every "Position" under the root, by name; the first of a repeated name is kept.
std::map<std::string, HallPosition> ReadHallPositions(const rapidxml::xml_node<char>& root);
