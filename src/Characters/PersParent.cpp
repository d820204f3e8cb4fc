#include "Characters/PersParent.h"

#include <array>

#include "Core/Util/AssertionReport.h"

namespace PersParent {

int GetPurchaseType(const std::string& kind, bool report)
{
    static const std::array<const char*, 20> kKinds = {
        "Mebel", "Kamin",  "Ground", "Kennel", "Library", "TV",    "Kover", "Cage",  "Aquarium", "Wall",
        "Ballustrada", "Clock", "Chair", "Sculpture", "Lantern", "Dospeh", "Blinds", "Piano", "Fountain", "Tree"};
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kind == kKinds[i])
            return static_cast<int>(i);
    if (report)
        ReportAssertionFailure("Assertion failed", "No such purchase: " + kind, __FILE__, __LINE__);
    return static_cast<int>(kKinds.size());
}

} // namespace PersParent
