// The variant choice and the purchase: a slot opens its variants (the panels slide out, the buttons
// fly in, the hall makes the purchase active), a hovered variant is previewed in the hall, a release
// on an affordable one pays for it through the money counter and tells the hall "Buy" once, and
// when the buttons have left the slots show the bought look. A click outside recalls the buttons.
#include "Shop/Shop.h"

#include "Core/Util/Log.h"
#include "GUI/WidgetSound.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"

#include <algorithm>

namespace {

const char* const kCrossBuyMode = "CrossBuyMode";
constexpr float kVariantFlyInStep = 0.15f;
constexpr float kRecallDelay = 0.19f;
constexpr float kRecallStep = 0.1f;
// A bought estate slot waits this long before its bought look fades in.
constexpr float kBoughtLookWait = -0.4f;

// The design buttons' base and the tip's place for the lawn's objects that stand apart.
struct DesignPlace
{
    IPoint base {-1, -1};
    IPoint tip;
    bool ownTip = false;
};

DesignPlace designPlaceOf(const std::string& name, int num)
{
    DesignPlace place;
    if (name == "Gazone" && (num == 3 || num == 9))
        place = {IPoint(400, 230), IPoint(400, 195), true};
    else if (name == "Gazone" && num == 8)
        place = {IPoint(210, 250), IPoint(210, 265), true};
    return place;
}

} // namespace

// --- Opening ----------------------------------------------------------------------------------------

void Shop::slideOutForVariants(ShopPanelSet* rowPanel)
{
    GUI::playSample("VariantFlyIn");
    variantToolTip->Hide(0.0f);
    // A new choice: no style's price has been on show yet.
    tipVariant = -1;
    tipInFull = VariantTipView();
    panelsMoving = 0;
    const Message crossBuyMode(kCrossBuyMode);
    for (ShopPanelSet* panel : {shopPanelRight.get(), menuPanel.get(), rowPanel})
        movePanel(panel, "out", crossBuyMode);
    previousMode = mode;
    transition = 2;
    pendingMode = VariantMode;
}

void Shop::addVariants(int purchase, const IPoint& origin, int priceKind, const IPoint& target)
{
    const int n = offeredVariantCount(purchase);
    auto toHall = [this](const Message& message) { hall().AcceptMessage(message); };
    for (int i = 0; i < n; ++i)
        variants.emplace_back(catalogue, static_cast<float>(origin.x), static_cast<float>(origin.y), purchase, i,
                              kVariantFlyInStep * static_cast<float>(n - 1 - i), priceKind, variantToolTip.get(),
                              &hoveredVariantPrice, static_cast<float>(target.x), static_cast<float>(target.y),
                              toHall);
}

void Shop::OpenEstateVariants(int s)
{
    if (!variants.empty() || s < 0 || s >= static_cast<int>(estateSlots.size()))
        return;
    if (settleSlotBoughtInSave(s))
        return;
    const ShopSlot& slot = estateSlots[static_cast<std::size_t>(s)];
    slideOutForVariants(shopPanel.get());
    const IPoint origin = slot.GetPosition() + shopPanel->GetPosition("").Rounded();
    variantToolTip->SetPosition(catalogue.GetToolTipPos(slot.GetIndex()));
    addVariants(slot.GetIndex(), origin, 0, IPoint(-1, -1));
    hall().AcceptMessage(Message("SetActivePurchase", std::to_string(s)));
    // No panel could slide: nothing will report, so the choice opens now.
    if (panelsMoving == 0)
        enterPendingBuyMode();
}

void Shop::OpenDesignVariants(int s)
{
    if (!variants.empty() || s < 0 || s >= static_cast<int>(designSlots.size()))
        return;
    const ShopSlot& slot = designSlots[static_cast<std::size_t>(s)];
    slideOutForVariants(designPanel.get());
    // The buttons fly out of the slot where it is drawn.
    const IPoint origin = slot.GetPosition() + designSlotsCorner();
    Message object = hall().QueryState(Message("GetDesignActiveObject"));
    const std::string name = object.getVariables().getString("namePurchase");
    const int num = object.getVariables().findName("num") ? object.getVariables().getInt("num") : -1;
    const DesignPlace place = designPlaceOf(name, num);
    variantToolTip->SetPosition(place.ownTip ? place.tip : catalogue.GetToolTipPos(slot.GetIndex()));
    addVariants(slot.GetIndex(), origin, num == -1 ? 1 : 2, place.base);
    shownVariant = hall().GetShownPurchaseState(slot.GetIndex()) - 1;
    if (shownVariant >= 0 && shownVariant < static_cast<int>(variants.size()))
        variants[static_cast<std::size_t>(shownVariant)].SetDisabled(true);
    hall().AcceptMessage(Message("SetActivePurchase", std::to_string(s)));
    if (panelsMoving == 0)
        enterPendingBuyMode();
}

void Shop::EndBuyModeSlide()
{
    GUI::playSample("TarnelPanelIn");
    // A late end of a slide that was not counted is ignored: the count never goes below 0.
    if (panelsMoving > 0 && --panelsMoving == 0)
        enterPendingBuyMode();
    setDesignButtons(true);
}

void Shop::enterPendingBuyMode()
{
    mode = pendingMode;
    transition = 0;
}

// --- Choosing ---------------------------------------------------------------------------------------

void Shop::buyVariant(std::size_t i)
{
    VariantButton& bought = variants[i];
    const int price = bought.GetPrice();
    cash.Spend(price, 0.0f);
    // The player's ledger: what each purchase cost and the cash it left.
    logMessage("Shop: paid " + std::to_string(price) + " for style " + std::to_string(bought.GetVariant() + 1)
               + ", cash " + std::to_string(gameInfo.getLocalInt("Cash", 0)));
    bought.Leave(true);
    for (VariantButton& other : variants)
        if (&other != &bought)
            other.Leave(false);
    gameInfo.setLocalInt("DebugBuyTrigger", 0);
    Message buy("Buy", std::to_string(bought.GetVariant()));
    // The choice came from the design row, whether or not its panels have finished sliding out.
    buy.getVariables().setBool("from_designe", choosingFromDesignRow());
    hall().AcceptMessage(buy);
    const FPoint end = bought.GetTarget();
    spentText.Show(price, IPoint(static_cast<int>(end.x), static_cast<int>(end.y)), 0.5f);
    tutorial.AcceptMessage(Message("FindTarget", "fly_image"));
}

bool Shop::choosingFromDesignRow() const
{
    return mode == DesignMode || (mode == VariantMode && previousMode == DesignMode);
}

void Shop::RecallVariants()
{
    for (std::size_t i = 0; i < variants.size(); ++i) {
        VariantButton& button = variants[i];
        // A bought variant's buttons are already on their way out.
        if (button.GetState() == VariantButton::kFlyingBack || button.GetState() == VariantButton::kLeaving)
            continue;
        button.FlyBack(kRecallDelay + kRecallStep * static_cast<float>(i));
    }
}

void Shop::cancelVariantChoice()
{
    GUI::playSample("VariantFlyOut");
    RecallVariants();
    hall().AcceptMessage(Message("SetDisActivePurchase"));
    std::swap(mode, previousMode);
    SlidePanelsIn();
}

// --- Finishing --------------------------------------------------------------------------------------

void Shop::UpdateVariants(float dt)
{
    for (VariantButton& button : variants)
        button.Update(dt);
    bool removed = false;
    for (auto it = variants.begin(); it != variants.end();) {
        if (it->GetState() != VariantButton::kFinished) {
            ++it;
            continue;
        }
        const VariantButton finished = *it;
        it = variants.erase(it);
        removed = true;
        finishVariant(finished);
    }
    if (removed)
        activeDesignSlot = -1;
}

// A bought purchase's estate slot turns "bought" only when its variant button has flown off, most
// of a second after the purchase: a developer key in between would not see the purchase (the sale
// would take an older one). Such buttons end their flight here and their purchase is booked.
void Shop::settleBoughtVariants()
{
    for (auto it = variants.begin(); it != variants.end();) {
        if (!it->IsLeaving() || it->GetChosen() == 0.0f) {
            ++it;
            continue;
        }
        const VariantButton bought = *it;
        it = variants.erase(it);
        activeDesignSlot = -1;
        finishVariant(bought);
    }
}

void Shop::finishVariant(const VariantButton& button)
{
    const int p = button.GetPurchase();
    if (p < 0 || p >= static_cast<int>(estateSlots.size()) || !button.IsLeaving())
        return;
    ShopSlot& estate = estateSlots[static_cast<std::size_t>(p)];
    ShopSlot& design = designSlots[static_cast<std::size_t>(p)];
    // Only the bought variant changes the look: a recalled or passed-over button leaves it alone.
    if (button.GetChosen() != 0.0f) {
        Render::Texture* icon = catalogue.GetIconTexture(p, button.GetVariant());
        estate.SetIcon(icon);
        design.SetIcon(icon);
    }
    if (!estate.IsAvailable())
        return;
    estate.SetAvailable(false);
    estate.SetTickTime(0.0f);
    estate.SetBoughtFade(kBoughtLookWait);
    design.SetTickTime(0.0f);
    design.SetAvailable(true);
    const bool rowFull = std::none_of(estateSlots.begin() + shownEstateBegin(), estateSlots.begin() + shownEstateEnd(),
                                      [](const ShopSlot& slot) { return slot.IsAvailable(); });
    if (!rowFull)
        return;
    // The purchase saved itself before its button flew off: the new stage's start (its level count
    // back to 0) is saved now, or a kill before the next level's end would enter its level list
    // part-way after Continue.
    gameInfo.SetFirstInNewIter(true);
    gameInfo.SaveMarksNow();
}
