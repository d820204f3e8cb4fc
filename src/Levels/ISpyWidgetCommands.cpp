// The level screen's commands (the publishers of the messages scripts, customers and pickups send
// it), its developer keys and its one query. A message goes on to the field and the interface panel
// after its command, unless the command ends its road; an exit from the menu reaches the field first.
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Log.h"
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelParameters.h"
#include "Levels/LevelSounds.h"
#include "Lua/LuaHost.h"
#include "Platform/KeyCodes.h"
#include "Shell/GameState/GameInfo.h"
#include "math/CheckedMath.h"

#include <cstdlib>

namespace {

// The widget of the layer "ISpyField" of that name, when both exist (developer lists).
GUI::Widget* levelLayerWidget(const std::string& name)
{
    Layer* layer = Core::GUIManager::hasLayer("ISpyField") ? Core::GUIManager::getLayer("ISpyField") : nullptr;
    return layer ? layer->getWidget(name) : nullptr;
}

void switchModeOf(const std::string& widgetName)
{
    if (GUI::Widget* widget = levelLayerWidget(widgetName))
        widget->AcceptMessage(Message("SwitchMode"));
}

} // namespace

void ISpyWidget::AcceptMessage(const Message& message)
{
    if (message.is("OnExitFromMenu"))
    {
        // The field hears of the exit first, while its level is still the one being left (in edit
        // mode it saves the level history): the finish may start the next level at once, and a save
        // after that would age the next level's history a second time.
        field.AcceptMessage(message);
        exitFromMenu();
        interfacePanel.AcceptMessage(message);
        return;
    }
    // True ends the message's road here: an item found while the level is not in play, a restart
    // in test mode, or a message the test mode has dealt with itself.
    if (runCommand(message))
        return;
    field.AcceptMessage(message);
    interfacePanel.AcceptMessage(message);
    // The field and the panel have had the key before the developer key acts. The code travels as
    // text; text that is no number gives 0, which matches no case.
    if (gameInfo.getBool("DevMode") && !editMode && message.is("KeyPress"))
        developerKey(std::atoi(message.getData().c_str()));
}

// Asks the command groups in turn and returns true only when the message must not reach the field.
// The test mode comes first because it turns "end level" into a step to the next test level, which
// sequenceCommand would otherwise treat as a real level end.
bool ISpyWidget::runCommand(const Message& message)
{
    if (testModeCommand(message))
        return true;
    // The result is turned round: a counted customer lets the message go on to the field, while a
    // find outside play is swallowed.
    if (message.is("Find Item"))
        return !customerServed();
    if (message.is("RestartLevel"))
        return restartLevel();
    if (!tutorialCommand(message) && !sequenceCommand(message))
        stateCommand(message);
    return false;
}

// True means only that the message was known here and stateCommand is not asked; the message still
// goes on to the field.
bool ISpyWidget::sequenceCommand(const Message& message)
{
    if (message.is("DebugSetLevel"))
        levelName = message.getData();
    else if (message.is("DebugStartLevel"))
    {
        StartLevel(levelVariants[message.getData()].first);
        AcceptMessage(Message("OnHideCrossISpy"));
    }
    else if (message.is("SetNextLevelName"))
        SetNextLevelName();
    else if (message.is("FastFinishLevel"))
        FinishLevel();
    else if (message.is("StartNewIter"))
        StartNewIter();
    else if (message.is("AddISpyMoney"))
        field.getDesk().getLevelMoney().addSellMoney(readInt(message.getVariables(), "money"));
    else if (message.is("FirstStartLayer"))
        ReadSettings();
    else if (message.is("SetBonusLevel"))
        bonusLevelName = message.getData();
    else if (message.is("preinit level"))
        PreinitLevel();
    else if (message.is("init level"))
        InitLevel();
    else if (message.is("end level"))
        endLevel();
    else if (message.is("ClearResource"))
        field.Clear();
    else
        return false;
    return true;
}

void ISpyWidget::stateCommand(const Message& message)
{
    if (message.is("ResetTutorialTime"))
        idleTime = 0.0f;
    else if (message.is("LockField") || message.is("UnlockField"))
    {
        fieldLocked = message.is("LockField");
        idleTime = 0.0f;
    }
    else if (message.is("start level"))
        startLevelJingle();
    else if (message.is("OnFreeCustomer"))
        customerLeft();
    else if (message.is("CalcCountCostumers"))
    {
        customersServed = message.getIntegerParam();
        const VariableSet& variables = message.getVariables();
        // Without "max_count" the -1 leaves the shown maximum as it was and renews only the served
        // number.
        showCustomerCount(variables.findName("max_count") ? readInt(variables, "max_count") : -1);
    }
    else if (message.is("OnHideCrossISpy"))
        startPlay();
    else if (message.is("OnKillDialog"))
    {
        idleTime = 0.0f;
        // Only the dialogue after the level leads to the finish. Closing it in another state puts
        // the level into play, the step startPlay leaves open when it starts a dialogue.
        if (levelState == LevelDialogAfter)
            FinishLevel();
        else
            levelState = LevelPlaying;
    }
    else if (message.is("HelpMode") || message.is("EndHelpMode"))
    {
        helpModeOff = message.is("HelpMode") ? 0 : 1;
        idleTime = 0.0f;
    }
}

void ISpyWidget::startLevelJingle()
{
    levelState = LevelStarted;
    musicDuckTime = 0.0f;
    levelSounds().PlaySample("ISpyLevelBegin", false);
    if (taskQueue.HasWaitingTasks())
        taskQueue.AcceptMessage(Message("Start"));
}

void ISpyWidget::startPlay()
{
    if (levelInfos.empty())
        return; // no level list: nothing to play
    // Sent as a message rather than called, so that the field and the panel hear of the start too.
    // It sets LevelStarted, so it must come before the state is set below.
    AcceptMessage(Message("start level"));
    const std::string dialog = currentLevel().dialog;
    if (dialog.empty())
    {
        dialogs.ResetDialog();
        levelState = LevelPlaying;
        return;
    }
    dialogs.StartDialog(dialog, "", 20);
    levelState = LevelDialogBefore;
    dialogTime = 0.0f;
}

bool ISpyWidget::customerServed()
{
    if (levelState != LevelPlaying)
        return false;
    idleTime = 0.0f;
    ++customersServed;
    showCustomerCount(-1);
    // With a count of 20 the twentieth customer ends the level, as 20 >= 20. Outside test mode
    // endLevel then leaves LevelPlaying, so later finds no longer count, and the field hears "end
    // level" before the "Find Item" that caused it.
    if (customersServed >= currentLevel().count)
        AcceptMessage(Message("end level"));
    if (tutorial.IsCurrentStep("TrainISpyTermo2"))
    {
        tutorial.SetHoldAfterHide(false);
        field.AcceptMessage(Message("StartCustomers", 1));
        tutorialStarted = false;
    }
    return true;
}

// A leaving customer matters to the tutorial only in two steps. Whichever comes first starts the
// customers and clears tutorialStarted, so the other then does nothing.
void ISpyWidget::customerLeft()
{
    idleTime = 0.0f;
    if (!tutorialStarted)
        return;
    if (tutorial.IsCurrentStep("TrainISpyHello2"))
    {
        tutorialStarted = false;
        field.AcceptMessage(Message("StartCustomers", 1));
        tutorial.SetHoldAfterHide(false);
        if (!tutorial.IsNotWaitingForClick())
            tutorial.HideTutorial(true);
    }
    else if (tutorial.IsCurrentStep("TrainISpyHello3"))
    {
        tutorialStarted = false;
        field.AcceptMessage(Message("StartCustomers", 1));
    }
}

void ISpyWidget::endLevel()
{
    // The banner's seconds pass before the shop returns: tests typing into the level stop here.
    logMessage("ISpy-level ends: " + gameInfo.getLocalString("LevelName", ""));
    // Stored first: this stops the clock and writes the remaining customers and the times before
    // the banner starts and the field saves. FinishLevel is not called here, so the state stays
    // LevelEnding for now.
    StoreLevelResult();
    levelState = LevelEnding;
    completeBanner.start(IsLevelPassed());
    field.SaveLevelResult();
}

void ISpyWidget::exitFromMenu()
{
    // Must come before FinishLevel, which clears bonusLevelName: StoreLevelResult needs that name
    // to decide whether "CollectorLevel" is emptied. If "end level" has already stored the result,
    // preinitDone is false and this call only stops the clock, so no money is paid twice.
    StoreLevelResult();
    if (!IsLevelPassed())
        gameInfo.setLocalBool("FastFinishLevel", true);
    field.SaveLevelResult();
    FinishLevel();
}

// Starts levelName again without choosing a new variant, since it calls InitLevel and not
// PreinitLevel. Test mode reloads through its own start command and ends the message; a normal
// restart returns false and lets it go on to the field.
bool ISpyWidget::restartLevel()
{
    if (testMode)
    {
        AcceptMessage(Message("StartTestMode"));
        return true;
    }
    idleTime = 0.0f;
    InitLevel();
    AcceptMessage(Message("OnHideCrossISpy"));
    return false;
}

// --- Developer keys -----------------------------------------------------------------------------

void ISpyWidget::developerKey(int code)
{
    switch (code)
    {
    case -Platform::VirtualKey::F8:
    case -Platform::VirtualKey::F9:
        if (testMode)
            AcceptMessage(Message(code == -Platform::VirtualKey::F8 ? "PrevLevelTest" : "NextLevelTest"));
        break;
    case -Platform::VirtualKey::F3:
        ReadSettings();
        InitLevel();
        break;
    case -Platform::VirtualKey::F2:
        levelState = LevelStarted;
        break;
    case 't':
        field.AcceptMessage(Message("TermoHint"));
        break;
    case 'u':
        Core::GUIManager::ReloadLayers("Panel_GUI.xml");
        break;
    case 'h':
        gameInfo.ClearShowedHints();
        Lua::DoFile("Tutorial.lua");
        break;
    case 'c':
        collectorKey();
        break;
    case 'k':
        LoadLevelList();
        break;
    case 'm':
        switchModeOf("MusicISpyLevel");
        break;
    case -Platform::VirtualKey::F7:
        gameInfo.setLocalInt("HintsCount", 5);
        taskQueue.AcceptMessage(Message("Stop"));
        tutorial.AcceptMessage(Message("Clear"));
        tutorial.LoadTutorials("Tutorial_HO.xml");
        switchModeOf("TutorualList");
        break;
    case 'q':
        // Serving the whole count makes a normal level pass: with 20 the share is 20 / 20 = 1,
        // above 0.7. A collector level is judged by the field's progress, so this number does not
        // decide it.
        customersServed = currentLevel().count;
        AcceptMessage(Message("end level"));
        break;
    case -Platform::VirtualKey::F4:
        AcceptMessage(Message("RestartLevel"));
        break;
    case '*':
        // Both counters rise before the calls that may read them: levelFromVariant when
        // "LevelName" names no known variant and a new one is chosen, and InitLevel for the
        // first-level tutorials.
        gameInfo.setLocalInt("LevelNumber", math::saturatingAdd(gameInfo.getLocalInt("LevelNumber", 0), 1));
        gameInfo.setLocalInt("AbsoluteLevelNumber", math::saturatingAdd(gameInfo.getLocalInt("AbsoluteLevelNumber", 0), 1));
        levelName = levelFromVariant();
        InitLevel();
        AcceptMessage(Message("OnHideCrossISpy"));
        break;
    default:
        break;
    }
}

void ISpyWidget::collectorKey()
{
    std::string variant = levelName;
    if (variant.empty())
        variant = gameInfo.getLocalString("LevelName", "");
    if (variant.empty())
    {
        // The choice writes "LevelName"; that is the variant whose collector level is started.
        SetNextLevelName();
        variant = gameInfo.getLocalString("LevelName", "");
        levelName = levelVariants[variant].collector;
    }
    // The stored name marks the collector level for later: a restart through InitLevel takes the
    // collector road again until a passed level empties it.
    gameInfo.setLocalString("CollectorLevel", variant);
    StartCollectorLevel(levelName);
    AcceptMessage(Message("OnHideCrossISpy"));
}

Message ISpyWidget::QueryState(const Message& query)
{
    if (!query.is("GetHintPosition"))
        return Message();
    const IRect hint = field.getObjectHintPosition("ShowHint");
    Message answer("Good");
    answer.getVariables().setPoint("pos", IPoint(hint.x, hint.y));
    // "hw" holds the width in x and the height in y.
    answer.getVariables().setPoint("hw", IPoint(hint.width, hint.height));
    return answer;
}
