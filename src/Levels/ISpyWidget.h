#pragma once
// The hidden-object level screen ("ISpyWidget" in layer files, the widget "ISpyField" of the layer
// "ISpyField"): the spine of a level. It owns the play field, the interface panel, the tutorial
// and its task queue, the dialogues around a level, the statistics screen and the level's ambient
// sounds and music; it keeps the level state (levelState), updates and draws the level in a fixed
// order, routes the mouse and takes the commands of scripts and game objects.
//
// One exists at a time: ISpyWidget::instance (customers and hint objects send it commands).
#include "Characters/DialogContainer.h"
#include "Estate/AmbientSoundSet.h"
#include "GUI/EffectsContainer.h"
#include "GUI/Widget.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/ISpyLevelVariant.h"
#include "Levels/InterfacePanel.h"
#include "Levels/LevelCompleteBanner.h"
#include "Levels/StatButler.h"
#include "Levels/StatPanel.h"
#include "Quests/TaskQueue.h"
#include "Quests/TaskTutorial.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ISpyWidget : public GUI::Widget
{
public:
    static constexpr const char* kSettingsFile = "ISpySettings.xml";
    static constexpr float kDuckSeconds = 4.0f;

    static ISpyWidget* instance;

    ISpyWidget(const std::string& name, const TiXmlElement* element);
    ~ISpyWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    static constexpr const char* kLevelListFile = "Levels.xml";

    void ReadSettings();
    // The "level" records of "LevelMap" in "Levels.xml"; in test mode their ids are the test list.
    void LoadLevelList();
    // Writes the level's complexity map into the developer data folder (DevMode only); false when
    // nothing was written.
    static bool GenerateComplexityMap(const std::string& levelPath);
    void StartLevel(const std::string& levelId);
    // As StartLevel, as a collector level: the field lock stays, "LevelsAfterCollector" is 0.
    void StartCollectorLevel(const std::string& levelId);
    // The tutorial arrow for the step named by the data ("pos", "hw": the object it points at).
    void ShowTutorialStep(const Message& message);
    // The arrow's variables: "arrrow_angle", "left", "arrrow_pos", "pos", "field_pos", "hw".
    static VariableSet tutorialArrow(const Message& message);
    void InitLevel();
    // "SetNextLevelName": the variant of the next level from the player's progress ("LevelName").
    // After a lost level it keeps that level's variant: the same level comes again.
    void SetNextLevelName();
    // "preinit level": the level to play (bonus, collector or the variant's turn), its balance
    // values and its music.
    void PreinitLevel();
    // The first step of "end level": remaining customers, times and the collector's payment.
    void StoreLevelResult();
    // A new estate stage: the variants the player skipped in the stage just left count as played.
    void StartNewIter();
    bool IsLevelPassed();
    void FinishLevel();

    // The music's volume t seconds after the start jingle began.
    static float duckVolume(float t);

    ISpyField& getField() { return field; }
    DialogContainer& getDialogs() { return dialogs; }
    TaskTutorial& getTutorial() { return tutorial; }
    StatPanel* getStatPanel() { return statPanel.get(); }
    StatButler* getStatButler() { return statButler.get(); }
    LevelCompleteBanner& getBanner() { return completeBanner; }
    std::map<std::string, ISpyLevelInfo>& getLevelInfos() { return levelInfos; }
    const std::vector<std::string>& getTestLevels() const { return testLevels; }
    const std::map<std::string, ISpyLevelVariant>& getLevelVariants() const { return levelVariants; }
    const std::vector<ISpyIterationList>& getIterLevels() const { return iterLevels; }
    const std::string& getLevelName() const { return levelName; }
    void setLevelName(const std::string& id) { levelName = id; }
    int getCustomersServed() const { return customersServed; }
    bool isFieldLocked() const { return fieldLocked; }
    int getHelpModeOff() const { return helpModeOff; }
    float getHelpShade() const { return helpShade; }
    float getIdleTime() const { return idleTime; }
    float getMusicDuckTime() const { return musicDuckTime; }
    float getDialogTime() const { return dialogTime; }
    bool isUpdatedSinceDraw() const { return updatedSinceDraw; }
    bool isTutorialStarted() const { return tutorialStarted; }
    bool isCountsLevel() const { return countsLevel; }
    bool isPreinitDone() const { return preinitDone; }
    const std::string& getMusicTrack() const { return musicTrack; }

private:
    // The command table; true when the command ends the message's road (it is not passed on).
    bool runCommand(const Message& message);
    // The commands of the level's road and sequence; false when the message is none of them.
    bool sequenceCommand(const Message& message);
    // Level state, field lock, help mode and the customers' reports.
    void stateCommand(const Message& message);
    void developerKey(int code);
    // Developer key c: the current level (or the next variant's collector level) as collector level.
    void collectorKey();
    void startLevelJingle();
    // "Find Item": false outside play (the message then goes no further).
    bool customerServed();
    // "OnFreeCustomer": a first-level tutorial waiting for the first customer lets the others come.
    void customerLeft();
    void endLevel();
    void exitFromMenu();
    // "RestartLevel"; true when the message ends here (test mode).
    bool restartLevel();
    // The variant named by "LevelName" (chosen anew when it names none); null when there is none.
    const ISpyLevelVariant* nextVariant();
    // The level of the variant whose turn it is (by how often it was played); empty without one.
    std::string levelFromVariant();
    void queueFirstLevelTutorials(bool normalLevel);
    // The first step as a task of the tutorial, then every step.
    void queueTutorial(std::initializer_list<const char*> steps);
    // The desk's counter text: served customers, and the level's customers when not negative.
    void showCustomerCount(int customers);
    void advanceLevelCounters();
    // "LoadLevel", "StartTestMode", "PrevLevelTest", "NextLevelTest"; true when the message ends here.
    bool testModeCommand(const Message& message);
    void loadLevelCommand(const std::string& levelId);
    void loadTestLevel(int index);
    // The record of that id, else the first record (an empty one when there is none).
    ISpyLevelInfo& levelRecord(const std::string& levelId);
    void duckMusic(float dt);
    void updateHintTutorials(float dt);
    void updateLevelEnd(float dt);
    void drawDeveloperTexts();
    // The record of the current level; an empty one is added when there is none.
    ISpyLevelInfo& currentLevel();
    void startPlay();
    // Steps common to both level starts: served count, state, ambient sounds, field, panels.
    void beginLevel(ISpyLevelInfo& info);
    // "LevelVariant" and the "IterLevel" lists of the level list.
    void readLevelVariants(rapidxml::xml_node<char>* root);
    void readIterationLists(rapidxml::xml_node<char>* root);
    // "ShowTutorial", "OnClickTutorialList", "ClearTutorial" and the skip buttons; false for others.
    bool tutorialCommand(const Message& message);
    // "TutSkipBtn", "SkipTrainNo", "SkipTrainYes" with the data "press".
    bool skipButton(const Message& message);

    std::vector<std::string> testLevels;
    bool countsLevel = true;
    // Set by the finish of a lost level (not a bonus level), taken by the next variant choice.
    bool replayLostLevel = false;
    bool updatedSinceDraw = false;
    bool tutorialStarted = false;
    float idleTime = 0.0f;
    std::string musicTrack = "ISpyTrack5";
    // The level's controls a tutorial step may point at: none yet.
    HandButtonWithBlick::Registry tutorialSteps;
    TaskTutorial tutorial;
    TaskQueue taskQueue;
    DialogContainer dialogs;
    int helpModeOff = 1;
    float helpShade = 0.0f;
    EffectsContainer levelEffects;
    float musicDuckTime = kDuckSeconds;
    std::string levelName;
    std::map<std::string, ISpyLevelInfo> levelInfos;
    ISpyField field;
    InterfacePanel interfacePanel;
    AmbientSoundSet ambientSounds;
    int customersServed = 0;
    LevelCompleteBanner completeBanner;
    std::unique_ptr<StatButler> statButler;
    std::unique_ptr<StatPanel> statPanel;
    bool fieldLocked = false;
    bool needComplex = false;
    bool preinitDone = true;
    std::map<std::string, ISpyLevelVariant> levelVariants;
    std::vector<ISpyIterationList> iterLevels;
    TText* customersText = nullptr;
    float dialogTime = 0.0f;
};
