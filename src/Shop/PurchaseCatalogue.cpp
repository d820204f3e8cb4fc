/*
 * Turns the purchase file into a list of entries and answers questions about them by purchase and
 * variant index. Load picks the edition's file and LoadFile walks its elements, with small readers
 * that turn missing attributes into empty strings or zeros. Prices are multiplied while reading,
 * so the getters work on the player's prices and a changed "priceMul" takes effect at the next
 * load. Getters that take an index go through purchase and icon, which check it and fall back to
 * an empty entry.
 */
#include "Shop/PurchaseCatalogue.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/MoneyText.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/CheckedMath.h"

#include <algorithm>
#include <cmath>
#include <rapidxml.hpp>

namespace {

using CatalogueNode = rapidxml::xml_node<char>;

std::string catalogueText(CatalogueNode* element, const char* name)
{
    rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
    return attribute ? std::string(attribute->value()) : std::string();
}

int catalogueInt(CatalogueNode* element, const char* name)
{
    rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
    return attribute ? ParseInt(attribute->value()) : 0;
}

IPoint cataloguePoint(CatalogueNode* purchase, const char* name)
{
    CatalogueNode* element = purchase->first_node(name);
    return element ? IPoint(catalogueInt(element, "x"), catalogueInt(element, "y")) : IPoint(0, 0);
}

// "priceMul" (default 5) truncated: the factor between the file's prices and the player's. A
// negative one would turn prices into payments: it counts as 0.
int priceMultiplier()
{
    // The fraction is lost before any price is multiplied: 2.9 counts as 2, and 0.5 counts as 0,
    // which makes every price 0.
    return std::max(math::toIntClamped(gameInfo.getGlobalFloat("priceMul", 5.0f)), 0);
}

// A price from the file times the multiplier. A negative price would pay the player for buying:
// it is refused (reads 0) with a log line. A huge one sticks at the int limit instead of wrapping.
int readPrice(CatalogueNode* element, const char* name)
{
    int price = catalogueInt(element, name);
    if (price < 0)
    {
        logError("PurchaseCatalogue", "the icon \"" + catalogueText(element, "tex") + "\" has a negative " + name
                                          + " (" + std::to_string(price) + "); it reads 0");
        price = 0;
    }
    // With a multiplier of 5, a file price of 120 becomes 600, and 500000000 stops at 2147483647.
    return math::saturatingMul(price, priceMultiplier());
}

PurchaseIcon readPurchaseIcon(CatalogueNode* element)
{
    PurchaseIcon icon;
    const std::string tex = catalogueText(element, "tex");
    if (!tex.empty())
    {
        // The file names the picture without the "#" that the resource id needs. An empty "tex"
        // asks for nothing and leaves the texture null.
        icon.texture = Core::ResourceManagerImpl::instance().getTexture("#" + tex, true);
        if (icon.texture)
        {
            icon.texture->setFilter(true);
            icon.texture->setAddressMode(1);
        }
    }
    icon.text = catalogueText(element, "text");
    rapidxml::xml_attribute<char>* triangle = element->first_attribute("posTriangle");
    icon.posTriangle = triangle ? ParseFloat(triangle->value()) : 0.0f;
    icon.price = readPrice(element, "price");
    icon.designPrice = readPrice(element, "designPrice");
    return icon;
}

PurchaseEntry readPurchaseEntry(CatalogueNode* element)
{
    PurchaseEntry entry;
    // The order of the "Icon" elements fixes the variant index that callers pass as i, so
    // reordering the file changes which variant a stored index means.
    for (CatalogueNode* icon = element->first_node("Icon"); icon; icon = icon->next_sibling("Icon"))
        entry.icons.push_back(readPurchaseIcon(icon));
    entry.iconsPos = cataloguePoint(element, "PosIcons");
    entry.toolTipPos = cataloguePoint(element, "PosToolTip");
    entry.stateToolTip = catalogueText(element, "StateToolTip");
    entry.name = catalogueText(element, "Name");
    // The level divides by it: none or a negative count reads as one object.
    entry.numObjects = std::max(catalogueInt(element, "numObjects"), 1);
    entry.widthText = catalogueInt(element, "widthText");
    return entry;
}

} // namespace

void PurchaseCatalogue::Load()
{
    LoadFile(gameInfo.PremiumMode() ? kPremiumFile : kFile);
}

void PurchaseCatalogue::LoadFile(const std::string& file)
{
    // Emptied before the file is opened, so a failed load leaves no purchases from the previous
    // one.
    purchases.clear();
    // The nodes live in this document, which ends with the function; the entries therefore keep
    // copies of the strings, not pointers into it.
    Xml::ReadOnlyDocument document;
    if (!document.load(file))
    {
        logError("PurchaseCatalogue", file + " cannot be read: the shop has no purchases");
        return;
    }
    CatalogueNode* root = document.root("Purchases");
    if (!root)
    {
        logError("PurchaseCatalogue", file + " has no \"Purchases\" element: the shop has no purchases");
        return;
    }
    for (CatalogueNode* element = root->first_node("Purchase"); element; element = element->next_sibling("Purchase"))
        purchases.push_back(readPurchaseEntry(element));
}

const PurchaseEntry& PurchaseCatalogue::purchase(int p) const
{
    // Static because a reference to it is returned. Its numObjects of 1 keeps the division in
    // GetIconValue valid for a bad index.
    static const PurchaseEntry none;
    return p >= 0 && p < GetPurchaseCount() ? purchases[static_cast<std::size_t>(p)] : none;
}

const PurchaseIcon& PurchaseCatalogue::icon(int p, int i) const
{
    static const PurchaseIcon none;
    // A bad p gives an entry without icons, so the check on i then fails for every value and the
    // empty icon is returned.
    const PurchaseEntry& entry = purchase(p);
    return i >= 0 && i < static_cast<int>(entry.icons.size()) ? entry.icons[static_cast<std::size_t>(i)] : none;
}

Render::Texture* PurchaseCatalogue::GetIconOrLast(int p, int i) const
{
    const int count = GetIconCount(p);
    if (count == 0)
        return nullptr;
    // With 3 variants, i = 5 shows variant 2 and is logged; a negative i shows variant 0 without a
    // log line.
    if (i >= count) {
        logError("PurchaseCatalogue", "purchase " + std::to_string(p) + " has no variant " + std::to_string(i)
                                          + ": its last variant (" + std::to_string(count - 1) + ") shows");
        i = count - 1;
    }
    return icon(p, std::max(i, 0)).texture;
}

int PurchaseCatalogue::GetIconValue(int p, int i, int kind) const
{
    const PurchaseIcon& variant = icon(p, i);
    switch (kind)
    {
    case 0:
        return variant.price;
    case 1:
        return variant.designPrice;
    case 2:
    {
        // The level is the whole part of the share, plus 1: a design price of 250 over 100 objects
        // gives 2.5, then 2, then level 3. Prices are not negative, so the lowest level is 1.
        const float share = static_cast<float>(variant.designPrice) / static_cast<float>(purchase(p).numObjects);
        return math::saturatingAdd(math::toIntClamped(std::floor(share)), 1);
    }
    default:
        return 1000;
    }
}

int PurchaseCatalogue::GetMinPrice(int p, bool design, int factor) const
{
    int lowest = kNoPrice;
    for (const PurchaseIcon& variant : purchase(p).icons)
        lowest = std::min(lowest, design ? variant.designPrice : variant.price);
    // Saturates because kNoPrice times a factor of 30 would already pass the int range.
    return math::saturatingMul(lowest, factor);
}

std::string PurchaseCatalogue::GetPriceRangeText(int p, bool design, int factor) const
{
    const std::vector<PurchaseIcon>& icons = purchase(p).icons;
    if (icons.empty())
        return "";
    auto value = [design](const PurchaseIcon& variant) { return design ? variant.designPrice : variant.price; };
    // Starts from the first icon, not from kNoPrice, which the check above allows. Prices 100, 400
    // and 250 with factor 2 give the amounts 200 and 800; a single variant shows its amount twice.
    int lowest = value(icons.front());
    int highest = lowest;
    for (const PurchaseIcon& variant : icons)
    {
        lowest = std::min(lowest, value(variant));
        highest = std::max(highest, value(variant));
    }
    return formatMoney(math::saturatingMul(lowest, factor)) + " - " + formatMoney(math::saturatingMul(highest, factor));
}
