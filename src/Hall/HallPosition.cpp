/*
 * Turns the walk position XML into a map of HallPosition objects by name. ReadHallPositions
 * constructs one object for each "Position" element; the constructor reads its variants, and
 * readPositionGroup the points of each group. A missing group or point list just leaves an empty
 * vector, so users must check before indexing.
 */
#include "Hall/HallPosition.h"

#include <algorithm>

#include <rapidxml.hpp>

#include "Xml/Attributes.h"

namespace {

// A number that is no number reads as 0.
int positionNumber(const rapidxml::xml_node<char>& element, const char* attribute)
{
    return Xml::getIntAttribute(&element, attribute);
}

HallPosition::Group readPositionGroup(const rapidxml::xml_node<char>& element)
{
    HallPosition::Group group;
    group.name = Xml::getStringAttribute(&element, "name");
    for (const rapidxml::xml_node<char>* point = element.first_node("Point"); point; point = point->next_sibling("Point"))
        group.points.push_back({IPoint(positionNumber(*point, "x"), positionNumber(*point, "y")),
                                positionNumber(*point, "arrow")});
    return group;
}

} // namespace

HallPosition::HallPosition(const rapidxml::xml_node<char>& element) : name(Xml::getStringAttribute(&element, "name"))
{
    for (const rapidxml::xml_node<char>* node = element.first_node("Variant"); node; node = node->next_sibling("Variant")) {
        Variant variant;
        variant.progress = positionNumber(*node, "progress");
        for (const rapidxml::xml_node<char>* points = node->first_node("Points"); points;
             points = points->next_sibling("Points"))
            variant.groups.push_back(readPositionGroup(*points));
        variants.push_back(variant);
    }
    // Users index the variants by purchase state, so progress 2, 0, 1 in the file must become 0,
    // 1, 2. Variants of equal progress keep the file's order.
    std::stable_sort(variants.begin(), variants.end(),
                     [](const Variant& a, const Variant& b) { return a.progress < b.progress; });
}

std::map<std::string, HallPosition> ReadHallPositions(const rapidxml::xml_node<char>& root)
{
    std::map<std::string, HallPosition> positions;
    for (const rapidxml::xml_node<char>* element = root.first_node("Position"); element;
         element = element->next_sibling("Position")) {
        HallPosition position(*element);
        // The map's pair builds its key before its value, so the name is copied before the move
        // empties the position.
        positions.emplace(position.name, std::move(position));
    }
    return positions;
}
