/*
 * Fills an integer rectangle from a float one or from the attributes of an XML element, with one
 * small reader for each of the two XML libraries. A null element gives the empty rectangle.
 */
#include "math/IRect.h"

#include <string>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Core/Util/StringUtils.h"
#include "math/FRect.h"

namespace {

// The engine's XML integer reading; a missing attribute reads 0.
int tinyInt(const TiXmlElement* element, const char* name) {
    const char* text = element->Attribute(name);
    return text ? stringToInt(text) : 0;
}

int rapidInt(const rapidxml::xml_node<char>* node, const char* name) {
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    if (!attribute) return 0;
    // The length is passed explicitly because rapidxml values need not be zero-terminated.
    return StringToInt(std::string(attribute->value(), attribute->value_size()));
}

}  // namespace

// The size is truncated from the float difference, not from the truncated edges: 0.6 to 2.4 gives
// x = 0 and width 1, not 2.
IRect::IRect(const FRect& r)
    : x(static_cast<int>(r.xStart)),
      y(static_cast<int>(r.yStart)),
      width(static_cast<int>(r.xEnd - r.xStart)),
      height(static_cast<int>(r.yEnd - r.yStart)) {}

IRect::IRect(const TiXmlElement* element) : x(0), y(0), width(0), height(0) {
    if (!element) return;
    x = tinyInt(element, "x");
    y = tinyInt(element, "y");
    width = tinyInt(element, "width");
    height = tinyInt(element, "height");
}

IRect::IRect(const rapidxml::xml_node<char>* node) : x(0), y(0), width(0), height(0) {
    if (!node) return;
    x = rapidInt(node, "x");
    y = rapidInt(node, "y");
    width = rapidInt(node, "width");
    height = rapidInt(node, "height");
}
