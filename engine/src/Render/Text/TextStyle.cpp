/*
 * Reads text styles from XML attributes or inline "key=value" strings, changing only the fields
 * that are named, so a style passed in serves as the inherited base. Both routes share the helpers
 * that narrow numbers to their field size, check scales and translate alignment names. They differ
 * in order and fallback: XML keys are read in a fixed sequence and an unknown alignment is
 * ignored, while inline tokens apply as written and an unknown alignment becomes centre.
 */
#include "Render/Text/TextStyle.h"

#include <tinyxml.h>

#include "Core/Util/InputLimits.h"
#include "Core/Util/Parse.h"
#include "Core/Util/StringUtils.h"
#include "Render/Text/Font.h"

namespace {

// Numbers from data keep only the bits their field has (a width of 70000 becomes 4464).
std::int16_t toWidth(int value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// Wraps like toWidth, but in 8 bits: 200 becomes -56, so only -128 to 127 come through unchanged.
std::int8_t toShift(int value)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value));
}

// Alignment names; false for a name that is none of them.
bool alignFromName(const std::string& name, std::uint8_t& align)
{
    // An unknown name leaves align untouched, which lets each caller choose its own fallback.
    if (name == "left")
        align = TEXT_ALIGN_LEFT;
    else if (name == "right")
        align = TEXT_ALIGN_RIGHT;
    else if (name == "center")
        align = TEXT_ALIGN_CENTER;
    else if (name == "width")
        align = TEXT_ALIGN_WIDTH;
    else
        return false;
    return true;
}

bool valignFromName(const std::string& name, std::uint8_t& valign)
{
    if (name == "top")
        valign = TEXT_VALIGN_TOP;
    else if (name == "bottom")
        valign = TEXT_VALIGN_BOTTOM;
    else if (name == "center")
        valign = TEXT_VALIGN_CENTER;
    else
        return false;
    return true;
}

// A size factor from data: widths are scaled by it and truncated to int, so an infinite or huge
// factor is refused (false) and the style keeps its own.
bool readScale(const char* key, float value, float& target)
{
    if (!Core::checkRange(std::string("Text style ") + key, value, -Core::kLargestTextScale, Core::kLargestTextScale))
        return false;
    target = value;
    return true;
}

void readScales(const char* key, float value, TextStyle& style)
{
    const std::string name = key;
    // "scale" sets both factors, yScale being copied only after xScale was accepted, so a refused
    // value changes neither. The last branch takes any other key as yScale, so callers must pass
    // just these three.
    if (name == "scale") {
        if (readScale(key, value, style.xScale))
            style.yScale = style.xScale;
    } else if (name == "xScale") {
        readScale(key, value, style.xScale);
    } else {
        readScale(key, value, style.yScale);
    }
}

void applyAttribute(TextStyle& style, const std::string& key, const std::string& value)
{
    if (key == "font") {
        style.setFont(value);
    } else if (key == "scale" || key == "xScale" || key == "yScale") {
        readScales(key.c_str(), StringToFloat(value), style);
    } else if (key == "shift") {
        style.shift = toShift(StringToInt(value));
    } else if (key == "color") {
        style.color = Color(value);
    } else if (key == "width") {
        style.width = toWidth(StringToInt(value));
    } else if (key == "align") {
        // Unlike readXml, an unknown name here replaces the inherited alignment with centre.
        if (!alignFromName(value, style.align))
            style.align = TEXT_ALIGN_CENTER;
    } else if (key == "valign") {
        if (!valignFromName(value, style.valign))
            style.valign = TEXT_VALIGN_CENTER;
    }
}

} // namespace

Render::Font* TextStyle::getFont() const
{
    // Looked up on each call, so a style without its own font follows whatever default is current.
    // Callers must handle null.
    return font ? font : Render::getDefaultFont();
}

void TextStyle::setFont(const std::string& name)
{
    font = Render::getFont(name);
}

void TextStyle::readXml(TextStyle& style, const TiXmlElement* element)
{
    if (!element)
        return;
    if (const char* value = element->Attribute("font"))
        style.setFont(value);
    // "scale" comes first so that the specific keys can override it: scale="2" xScale="1" gives x
    // 1 and y 2, whatever their order in the element.
    for (const char* key : {"scale", "xScale", "yScale"})
        if (const char* value = element->Attribute(key))
            readScales(key, ParseFloat(value), style);
    if (const char* value = element->Attribute("shift"))
        style.shift = toShift(ParseInt(value));
    if (const char* value = element->Attribute("color"))
        style.color = Color(value);
    if (const char* value = element->Attribute("width"))
        style.width = toWidth(ParseInt(value));
    // The result is ignored on purpose: an unknown name keeps the alignment the style came in
    // with.
    if (const char* value = element->Attribute("align"))
        alignFromName(value, style.align);
    if (const char* value = element->Attribute("valign"))
        valignFromName(value, style.valign);
}

void TextStyle::readAttributes(const std::string& attributes, TextStyle& style)
{
    // Later tokens win, so order matters here: "xScale=1 scale=2" ends with both factors at 2,
    // while "scale=2 xScale=1" keeps x at 1.
    for (const std::string& token : splitString(attributes, ' ', true)) {
        const std::vector<std::string> parts = splitString(token, '=', true);
        // Skips bare words such as the punctuation marker, and guards the access to parts[1] when
        // a key or value is missing.
        if (token.find('=') == std::string::npos || parts.size() < 2)
            continue;
        applyAttribute(style, parts[0], parts[1]);
    }
}
