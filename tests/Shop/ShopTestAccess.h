/*
 * Hands the tests a shop's private members directly, keeping nothing but a reference to that shop.
 * Members returned by reference can be written, and such a write runs no shop code: no panel
 * slides and no message is sent. Those returned by value are copies for checks, and several have a
 * twin ending in Ref for tests that must set the value. Panel sets come as borrowed pointers that
 * the shop goes on owning.
 */
#pragma once
// The shop's private state for the shop's tests (the shop names this class its friend). Shared by
// every test file of the shop: add what a test needs here.
#include "Shop/Shop.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/VariantButton.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class ShopTestAccess
{
public:
    // The shop must outlive this object, which neither owns nor copies it.
    explicit ShopTestAccess(Shop& shop) : shop(shop) {}

    std::vector<ShopSlot>& estateSlots() { return shop.estateSlots; }
    std::vector<ShopSlot>& designSlots() { return shop.designSlots; }
    // This and the other panel pointers are null while the shop has no such panel, and go stale
    // once the shop replaces or drops it.
    ShopPanelSet* extrasPanel() { return shop.extrasPanel.get(); }
    ShopPanelSet* morePanel() { return shop.morePanel.get(); }
    ShopPanelSet* shopPanelLeft() { return shop.shopPanelLeft.get(); }
    ShopPanelSet* skipHistoryPanel() { return shop.skipHistoryPanel.get(); }
    ShopPanelSet* endGamePanel() { return shop.endGamePanel.get(); }
    ShopPanelSet* designPanel() { return shop.designPanel.get(); }
    ShopPanelSet* shopPanel() { return shop.shopPanel.get(); }
    ShopPanelSet* moneyPanel() { return shop.moneyPanel.get(); }
    ShopPanelSet* mainMenuPanel() { return shop.mainMenuPanel.get(); }
    // The shop's own panel sets, in their order.
    std::vector<ShopPanelSet*> shopPanels() { return shop.shopPanels(); }
    std::vector<ShopPanelSet*> mainMenuPanels() { return shop.mainMenuPanels(); }
    EyeButton* scrollLeft() { return shop.scrollLeftButton; }
    EyeButton* scrollRight() { return shop.scrollRightButton; }
    HandButtonList& dogButtons() { return shop.dogButtons; }
    HandButtonWithBlick::Registry& controls() { return shop.controlsByName; }
    TaskQueue& taskQueue() { return shop.taskQueue; }
    TaskTutorial& tutorial() { return shop.tutorial; }
    IPoint menuLogoPos() { return shop.menuLogoPos; }
    // Writing here changes the number alone; the pending mode, the transition and the panels stay
    // as they were, so a test sets whatever else its case needs.
    int& mode() { return shop.mode; }
    SpentMoneyText& spentText() { return shop.spentText; }
    int previousMode() { return shop.previousMode; }
    // A copy at the time of the call: call it again after each message, and use popupKindRef() to
    // change the kind.
    int popupKind() { return shop.popupKind; }
    int& panelsMovingRef() { return shop.panelsMoving; }
    // How many counted slides have not ended yet; panelsMovingRef() lets a test set up a count
    // without starting slides.
    int panelsMoving() { return shop.panelsMoving; }
    int endGameStep() { return shop.endGameStep; }
    // The running story's name, empty when there is none; tests write it to choose the story that
    // the next start or end will use.
    std::string& storyName() { return shop.storyName; }
    ShopPanelSet* questPanel() { return shop.questPanel.get(); }
    float fade() { return shop.fade; }
    float tickTimer() { return shop.tickTimer; }
    float& gardenTime() { return shop.gardenTime; }
    // The frame's state (update, drawing, queries).
    int& previousModeRef() { return shop.previousMode; }
    int& pendingMode() { return shop.pendingMode; }
    int& popupKindRef() { return shop.popupKind; }
    int& transition() { return shop.transition; }
    float& modeDelay() { return shop.modeDelay; }
    float& idleTime() { return shop.idleTime; }
    bool& eyeModeByIdle() { return shop.eyeModeByIdle; }
    float& tickTimerRef() { return shop.tickTimer; }
    bool& helpMode() { return shop.helpMode; }
    float& helpModeAlpha() { return shop.helpModeAlpha; }
    float& letterAlpha() { return shop.letterAlpha; }
    float& endGameTime() { return shop.endGameTime; }
    int& endGameStepRef() { return shop.endGameStep; }
    float& fadeRef() { return shop.fade; }
    bool& fadeIn() { return shop.fadeIn; }
    int& firstEstateSlot() { return shop.firstEstateSlot; }
    // Returned as a reference without a null check, so the panel must exist when this is called.
    ShopPanelSet& shopPanelRight2() { return *shop.shopPanelRight2; }
    MoneyCounter& cash() { return shop.cash; }
    PurchaseCatalogue& catalogue() { return shop.catalogue; }
    std::vector<VariantButton>& variants() { return shop.variants; }
    ShopToolTip* variantToolTip() { return shop.variantToolTip.get(); }
    ShopToolTip* messageToolTip() { return shop.messageToolTip.get(); }
    int& hoveredVariantPrice() { return shop.hoveredVariantPrice; }
    bool& variantTipShown() { return shop.variantTipShown; }
    float& noMoneyFlash() { return shop.noMoneyFlash; }
    // Input, preview and buying.
    ShopPanelSet* panel(const std::string& name)
    {
        // Built anew on each call, so the pointers are the shop's current ones. The names are
        // case-sensitive: "designPanel" starts with a small letter, the others with a capital.
        const std::map<std::string, ShopPanelSet*> panels = {
            {"ShopPanel", shop.shopPanel.get()},      {"ShopPanelRight", shop.shopPanelRight.get()},
            {"MenuPanel", shop.menuPanel.get()},      {"MoneyPanel", shop.moneyPanel.get()},
            {"ShopPanelLeft", shop.shopPanelLeft.get()}, {"designPanel", shop.designPanel.get()}};
        const auto found = panels.find(name);
        // A name outside the six above gives null, as does a listed panel that does not exist now;
        // "QuestPanel", for one, has to be reached through questPanel().
        return found != panels.end() ? found->second : nullptr;
    }
    int& firstDesignSlot() { return shop.firstDesignSlot; }
    int& activeDesignSlot() { return shop.activeDesignSlot; }
    int scrollSteps() { return shop.scrollSteps; }
    float scrollProgress() { return shop.scrollProgress; }
    int& scrollMode() { return shop.scrollMode; }
    // Every button of the panels that exist now.
    std::set<HandButton*> panelButtons()
    {
        // A set, so a button held by two panels is counted once; its order is that of the
        // addresses and means nothing.
        std::set<HandButton*> all;
        // Walks the addresses of the shop's own pointers, so ownership stays where it is and
        // panels not yet made can be passed over. A panel missing from this list has its buttons
        // missing from the result.
        for (const auto* panel :
             {&shop.extrasPanel, &shop.morePanel, &shop.mainMenuPanel, &shop.usersPanel, &shop.bannerPanel,
              &shop.menuPanel, &shop.moneyPanel, &shop.shopPanel, &shop.shopPanelLeft, &shop.endGamePanel,
              &shop.shopPanelRight, &shop.shopPanelRight2, &shop.skipHistoryPanel, &shop.questPanel,
              &shop.questLeftPanel, &shop.questRightPanel, &shop.designPanel})
            if (*panel)
                all.insert((*panel)->GetButtons().begin(), (*panel)->GetButtons().end());
        return all;
    }

private:
    Shop& shop;
};

