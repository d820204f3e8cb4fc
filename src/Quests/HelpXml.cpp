/*
 * Turns attributes of rapidxml nodes into text and numbers. Both number readers test the value
 * against the coordinate range and hand back the caller's fallback when it fails, so the classes
 * that use them need no range check of their own.
 */
#include "Quests/HelpXml.h"

#include "Core/Util/InputLimits.h"
#include "Xml/Attributes.h"

#include <algorithm>
#include <cstdlib>

namespace HelpXml {

namespace {

std::string helpWhat(const char* name)
{
    return std::string("Help_GUI.xml ") + name;
}

} // namespace

std::string text(const Node* node, const char* name)
{
    // A null node reads like a missing attribute.
    const rapidxml::xml_attribute<char>* attribute = node ? node->first_attribute(name) : nullptr;
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

int integer(const Node* node, const char* name, int fallback)
{
    const std::string value = text(node, name);
    char* end = nullptr;
    const long parsed = std::strtol(value.c_str(), &end, 10);
    // Nothing was consumed: the attribute is absent, empty or does not start with a number.
    if (end == value.c_str())
        return fallback;
    // One past the range either side still reads as out of range, without overflowing an int.
    const long bound = Core::kLargestCoordinate + 1L;
    const int clamped = static_cast<int>(std::clamp(parsed, -bound, bound));
    if (!Core::checkRange(helpWhat(name), clamped, -Core::kLargestCoordinate, Core::kLargestCoordinate))
        return fallback;
    return clamped;
}

float number(const Node* node, const char* name, float fallback)
{
    // An absent attribute leaves before the range check, so the fallback is neither tested nor
    // logged.
    if (!Xml::hasAttribute(node, name))
        return fallback;
    const float parsed = Xml::getFloatAttribute(node, name, fallback);
    const float limit = static_cast<float>(Core::kLargestCoordinate);
    return Core::checkRange(helpWhat(name), parsed, -limit, limit) ? parsed : fallback;
}

} // namespace HelpXml
