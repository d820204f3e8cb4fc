#pragma once
// The tutorial task of a screen: named steps read from a step file, queued by name by the owner and
// shown one after another as a speech window with a text and an animated head, optional arrows, an
// OK button and other buttons, a highlighted area or a pass-through rectangle, a pointer to one of
// the owner's controls and a skip panel. The owner holds it by value and runs it as a task of its
// task queue; it is finished when its last step has hidden.
//
// States: 0 idle, 1 waiting the step's "wait", 2 avatar in, 3 short pause, 4 window and text in,
// 5 shown (waiting for the player), 6 window and text out, 7 avatar out (or held, fully hidden).
#include "Core/App/Message.h"
#include "Quests/TaskBase.h"
#include "Quests/TutorialStep.h"
#include "Shell/HandButtons/HandButtonWithBlick.h"
#include "math/FPoint.h"
#include "math/IRect.h"

#include "Core/Resources/GroupHold.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HandButtonSimple;

class TaskTutorial : public TaskBase
{
public:
    static constexpr const char* kSkipStepName = "Tutorial-Skip";

    // Reads "Tutorial_Settings.xml" and, when it could, makes the skip button "TutSkipBtn".
    // controls: the owner's controls by name that a step may point at (not owned; may be null).
    TaskTutorial(GUI::Widget* owner, HandButtonWithBlick::Registry* controls);
    TaskTutorial(GUI::Widget* owner, HandButtonWithBlick::Registry& controls) : TaskTutorial(owner, &controls) {}
    ~TaskTutorial() override;

    // Replaces every step by the file's; a file that cannot be read leaves the steps (logged).
    // Nothing pending or current survives a load, so no pointer outlives its step.
    void LoadTutorials(const std::string& fileName);
    // Queues the step of that name (unknown names do nothing) and sets its needSwitch.
    void AddTutorial(const std::string& stepName, bool needSwitch);
    // Drops the first pending entry of that name.
    void RemoveTutorial(const std::string& stepName);
    // With nothing pending only the empty name is current.
    bool IsCurrentStep(const std::string& stepName) const;
    // Closes the shown step: at once when shown or waiting, as soon as it is shown while it comes
    // in; never while a paused step holds. The flag plays no part.
    void HideTutorial(bool flag = false);
    void SetHoldAfterHide(bool on) { hold = on; }
    // The owner is about to delete the buttons a step may point at: the step stops using its own.
    void ForgetControl() { control = nullptr; }
    bool IsRunning() const { return state != 0; }
    bool IsNotWaitingForClick() const { return state != 5; }

    // --- Task
    void Start() override;
    bool Update(float dt) override;
    void Draw() override;
    bool IsFinished() override { return state == 0; }
    // "Start", "Clear", "AddTutorial", the skip button's "press", "FindTarget", "SetTextAttribute",
    // "SkipTrainYes"'s "press".
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    bool MouseMove(const IPoint& point) override;
    bool MouseUp(const IPoint& point) override;
    void Prepare() override;
    bool DeleteWhenFinished() override { return false; }

    // --- What tests and the drawing read
    int getState() const { return state; }
    const TutorialStep* getCurrentStep() const { return currentStep; }
    const std::vector<TutorialStep*>& getPending() const { return pending; }
    TutorialStep* findStep(const std::string& stepName);
    float getAvatarAlpha() const { return avatarAlpha; }
    float getAvatarScale() const { return avatarScale; }
    float getDialogScale() const { return dialogScale; }
    float getTextAlpha() const { return textAlpha; }
    float getSkipProgress() const { return skipProgress; }
    bool isHolding() const { return hold; }
    int getWindowWidth() const { return windowWidth; }
    int getWindowHeight() const { return windowHeight; }
    HandButtonSimple* getSkipButton() const { return skipButton.get(); }

private:
    bool NextStep(bool restart);
    bool NextNeedsSwitch() const;
    void clear();
    void addTutorialMessage(const Message& message);
    void setTextAttribute(const Message& message);
    void skipPressed();
    void skipConfirmed();
    void measureWindow(TutorialStep& step);

    void updateSkipPanel(float dt);
    void updateState(float dt);
    void updateWait(float dt);
    void updateAvatarIn(float dt);
    void updatePause(float dt);
    void updateTextIn(float dt);
    void updateShown(float dt);
    void updateTextOut(float dt);
    void updateAllOut(float dt);

    bool pressThroughStep(TutorialStep& step, const IPoint& point);
    bool auraOpaqueAt(const TutorialStep& step, const IPoint& point) const;

    FPoint windowPosition() const;
    void mirror() const;
    void drawDeveloperAid(const TutorialStep& step) const;
    void drawAvatarFrame(const TutorialStep& step, const FPoint& p) const;
    void drawAvatar(const TutorialStep& step, const FPoint& p) const;
    void drawWindow(TutorialStep& step, const FPoint& p);
    void drawClickHint() const;
    void drawSkipPanel();

    TutorialSteps steps;
    std::vector<TutorialStep*> pending;  // into steps; while a step runs it is pending[0]
    TutorialStep* currentStep = nullptr;
    std::string showFunction;
    std::string hideFunction;
    HandButtonWithBlick::Registry* controls = nullptr;
    HandButtonWithBlick* control = nullptr;

    int state = 0;
    float stateTime = 0.0f;
    float stepTime = 0.0f;
    float shownTime = 0.0f;
    float clickHintTime = -20.0f;
    float moveProgress = 1.0f;
    FPoint moveFrom;
    bool hold = false;
    bool finishRequested = false;
    IRect textRect;
    int windowWidth = 0;
    int windowHeight = 0;

    float avatarAlpha = 0.0f;
    float avatarScale = 0.0f;
    float dialogScale = 0.0f;
    float textAlpha = 0.0f;

    std::unique_ptr<HandButtonSimple> skipButton;
    // The steps' pictures and sounds ("Tutorial") are on the device while a step shows.
    Core::GroupHold pictures{"Tutorial"};
    IPoint skipButtonPos{400, 580};
    bool skipVisible = false;
    float skipProgress = 0.0f;
};
