/*
 * Builds the purchase records from XML and gives bounds-checked access to them by index.
 * ReadScenePurchases walks the elements and has readSpecimen collect the names of each look, while
 * the lookups all go through entryAt. They return pointers into the vectors, so a result must not
 * be kept across a change that reallocates or destroys its vector.
 */
#include "Estate/ScenePurchase.h"

#include <rapidxml.hpp>
#include <string>

#include "Core/Util/Log.h"
#include "Xml/Attributes.h"

namespace {

// The hall and the garden each sell a few dozen purchases; every frame and every message walks
// them (and their objects), so that a file of thousands stalled the scene.
constexpr std::size_t kMostScenePurchases = 200;

// The result is const when the list is, so one body serves both purchaseAt overloads. In a list of
// 3, indices 0 to 2 give a pointer, -1 and 3 give null.
template <class List>
auto* entryAt(List& list, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

ScenePurchase* purchaseAt(std::vector<ScenePurchase>& purchases, int index) { return entryAt(purchases, index); }

const ScenePurchase* purchaseAt(const std::vector<ScenePurchase>& purchases, int index)
{
    return entryAt(purchases, index);
}

const Specimen* specimenAt(const ScenePurchase& purchase, int number) { return entryAt(purchase.specimens, number); }

namespace {

// A specimen without "Object" children comes back empty but is still added by the caller, so the
// specimens after it keep their numbers.
Specimen readSpecimen(const rapidxml::xml_node<char>& specimenElement)
{
    Specimen names;
    for (const rapidxml::xml_node<char>* object = specimenElement.first_node("Object"); object;
         object = object->next_sibling("Object"))
        names.push_back(Xml::getStringAttribute(object, "name"));
    return names;
}

} // namespace

std::vector<ScenePurchase> ReadScenePurchases(const rapidxml::xml_node<char>* purchasesElement)
{
    std::vector<ScenePurchase> purchases;
    if (!purchasesElement)
        return purchases;
    for (const rapidxml::xml_node<char>* element = purchasesElement->first_node("Purchase"); element;
         element = element->next_sibling("Purchase")) {
        // The test precedes the append, so 200 records are accepted and the 201st element ends the
        // loop.
        if (purchases.size() == kMostScenePurchases) {
            logError("Scene purchases: more than " + std::to_string(kMostScenePurchases) +
                     " \"Purchase\" elements; the rest are left out");
            break;
        }
        ScenePurchase purchase;
        purchase.name = Xml::getStringAttribute(element, "name");
        purchase.buyPause = Xml::getFloatAttribute(element, "buyPause");
        for (const rapidxml::xml_node<char>* specimen = element->first_node("Specimen"); specimen;
             specimen = specimen->next_sibling("Specimen"))
            purchase.specimens.push_back(readSpecimen(*specimen));
        purchases.push_back(std::move(purchase));
    }
    return purchases;
}
