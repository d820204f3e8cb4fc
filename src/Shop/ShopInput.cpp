// The shop's mouse: which panel, row, variant button, scene or dialogue gets a press, a release or a
// move in each mode. What the shop has no use for goes to the hall; while the layer "Hall" is not
// on screen the garden gets the mouse and only "ShopPanelRight2" is served.
#include "Shop/Shop.h"

#include "Core/App/InputState.h"
#include "Platform/KeyCodes.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "GUI/WidgetSound.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/DesignSlider.h"
#include "Shop/EyeButton.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"

#include <algorithm>

namespace {

const IPoint kNowhere(-1, -1);
// The design slots are drawn this far left of designPanel's position.
constexpr int kDesignSlotsLeft = 138;
// The developer's cash button on the money panel: a right click adds cash, with Shift empties it.
const IRect kDevCashArea(50, 565, 100, 25);
constexpr int kDevCashGift = 5000;

bool panelHit(ShopPanelSet* panel, const IPoint& point)
{
    return panel && panel->MouseDown(point);
}

void panelMove(ShopPanelSet* panel, const IPoint& point, bool* overPanel)
{
    if (panel)
        panel->MouseMove(point, overPanel);
}

void panelUp(ShopPanelSet* panel, const IPoint& point)
{
    if (panel)
        panel->MouseUp(point);
}

bool buttonHovered(ShopPanelSet* panel, const char* name)
{
    const HandButton* button = panel ? panel->FindButton(name) : nullptr;
    return button && button->hovered;
}

TText* inputText(const std::string& id)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    return resources.hasText(id) ? resources.getText(id) : nullptr;
}

bool showsBanner()
{
    return gameInfo.getGlobalBool("showBanner", false);
}

} // namespace

ShopGarden& Shop::garden()
{
    if (services.garden)
        return *services.garden;
    if (!ownGarden)
        ownGarden = std::make_unique<CurrentShopGarden>();
    return *ownGarden;
}

bool Shop::hallOnScreen() const
{
    return Core::screen && Core::screen->isLayerOnScreen("Hall");
}

IPoint Shop::estateRowPoint(const IPoint& point) const
{
    return point - shopPanel->GetPosition("").Rounded();
}

IPoint Shop::designSlotsCorner() const
{
    // The slots are drawn left of the panel's corner; the mouse follows the drawn place.
    return designPanel->GetPosition("").Rounded() - IPoint(kDesignSlotsLeft, 0);
}

IPoint Shop::designSlotPoint(const IPoint& point) const
{
    return point - designSlotsCorner();
}

IPoint Shop::designPanelPoint(const IPoint& point) const
{
    return point - designPanel->GetPosition("").Rounded();
}

// --- Press ------------------------------------------------------------------------------------------

bool Shop::MouseDown(const IPoint& point)
{
    idleTime = 0.0f;
    messageToolTip->Hide(0.0f);
    if (taskQueue.MouseDown(point))
        return true;
    if (mode == QuestMode && questMouseDown(point))
        return true;
    questDialogs->MouseDown(point);
    if (!hallOnScreen()) {
        garden().MouseDown(point);
        return shopPanelRight2->MouseDown(point);
    }
    if (!hall().CanShopTakeInput()) {
        hall().MouseDown(point);
        return false;
    }
    beforeLevelDialogs->MouseDown(point);
    if (!beforeLevelDialogs->IsActive() && !usersPanel->MouseDown(point) && mouseDownOnPanels(point))
        return true;
    bool taken = false;
    if (mouseDownByMode(point, taken))
        return taken;
    hall().AcceptMessage(Message("PersSkipCurrentPhrase"));
    return mode == MainMenuMode ? false : hall().MouseDown(point);
}

bool Shop::mouseDownOnPanels(const IPoint& point)
{
    if ((showsBanner() && panelHit(bannerPanel.get(), point)) || panelHit(morePanel.get(), point))
        return true;
    for (ShopPanelSet* panel : {extrasPanel.get(), mainMenuPanel.get(), shopPanelLeft.get(), endGamePanel.get(),
                                shopPanelRight.get(), menuPanel.get()})
        if (panelHit(panel, point))
            return true;
    if (!moneyPanel->MouseDown(point))
        return false;
    addDevCash(point);
    return true;
}

void Shop::addDevCash(const IPoint& point)
{
    if (!gameInfo.getBool("DevMode") || !Core::InputState::isRightButtonDown())
        return;
    if (point.x <= kDevCashArea.x || point.x >= kDevCashArea.x + kDevCashArea.width || point.y <= kDevCashArea.y
        || point.y >= kDevCashArea.y + kDevCashArea.height)
        return;
    if (Core::InputState::isKeyDown(Platform::VirtualKey::Shift))
        cash.Set(0);
    else
        cash.Add(kDevCashGift, 0.0f);
}

bool Shop::mouseDownByMode(const IPoint& point, bool& taken)
{
    taken = false;
    if (mode == PopupMode) {
        if (popupKind == 1) {
            newspaper.MouseDown(point);
            return true;
        }
        if (popupKind == 5) {
            if (letterAlpha > 0.5f)
                letter.MouseDown(point);
            return true;
        }
        return (popupKind == 2 || popupKind == 3) && skipHistoryPanel->MouseDown(point);
    }
    if (mode == EstateMode && transition == 0)
        return mouseDownOnEstateRow(point, taken);
    if (mode == DesignMode && transition == 0 && activeDesignSlot == -1)
        return mouseDownOnDesignRow(point, taken);
    if (mode == EyeMode) {
        leaveEyeMode();
        return false;
    }
    if (mode == VariantMode && !variants.empty()) {
        taken = mouseDownOnVariants(point);
        return true;
    }
    // A press while the panels leave for eye mode keeps the shop out of it.
    if (pendingMode == EyeMode && transition == 2) {
        transition = 1;
        previousMode = EyeMode;
    }
    return false;
}

bool Shop::mouseDownOnEstateRow(const IPoint& point, bool& taken)
{
    taken = true;
    if (letter.MouseDown(point))
        return true;
    if (letter.IsOpen()) {
        taken = false;
        return true;
    }
    const IPoint local = estateRowPoint(point);
    for (int i = shownEstateBegin(); i < shownEstateEnd(); ++i) {
        ShopSlot& slot = estateSlots[static_cast<std::size_t>(i)];
        if (!slot.MouseDown(local))
            continue;
        if (!slot.IsAffordable())
            slot.OnClickNoMoney();
        return true;
    }
    taken = false;
    return false;
}

void Shop::leaveEyeMode()
{
    transition = 1;
    mode = previousMode;
    previousMode = EyeMode;
    // A later eye mode by the button must not end on a mere move.
    eyeModeByIdle = false;
    EnterModePanels();
}

bool Shop::mouseDownOnVariants(const IPoint& point)
{
    for (VariantButton& button : variants) {
        if (!button.MouseDownHit(point))
            continue;
        if (cash.GetCash() < button.GetPrice()) {
            GUI::playSample("ClickNoMoney");
            noMoneyFlash = 1.0f;
        } else {
            GUI::playSample("ClickOnVariant");
        }
        return true;
    }
    // The variant the hall already shows answers a press with its price flash.
    if (previousMode == DesignMode && variants.size() > 1 && shownVariant >= 0
        && shownVariant < static_cast<int>(variants.size())) {
        VariantButton& shown = variants[static_cast<std::size_t>(shownVariant)];
        shown.SetDisabled(false);
        const bool hit = shown.MouseDownHit(point);
        shown.SetDisabled(true);
        if (hit) {
            priceFlash = 1.0f;
            return true;
        }
    }
    // A pending mode change or the tutorial keeps the choice open, and so does a purchase whose
    // buttons are leaving: there is nothing left to cancel.
    const bool buying = std::any_of(variants.begin(), variants.end(),
                                    [](const VariantButton& button) { return button.IsLeaving(); });
    if (modeDelay >= 0.0f || taskQueue.GetCurrentTaskName() == "TaskTutorial" || buying)
        return false;
    cancelVariantChoice();
    return false;
}

void Shop::MouseDoubleClick(const IPoint& point)
{
    if (taskQueue.MouseDown(point))
        return;
    MouseDown(point);
    MouseUp(point);
}

// --- Release ----------------------------------------------------------------------------------------

void Shop::MouseUp(const IPoint& point)
{
    idleTime = 0.0f;
    taskQueue.MouseUp(point);
    if (!hallOnScreen()) {
        garden().MouseUp(point);
        shopPanelRight2->MouseUp(point);
        return;
    }
    if (!hall().CanShopTakeInput()) {
        hall().MouseUp(point);
        return;
    }
    mouseUpOnPanels(point);
    if (buyOnRelease(point))
        return;
    if (letter.IsOpen() && letterAlpha > 0.5f)
        letter.MouseUp(point);
    if (mouseUpByMode(point))
        return;
    hall().MouseUp(point);
}

void Shop::mouseUpOnPanels(const IPoint& point)
{
    if (menuToolTip && menuToolTip->IsShown())
        menuToolTip->Hide(0.0f);
    panelUp(extrasPanel.get(), point);
    panelUp(morePanel.get(), point);
    panelUp(mainMenuPanel.get(), point);
    panelUp(usersPanel.get(), point);
    if (showsBanner())
        panelUp(bannerPanel.get(), point);
    for (ShopPanelSet* panel : {shopPanelLeft.get(), endGamePanel.get(), shopPanelRight.get(), moneyPanel.get(),
                                menuPanel.get(), designPanel.get(), questRightPanel.get()})
        panelUp(panel, point);
    if (noMoneyFlash <= 0.0f && priceFlash <= 0.0f)
        variantToolTip->Hide(0.0f);
}

bool Shop::buyOnRelease(const IPoint& point)
{
    // A release with the right button held never buys.
    if (Core::InputState::isRightButtonDown())
        return false;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants[i].MouseUpHit(point) && cash.GetCash() >= variants[i].GetPrice()) {
            if (!priceOnShow(variants[i])) {
                showPriceOf(variants[i], point);
                return true;
            }
            buyVariant(i);
            return true;
        }
    }
    return false;
}

// A style's own price is on no slot (the estate row shows the purchase's range, the design row no
// price at all): a release pays only for the style whose price the tip last drew fully in, with
// nothing else drawn in the tip since. The pointer can reach a style and click in one frame while
// the tip still shows another style's price, "Bought" or the no-money notice, so the hover alone
// proves nothing.
bool Shop::priceOnShow(const VariantButton& button) const
{
    return button.IsHovered() && tipVariant == button.GetVariant() && tipInFull.variant == button.GetVariant()
           && tipInFull.line == button.GetPrice();
}

Shop::VariantTipView Shop::variantTipContent() const
{
    VariantTipView view;
    view.variant = tipVariant;
    const auto owner = std::find_if(variants.begin(), variants.end(),
                                    [this](const VariantButton& button) { return button.GetVariant() == tipVariant; });
    if (owner == variants.end() || noMoneyFlash > 0.0f)
        return view;
    if (hoveredVariantPrice < 0)
        view.line = VariantTipView::kBought;
    else if (!owner->IsDisabled() && owner->GetPrice() == hoveredVariantPrice)
        view.line = hoveredVariantPrice;
    return view;
}

// Called each frame the variant tip is drawn, at its drawn alpha. Each new content drawn fully in is
// logged once; anything else drawn, even faintly, means no style's price is on show.
void Shop::noteVariantTipDrawn(float alpha)
{
    const VariantTipView shown = variantTipContent();
    if (shown == tipInFull)
        return;
    if (alpha < 1.0f) {
        tipInFull = VariantTipView();
        return;
    }
    tipInFull = shown;
    const std::string style = std::to_string(shown.variant + 1);
    if (shown.line >= 0)
        logMessage("Shop: price " + std::to_string(shown.line) + " shown for style " + style);
    else if (shown.line == VariantTipView::kBought)
        logMessage("Shop: style " + style + " shown as bought");
}

// The pointer has come onto a style: the tip now holds its text and the room previews it.
void Shop::pointerCameOnto(const VariantButton& button)
{
    tipVariant = button.GetVariant();
    hall().AcceptMessage(Message("ChangeTexOfPurchase", std::to_string(button.GetVariant())));
}

// The first release on a style whose price the player has not seen brings the price in and pays
// nothing; a release once it is drawn pays.
void Shop::showPriceOf(VariantButton& button, const IPoint& point)
{
    if (!button.IsHovered() && button.MouseMove(point, false))
        pointerCameOnto(button);
    // Keeping its wait: a tip about to fade in would otherwise stay unseen.
    if (!variantToolTip->IsShown())
        variantToolTip->Show(true);
    noMoneyFlash = 0.0f;
    priceFlash = 1.0f;
}

bool Shop::mouseUpByMode(const IPoint& point)
{
    if (mode == PopupMode) {
        if (popupKind == 2 || popupKind == 3)
            skipHistoryPanel->MouseUp(point);
        return false;
    }
    if (mode == DesignMode)
        return mouseUpOnDesignRow(point);
    if (mode != EstateMode || transition != 0 || !variants.empty())
        return false;
    const IPoint local = estateRowPoint(point);
    for (int i = shownEstateBegin(); i < shownEstateEnd(); ++i) {
        ShopSlot& slot = estateSlots[static_cast<std::size_t>(i)];
        if (slot.ReleaseTest(local) && slot.IsAffordable()) {
            tutorial.AcceptMessage(Message("FindTarget", "slot"));
            OpenEstateVariants(i);
            return true;
        }
    }
    return false;
}

// --- Move -------------------------------------------------------------------------------------------

void Shop::MouseMove(const IPoint& given)
{
    IPoint point = taskQueue.MouseMove(given) ? kNowhere : given;
    if (mode == QuestMode)
        questMouseMove(point);
    if (!hallOnScreen()) {
        garden().MouseMove(point);
        shopPanelRight2->MouseMove(point, nullptr);
        point = kNowhere;
    } else if (!hall().CanShopTakeInput()) {
        hall().MouseMove(point);
        return;
    }
    beforeLevelDialogs->MouseMove(point);
    questDialogs->MouseMove(point);
    const bool letterAtRest = menuPanel->GetPosition("") == FPoint(642.0f, 538.0f) && letterAlpha > 0.5f;
    letter.MouseMove(letter.IsOpen() || letterAtRest ? point : kNowhere);
    if (letter.IsOpen()) {
        hall().MouseMove(kNowhere);
        return;
    }
    bool overPanel = false;
    mouseMoveOnPanels(point, overPanel);
    if (point != lastMousePos && eyeModeByIdle && mode == EyeMode && transition == 0) {
        eyeModeByIdle = false;
        idleTime = 0.0f;
        transition = 1;
        mode = previousMode;
        previousMode = EyeMode;
        EnterModePanels();
    }
    lastMousePos = point;
    mouseMoveByMode(point, overPanel);
}

void Shop::mouseMoveOnPanels(IPoint point, bool& overPanel)
{
    panelMove(mainMenuPanel.get(), point, &overPanel);
    panelMove(extrasPanel.get(), point, &overPanel);
    panelMove(morePanel.get(), point, &overPanel);
    panelMove(usersPanel.get(), point, &overPanel);
    if (showsBanner())
        panelMove(bannerPanel.get(), point, &overPanel);
    panelMove(endGamePanel.get(), mode == EndGameMode ? point : kNowhere, &overPanel);
    for (ShopPanelSet* panel : {shopPanelLeft.get(), shopPanelRight.get(), moneyPanel.get(), menuPanel.get()})
        panelMove(panel, point, &overPanel);
    UpdateMenuToolTip(point);
    panelMove(shopPanel.get(), point, &overPanel);
    panelMove(designPanel.get(), point, &overPanel);
}

void Shop::mouseMoveByMode(const IPoint& point, bool overPanel)
{
    switch (mode) {
    case EstateMode:
        if (transition == 0) {
            bool anyHovered = false;
            const IPoint local = estateRowPoint(point);
            for (int i = shownEstateBegin(); i < shownEstateEnd(); ++i)
                estateSlots[static_cast<std::size_t>(i)].MouseMove(local, anyHovered);
            hall().MouseMove(overPanel ? kNowhere : point);
        } else {
            // A slot told that another one is hovered lets go of its hover and tip.
            bool taken = true;
            for (int i = shownEstateBegin(); i < shownEstateEnd(); ++i)
                estateSlots[static_cast<std::size_t>(i)].MouseMove(kNowhere, taken);
            hall().MouseMove(kNowhere);
        }
        break;
    case EyeMode:
        hall().MouseMove(point);
        return;
    case DesignMode:
        mouseMoveOnDesignRow(point, overPanel);
        break;
    case VariantMode: {
        bool anyHovered = false;
        for (VariantButton& button : variants) {
            if (button.MouseMove(point, anyHovered)) {
                pointerCameOnto(button);
                noMoneyFlash = 0.0f;
                priceFlash = 1.0f;
            }
            anyHovered = anyHovered || button.IsHovered();
        }
        break;
    }
    case MainMenuMode:
        return;
    case PopupMode:
        if (popupKind == 2 || popupKind == 3)
            skipHistoryPanel->MouseMove(point, nullptr);
        break;
    default:
        break;
    }
    if (transition != 0)
        messageToolTip->Hide(0.0f);
}

void Shop::UpdateMenuToolTip(const IPoint&)
{
    if (!menuToolTip)
        return;
    std::string textId;
    IPoint place;
    if ((mode == EstateMode || mode == DesignMode) && menuPanel->GetStateName() == "in") {
        if (buttonHovered(menuPanel.get(), "Hint")) {
            textId = "ShopHintToolTip";
            place = IPoint(600, 490);
        } else if (buttonHovered(moneyPanel.get(), "Eye")) {
            textId = "ShopEyeToolTip";
            place = IPoint(10, 490);
        }
    } else if (mode == MainMenuMode) {
        if (buttonHovered(extrasPanel.get(), "Extras")) {
            textId = "MainMenuExtrasToolTip";
            place = IPoint(790, 470);
        } else if (buttonHovered(morePanel.get(), "MoreGames")) {
            textId = "MainMenuMoreGamesToolTip";
            place = IPoint(0, 550);
        }
    }
    if (textId.empty()) {
        if (menuToolTip->IsShown())
            menuToolTip->Hide(0.0f);
        return;
    }
    if (!menuToolTip->IsShown() && menuToolTip->GetAlpha() <= 0.0f) {
        menuToolTip->SetText(inputText(textId), 0);
        menuToolTip->ShowAt(place);
    }
}
