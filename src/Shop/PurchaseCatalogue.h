#pragma once
// What the shop sells: for every purchase slot, in file order, its variants with their pictures,
// tool-tip texts and prices, and where its icon row and tool tip sit. Read from "SlotIcons.xml", or
// only from "Premium\SlotIcons.xml" in the premium edition. Read-only after Load.
//
// A missing or malformed file logs an error and leaves the catalogue empty. Numbers that are
// missing or do not parse read 0; a "numObjects" of 0 or less reads 1. Indices out of range get an
// empty purchase or icon.
#include "Shop/PurchaseEntry.h"

#include <string>
#include <vector>

class PurchaseCatalogue
{
public:
    static constexpr const char* kFile = "SlotIcons.xml";
    static constexpr const char* kPremiumFile = "Premium\\SlotIcons.xml";
    // GetMinPrice's start: what a purchase without icons costs (times the factor).
    static constexpr int kNoPrice = 100000000;

    // Empties the catalogue and reads the edition's file again.
    void Load();
    // The same from a named file (tests, tools).
    void LoadFile(const std::string& file);

    int GetPurchaseCount() const { return static_cast<int>(purchases.size()); }
    int GetIconCount(int p) const { return static_cast<int>(purchase(p).icons.size()); }
    Render::Texture* GetIconTexture(int p, int i) const { return icon(p, i).texture; }
    // Icon i, or the purchase's last icon when i lies past it (logged): a saved progress digit may
    // name a variant the catalogue no longer has. Null for a purchase without icons.
    Render::Texture* GetIconOrLast(int p, int i) const;
    std::string GetIconText(int p, int i) const { return icon(p, i).text; }
    float GetTrianglePos(int p, int i) const { return icon(p, i).posTriangle; }
    // 0: price, 1: design price, 2: the icon's level (design price / numObjects, + 1), else 1000.
    int GetIconValue(int p, int i, int kind) const;
    int GetMinPrice(int p, bool design, int factor) const;
    // prefix + cheapest + suffix + " - " + prefix + dearest + suffix; "" without icons.
    std::string GetPriceRangeText(int p, bool design, int factor) const;
    IPoint GetIconsPos(int p) const { return purchase(p).iconsPos; }
    IPoint GetToolTipPos(int p) const { return purchase(p).toolTipPos; }
    std::string GetName(int p) const { return purchase(p).name; }
    std::string GetStateToolTip(int p) const { return purchase(p).stateToolTip; }
    int GetTextWidth(int p) const { return purchase(p).widthText; }

private:
    const PurchaseEntry& purchase(int p) const;
    const PurchaseIcon& icon(int p, int i) const;

    std::vector<PurchaseEntry> purchases;
};
