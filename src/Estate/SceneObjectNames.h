#pragma once
// Lists of object names as other objects send them (the butler's answer to "GetYourObjects"): names
// separated by runs of blanks, tabs and the characters / : , ( ).
#include <string>
#include <vector>

#include "Estate/SceneObjectMap.h"

// The non-empty names of the list, in order.
std::vector<std::string> SplitObjectNames(const std::string& list);

// The objects of the named list that exist in the map, in list order; other names are skipped.
std::vector<GardenObject*> FindNamedObjects(const SceneObjectMap& objects, const std::string& list);
