/*
 * Holds one tagged value and converts it to and from XML attributes. The setters write the type
 * tag and one storage field, while the getters read a field without checking the tag. readXml
 * turns the "type" attribute into a setter call, and writeXml switches on the tag to write the
 * matching attributes back. Arrays recurse through both, one child element per item.
 */
#include "Core/GameData/DataElem.h"

#include <charconv>
#include <cstring>
#include <tinyxml.h>

#include "Core/Util/Parse.h"

namespace {

// Indexed by the Type value, so the order must follow the enum: Point is 5 and typeNames[5] is
// "point". readXml compares against the same words as literals, so a changed name has to change
// there too.
const char* const typeNames[] = {"none", "int", "float", "string", "bool", "point", "rect", "array"};

int attributeInt(const TiXmlElement* element, const char* name)
{
    return ParseInt(element->Attribute(name));
}

} // namespace

void DataElem::setInt(int value)
{
    type = Int;
    // Copies the bits rather than converting, so -1 is held as 0xFFFFFFFF and getInt gets it back
    // unchanged.
    std::memcpy(&number, &value, sizeof number);
}

void DataElem::setFloat(float value)
{
    static_assert(sizeof(float) == sizeof(uint32_t));
    std::memcpy(&number, &value, sizeof number);
    type = Float;
}

void DataElem::setBool(bool value)
{
    type = Bool;
    // Only the low byte changes: a slot holding 0x1234 becomes 0x1201 for true and 0x1200 for
    // false.
    number = (number & ~uint32_t(0xFF)) | (value ? 1u : 0u);
}

void DataElem::setString(const std::string& value)
{
    type = String;
    text = value;
}

void DataElem::setPoint(const IPoint& value)
{
    type = Point;
    point = value;
}

void DataElem::setRect(const IRect& value)
{
    type = Rect;
    rect = value;
}

int DataElem::getInt() const
{
    int value;
    std::memcpy(&value, &number, sizeof value);
    return value;
}

float DataElem::getFloat() const
{
    float value;
    std::memcpy(&value, &number, sizeof value);
    return value;
}

bool DataElem::getBool() const
{
    return (number & 0xFF) != 0;
}

DataElem& DataElem::appendElement()
{
    type = Array;
    elements.emplace_back();
    // The reference holds only until the next append to this value, which may move the elements.
    return elements.back();
}

std::string DataElem::formatFloat(float value)
{
    // "%g": six significant digits, exponent notation for very large or very small values.
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the end pointer. 1234567
    // gives "1.23457e+06".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

void DataElem::readXml(const TiXmlElement* element)
{
    const char* typeName = element->Attribute("type");
    if (!typeName) {
        type = None;
        return;
    }
    const std::string name = typeName;
    if (name == "array") {
        // Set before the loop, so an array without children still becomes an array.
        type = Array;
        for (const TiXmlElement* child = element->FirstChildElement("DataElem"); child;
             child = child->NextSiblingElement("DataElem"))
            appendElement().readXml(child);
        return;
    }

    const char* value = element->Attribute("value");
    if (name == "int") {
        setInt(ParseInt(value));
    } else if (name == "float") {
        setFloat(ParseFloat(value));
    } else if (name == "bool") {
        setBool(ParseBool(value));
    } else if (name == "string") {
        setString(value ? value : "");
    } else if (name == "point") {
        setPoint(IPoint(attributeInt(element, "x"), attributeInt(element, "y")));
    } else if (name == "rect") {
        setRect(IRect(attributeInt(element, "x"), attributeInt(element, "y"), attributeInt(element, "w"),
                      attributeInt(element, "h")));
    } else {
        // The name "none" ends here as well as unknown names.
        type = None;
    }
}

void DataElem::writeXml(TiXmlElement* element) const
{
    // Keeps a tag outside the enum from indexing past typeNames; such a value is written as "none"
    // without data.
    const bool known = type >= None && type <= Array;
    element->SetAttribute("type", known ? typeNames[type] : typeNames[None]);
    switch (type) {
    case Int:
        element->SetAttribute("value", getInt());
        break;
    case Float:
        element->SetAttribute("value", formatFloat(getFloat()).c_str());
        break;
    case String:
        element->SetAttribute("value", text.c_str());
        break;
    case Bool:
        element->SetAttribute("value", getBool() ? "1" : "0");
        break;
    case Point:
        element->SetAttribute("x", point.x);
        element->SetAttribute("y", point.y);
        break;
    case Rect:
        element->SetAttribute("x", rect.x);
        element->SetAttribute("y", rect.y);
        element->SetAttribute("w", rect.width);
        element->SetAttribute("h", rect.height);
        break;
    case Array:
        for (const DataElem& item : elements) {
            auto* child = new TiXmlElement("DataElem");
            element->LinkEndChild(child);  // the element owns it from here
            item.writeXml(child);
        }
        break;
    default:
        break;
    }
}
