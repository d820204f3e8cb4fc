#include "Estate/ScenePurchase.h"

namespace {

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
