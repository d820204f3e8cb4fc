#pragma once
// What every estate character knows of the purchases: the kind numbers of the purchase names.
#include <string>

namespace PersParent {

// "Mebel" 0 ... "Tree" 19 (exact spelling); any other name is 20, reported when `report` is set.
int GetPurchaseType(const std::string& kind, bool report);

} // namespace PersParent
