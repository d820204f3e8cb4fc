#pragma once
// Attribute readers the help overlay's classes share for "Help_GUI.xml" (rapidxml nodes): numbers
// read as the C library reads them (leading blanks, a sign, digits; the rest ignored), refused and
// logged when they lie beyond what a screen can use.
#include <rapidxml.hpp>

#include <string>

namespace HelpXml {

using Node = rapidxml::xml_node<char>;

// The attribute's text, or "" when it is absent.
std::string text(const Node* node, const char* name);
// The integer of the attribute; fallback when absent, not a number or out of the coordinate range.
int integer(const Node* node, const char* name, int fallback);
// The same for a float (no NaN, no infinity).
float number(const Node* node, const char* name, float fallback);

} // namespace HelpXml
