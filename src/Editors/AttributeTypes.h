#pragma once
// The attributes the editors show for each kind of scene object, from "Types" of
// "ISpySettings.xml": each "Type" (by its "name") lists its "item"s, and every type but "General"
// also gets the items of "TypeDefault", after its own.
#include "Editors/AttributeDesc.h"

#include <map>
#include <string>
#include <vector>

using AttributeTypes = std::map<std::string, std::vector<AttributeDesc>>;

AttributeTypes readAttributeTypes(rapidxml::xml_node<char>* settingsRoot);
