/*
 * Reads typed attributes from TinyXML elements and rapidxml nodes through one set of overloads.
 * Each typed reader without a fallback forwards to the one with it, which fetches the text through
 * findText and converts it. The fallback covers only an absent attribute or a null element; text
 * that is present is always converted, even when it makes no sense for the type.
 */
#include "Xml/Attributes.h"

#include "Core/Util/Parse.h"
#include "Core/Util/StringUtils.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

namespace Xml {

namespace {

// The attribute's text, or null when absent.
const char* findText(const TiXmlElement* element, const std::string& name)
{
    return element ? element->Attribute(name.c_str()) : nullptr;
}

// rapidxml may hold a value without a terminator only when asked not to write one; the value is
// taken by its size either way.
bool findText(const RapidNode* node, const std::string& name, std::string& text)
{
    if (!node)
        return false;
    // The length is passed so that rapidxml need not measure the name, and true asks for a
    // case-sensitive match.
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name.c_str(), name.size(), true);
    if (!attribute)
        return false;
    // Copying by size gives the callers a terminated string, which ParseFloat needs through
    // c_str().
    text.assign(attribute->value(), attribute->value_size());
    return true;
}

} // namespace

// Tells presence alone: an attribute with an empty value counts as there.
bool hasAttribute(const TiXmlElement* element, const std::string& name)
{
    return findText(element, name) != nullptr;
}

bool hasAttribute(const RapidNode* node, const std::string& name)
{
    return node && node->first_attribute(name.c_str(), name.size(), true) != nullptr;
}

float getFloatAttribute(const TiXmlElement* element, const std::string& name)
{
    return getFloatAttribute(element, name, 0.0f);
}

float getFloatAttribute(const TiXmlElement* element, const std::string& name, float fallback)
{
    const char* text = findText(element, name);
    // Text without a number gives 0, not the fallback: with fallback 1, "abc" reads as 0 and only
    // a missing attribute as 1.
    return text ? ParseFloat(text) : fallback;
}

float getFloatAttribute(const RapidNode* node, const std::string& name)
{
    return getFloatAttribute(node, name, 0.0f);
}

float getFloatAttribute(const RapidNode* node, const std::string& name, float fallback)
{
    std::string text;
    return findText(node, name, text) ? ParseFloat(text.c_str()) : fallback;
}

int getIntAttribute(const TiXmlElement* element, const std::string& name)
{
    return getIntAttribute(element, name, 0);
}

int getIntAttribute(const TiXmlElement* element, const std::string& name, int fallback)
{
    const char* text = findText(element, name);
    // The fallback does not stand in for unreadable text here either: "07" with fallback 5 gives
    // 0.
    return text ? stringToInt(text) : fallback;
}

int getIntAttribute(const RapidNode* node, const std::string& name)
{
    return getIntAttribute(node, name, 0);
}

int getIntAttribute(const RapidNode* node, const std::string& name, int fallback)
{
    std::string text;
    return findText(node, name, text) ? stringToInt(text) : fallback;
}

std::string getStringAttribute(const TiXmlElement* element, const std::string& name)
{
    return getStringAttribute(element, name, std::string());
}

std::string getStringAttribute(const TiXmlElement* element, const std::string& name, const std::string& fallback)
{
    const char* text = findText(element, name);
    // An attribute that is present but empty gives "", not the fallback.
    return text ? std::string(text) : fallback;
}

std::string getStringAttribute(const RapidNode* node, const std::string& name)
{
    return getStringAttribute(node, name, std::string());
}

std::string getStringAttribute(const RapidNode* node, const std::string& name, const std::string& fallback)
{
    std::string text;
    return findText(node, name, text) ? text : fallback;
}

bool getBoolAttribute(const TiXmlElement* element, const std::string& name)
{
    return getBoolAttribute(element, name, false);
}

bool getBoolAttribute(const TiXmlElement* element, const std::string& name, bool fallback)
{
    const char* text = findText(element, name);
    // With fallback true, "yes" or "TRUE" still gives false, since only "true" and "1" count as
    // true.
    return text ? ParseBool(text) : fallback;
}

bool getBoolAttribute(const RapidNode* node, const std::string& name)
{
    return getBoolAttribute(node, name, false);
}

bool getBoolAttribute(const RapidNode* node, const std::string& name, bool fallback)
{
    std::string text;
    return findText(node, name, text) ? StringToBool(text) : fallback;
}

} // namespace Xml

// Defined outside namespace Xml, so it is called without the prefix. Both results read back
// through getBoolAttribute as the same value.
std::string boolToString(bool value)
{
    return value ? "true" : "false";
}
