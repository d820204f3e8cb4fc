#include "Characters/PersParent.h"

#include <array>

#include "Core/Util/AssertionReport.h"

namespace {

const std::array<const char*, 20> kKinds = {
    "Mebel", "Kamin",  "Ground", "Kennel", "Library", "TV",    "Kover", "Cage",  "Aquarium", "Wall",
    "Ballustrada", "Clock", "Chair", "Sculpture", "Lantern", "Dospeh", "Blinds", "Piano", "Fountain", "Tree"};

} // namespace

std::string PersParent::GetPurchaseName(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kKinds.size()))
        return std::string();
    return kKinds[static_cast<std::size_t>(kind)];
}

int PersParent::GetPurchaseType(const std::string& kind, bool report)
{
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kind == kKinds[i])
            return static_cast<int>(i);
    if (report)
        ReportAssertionFailure("Assertion failed", "No such purchase: " + kind, __FILE__, __LINE__);
    return static_cast<int>(kKinds.size());
}
