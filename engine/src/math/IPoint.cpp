#include "math/IPoint.h"

#include <string>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "math/FPoint.h"
#include "math/Vector3.h"

namespace {

// Integer attribute of a rapidxml node; false when the attribute is absent.
bool readRapidInt(const rapidxml::xml_node<char>* node, const char* name, int& out) {
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    if (!attribute) return false;
    out = StringToInt(std::string(attribute->value(), attribute->value_size()));
    return true;
}

}  // namespace

IPoint::IPoint(const TiXmlElement* element) : x(0), y(0) {
    if (!element) return;
    // A failed query leaves the value untouched.
    element->QueryIntAttribute("x", &x);
    element->QueryIntAttribute("y", &y);
}

IPoint::IPoint(const rapidxml::xml_node<char>* node) : x(0), y(0) {
    if (!node) return;
    readRapidInt(node, "x", x);
    readRapidInt(node, "y", y);
}

math::Vector3 IPoint::toVector3() const { return FPoint(*this).ToVector3(); }
