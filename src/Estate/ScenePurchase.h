#pragma once
// A purchase of an estate scene: its looks (specimens, lists of object names), its state (0 not
// bought and specimen 0 shown, k > 0 specimen k shown), its name and its buy pause. A scene keeps
// its purchases in file order and addresses them by index; indices and states come from messages,
// scripts and saved progress, so every access goes through the checked lookups below.
#include <string>
#include <vector>

namespace rapidxml {
template <class Ch> class xml_node;
}

using Specimen = std::vector<std::string>;

struct ScenePurchase
{
    std::vector<Specimen> specimens;
    int state = 0;
    std::string name;
    float buyPause = 0.0f;
};

// The purchase at index, or null when the index is outside the list.
ScenePurchase* purchaseAt(std::vector<ScenePurchase>& purchases, int index);
const ScenePurchase* purchaseAt(const std::vector<ScenePurchase>& purchases, int index);

// The specimen of that number, or null (a state beyond the last specimen shows nothing).
const Specimen* specimenAt(const ScenePurchase& purchase, int number);

// The records of a "Purchases" element: every "Purchase" child in document order, with its "name"
// (empty when absent), its "buyPause" (read as a number, 0 when absent or unreadable) and, per
// "Specimen" child, the "name" of each "Object" child. States start at 0. Null gives no purchases.
std::vector<ScenePurchase> ReadScenePurchases(const rapidxml::xml_node<char>* purchasesElement);

// The number of states a purchase can show: one per specimen.
inline int specimenCount(const ScenePurchase& purchase) { return static_cast<int>(purchase.specimens.size()); }
