#include "Levels/StatAttributes.h"

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"

#include <rapidxml.hpp>

const char* StatAttributes::find(Node* element, const char* name)
{
    if (!element)
        return nullptr;
    if (rapidxml::xml_attribute<char>* attribute = element->first_attribute(name))
        return attribute->value();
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
    const char* value = find(element, name);
    return value ? ParseInt(value) : fallback;
}

bool StatAttributes::flag(Node* element, const char* name)
{
    const char* value = find(element, name);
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
        missing.insert(std::string(element ? element->name() : "") + "/" + child);
        return IPoint();
    }
    return IPoint(integer(node, "x"), integer(node, "y"));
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
