// The shop's mode changes: the main menu, the estate, the design view, the eye view and the
// variant choice each have their panels; a change slides the old ones out and, when the last
// counted slide reports its end, enters the new mode and slides its panels in. The hall is told
// which view is on ("StartMainMenuMode", "SetDesignMode", "SetNormalMode", ...).
//
// Counting: panelsMoving is the number of slides of the current set still running. An end message
// that arrives with nothing counted (a late one of an earlier set) changes nothing, and a set that
// starts no slide closes at once, so the shop never waits for an end that cannot come.
#include "Shop/Shop.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "GUI/WidgetSound.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

// Each name is a row of the table as well as the end message of a slide, so the message a panel
// sends back finds its handler.
const char* const kCrossMenuMode = "CrossMenuMode";
const char* const kCrossDesignMode = "CrossDesignMode";
const char* const kEndMoveMessage = "End move";

// The stories after which leaving the main menu returns to the estate itself.
const std::set<std::string> kStoriesBackToEstate = {"Iter1History2", "Iter2History1", "Iter3History1",
                                                     "Iter4History1", "Iter5History1"};

// The screen's top layer holds a widget "Shop".
bool shopIsOnTopLayer()
{
    Layer* top = Core::screen ? Core::screen->getTopLayer() : nullptr;
    return top && top->hasWidget("Shop");
}

// The delay a "BackUpPanel" asks for: seconds as text; not a number reads 0, and so do values no
// timer can count down (negative, infinite, not a number).
float backUpDelay(const std::string& seconds)
{
    // A negative modeDelay means no countdown in updateModeDelay, so "-1" must not get through,
    // and an infinite one would never run out. "1.5" gives 1.5.
    const float delay = StringToFloat(seconds);
    if (std::isfinite(delay) && delay >= 0.0f)
        return delay;
    logMessage("Shop: \"BackUpPanel\" delay \"" + seconds + "\" is not a delay; 0 is used");
    return 0.0f;
}

} // namespace

void Shop::addTransitionRows(MessageTable& table)
{
    using Run = void (*)(Shop&, const Message&);
    const std::pair<const char*, Run> rows[] = {
        {"InitMainMenu",
         [](Shop& shop, const Message&) {
             shop.mode = shop.pendingMode = shop.previousMode = MainMenuMode;
             shop.transition = 0;
             shop.HidePanelsNow();
             shop.hall().AcceptMessage(Message("StartMainMenuMode"));
         }},
        {"InitMainMenu2",
         [](Shop& shop, const Message&) {
             shop.mode = shop.pendingMode = MainMenuMode;
             shop.previousMode = EstateMode;
             shop.hall().AcceptMessage(Message("StartMainMenuMode"));
             shop.butler().Wait(1.0f);
         }},
        {"StartMainMenuPanel",
         [](Shop& shop, const Message&) {
             shop.idleTime = 0.0f;
             // Without an end message nothing is awaited: neither mode nor transition changes when
             // these slides end.
             shop.slideMainMenuPanels("in", nullptr);
         }},
        {"FromMainMenuToShop", [](Shop& shop, const Message&) { shop.fromMainMenuToShop(); }},
        {"FromShopToMainMenu", [](Shop& shop, const Message&) { shop.fromShopToMainMenu(); }},
        {kCrossMenuMode, [](Shop& shop, const Message&) { shop.crossMenuMode(); }},
        {"SetMainMenuMode", [](Shop& shop, const Message&) { shop.setMainMenuMode(); }},
        {"SetShopMode", [](Shop& shop, const Message&) { shop.setShopMode(); }},
        {"AfterBonusLevel", [](Shop& shop, const Message&) { shop.afterBonusLevel(); }},
        {"FromChooseModeToShop",
         [](Shop& shop, const Message&) {
             GUI::playSample("TarnelPanelIn");
             shop.EnterModePanels();
             shop.AddTutorialSteps("TrainHello");
         }},
        {"HidePanelsNow", [](Shop& shop, const Message&) { shop.HidePanelsNow(); }},
        // Hover states follow the pointer at once when the shop's layer comes on screen.
        {"OnPushShop", [](Shop& shop, const Message&) { shop.MouseMove(Core::InputState::getMousePos()); }},
        {"TarnelISpyPanelIn",
         [](Shop& shop, const Message&) {
             shop.menuPanel->Move("in");
             shop.moneyPanel->Move("in");
         }},
        {"TarnelISpyPanelOut",
         [](Shop& shop, const Message&) {
             shop.menuPanel->Move("out");
             shop.moneyPanel->Move("out");
         }},
        {"StartEyeMode", [](Shop& shop, const Message&) { shop.startEyeMode(); }},
        {"StartDesignMode", [](Shop& shop, const Message&) { shop.startDesignMode(); }},
        {kCrossDesignMode, [](Shop& shop, const Message&) { shop.crossDesignMode(); }},
        {"CrossBuyMode", [](Shop& shop, const Message&) { shop.EndBuyModeSlide(); }},
        {"OnStartPressed",
         [](Shop& shop, const Message&) {
             if (shop.mode == VariantMode || shop.mode == DesignMode)
                 shop.AcceptMessage(Message("BackButtonPress"));
         }},
        {"BackButtonPress", [](Shop& shop, const Message&) { shop.backButtonPress(); }},
        {kEndMoveMessage, [](Shop& shop, const Message&) { shop.endMove(); }},
        {"BackUpPanel", [](Shop& shop, const Message& message) { shop.backUpPanel(message.getData()); }},
    };
    // The nullptr leaves a row open to any data, where the skip buttons' rows in addTutorialRows
    // ask for "press". The lambdas capture nothing, which is what lets them convert to the plain
    // function pointer Run.
    for (const auto& [name, run] : rows)
        table[name] = {nullptr, run};
}

// --- Panel sets -------------------------------------------------------------------------------------

std::vector<ShopPanelSet*> Shop::mainMenuPanels() const
{
    std::vector<ShopPanelSet*> panels;
    // The extras and more-games panels exist only in the editions that have them.
    for (ShopPanelSet* panel : {extrasPanel.get(), morePanel.get(), mainMenuPanel.get(), usersPanel.get()})
        if (panel)
            panels.push_back(panel);
    if (bannerPanel && gameInfo.getGlobalBool("showBanner", false))
        panels.push_back(bannerPanel.get());
    return panels;
}

std::vector<ShopPanelSet*> Shop::shopPanels() const
{
    return {shopPanelLeft.get(), shopPanelRight.get(), moneyPanel.get(),
            menuPanel.get(),     shopPanel.get(),      designPanel.get()};
}

// Slides the main menu's panels and shows or hides the logo with them. With endMessage the slides
// go through movePanel as a counted set, so panelsMoving must be 0 beforehand and the caller has
// to use closeIfNoSlideStarted afterwards.
void Shop::slideMainMenuPanels(const std::string& direction, const Message* endMessage)
{
    for (ShopPanelSet* panel : mainMenuPanels()) {
        if (endMessage)
            movePanel(panel, direction, *endMessage);
        else
            panel->Move(direction);
    }
    if (direction == "in")
        logo.Show();
    else
        logo.Hide();
}

// Sets the panels' state directly and passes no end message, so nothing is counted or awaited; the
// logo, too, is hidden with HideNow instead of Hide.
void Shop::setMainMenuPanels(const std::string& direction)
{
    for (ShopPanelSet* panel : mainMenuPanels())
        panel->SetState(direction);
    if (direction == "in")
        logo.Show();
    else
        logo.HideNow();
}

void Shop::setShopPanels(const std::string& direction)
{
    for (ShopPanelSet* panel : shopPanels())
        if (panel)
            panel->SetState(direction);
}

void Shop::setEstateSlotsInputOff(bool off)
{
    for (ShopSlot& slot : estateSlots) {
        slot.SetInputOff(off);
        if (off)
            slot.GetToolTip().HideNow();
    }
}

// Counts one end and returns true just for the last: with 3 slides running, the calls give false,
// false, true. At 0 it returns before the decrement, since a negative count would spoil the next
// set that adds to it.
bool Shop::countedSlideEnded()
{
    if (panelsMoving <= 0) {
        logMessage("Shop: an end of a slide that is not counted is ignored");
        return false;
    }
    return --panelsMoving == 0;
}

// Call it after the whole set has been started and the modes are settled, since the end's handler
// may run from here at once. The count of 1 lets countedSlideEnded bring it down to 0 and report
// the end; left at 0, the message would be ignored.
void Shop::closeIfNoSlideStarted(const std::string& endMessage)
{
    if (panelsMoving != 0)
        return;
    // As if the one slide of the set had ended now.
    panelsMoving = 1;
    AcceptMessage(Message(endMessage));
}

// --- Main menu and estate ---------------------------------------------------------------------------

void Shop::fromMainMenuToShop()
{
    GUI::playSample("TarnelPanelOut");
    idleTime = 0.0f;
    previousMode = mode;
    // While transition is not 0 updateIdle does nothing, so idling cannot start eye mode in the
    // middle of the change; endMove sets it back.
    transition = 2;
    panelsMoving = 0;
    const Message crossMenu(kCrossMenuMode);
    slideMainMenuPanels("out", &crossMenu);
    hall().AcceptMessage(Message("EndMainMenuMode"));
    ResetGardenTime(true);
    if (kStoriesBackToEstate.count(storyName)) {
        pendingMode = EstateMode;
        // The flag is good for one pass: it is cleared once the message is put, so the next way
        // out of the menu leads to the estate alone.
        if (gameInfo.getLocalBool("FromMainMenuToISpy", false)) {
            Core::MessageManagerImpl::putMessage(Message("FromMainMenuToISpy"));
            gameInfo.setLocalBool("FromMainMenuToISpy", false);
        }
    } else {
        // previousMode has just been given the current mode, so from the main menu this yields the
        // estate, and from anywhere else it keeps that mode.
        pendingMode = previousMode == MainMenuMode ? EstateMode : previousMode;
        if (pendingMode == EstateMode)
            setEstateSlotsInputOff(false);
    }
    closeIfNoSlideStarted(kCrossMenuMode);
}

// Slides the shop's panels out as a counted set; pendingMode holds the main menu until
// crossMenuMode makes it the mode at the last end. The hall hears of the menu at once, before the
// slides are over.
void Shop::fromShopToMainMenu()
{
    GUI::playSample("TarnelPanelOut");
    transition = 2;
    previousMode = mode;
    pendingMode = MainMenuMode;
    letter.StopNeedClick();
    panelsMoving = 0;
    const Message crossMenu(kCrossMenuMode);
    for (ShopPanelSet* panel : shopPanels())
        movePanel(panel, "out", crossMenu);
    hall().AcceptMessage(Message("StartMainMenuMode"));
    closeIfNoSlideStarted(kCrossMenuMode);
}

void Shop::crossMenuMode()
{
    if (!countedSlideEnded())
        return;
    GUI::playSample("TarnelPanelIn");
    mode = pendingMode;
    if (mode != MainMenuMode) {
        EnterModePanels();
        return;
    }
    const Message endMove(kEndMoveMessage);
    // panelsMoving is 0 at this point, as countedSlideEnded returns true only on reaching it, so
    // the second set can be counted without a reset.
    slideMainMenuPanels("in", &endMove);
    closeIfNoSlideStarted(kEndMoveMessage);
}

void Shop::setMainMenuMode()
{
    previousMode = mode;
    mode = MainMenuMode;
    // Forgets counted slides still running, so that their end messages are ignored and cannot
    // start another change on top of this one.
    panelsMoving = 0;
    setShopPanels("out");
    setMainMenuPanels("in");
    hall().AcceptMessage(Message("StartMainMenuMode"));
    hall().AcceptMessage(Message("HideAllQuestToolTips"));
}

void Shop::setShopMode()
{
    // Must be set before the message: crossDesignMode makes it the mode, turns the design buttons
    // off and sends the hall "SetNormalMode".
    pendingMode = EstateMode;
    AcceptMessage(Message(kCrossDesignMode));
    setEstateSlotsInputOff(false);
    panelsMoving = 0;
    setShopPanels("in");
    setMainMenuPanels("out");
}

// Goes by SetShopMode, which sets panel states instead of awaiting a counted set, then clears the
// tutorial and stops the queue so that a lesson from before the level does not go on.
void Shop::afterBonusLevel()
{
    cash.Reload();
    AcceptMessage(Message("SetShopMode"));
    ResetGardenTime(false);
    tutorial.AcceptMessage(Message("Clear"));
    taskQueue.AcceptMessage(Message("Stop"));
    hall().AcceptMessage(Message("EndMainMenuMode"));
    hall().AcceptMessage(Message("HideAllQuestToolTips"));
}

// --- Eye, design and variant choice -----------------------------------------------------------------

void Shop::startEyeMode()
{
    if (!variants.empty())
        return;
    previousMode = mode;
    idleTime = 0.0f;
    transition = 2;
    // The mode changes before the panels have left, whereas startDesignMode leaves the change to
    // crossDesignMode at the slide's end.
    mode = EyeMode;
    if (Core::Cursor* cursor = GUI::Widget::getCursor())
        cursor->SetNormal();
    menuToolTip->Hide(0.0f);
    if (HandButton* eye = moneyPanel->FindButton("Eye"))
        eye->hovered = false;
    SlidePanelsOut();
    setEstateSlotsInputOff(true);
}

void Shop::startDesignMode()
{
    if (!variants.empty())
        return;
    // Picks the lesson: with 2 purchases and TrainDesign2 not yet shown it is TrainDesign2, with
    // none it is TrainDesign3 whether seen before or not, and otherwise step stays null and
    // nothing is queued.
    const int bought = hall().CountBoughtPurchases();
    const char* step = nullptr;
    if (!gameInfo.HintWasShowed("TrainDesign2") && bought > 0)
        step = "TrainDesign2";
    else if (bought == 0)
        step = "TrainDesign3";
    if (step) {
        taskQueue.AddTask(&tutorial, step);
        tutorial.AddTutorial(step, false);
    }
    gameInfo.ShowHint("TrainDesign1");
    // Only a request until the slide ends: startLetterTutorial can still put EstateMode here, and
    // crossDesignMode then brings the estate's panel back.
    pendingMode = DesignMode;
    const Message crossDesign(kCrossDesignMode);
    // Asked of the panel itself and not through movePanel; crossDesignMode checks no count and
    // acts on each message it gets.
    shopPanel->Move("out", &crossDesign, this);
    GUI::playSample("TarnelPanelOut");
    setEstateSlotsInputOff(true);
}

void Shop::crossDesignMode()
{
    idleTime = 0.0f;
    previousMode = mode;
    mode = pendingMode;
    GUI::playSample("TarnelPanelIn");
    if (mode == DesignMode) {
        designPanel->Move("in");
        setDesignButtons(true);
        hall().AcceptMessage(Message("SetDesignMode"));
    } else if (mode == EstateMode) {
        shopPanel->Move("in");
        setDesignButtons(false);
        hall().AcceptMessage(Message("SetNormalMode"));
    }
}

void Shop::backButtonPress()
{
    const bool allShown = std::all_of(variants.begin(), variants.end(),
                                      [](const VariantButton& b) { return b.GetState() == VariantButton::kShown; });
    if (allShown)
        GUI::playSample("VariantFlyOut");
    if (mode == VariantMode) {
        RecallVariants();
        hall().AcceptMessage(Message("SetDisActivePurchase"));
        // Without this the swap would give VariantMode back. With DesignMode in previousMode, the
        // swap makes mode DesignMode and previousMode VariantMode, by which endMove knows to turn
        // the slots' input on again.
        if (previousMode == VariantMode)
            previousMode = EstateMode;
        std::swap(mode, previousMode);
        SlidePanelsIn();
    } else if (mode == DesignMode && variants.empty()) {
        // The estate's own panel follows when crossDesignMode handles the end of this slide; the
        // estate slots take input already now.
        pendingMode = EstateMode;
        const Message crossDesign(kCrossDesignMode);
        designPanel->Move("out", &crossDesign, this);
        setEstateSlotsInputOff(false);
    }
}

// --- Ends of counted sets and the return after an action --------------------------------------------

void Shop::endMove()
{
    if (!countedSlideEnded())
        return;
    transition = 0;
    if (previousMode == DesignMode && mode != EyeMode && mode != DesignMode && mode != VariantMode)
        hall().AcceptMessage(Message("SetNormalMode"));
    if (previousMode == EyeMode || previousMode == VariantMode) {
        if (mode == DesignMode) {
            for (ShopSlot& slot : designSlots)
                slot.SetInputOff(false);
            hall().AcceptMessage(Message("SetDesignMode"));
        } else if (mode == EstateMode) {
            setEstateSlotsInputOff(false);
        }
    }
    // Given only on arrival in the main menu from the estate, while the hint has not been shown.
    // Clear and Stop come first so that the new steps do not join old ones, and Start sets the
    // queue going once they are added.
    if (shopIsOnTopLayer() && previousMode == EstateMode && mode == MainMenuMode
        && !gameInfo.HintWasShowed("TrainMoreGames")) {
        tutorial.AcceptMessage(Message("Clear"));
        taskQueue.AcceptMessage(Message("Stop"));
        AddTutorialSteps("TrainMoreGames");
        taskQueue.AcceptMessage(Message("Start"));
    }
}

// Sets the countdown after which updateModeDelay makes pendingMode the mode and enters its panels;
// -1 turns it off. During a popup the call changes nothing, so a delay set earlier stays.
void Shop::backUpPanel(const std::string& seconds)
{
    if (mode == PopupMode)
        return;
    // No automatic return while a quest runs.
    modeDelay = gameInfo.getLocalString("QuestName", "").empty() ? backUpDelay(seconds) : -1.0f;
    if (mode != VariantMode) {
        // The mode returns to itself: when the countdown ends, its panels are simply entered
        // again.
        pendingMode = mode;
        return;
    }
    const Message endMove(kEndMoveMessage);
    movePanel(shopPanelLeft.get(), "out", endMove);
    movePanel(moneyPanel.get(), "out", endMove);
    // The countdown leads back to previousMode, as the back button does from the variant choice.
    pendingMode = previousMode;
    closeIfNoSlideStarted(kEndMoveMessage);
}
