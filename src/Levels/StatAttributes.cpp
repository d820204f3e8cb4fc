/*
 * Turns the sheet's attributes into numbers, flags, texts and points through one lookup, find(),
 * which notes each name an element lacks. The notes build up over many reads until report() logs
 * them and empties the set. Callers get a usable default meanwhile, so a gap does not stop the
 * reading.
 */
#include "Levels/StatAttributes.h"

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"

#include <rapidxml.hpp>

#include <algorithm>

const char* StatAttributes::find(Node* element, const char* name)
{
    // A null element has no name to note, so it only yields the default.
    if (!element)
        return nullptr;
    if (rapidxml::xml_attribute<char>* attribute = element->first_attribute(name))
        return attribute->value();
    // The set keeps one entry per element and attribute, such as "Pos/x", however many rows lack
    // it.
    missing.insert(std::string(element->name()) + "/" + name);
    return nullptr;
}

float StatAttributes::number(Node* element, const char* name, float fallback)
{
    const char* value = find(element, name);
    return value ? ParseFloat(value) : fallback;
}

int StatAttributes::integer(Node* element, const char* name, int fallback)
{
    // Positions and distances far off any screen are cut, so that sums with the sheet's origin
    // cannot overflow.
    constexpr int kLimit = 1000000;
    const char* value = find(element, name);
    return value ? std::clamp(ParseInt(value), -kLimit, kLimit) : fallback;
}

bool StatAttributes::flag(Node* element, const char* name)
{
    const char* value = find(element, name);
    // The comparison is exact: "True" and "1" read as false.
    return value && std::string(value) == "true";
}

std::string StatAttributes::text(Node* element, const char* name)
{
    const char* value = find(element, name);
    return value ? std::string(value) : std::string();
}

IPoint StatAttributes::point(Node* element, const char* child)
{
    Node* node = element ? element->first_node(child) : nullptr;
    if (!node)
    {
        // Without a parent element the note is just the slash and the child, "/Pos".
        missing.insert(std::string(element ? element->name() : "") + "/" + child);
        return IPoint();
    }
    return IPoint(integer(node, "x"), integer(node, "y"));
}

StatRowTiming StatAttributes::timing(Node* element)
{
    StatRowTiming row;
    row.pause = number(element, "pause");
    row.pauseRelax = number(element, "pauseRelax");
    row.pos = point(element);
    row.timeScale = number(element, "timeScale", 1.0f);
    return row;
}

void StatAttributes::report()
{
    if (missing.empty())
        return;
    std::string names;
    for (const std::string& name : missing)
        names += (names.empty() ? "" : ", ") + name;
    logError("StatPanel", file + ": missing attributes take their defaults: " + names);
    missing.clear();
}
