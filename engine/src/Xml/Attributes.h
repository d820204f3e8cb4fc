#pragma once
// Attribute readers with defaults, for TinyXML elements and rapidxml nodes alike. A reader never
// reports anything: an absent attribute (or a null element) gives the default, or 0, "" or false
// for the forms without one. Names match exactly (case counts).
#include <string>

class TiXmlElement;
namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Xml {

using RapidNode = rapidxml::xml_node<char>;

bool hasAttribute(const TiXmlElement* element, const std::string& name);
bool hasAttribute(const RapidNode* node, const std::string& name);

// scanf "%f" of the text (C locale): leading number, 0 when there is none.
float getFloatAttribute(const TiXmlElement* element, const std::string& name);
float getFloatAttribute(const TiXmlElement* element, const std::string& name, float fallback);
float getFloatAttribute(const RapidNode* node, const std::string& name);
float getFloatAttribute(const RapidNode* node, const std::string& name, float fallback);

// stringToInt of the text: optional "-" and digits; a leading "0" reads as 0 ("07" is 0).
int getIntAttribute(const TiXmlElement* element, const std::string& name);
int getIntAttribute(const TiXmlElement* element, const std::string& name, int fallback);
int getIntAttribute(const RapidNode* node, const std::string& name);
int getIntAttribute(const RapidNode* node, const std::string& name, int fallback);

std::string getStringAttribute(const TiXmlElement* element, const std::string& name);
std::string getStringAttribute(const TiXmlElement* element, const std::string& name, const std::string& fallback);
std::string getStringAttribute(const RapidNode* node, const std::string& name);
std::string getStringAttribute(const RapidNode* node, const std::string& name, const std::string& fallback);

// True exactly for the whole text "true" or "1".
bool getBoolAttribute(const TiXmlElement* element, const std::string& name);
bool getBoolAttribute(const TiXmlElement* element, const std::string& name, bool fallback);
bool getBoolAttribute(const RapidNode* node, const std::string& name);
bool getBoolAttribute(const RapidNode* node, const std::string& name, bool fallback);

} // namespace Xml

// "true" or "false".
std::string boolToString(bool value);
