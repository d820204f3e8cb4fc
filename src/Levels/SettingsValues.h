#pragma once
// The numbers of "ISpySettings.xml": the attribute "value" of an element (or another attribute),
// read as the leading decimal number of its text; a missing element or attribute, or a text that
// does not begin with a number, reads 0.
#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
}

int settingsInt(rapidxml::xml_node<char>* element, const std::string& attribute = "value");
float settingsFloat(rapidxml::xml_node<char>* element, const std::string& attribute = "value");
