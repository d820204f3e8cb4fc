/*
 * Builds an attribute from XML or plain strings and rates whether its text can be used. check()
 * picks a test by type: numbers are scanned character by character, while textures, effects and
 * sounds are looked up by name. The constructors do not run it, so the rating stays at its initial
 * 2 until check() or setValue() is called.
 */
#include "Editors/AttributeDesc.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Utf8.h"
#include "Effects/EffectsLibrary.h"
#include "Levels/ISpyField.h"
#include "Levels/LevelSounds.h"
#include "Xml/Attributes.h"

#include <rapidxml.hpp>

namespace {

const char* const kOptionalMark = "optionality_";

bool isDigit(std::uint32_t c)
{
    return c >= '0' && c <= '9';
}

// Digits and, when pointAllowed, at most one "."; a leading "-" is allowed.
bool isNumberText(const std::string& text, bool pointAllowed)
{
    std::size_t at = 0;
    int points = 0;
    bool first = true;
    while (at < text.size())
    {
        const std::uint32_t c = utf8::nextCodePoint(text, at);
        const bool sign = first && c == '-';
        first = false;
        if (sign || isDigit(c))
            continue;
        // The count rises only on a ".", since && stops early: "1.5" passes, "1.5.2" fails at its
        // second point.
        if (pointAllowed && c == '.' && ++points < 2)
            continue;
        return false;
    }
    return true;
}

int textureState(const std::string& id)
{
    // An empty std::function throws when called, so it is tested first; a picture found only on
    // disk rates 1.
    if (levelTextureLookup() && levelTextureLookup()(id))
        return 2;
    return Core::fileExistsOnDisk(levelTextureFolder() + id + ".png") ? 1 : 0;
}

} // namespace

bool isIntegerText(const std::string& text)
{
    return isNumberText(text, false);
}

bool isFloatText(const std::string& text)
{
    return isNumberText(text, true);
}

std::function<bool(const std::string&)>& levelTextureLookup()
{
    static std::function<bool(const std::string&)> lookup; // the field installs its own
    return lookup;
}

std::string& levelTextureFolder()
{
    if (ISpyField::instance)
        return ISpyField::instance->getTextureFolder();
    static std::string withoutField;
    return withoutField;
}

AttributeDesc::AttributeDesc(rapidxml::xml_node<char>* item)
    : name(Xml::getStringAttribute(item, "name")), type(Xml::getStringAttribute(item, "type")),
      value(Xml::getStringAttribute(item, "value")), selectable(Xml::getStringAttribute(item, "selectable"))
{
    if (value == kOptionalMark)
    {
        optional = true;
        value.clear();
    }
}

AttributeDesc::AttributeDesc(const std::string& name, const std::string& type, const std::string& value)
    : name(name), type(type), value(value)
{
}

int AttributeDesc::check()
{
    checkState = 2;
    // Spares an empty optional texture, effect or sound the lookup of an empty id; empty number
    // text passes anyway.
    if (value.empty() && optional)
        return checkState;
    if (type == "float")
        checkState = isFloatText(value) ? 2 : 0;
    else if (type == "int")
        checkState = isIntegerText(value) ? 2 : 0;
    else if (type == "texture")
        checkState = textureState(value);
    else if (type == "effect")
        checkState = EffectsLibrary::Find(value) ? 2 : 0;
    else if (type == "sound")
        checkState = levelSounds().CanPlaySample(value) ? 2 : 1;
    return checkState;
}

bool AttributeDesc::setValue(const std::string& text)
{
    // The text is kept even when it rates 0, and the result is true either way; the verdict is in
    // checkState.
    value = text;
    check();
    return true;
}
