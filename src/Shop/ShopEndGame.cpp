// The end of the game as the shop hears it: the hall brings the end-game panel in once the
// closing dialogue and the closing of the eyes are over, its continue button starts the credits
// and marks the game for a reset, and the hall and the scripts bring the shop back afterwards.
// The end game starts from EnterModePanels once endGameDue (every purchase bought and the story
// told); its minute is in the update.
//
// The end game is done once its credits start, and only then: the history "EndGameEffects" and
// the player's "QueryResetGame" are set together and the game is saved at once. A stop (the window
// closed, a signal) before the credits leaves the end game to come again, whole, the next time the
// estate's panels would come back; a stop after them never brings it back, whatever the player
// did since the last save (the collector's film, played just before, is saved with them).
#include "Shop/Shop.h"

#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"

#include <algorithm>
#include <utility>

namespace {

// "ResetEndGameMode": 1 a reset after the end game is due, 2 it has been done.
constexpr int kResetDue = 1;
constexpr int kResetDone = 2;

} // namespace

void Shop::addEndGameRows(MessageTable& table)
{
    using Run = void (*)(Shop&, const Message&);
    const std::pair<const char*, Run> rows[] = {
        {"CheckEndGameMode", [](Shop& shop, const Message&) { shop.checkEndGameMode(); }},
        {"ResetEndGameModeFromMult",
         [](Shop& shop, const Message&) {
             shop.mode = shop.previousMode;
             shop.hall().AcceptMessage(Message("ResetAfterEndGame"));
         }},
        {"StartShopAfterEndGameEffect",
         [](Shop& shop, const Message&) {
             shop.mode = shop.previousMode;
             shop.EnterModePanels();
         }},
        {"InEndGamePanel", [](Shop& shop, const Message&) { shop.inEndGamePanel(); }},
        {"ContinueEndGamePress", [](Shop& shop, const Message&) { shop.continueEndGamePress(); }},
        {"FinishEndGameEffect",
         [](Shop& shop, const Message&) {
             shop.mode = EstateMode;
             shop.SlidePanelsIn();
         }},
        {"FinishTarnelISpy", [](Shop& shop, const Message&) { shop.finishTarnelISpy(); }},
    };
    for (const auto& [name, run] : rows)
        table[name] = {nullptr, run};
}

bool Shop::endGameDue() const
{
    // A shop without purchases (its catalogue could not be read) has nothing to finish.
    const bool allBought = !estateSlots.empty() && std::none_of(estateSlots.begin(), estateSlots.end(), [](
                                                                    const ShopSlot& slot) { return slot.IsAvailable(); });
    // Under way, it waits for its credits: the panels asked back meanwhile do not start it again.
    if (!allBought || mode == EndGameMode || endGameDone())
        return false;
    // The end game closes the story: a player whose cash outran the story buys on, plays on and
    // meets the rest of it first. The scripts know the story ("StoryIsTold"); a game whose scripts
    // have none ends at the last purchase.
    if (CallLuaPredicate("StoryIsTold", true))
        return true;
    logMessage("Shop: every purchase is bought; the end game waits until the story is told");
    return false;
}

bool Shop::endGameDone() const
{
    // A game saved by an earlier build marked the history as the end game began: the mark alone
    // may be an end game cut before its credits, which then comes again. Only the credits set
    // "QueryResetGame", and nothing clears it.
    return gameInfo.HistoryWasShow("EndGameEffects") && gameInfo.getLocalBool("QueryResetGame", false);
}

void Shop::startCredits()
{
    hall().FinishRain();
    gameInfo.setLocalBool("QueryResetGame", true);
    gameInfo.SetShowHistory("EndGameEffects");
    // Written before the credits' screen comes: a stop from here on keeps the end game done.
    if (gameInfo.Save())
        logMessage("Shop: the credits start; the end game is done and saved");
    CallLuaFunction("StartCreditsFunc");
}

void Shop::checkEndGameMode()
{
    if (gameInfo.getLocalInt("ResetEndGameMode", 0) != kResetDue)
        return;
    gameInfo.setLocalInt("ResetEndGameMode", kResetDone);
    gameInfo.setLocalInt("LevelAfterEndGame", 2);
    hall().AcceptMessage(Message("ResetAfterEndGame"));
}

void Shop::inEndGamePanel()
{
    endGamePanel->Move("in");
    CallLuaFunctionWithMessage("Velmer_AcceptMessage", Message("OnEndGameEffectsReady"));
}

void Shop::continueEndGamePress()
{
    // The button can be pressed again while its panel slides away, and the minute may have
    // started the credits already: they start once.
    const ShopPanelSet::State panel = endGamePanel->GetState();
    if (endGameStep == 2 && (panel == ShopPanelSet::GoingOut || panel == ShopPanelSet::Out)) {
        logMessage("Shop: the credits have started already; \"ContinueEndGamePress\" is ignored");
        return;
    }
    startCredits();
    endGameStep = 2;
    endGamePanel->Move("out");
}

void Shop::finishTarnelISpy()
{
    previousMode = EstateMode;
    mode = EstateMode;
    hall().AcceptMessage(Message("FinishTarnelISpy"));
    EnterModePanels();
}
