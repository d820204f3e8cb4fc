// The level sequence: which variant comes next, which of its levels is played, the level's start
// with its first-level tutorials, and what the level end leaves for the next choice.
#include "Core/Util/Log.h"
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelParameters.h"
#include "Levels/LevelSounds.h"
#include "Shell/GameState/GameInfo.h"
#include "math/CheckedMath.h"

#include <initializer_list>

namespace {

// The thermometer tutorial's level: passing it for its lesson advances no level counter.
constexpr const char* kGreenhouse = "Greenhouse";
constexpr const char* kThermometerLesson = "TrainISpyTermo1";

std::string iterationEntry(const std::vector<ISpyIterationList>& lists, int list, int levelNumber)
{
    if (list < 0 || list >= static_cast<int>(lists.size()))
        return "";
    const auto found = lists[static_cast<std::size_t>(list)].find(levelNumber);
    return found == lists[static_cast<std::size_t>(list)].end() ? "" : found->second;
}

} // namespace

void ISpyWidget::SetNextLevelName()
{
    if (replayLostLevel)
    {
        replayLostLevel = false;
        const std::string lost = gameInfo.getLocalString("LevelName", "");
        if (levelVariants.count(lost))
        {
            logMessage("The lost level's variant " + lost + " comes again");
            return;
        }
    }
    const int levelNumber = gameInfo.getLocalInt("LevelNumber", 0);
    std::string name;
    if (gameInfo.getLocalInt("AbsoluteLevelNumber", 0) == 5 && !gameInfo.HintWasShowed(kThermometerLesson))
        name = kGreenhouse;
    else
        name = iterationEntry(iterLevels, gameInfo.getGardenIter() - 1, levelNumber);
    if (name.empty())
        name = gameInfo.ChooseNextLevel();
    if (name.empty())
        name = iterationEntry(iterLevels, 0, 0);
    gameInfo.setLocalString("LevelName", name);
}

const ISpyLevelVariant* ISpyWidget::nextVariant()
{
    std::string name = gameInfo.getLocalString("LevelName", "");
    // A name no variant has (an old saved game, a renamed variant) is chosen anew.
    if (name.empty() || !levelVariants.count(name))
    {
        if (!name.empty())
            logMessage("Level variant " + name + " is not in " + kLevelListFile + ": the next one is chosen anew");
        SetNextLevelName();
        name = gameInfo.getLocalString("LevelName", "");
    }
    const auto found = levelVariants.find(name);
    return found == levelVariants.end() ? nullptr : &found->second;
}

std::string ISpyWidget::levelFromVariant()
{
    const ISpyLevelVariant* variant = nextVariant();
    if (!variant)
        return ""; // the catalogue's first level stands in
    const std::string name = gameInfo.getLocalString("LevelName", "");
    const int played = gameInfo.GetCostLevel(name);
    // The greenhouse stands outside the count while it teaches the thermometer, also when it comes
    // again after it was lost (the lesson was seen then, but the greenhouse never won). Drawn again
    // later (the random choice knows it once won) it is a level like any other: not counted, it
    // would hold back the story told after the counted levels, and the end game waiting for it.
    if (name == kGreenhouse && (!gameInfo.HintWasShowed(kThermometerLesson) || played == 0))
        countsLevel = false;
    // A variant always counts its first level; a count below 1 would come from a broken record.
    const int turn = variant->count > 0 ? played % variant->count : 0;
    return turn == 1 ? variant->second : turn == 2 ? variant->third : variant->first;
}

void ISpyWidget::PreinitLevel()
{
    if (levelInfos.empty())
        return; // no level list: nothing to prepare
    const std::string collector = gameInfo.getLocalString("CollectorLevel", "");
    preinitDone = true;
    replayLostLevel = false; // a level is being prepared: the lost one's replay is decided
    if (!bonusLevelName.empty())
    {
        // A bonus level plays with the balance values of a normal level.
        gameInfo.setLocalString("CollectorLevel", "");
        gameInfo.LoadISpyParameters();
        levelName = bonusLevelName;
        gameInfo.setLocalString("CollectorLevel", collector);
    }
    else
    {
        gameInfo.LoadISpyParameters();
        if (!collector.empty())
        {
            gameInfo.setLocalString("LevelName", collector);
            levelName = levelVariants[collector].collector;
        }
        else
            levelName = levelFromVariant();
    }
    if (!levelInfos.count(levelName) && !levelInfos.empty())
        levelName = levelInfos.begin()->first;
    musicTrack = currentLevel().music;
    levelSounds().ChangeTrack(musicTrack, 2.0f);
}

void ISpyWidget::InitLevel()
{
    if (levelInfos.empty())
        return; // no level list: the screen stays idle
    idleTime = 0.0f;
    fieldLocked = false;
    taskQueue.AcceptMessage(Message("Stop"));
    const std::string collector = bonusLevelName.empty() ? gameInfo.getLocalString("CollectorLevel", "") : "";
    queueFirstLevelTutorials(collector.empty());
    if (!collector.empty())
        StartCollectorLevel(levelName);
    else
        StartLevel(levelName);
    showCustomerCount(currentLevel().count);
}

void ISpyWidget::queueTutorial(std::initializer_list<const char*> steps)
{
    taskQueue.AddTask(levelTutorial, *steps.begin());
    for (const char* step : steps)
        tutorial.AddTutorial(step, true);
}

void ISpyWidget::queueFirstLevelTutorials(bool normalLevel)
{
    if (!gameInfo.HintWasShowed("TrainISpyHello1") && gameInfo.getLocalInt("AbsoluteLevelNumber", 0) == 0)
    {
        if (levelName == "bufet2")
        {
            queueTutorial({"TrainISpyHello1", "TrainISpyHelloTime", "TrainISpyHello2", "TrainISpyHello3"});
            tutorialStarted = true;
        }
    }
    else if (levelName == "kitchen6" && !gameInfo.HintWasShowed("TrainISpyPhoto1") && normalLevel)
        queueTutorial({"TrainISpyPhoto1", "TrainISpyPhoto2"});
    else if (levelName == "greenX" && !gameInfo.HintWasShowed("TrainISpyTermo1") && normalLevel)
    {
        queueTutorial({"TrainISpyTermo1", "TrainISpyTermo2", "TrainISpyTermo3"});
        tutorialStarted = true;
    }
}

void ISpyWidget::showCustomerCount(int customers)
{
    if (!customersText)
        return;
    customersText->setVariable("customer", std::to_string(customersServed));
    if (customers >= 0)
        customersText->setVariable("customers", std::to_string(customers));
}

void ISpyWidget::StoreLevelResult()
{
    // The clock stops before anything reads the time left (the tally's time bonus, "passTime").
    field.getDesk().stopClock();
    if (!preinitDone)
        return;
    preinitDone = false;
    int remaining = math::saturatingSub(currentLevel().count, customersServed);
    if (IsLevelPassed())
    {
        if (remaining != 0)
        {
            if (isCollectorLevel == 0 && statPanel)
                statPanel->tallyWithoutPanel();
            remaining = 0;
        }
        if (isCollectorLevel == 0)
            field.getDesk().getLevelMoney().collectAll();
        else
            gameInfo.setLocalInt("Cash", math::saturatingAdd(gameInfo.getLocalInt("Cash", 0), levelParameterInt("Money_Collector")));
        if (bonusLevelName.empty())
            gameInfo.setLocalString("CollectorLevel", "");
    }
    const LevelTimer& clock = field.getDesk().getLevelTimer();
    gameInfo.setLocalInt("remainingCustomers", remaining);
    gameInfo.setLocalInt("passTime", math::toIntClamped(clock.getTime()));
    gameInfo.setLocalInt("OldLevelTime", math::toIntClamped(clock.getLimit()));
}

void ISpyWidget::StartNewIter()
{
    // The first stage has no stage before it whose skipped variants could count.
    const int left = gameInfo.getGardenIter() - 2;
    if (left < 0 || left >= static_cast<int>(iterLevels.size()))
    {
        logMessage("StartNewIter: no iteration list before stage " + std::to_string(left + 2));
        return;
    }
    const int levelNumber = gameInfo.getLocalInt("LevelNumber", 0);
    for (const auto& [number, variant] : iterLevels[static_cast<std::size_t>(left)])
        if (number > levelNumber)
            gameInfo.AddShowLevel(variant, -1);
}
