#include "Levels/StatNumberRow.h"

#include "Levels/SettingsValues.h"
#include "Xml/Attributes.h"

#include <rapidxml.hpp>

StatNumberRow StatNumberRow::read(rapidxml::xml_node<char>* element)
{
    StatNumberRow row;
    row.pause = settingsFloat(element, "pause");
    row.pauseRelax = settingsFloat(element, "pauseRelax");
    if (rapidxml::xml_node<char>* pos = element->first_node("Pos"))
        row.pos = IPoint(settingsInt(pos, "x"), settingsInt(pos, "y"));
    row.timeScale = settingsFloat(element, "timeScale");
    row.shift = settingsInt(element, "shift");
    row.name = Xml::getStringAttribute(element, "name");
    row.nameEff = Xml::getStringAttribute(element, "nameEff");
    row.pauseEff = settingsFloat(element, "pauseEff");
    row.fromLeftToRight = Xml::getStringAttribute(element, "fromLeftToRight") == "true";
    return row;
}

std::vector<StatNumberRow> StatNumberRow::readAll(rapidxml::xml_node<char>* root)
{
    std::vector<StatNumberRow> rows;
    if (!root)
        return rows;
    for (rapidxml::xml_node<char>* element = root->first_node("Number"); element;
         element = element->next_sibling("Number"))
        rows.push_back(read(element));
    return rows;
}
