/*
 * Reads an attribute as text and parses it; the default text "0" makes a missing one parse as
 * zero.
 */
#include "Levels/SettingsValues.h"

#include "Core/Util/Parse.h"
#include "Xml/Attributes.h"

int settingsInt(rapidxml::xml_node<char>* element, const std::string& attribute)
{
    return ParseInt(Xml::getStringAttribute(element, attribute, "0").c_str());
}

float settingsFloat(rapidxml::xml_node<char>* element, const std::string& attribute)
{
    return ParseFloat(Xml::getStringAttribute(element, attribute, "0").c_str());
}
