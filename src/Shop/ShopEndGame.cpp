// The end of the game as the shop hears it: the hall brings the end-game panel in once the
// closing dialogue and the closing of the eyes are over, its continue button starts the credits
// and marks the game for a reset, and the hall and the scripts bring the shop back afterwards.
// The end game starts from EnterModePanels once endGameDue (every purchase bought and the story
// told); its minute is in the update.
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
    if (!allBought || !gameInfo.HistoryWasNotShow("EndGameEffects"))
        return false;
    // The end game closes the story: a player whose cash outran the story buys on, plays on and
    // meets the rest of it first. The scripts know the story ("StoryIsTold"); a game whose scripts
    // have none ends at the last purchase.
    if (CallLuaPredicate("StoryIsTold", true))
        return true;
    logMessage("Shop: every purchase is bought; the end game waits until the story is told");
    return false;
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
    hall().FinishRain();
    gameInfo.setLocalBool("QueryResetGame", true);
    CallLuaFunction("StartCreditsFunc");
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
