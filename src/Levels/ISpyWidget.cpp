/*
 * Sets a level up, runs it frame by frame and shares out the mouse. ReadSettings fills the
 * catalogue and renews the statistics objects; StartLevel picks a record from it, and beginLevel
 * resets the parts and leaves levelState at LevelIdle. Until that state changes, Update only runs
 * the music fade and the task queue. The state then decides what is updated and who gets the
 * mouse; from LevelEnding the road leads, once the banner is done, to the statistics, to the
 * closing dialogue or straight to FinishLevel.
 */
#include "Levels/ISpyWidget.h"

#include "Characters/MemoryUsage.h"
#include "Core/App/InputState.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelSounds.h"
#include "Levels/SettingsValues.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/MathUtils.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>

ISpyWidget* ISpyWidget::instance = nullptr;

namespace {

constexpr float kPi = 3.14159265f;

// Clears the spline first, so that reading the settings again replaces the keys instead of adding
// to them. Without the element the spline stays empty. Only "x" of each "Point" is used, in
// document order.
void readSplineKeys(rapidxml::xml_node<char>* root, const char* element, SplinePath<float>& spline)
{
    spline.Clear();
    if (rapidxml::xml_node<char>* keys = root->first_node(element))
        for (rapidxml::xml_node<char>* point = keys->first_node("Point"); point; point = point->next_sibling("Point"))
            spline.addKey(settingsFloat(point, "x"));
    spline.CalculateGradient(false);
}

bool devMode()
{
    return gameInfo.getBool("DevMode");
}

} // namespace

// The tutorial takes tutorialSteps, so that member has to stay declared before it in the class:
// members are constructed in the order of declaration, whatever the order written here.
ISpyWidget::ISpyWidget(const std::string& name, const TiXmlElement*)
    : GUI::Widget(name), tutorial(this, tutorialSteps), taskQueue(this), dialogs(this)
{
    instance = this;
    levelTutorial = &tutorial;
    tutorial.LoadTutorials("Tutorial_HO.xml");
    wideScreenMargin = (Render::logicalScreenWidth() - 1024) / 2;
    isCollectorLevel = 0;
    levelState = LevelIdle;
    defaultLevelCount = 20;
    customersText = Core::ResourceManagerImpl::instance().getText("ISpyCustomers");
}

ISpyWidget::~ISpyWidget()
{
    field.Clear();
    // levelTutorial points at a member of this object and would dangle after it. Both pointers are
    // compared first, so that a widget created before this one was destroyed keeps its own
    // registration.
    if (levelTutorial == &tutorial)
        levelTutorial = nullptr;
    if (instance == this)
        instance = nullptr;
}

// --- Settings and level start -------------------------------------------------------------------

void ISpyWidget::ReadSettings()
{
    // Read before LoadLevelList, which depends on the mode for the ids it takes.
    testMode = gameInfo.getBool("TEST_ISPY_MODE");
    // Each reading makes new statistics objects; the old ones go (a reload must not leak them).
    statPanel = std::make_unique<StatPanel>(this);
    statButler = std::make_unique<StatButler>();
    fieldLocked = false;
    customersServed = 0;
    field.forgetLevelRecord(); // its record goes with the catalogue
    levelInfos.clear();
    // Done before the settings file is opened, so a missing settings file still leaves the
    // catalogue loaded.
    LoadLevelList();

    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(kSettingsFile) ? document.root() : nullptr;
    if (!root)
    {
        ReportAssertionFailure("ISpyWidget", std::string("File ") + kSettingsFile + " not found", __FILE__, __LINE__);
        return;
    }
    logMessage(std::string("Level settings read: ") + kSettingsFile);
    defaultLevelCount = settingsInt(root->first_node("DefaultCount"));
    interfacePanel.Load(root->first_node("Interface"), getParent());
    field.LoadSettings(root);
    readSplineKeys(root, "ScaleSpline", itemScaleSpline);
    readSplineKeys(root, "FlyScaleSpline", hintFlyScaleSpline);
    // The panel is handed addresses inside the field's desk. The field is declared before
    // statPanel in the class and so is destroyed after it; keep that order.
    statPanel->setLevelMoney(&field.getDesk().getLevelMoney());
    statPanel->setLevelTimer(&field.getDesk().getLevelTimer());
    statButler->setPanel(statPanel.get());
    tutorialStarted = false;
}

void ISpyWidget::StartLevel(const std::string& levelId)
{
    fieldLocked = false;
    // An unknown id falls back to the first record in id order: with "a" and "b" loaded, "x"
    // starts "a". With an empty catalogue the id is kept, and currentLevel() adds a record for it.
    if (!levelInfos.count(levelId) && !levelInfos.empty())
        levelName = levelInfos.begin()->first;
    else
        levelName = levelId;
    isCollectorLevel = 0;
    beginLevel(currentLevel());
}

// Takes the catalogue's own record, not a copy: the field goes on referring to it until
// forgetLevelRecord. Both statistics objects may still be missing here, when the settings have not
// been read.
void ISpyWidget::beginLevel(ISpyLevelInfo& info)
{
    customersServed = 0;
    levelState = LevelIdle;
    ambientSounds.Load(info.soundFile);
    ambientSounds.UploadSamples();
    ambientSounds.StartAll();
    field.StartLevel(info);
    interfacePanel.Reset();
    if (statPanel)
        statPanel->reset();
    if (statButler)
        statButler->reset();
}

// The lookup inserts when the name is missing, so a call can make the catalogue grow. References
// handed out earlier stay valid, since a std::map does not move its elements; clearing the
// catalogue ends them.
ISpyLevelInfo& ISpyWidget::currentLevel()
{
    ISpyLevelInfo& info = levelInfos[levelName];
    info.id = levelName;
    return info;
}

// --- Update -------------------------------------------------------------------------------------

float ISpyWidget::duckVolume(float t)
{
    // A quarter sine down, a flat stretch and a quarter sine up: 1.0 at 0 s, about 0.5 at 0.25 s,
    // 0.3 from 0.5 s to 3.5 s, 1.0 again at 4 s. Past 4 s the sine turns down once more (0.3 at
    // 4.5 s), so callers must not go beyond kDuckSeconds.
    if (t < 0.5f)
        return 1.0f - 0.7f * std::sin(kPi * t);
    if (t < 3.5f)
        return 0.3f;
    return 0.3f + 0.7f * std::sin(kPi * std::clamp(t - 3.5f, 0.0f, 1.0f));
}

void ISpyWidget::duckMusic(float dt)
{
    // The time starts out at kDuckSeconds, which means no fade is running and the track volume is
    // left alone. Setting it back to 0 starts a fade.
    if (musicDuckTime >= kDuckSeconds)
        return;
    musicDuckTime += dt;
    // The curve peaks at 4 s: a last frame that overshoots is set to full volume, not below it.
    levelSounds().SetTrackVolume(duckVolume(std::min(musicDuckTime, kDuckSeconds)));
}

void ISpyWidget::Update(float dt)
{
    updatedSinceDraw = true;
    duckMusic(dt);
    taskQueue.Update(dt);
    // The music fade and the task queue come before this return, so they go on while the level is
    // idle or the field is locked; the dialogues, the field and the level's end stand still.
    if (levelState == LevelIdle || fieldLocked)
        return;
    updateHintTutorials(dt);
    // Help mode is on when helpModeOff is 0. At 3 per second the shade needs a third of a second
    // to fade fully in or out.
    helpShade = std::clamp(helpShade + (helpModeOff == 0 ? 3.0f : -3.0f) * dt, 0.0f, 1.0f);
    dialogs.Update(dt);
    dialogTime += dt;
    // Help mode pauses the level here: play, ambient sounds and panel stop, while the shade and
    // the dialogues above still move.
    if (helpModeOff == 0)
        return;
    ambientSounds.Update(dt);
    field.Update(dt);
    interfacePanel.Update(dt);
    updateLevelEnd(dt);
}

void ISpyWidget::updateHintTutorials(float dt)
{
    // Idle time counts only in undisturbed play; a tutorial step, a dialogue or another level
    // state sets it back to 0, so the 30 seconds below must pass in one stretch.
    if (levelState != LevelPlaying || !tutorial.IsCurrentStep("") || dialogs.IsActive())
    {
        idleTime = 0.0f;
        return;
    }
    if (gameInfo.getLocalInt("HintsCount", 0) == 0)
    {
        if (gameInfo.HintWasShowed("TrainISpyHint1"))
            return;
        idleTime += dt;
        const IRect hint = field.getObjectHintPosition("ShowHint");
        // Without a hint position right of 0 there is nothing to point at. The time keeps running
        // meanwhile, so after 30 seconds the step is asked for in the first update that finds such
        // a position.
        if (idleTime > 30.0f && hint.x > 0)
        {
            Message show("ShowTutorial", "TrainISpyHint2");
            show.getVariables().setPoint("pos", IPoint(hint.x, hint.y));
            show.getVariables().setPoint("hw", IPoint(hint.width, hint.height));
            AcceptMessage(show);
        }
        return;
    }
    if (gameInfo.HintWasShowed("TrainISpyHint3") || gameInfo.HintWasShowed("TrainISpyHint4"))
        return;
    idleTime += dt;
    if (idleTime > 30.0f)
        AcceptMessage(Message("ShowTutorial", isCollectorLevel == 1 ? "TrainISpyHint4" : "TrainISpyHint3"));
}

void ISpyWidget::updateLevelEnd(float dt)
{
    // The banner runs to its end first. Then a level without a closing dialogue goes to the
    // statistics, a lost one that has a dialogue finishes without playing it, and a won one plays
    // it.
    if (levelState == LevelEnding)
    {
        completeBanner.update(dt);
        if (completeBanner.getState() == LevelCompleteBanner::kFinished)
        {
            const std::string dialog2 = currentLevel().dialog2;
            if (dialog2.empty())
            {
                dialogs.ResetDialog();
                if (statPanel)
                    statPanel->setLevelPassed(IsLevelPassed());
                if (statButler)
                    statButler->appear();
                levelState = LevelStatistics;
            }
            else if (!IsLevelPassed())
            {
                FinishLevel();
            }
            else
            {
                // The dialogue takes the statistics screen's place, not its tally: the level's
                // money still reaches the cash.
                if (isCollectorLevel == 0 && statPanel)
                    statPanel->tallyWithoutPanel();
                dialogs.StartDialog(dialog2, "", 20);
                levelState = LevelDialogAfter;
                dialogTime = 0.0f;
            }
        }
        // Repeated in every update of the ending, so money that appears while the banner is still
        // running is clicked as well.
        field.getDesk().getLevelMoney().clickAll();
    }
    else if (levelState == LevelStatistics && statButler && statPanel)
    {
        statButler->update(dt);
        statPanel->update(dt);
        // The butler's state alone ends the statistics; the panel is updated before the check, so
        // it gets this frame's time too.
        if (statButler->getState() >= 4)
            FinishLevel();
    }
}

// --- Draw ---------------------------------------------------------------------------------------

void ISpyWidget::Draw()
{
    // The order of the calls is the order of the layers: what is drawn later covers what was drawn
    // before. Moving a call changes what hides what.
    field.DrawScene();
    field.DrawFlying();
    if (statButler)
        statButler->draw();
    if (statPanel)
        statPanel->draw();
    interfacePanel.DrawFrame();
    field.DrawDesk();
    if (customersText)
        customersText->Draw(78.0f, 396.0f);
    interfacePanel.Draw();
    // Drawn once per Update: a second Draw without an Update in between leaves the bars out.
    if (updatedSinceDraw)
    {
        DrawWideScreenBarsISpy();
        updatedSinceDraw = false;
    }
    Render::BindFont("HintNumber");
    Render::PrintStringXY(769, 9, std::to_string(gameInfo.getLocalInt("HintsCount", 0)), 1.0f, 0, false, true);
    field.DrawFound();
    Render::BindFont("arial");
    // Without a record for the level the count reads 0.
    const auto level = levelInfos.find(levelName);
    // The record is looked up with find, not through currentLevel(), so that drawing never adds
    // one to the catalogue.
    const int count = level == levelInfos.end() ? 0 : level->second.count;
    Render::PrintStringXY(36, 725, std::to_string(customersServed) + "/" + std::to_string(count), 2.0f);
    if (devMode())
        drawDeveloperTexts();
    levelEffects.Draw();
    dialogs.Draw();
    if (levelState == LevelEnding && completeBanner.getState() != LevelCompleteBanner::kFinished)
    {
        Render::BeginAlpha(completeBanner.getAlpha());
        completeBanner.getLetters().Draw();
        Render::EndAlpha();
    }
    // The chips are drawn apart from the panel itself, so that they lie above the interface, the
    // dialogues and the banner.
    if (statPanel)
        statPanel->drawChips();
    field.DrawEditor();
    taskQueue.Draw();
    if (devMode())
        ShowMemoryUsage(std::to_string(levelSounds().GetMemoryUsageKB()));
}

void ISpyWidget::drawDeveloperTexts()
{
    if (testMode)
    {
        Render::BindFont("NoMoney");
        Render::PrintStringXY(20, 550, "TEST_MODE");
    }
    Render::BindFont("arial");
    Render::PrintStringXY(20, 125, "Level: " + levelName);
    const IPoint mouse = Core::InputState::getMousePos();
    Render::PrintStringXY(746, 143, "x " + std::to_string(mouse.x));
    Render::PrintStringXY(746, 130, "y " + std::to_string(mouse.y));
    Render::PrintStringXY(740, 113, "Track:");
    Render::PrintStringXY(742, 100, musicTrack);
}

// --- Mouse --------------------------------------------------------------------------------------

bool ISpyWidget::MouseDown(const IPoint& point)
{
    // The task queue has the first say in every state, LevelIdle included; a press it takes
    // reaches nothing else.
    if (taskQueue.MouseDown(point))
        return true;
    switch (levelState)
    {
    case LevelIdle:
        return false;
    case LevelDialogBefore:
    case LevelDialogAfter:
        // A click in the dialogue's first second is taken for the click that started it.
        if (dialogTime > 1.0f)
            dialogs.MouseDown(point);
        return false;
    case LevelStatistics:
        // A press anywhere on the sheet is the butler's, its button included: the button only shows
        // itself pressed (its message has no listener), so a player who presses "OK" gets on too.
        if (statPanel)
            statPanel->mouseDown(point);
        if (statButler)
        {
            statButler->click();
            statButler->skip();
        }
        return false;
    default:
        // In edit mode the panel is passed over and the press goes on to the field. While the
        // level is ending the panel still works, but the field gets no more presses.
        if (!editMode && interfacePanel.MouseDown(point))
            return true;
        if (levelState == LevelEnding)
            return false;
        return field.MouseDown(point);
    }
}

void ISpyWidget::MouseDoubleClick(const IPoint& point)
{
    // The second press of a quick pair arrives here, so the task queue gets it as an ordinary
    // press; otherwise two fast clicks on a tutorial would count as one.
    if (!taskQueue.MouseDown(point))
        field.DoubleClick(point);
}

void ISpyWidget::MouseUp(const IPoint& point)
{
    // Unlike a press, a release is not held back by the queue: whatever took the press before must
    // also learn that the button is up.
    taskQueue.MouseUp(point);
    if (levelState == LevelIdle)
        return;
    if (levelState == LevelStatistics)
    {
        if (statPanel)
            statPanel->mouseUp(point);
        return;
    }
    if (!editMode)
        interfacePanel.MouseUp(point);
    field.MouseUp(point);
}

void ISpyWidget::MouseMove(const IPoint& point)
{
    // When the queue takes the pointer, the others are told a place off the screen, not nothing at
    // all; without that they would keep the last position and whatever they highlight there.
    const IPoint p = taskQueue.MouseMove(point) ? IPoint(-1, -1) : point;
    switch (levelState)
    {
    case LevelIdle:
        return;
    case LevelStatistics:
        if (statButler)
            statButler->pointerMoved(p);
        return;
    case LevelDialogBefore:
    case LevelDialogAfter:
        dialogs.MouseMove(p);
        break;
    default:
        field.MouseMove(p);
        break;
    }
    interfacePanel.MouseMove(p);
}

void ISpyWidget::MouseWheel(int steps)
{
    field.Wheel(steps);
}
