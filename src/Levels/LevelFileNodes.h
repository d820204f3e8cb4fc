#pragma once
// Walking a level file: every element of a kind inside every section of a kind ("objects" /
// "picture"; a level may repeat a section, and the repeats merge).
#include "Xml/Attributes.h"

#include <rapidxml.hpp>
#include <string>

template <class Visit>
void forEachLevelNode(rapidxml::xml_node<char>* root, const char* section, const char* element, Visit visit)
{
    for (auto* s = root->first_node(section); s; s = s->next_sibling(section))
        for (auto* e = s->first_node(element); e; e = e->next_sibling(element))
            visit(e);
}

// An attribute's text, empty when it is missing.
inline std::string attributeText(const rapidxml::xml_node<char>* node, const char* name)
{
    return Xml::getStringAttribute(node, name);
}
