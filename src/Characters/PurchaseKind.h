#pragma once
// The twenty kinds of hall purchase, by the number that indexes the hall's purchase records and
// the digits of the "GardenProgress" game value; None (20) is no kind.
enum class PurchaseKind : int {
    Mebel,
    Kamin,
    Ground,
    Kennel,
    Library,
    TV,
    Kover,
    Cage,
    Aquarium,
    Wall,
    Ballustrada,
    Clock,
    Chair,
    Sculpture,
    Lantern,
    Dospeh,
    Blinds,
    Piano,
    Fountain,
    Tree,
    None
};

inline constexpr int kPurchaseKindCount = static_cast<int>(PurchaseKind::None);

// The kind's index among the hall's purchase records.
inline constexpr int purchaseIndex(PurchaseKind kind) { return static_cast<int>(kind); }
