/*
 * Turns the "Number" elements of the statistics file into plain rows: readAll walks them in order
 * and hands each to read, and a null root gives an empty list.
 */
#include "Levels/StatNumberRow.h"

#include <rapidxml.hpp>

StatNumberRow StatNumberRow::read(StatAttributes::Node* element, StatAttributes& attributes)
{
    StatNumberRow row;
    // The cast makes this assign only the timing base of the row; its own members are filled
    // below.
    static_cast<StatRowTiming&>(row) = attributes.timing(element);
    row.shift = attributes.integer(element, "shift");
    row.name = attributes.text(element, "name");
    row.nameEff = attributes.text(element, "nameEff");
    row.pauseEff = attributes.number(element, "pauseEff");
    row.fromLeftToRight = attributes.flag(element, "fromLeftToRight");
    return row;
}

std::vector<StatNumberRow> StatNumberRow::readAll(StatAttributes::Node* root, StatAttributes& attributes)
{
    std::vector<StatNumberRow> rows;
    if (!root)
        return rows;
    for (StatAttributes::Node* element = root->first_node("Number"); element; element = element->next_sibling("Number"))
        rows.push_back(read(element, attributes));
    return rows;
}
