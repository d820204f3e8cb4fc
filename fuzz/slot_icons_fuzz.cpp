// The purchase catalogue ("SlotIcons.xml"), read as the shop reads it, then asked every question the
// shop asks of each purchase and icon (and of indices just outside them).
#include "FuzzSupport.h"
#include "Shop/PurchaseCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(PurchaseCatalogue::kFile, data, size);
    PurchaseCatalogue catalogue;
    catalogue.Load();
    for (int p = -1; p <= catalogue.GetPurchaseCount(); ++p)
    {
        for (bool design : {false, true})
        {
            catalogue.GetMinPrice(p, design, 5);
            catalogue.GetPriceRangeText(p, design, 1);
        }
        catalogue.GetIconsPos(p);
        catalogue.GetToolTipPos(p);
        catalogue.GetName(p);
        catalogue.GetStateToolTip(p);
        catalogue.GetTextWidth(p);
        for (int i = -1; i <= catalogue.GetIconCount(p); ++i)
        {
            catalogue.GetIconTexture(p, i);
            catalogue.GetIconText(p, i);
            catalogue.GetTrianglePos(p, i);
            for (int kind = 0; kind <= 3; ++kind)
                catalogue.GetIconValue(p, i, kind);
        }
    }
    return 0;
}
