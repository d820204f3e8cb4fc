// The shop's frame: its dialogues, task queue and panels advance; after a minute without a click in
// the estate mode it switches to eye mode; now and then one affordable estate slot ticks; the end
// game starts the credits after its minute.
#include "Shop/Shop.h"

#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/DesignSlider.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"
#include "math/Random.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kIdleBeforeEyeMode = 60.0f;
constexpr float kEndGameBeforeCredits = 60.0f;

// The topmost layer on screen holds the shop (no other layer lies over it).
bool shopLayerOnTop()
{
    Layer* top = Core::screen ? Core::screen->getTopLayer() : nullptr;
    return top && top->hasWidget("Shop");
}

} // namespace

int Shop::shownEstateBegin() const
{
    return std::clamp(firstEstateSlot, 0, static_cast<int>(estateSlots.size()));
}

int Shop::shownEstateEnd() const
{
    return std::clamp(firstEstateSlot + 4, shownEstateBegin(), static_cast<int>(estateSlots.size()));
}

int Shop::shownDesignBegin() const
{
    return std::clamp(firstDesignSlot, 0, static_cast<int>(designSlots.size()));
}

int Shop::VisibleDesignSlotEnd() const
{
    return std::clamp(firstDesignSlot + 7, shownDesignBegin(), static_cast<int>(designSlots.size()));
}

void Shop::Update(float dt)
{
    taskQueue.Update(dt);
    beforeLevelDialogs->Update(dt);
    questDialogs->Update(dt);
    if (mode == DesignMode || mode == VariantMode)
        letterAlpha = std::max(letterAlpha - 3.0f * dt, 0.0f);
    else
        letterAlpha = std::min(letterAlpha + 3.0f * dt, 1.0f);
    updateEndGame(dt);
    if (updateHelpSpotlight(dt))
        return;
    if (menuToolTip)
        menuToolTip->Update(dt);
    updateModeDelay(dt);
    for (ShopPanelSet* panel : {questPanel.get(), questLeftPanel.get(), questRightPanel.get()})
        panel->Update(dt);
    UpdateQuest(dt);
    updateIdle(dt);
    updateFade(dt);
    updateByMode(dt);
    if (priceFlash > 0.0f)
        priceFlash -= 1.5f * dt;
    if (noMoneyFlash > 0.0f)
        noMoneyFlash -= 0.4f * dt;
    updatePanels(dt);
    variantToolTip->Update(dt);
    messageToolTip->Update(dt);
    cash.Update(dt);
    if (mode == EstateMode)
        for (int i = shownEstateBegin(); i < shownEstateEnd(); ++i)
            estateSlots[i].Update(dt);
    for (int i = shownDesignBegin(); i < VisibleDesignSlotEnd(); ++i)
        designSlots[i].Update(dt);
    UpdateVariants(dt);
    UpdateDesignRow(dt);
}

void Shop::updateEndGame(float dt)
{
    if (mode != EndGameMode || beforeLevelDialogs->IsActive())
        return;
    endGameTime += dt;
    if (endGameTime <= kEndGameBeforeCredits || endGameStep != 1)
        return;
    endGamePanel->Move("out");
    endGameStep = 2;
    startCredits();
}

bool Shop::updateHelpSpotlight(float dt)
{
    // While the spotlight is fully in, and while it fades out, the rest of the shop waits.
    if (helpMode) {
        helpModeAlpha = std::min(helpModeAlpha + 3.0f * dt, 1.0f);
        return helpModeAlpha >= 1.0f;
    }
    if (helpModeAlpha > 0.0f) {
        helpModeAlpha = std::max(helpModeAlpha - 3.0f * dt, 0.0f);
        return true;
    }
    return false;
}

void Shop::updateModeDelay(float dt)
{
    if (modeDelay < 0.0f)
        return;
    modeDelay -= dt;
    if (modeDelay >= 0.0f)
        return;
    if (transition == 2)
        previousMode = mode;
    mode = pendingMode;
    EnterModePanels();
}

void Shop::updateIdle(float dt)
{
    if (mode != EstateMode || fadeIn || transition != 0 || !taskQueue.IsIdle() || beforeLevelDialogs->IsActive()
        || !shopLayerOnTop())
        return;
    // The waiting tutorial and letter point at the estate's panels and its letter stand, which only
    // the hall shows: over the garden (after a quest there, or a level played from it) they wait
    // until the player is back in the hall.
    if (taskQueue.HasWaitingTasks() && hallOnScreen())
        taskQueue.AcceptMessage(Message("Start"));
    if (idleTime > kIdleBeforeEyeMode) {
        eyeModeByIdle = true;
        messageToolTip->Hide(0.0f);
        variantToolTip->Hide(0.0f);
        AcceptMessage(Message("StartEyeMode"));
        idleTime = 0.0f;
    } else if (taskQueue.GetCurrentTaskName() == "TaskTutorial") {
        // The "Start" above has just begun the tutorial: the player is reading, not idle.
        idleTime = 0.0f;
    } else {
        idleTime += dt;
    }
}

void Shop::updateFade(float dt)
{
    if (fadeIn && fade < 1.0f)
        fade = std::min(fade + (fade < 0.0f ? dt : fadeSpeed * dt), 1.0f);
    else if (!fadeIn && fade > 0.0f)
        fade = std::max(fade - 4.0f * dt, 0.0f);
}

void Shop::updateByMode(float dt)
{
    switch (mode) {
    case MainMenuMode:
        return;
    case PopupMode:
    case QuestMode:
        if (popupKind == 1)
            newspaper.Update(dt);
        else if (popupKind == 2 || popupKind == 3)
            skipHistoryPanel->Update(dt);
        else if (popupKind == 5)
            letter.Update(dt);
        return;
    default:
        break;
    }
    gardenTime += dt;
    tickTimer -= dt;
    if (tickTimer < 0.0f) {
        if (mode == EstateMode)
            updateTick();
        // Early in the game the slots tick more often.
        tickTimer = gameInfo.GetFirstNotBuy() < 4 ? math::RandomFloatRange(15.0f, 25.0f)
                                                   : math::RandomFloatRange(25.0f, 50.0f);
    }
    spentText.Update(dt);
    letter.Update(dt);
}

void Shop::updateTick()
{
    std::vector<int> affordable;
    for (int i = shownEstateBegin(); i < shownEstateEnd(); ++i)
        if (estateSlots[i].IsAvailable() && estateSlots[i].IsAffordable())
            affordable.push_back(i);
    if (affordable.empty())
        return;
    const int pick = affordable[static_cast<std::size_t>(math::RandomIntRange(0, static_cast<int>(affordable.size())))];
    estateSlots[pick].StartTick(math::RandomFloatRange(1.0f, 3.0f));
}

void Shop::updatePanels(float dt)
{
    usersPanel->Update(dt);
    if (gameInfo.getGlobalBool("showBanner", false))
        bannerPanel->Update(dt);
    logo.Update(dt);
    mainMenuPanel->Update(dt);
    if (extrasPanel)
        extrasPanel->Update(dt);
    if (morePanel)
        morePanel->Update(dt);
    for (ShopPanelSet* panel : {endGamePanel.get(), shopPanelLeft.get(), shopPanelRight.get(), shopPanelRight2.get(),
                                menuPanel.get(), moneyPanel.get(), designPanel.get(), shopPanel.get()})
        panel->Update(dt);
}
