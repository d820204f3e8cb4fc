// The level end: whether the level was passed, and the finish that advances the player's level
// counters, hands a bonus level back to the shop, silences the level and asks the scripts to
// leave it.
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"
#include "Shell/GameState/GameInfo.h"
#include "math/CheckedMath.h"

namespace {

constexpr double kPassShare = 0.7;

void addToLocalInt(const std::string& key, int amount)
{
    gameInfo.setLocalInt(key, math::saturatingAdd(gameInfo.getLocalInt(key, 0), amount));
}

Layer* shopLayer()
{
    return Core::GUIManager::hasLayer("Shop") ? Core::GUIManager::getLayer("Shop") : nullptr;
}

} // namespace

bool ISpyWidget::IsLevelPassed()
{
    if (isCollectorLevel == 1)
        return field.getProgress() > static_cast<float>(kPassShare);
    // 14 of 20 is exactly 0.7, which is not enough. Without customers, any served one passes (as the
    // division's infinity would).
    const int count = currentLevel().count;
    if (count == 0)
        return customersServed > 0;
    return static_cast<double>(customersServed) / count > kPassShare;
}

void ISpyWidget::FinishLevel()
{
    levelState = LevelComplete;
    const bool passed = IsLevelPassed();
    if (bonusLevelName.empty() && passed)
        advanceLevelCounters();
    // A lost level, by the clock or left by the menu, counts nothing: the same variant and so the
    // same level come next, at the same level number. A random choice of the next variant, or the
    // thermometer lesson once seen, would otherwise move on to another room.
    replayLostLevel = bonusLevelName.empty() && !passed;
    if (!bonusLevelName.empty())
    {
        gameInfo.setLocalInt("remainingCustomers", 1);
        if (Layer* shop = shopLayer())
            if (GUI::Widget* widget = shop->getWidget("Shop"))
                widget->AcceptMessage(Message("AfterBonusLevel"));
        bonusLevelName.clear();
    }
    ambientSounds.StopAll();
    ambientSounds.ReleaseSamples();
    if (shopLayer())
        Core::MessageManagerImpl::putMessage(Message("end level"));
    else
        AcceptMessage(Message("RestartLevel"));
    countsLevel = true;
}

void ISpyWidget::advanceLevelCounters()
{
    const bool normal = isCollectorLevel == 0;
    if (normal)
    {
        if (countsLevel)
        {
            addToLocalInt("LevelNumber", 1);
            addToLocalInt("AbsoluteLevelNumber", 1);
        }
        addToLocalInt("LevelsAfterCollector", 1);
    }
    if (gameInfo.getLocalInt("LevelAfterEndGame", 0) > 0)
        addToLocalInt("LevelAfterEndGame", -1);
    if (normal)
        gameInfo.AddShowLevel(gameInfo.getLocalString("LevelName", ""), -1);
}
