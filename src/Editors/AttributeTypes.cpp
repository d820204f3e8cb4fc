/*
 * Reads the settings tree into a map from type name to its list of attributes; a missing root or
 * "Types" gives an empty map.
 */
#include "Editors/AttributeTypes.h"

#include "Xml/Attributes.h"

#include <rapidxml.hpp>

namespace {

void appendItems(rapidxml::xml_node<char>* element, std::vector<AttributeDesc>& list)
{
    for (auto* item = element->first_node("item"); item; item = item->next_sibling("item"))
        list.emplace_back(item);
}

} // namespace

AttributeTypes readAttributeTypes(rapidxml::xml_node<char>* settingsRoot)
{
    AttributeTypes types;
    rapidxml::xml_node<char>* all = settingsRoot ? settingsRoot->first_node("Types") : nullptr;
    if (!all)
        return types;
    for (auto* type = all->first_node("Type"); type; type = type->next_sibling("Type"))
    {
        // When a type name occurs twice, clearing the list lets the later element replace the
        // earlier one.
        std::vector<AttributeDesc>& list = types[Xml::getStringAttribute(type, "name")];
        list.clear();
        appendItems(type, list);
    }
    // Runs after all types are read, or the clearing above could drop the defaults. "General" is
    // left out because the panel shows its rows beside the type's, which would double them.
    if (rapidxml::xml_node<char>* defaults = all->first_node("TypeDefault"))
        for (auto& [name, list] : types)
            if (name != "General")
                appendItems(defaults, list);
    return types;
}
