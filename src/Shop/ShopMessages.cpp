// The shop's message entry: a table from publisher to handler, filled by family (the refresh
// after a level here, the mode changes in ShopTransitions.cpp); a publisher with no row goes on to
// the hall, so scripts reach the hall through the shop. The handlers here refresh the shop after a
// level, a quest or a new game: the slots from the player's purchase progress, the design row's
// scroll, the money, the tutorial of the moment and the story the scripts choose.
#include "Shop/Shop.h"

#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/TaskLetter.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shop/DesignSlider.h"
#include "Shop/EyeButton.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "math/Random.h"

#include <algorithm>

namespace {

// Messages that scripts and other widgets send the shop and that it takes without doing
// anything; they must not reach the hall either.
const char* const kSwallowedMessages[] = {
    "EnterDogName",       "SaveGameInfo",         "StartTutorialAboutBed", "OnShowWindow",
    "DesactiveQuestItem", "GetShopItemFromTrain", "LetterStand",
};

// The tutorial lists "InitShop" may start, by tutorial kind 1, 2, 3.
const char* const kRefreshTutorials[] = {"TrainHello", "TrainAfterFirstLevel1", "TrainDesign1"};

// A purchase-progress character: 0 not bought, 1..9 bought with variant digit - 1.
int progressDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// A text variable of a script's answer; missing or of another kind it reads empty (the latter
// logged, as a script's mistake).
std::string answerText(const Message& answer, const char* name)
{
    const VariableSet::Map& values = answer.getVariables().values();
    const auto found = values.find(name);
    if (found == values.end())
        return "";
    if (const std::string* text = boost::get<std::string>(&found->second))
        return *text;
    logError("Shop", std::string("\"StartHall\" gave \"") + name + "\" as another kind than text: it reads empty");
    return "";
}

} // namespace

// --- Dispatch ---------------------------------------------------------------------------------------

const Shop::MessageTable& Shop::messageTable()
{
    static const MessageTable table = [] {
        MessageTable rows;
        addRefreshRows(rows);
        addTransitionRows(rows);
        addStoryRows(rows);
        addKeyRows(rows);
        addEndGameRows(rows);
        addTutorialRows(rows);
        addHelpRows(rows);
        return rows;
    }();
    return table;
}

void Shop::addRefreshRows(MessageTable& table)
{
    table["InitShop"] = {nullptr, [](Shop& shop, const Message&) { shop.initShop(false); }};
    table["InitShopAfterQuest"] = {nullptr, [](Shop& shop, const Message&) { shop.initShop(true); }};
    table["StartInitShop"] = {nullptr, [](Shop& shop, const Message&) { shop.startInitShop(); }};
    table["ClearShop"] = {nullptr, [](Shop& shop, const Message&) { shop.clearShop(); }};
    table["InitCounter"] = {nullptr, [](Shop& shop, const Message&) { shop.cash.Reload(); }};
    table["StartTarnelActions"] = {nullptr, [](Shop& shop, const Message&) { shop.startTarnelActions(); }};
    for (const char* name : kSwallowedMessages)
        table[name] = {nullptr, [](Shop&, const Message&) {}};
    table["QuestMode"] = {nullptr, [](Shop& shop, const Message&) { shop.EnterQuestMode(); }};
    table["EndQuestMode"] = {nullptr, [](Shop& shop, const Message& m) { shop.LeaveQuestMode(m.getData()); }};
}

void Shop::AcceptMessage(const Message& message)
{
    const std::string name = message.getPublisher();
    logMessage("Shop: " + name + (message.getData().empty() ? "" : " " + message.getData()));
    const MessageTable& table = messageTable();
    const auto row = table.find(name);
    if (row != table.end() && (!row->second.data || message.getData() == row->second.data)) {
        row->second.run(*this, message);
        return;
    }
    passToHall(message);
}

void Shop::passToHall(const Message& message)
{
    const std::string name = message.getPublisher();
    // A message the hall hands back to the shop (through its objects and characters, which send
    // some messages to the shop) would otherwise go round until the stack ends.
    if (!messagesToHall.insert(name).second) {
        logOnce("Shop: \"" + name + "\" came back from the hall and is dropped");
        return;
    }
    hall().AcceptMessage(message);
    messagesToHall.erase(name);
}

// --- Refresh after a level, a quest or a new game ---------------------------------------------------

void Shop::initShop(bool afterQuest)
{
    gameInfo.setLocalInt("DebugBuyTrigger", 0);
    if (!afterQuest)
        AcceptMessage(Message("CheckEndGameMode"));
    if (popupKind == 4) {
        // The hidden-object movie the scripts ran is over.
        mode = EstateMode;
        popupKind = 0;
        EnterModePanels();
    }
    gameInfo.setLocalString("HistoryRead", "");
    idleTime = 0.0f;
    resetEstateRowStart();
    if (mode != MainMenuMode)
        mode = EstateMode;
    resetScroll();
    // Most refreshes leave the slots still; now and then the first affordable one ticks.
    const bool skipTick = math::RandomInt(100) < 60;
    cash.Reload();
    const bool earlyInGame = gameInfo.GetNumberOfPurchase() < 4;
    refreshSlots(!skipTick, earlyInGame ? 15.0f : 25.0f, earlyInGame ? 30.0f : 50.0f);
    messageToolTip->Hide(0.0f);
    gameInfo.setLocalString("TarnelISpy", "");
    if (afterQuest) {
        slider->Reset();
        return;
    }
    hall().AcceptMessage(Message("ToAllClearAction"));
    slider->Reset();
    const bool inMenu = mode == MainMenuMode;
    const int tutorialKind = inMenu ? 0 : chooseTutorialKind();
    if (!inMenu) {
        hall().AcceptMessage(Message("EndMainMenuMode"));
        askForStoryAfterLevel(tutorialKind);
    }
    ResetGardenTime(false);
    tutorial.AcceptMessage(Message("Clear"));
    taskQueue.AcceptMessage(Message("Stop"));
    if (tutorialKind >= 1 && tutorialKind <= 3)
        AddTutorialSteps(kRefreshTutorials[tutorialKind - 1]);
    // A letter story waits its turn in the queue, which the update starts when the shop is idle.
    if (!inMenu && !letterStory.empty()) {
        taskQueue.AddTask(new TaskLetter("LetterControl", this, &letter, letterStory), "Letter");
        letterStory.clear();
    }
}

void Shop::startInitShop()
{
    idleTime = 0.0f;
    resetEstateRowStart();
    resetScroll();
    // The cash first, so that only a slot the player can afford now ticks.
    cash.Reload();
    refreshSlots(true, 15.0f, 30.0f);
    messageToolTip->Hide(0.0f);
    slider->Reset();
}

void Shop::clearShop()
{
    cash.Reload();
    cash.ReloadAndShow();
    // A new game: no letter waits and the story starts from nothing.
    letter.SetState(0);
    storyName.clear();
    beforeLevelDialogs->ResetDialog();
    for (ShopSlot& slot : estateSlots)
        slot.StopSaleAppear();
    CallLuaFunction("SetPermanentItems");
}

void Shop::startTarnelActions()
{
    idleTime = 0.0f;
    if (gameInfo.getLocalInt("NeedShowSale", 0) != 1)
        return;
    if (ShopSlot::kSalePurchase >= static_cast<int>(estateSlots.size())) {
        logOnce("Shop: the catalogue has no sale purchase; its sale does not show");
        return;
    }
    ShopSlot& sale = estateSlots[ShopSlot::kSalePurchase];
    sale.StopSaleAppear();
    sale.StartSaleAppear();
}

void Shop::resetEstateRowStart()
{
    // Four estate slots are shown per estate stage (1 to 5).
    firstEstateSlot = 4 * (gameInfo.getGardenIter() - 1);
}

void Shop::resetScroll()
{
    scrollOffset = 0.0f;
    scrollProgress = 0.0f;
    pendingMode = EstateMode;
    previousMode = EstateMode;
    transition = 0;
    scrollMode = 3;
    scrollSteps = 0;
    firstDesignSlot = -1;
    // At the row's start the left scroll has nowhere to go.
    if (scrollLeftButton)
        scrollLeftButton->Disable();
    scrollSpeed = 2.0f;
    scrollTargetSpeed = 2.0f;
}

void Shop::refreshSlots(bool mayTick, float tickFrom, float tickTo)
{
    checkCatalogueAgainstHall();
    const std::string progress = gameInfo.GetGardenProgress();
    const int slots = static_cast<int>(std::min(estateSlots.size(), designSlots.size()));
    if (static_cast<int>(progress.size()) != slots)
        logMessage("Shop: the purchase progress has " + std::to_string(progress.size()) + " digits for "
                + std::to_string(slots) + " slots; the others keep their state");
    const int count = std::min(static_cast<int>(progress.size()), slots);
    bool ticked = false;
    for (int i = 0; i < count; ++i)
        refreshSlot(i, progressDigit(progress[static_cast<std::size_t>(i)]), ticked, mayTick, tickFrom, tickTo);
}

void Shop::refreshSlot(int index, int digit, bool& ticked, bool mayTick, float tickFrom, float tickTo)
{
    ShopSlot& estate = estateSlots[static_cast<std::size_t>(index)];
    ShopSlot& design = designSlots[static_cast<std::size_t>(index)];
    estate.ResetPosition();
    design.ResetPosition();
    if (digit == 0) {
        estate.SetBoughtFade(0.0f);
        estate.SetAvailable(true);
        design.SetBoughtFade(1.0f);
        design.SetAvailable(false);
        if (!ticked && mayTick && cash.GetCash() > estate.GetPrice()) {
            estate.StartTick(1.5f);
            tickTimer = math::RandomFloatRange(tickFrom, tickTo);
            ticked = true;
        }
        return;
    }
    Render::Texture* icon = catalogue.GetIconOrLast(index, digit - 1);
    estate.SetBoughtFade(1.0f);
    estate.SetAvailable(false);
    estate.SetIcon(icon);
    design.SetBoughtFade(0.0f);
    design.SetAvailable(true);
    design.SetIcon(icon);
}

int Shop::savedProgressDigit(int index) const
{
    const std::string progress = gameInfo.GetGardenProgress();
    return index >= 0 && index < static_cast<int>(progress.size())
               ? progressDigit(progress[static_cast<std::size_t>(index)])
               : 0;
}

bool Shop::settleSlotBoughtInSave(int slot)
{
    const int digit = savedProgressDigit(slot);
    if (digit == 0)
        return false;
    logMessage("Shop: purchase " + std::to_string(slot) + " is bought in the saved game; it is shown bought and not sold again");
    bool ticked = true;
    refreshSlot(slot, digit, ticked, false, 0.0f, 0.0f);
    return true;
}

int Shop::offeredVariantCount(int purchase)
{
    const int icons = catalogue.GetIconCount(purchase);
    const int looks = hall().GetLookCount(purchase);
    return looks >= 0 ? std::min(icons, looks) : icons;
}

void Shop::checkCatalogueAgainstHall()
{
    if (catalogueChecked)
        return;
    for (int p = 0; p < catalogue.GetPurchaseCount(); ++p) {
        const int looks = hall().GetLookCount(p);
        if (looks < 0)
            return; // no hall yet: checked when one answers
        catalogueChecked = true;
        const int icons = catalogue.GetIconCount(p);
        if (icons > looks)
            logError("Shop: the catalogue offers " + std::to_string(icons) + " styles of \"" + catalogue.GetName(p) +
                     "\", the hall has " + std::to_string(looks) + " looks; only those are offered");
    }
}

int Shop::chooseTutorialKind()
{
    const bool nothingBought = gameInfo.GetNumberOfPurchase() == 0;
    const int levels = gameInfo.getLocalInt("AbsoluteLevelNumber", 0);
    if (!gameInfo.HintWasShowed("TrainHello") && nothingBought)
        return 1;
    if (!gameInfo.HintWasShowed("TrainAfterFirstLevel1") && levels == 1 && nothingBought)
        return 2;
    if (!gameInfo.HintWasShowed("TrainDesign1") && levels > 3 && hall().CountBoughtPurchases() >= 1)
        return 3;
    return 0;
}

void Shop::askForStoryAfterLevel(int tutorialKind)
{
    letterStory.clear();
    const Message answer = CallLuaFunctionForMessage("StartHall", tutorialKind);
    const std::string kind = answerText(answer, "typeHistory");
    storyName = answerText(answer, "nameHistory");
    StartStoryAfterLevel(kind);
}
