/*
 * Runs a tutorial as a state machine over a list of steps. A step file fills the table of steps;
 * pending and currentStep only point into it, and the step on show normally stands at the front of
 * pending. Update() drives the state: 1 waits, 2 brings the avatar in, 3 pauses, 4 opens the text,
 * 5 shows it, 6 closes it, 7 hides the rest, and 0 is idle. Clicks, messages and timers ask for
 * the end of a step through HideTutorial(), and NextStep() moves the list on. The table must be
 * loaded before steps are added, since unknown names are not queued.
 */
#include "Quests/TaskTutorial.h"

#include "Characters/TrainPortrait.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Log.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "GUI/Widget.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/TutorialSettings.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/HandButtons/HandButtonSimple.h"

#include <algorithm>

namespace {

// Window size around the text: margins 46 + 33 across, 33 + 32 down; a button row adds 40.
constexpr int kWindowExtraWidth = 79;
constexpr int kWindowExtraHeight = 65;
constexpr int kButtonRowHeight = 40;
constexpr int kSmallestWindowWidth = 179;
constexpr int kSmallestWindowHeight = 109;
// The click hint shows this long after the text's own show time.
constexpr float kClickHintAfterText = 3.0f;

// How far a timed phase advances in dt; a phase of no length ends at once.
float phaseStep(float dt, float duration)
{
    // Callers sum this and end the phase above 1, which is why 2 is enough; dt 0.1 with a duration
    // of 0.5 adds 0.2.
    return duration > 0.0f ? dt / duration : 2.0f;
}

void hideGardenQuestToolTips()
{
    Layer* garden = Core::GUIManager::getLayer("Garden");
    if (!garden)
        return;
    if (GUI::Widget* widget = garden->getWidget("Garden"))
        widget->AcceptMessage(Message("HideAllQuestToolTips"));
}

} // namespace

TaskTutorial::TaskTutorial(GUI::Widget* owner, HandButtonWithBlick::Registry* controls)
    : TaskBase("TaskTutorial", owner), controls(controls)
{
    if (!TutorialSettings::get().Read())
        return;
    skipButtonPos.x = TutorialSettings::get().skipPanelCentreX;
    skipButton = std::make_unique<HandButtonSimple>("TutSkipBtn", owner, 0, 0, getSceneTexture("#SkipTutorialNormal"),
                                                    getSceneTexture("#SkipTutorialActive"),
                                                    getSceneTexture("#SkipTutorialPressed"));
}

TaskTutorial::~TaskTutorial() = default;

// --- Steps ----------------------------------------------------------------------------------------

void TaskTutorial::LoadTutorials(const std::string& fileName)
{
    TutorialStepFile file;
    if (!file.Load(fileName))
        return;
    // Every pointer into the table goes before the steps do.
    clear();
    // clear() keeps the current step, so it is dropped here, before ReadSteps() refills the table
    // it points into.
    currentStep = nullptr;
    control = nullptr;
    showFunction = file.getShowFunction();
    hideFunction = file.getHideFunction();
    file.ReadSteps(steps, owner);
}

TutorialStep* TaskTutorial::findStep(const std::string& stepName)
{
    const auto found = steps.find(stepName);
    return found == steps.end() ? nullptr : &found->second;
}

// The switch flag is stored in the step, not in its queue entry: queuing one step twice gives both
// entries the later flag.
void TaskTutorial::AddTutorial(const std::string& stepName, bool needSwitch)
{
    if (TutorialStep* step = findStep(stepName)) {
        step->needSwitch = needSwitch;
        pending.push_back(step);
    }
}

void TaskTutorial::RemoveTutorial(const std::string& stepName)
{
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [&](const TutorialStep* step) { return step->name == stepName; });
    if (found != pending.end())
        pending.erase(found);
}

bool TaskTutorial::IsCurrentStep(const std::string& stepName) const
{
    return pending.empty() ? stepName.empty() : pending.front()->name == stepName;
}

// The step on show is pending[0], so the next is pending[1]. With none behind it the answer is
// true, and the avatar leaves too.
bool TaskTutorial::NextNeedsSwitch() const
{
    return pending.size() >= 2 ? pending[1]->needSwitch : true;
}

// With restart the front step begins and stays queued; without it the front step is dropped and
// the one behind it begins. False means that no step began.
bool TaskTutorial::NextStep(bool restart)
{
    if (pending.empty())
        return false;
    shownTime = 0.0f;
    FPoint previousPos(0.0f, 0.0f);
    if (!restart) {
        previousPos = FPoint(pending.front()->pos);
        pending.erase(pending.begin());
    } else {
        skipProgress = 0.0f;
    }
    if (pending.empty()) {
        // The ended step has already left pending, so its name comes from currentStep, copied for
        // the hide script before the pointer is nulled.
        const std::string lastName = currentStep ? currentStep->name : std::string();
        currentStep = nullptr;
        control = nullptr;
        if (!lastName.empty() && !hideFunction.empty())
            CallLuaFunctionWithString(hideFunction.c_str(), lastName);
        return false;
    }
    currentStep = pending.front();
    TutorialStep& step = *currentStep;
    // Only a step that keeps the avatar and stands elsewhere slides over from the old position;
    // Update() brings moveProgress from 0 to 1 in a second.
    if (!step.needSwitch && FPoint(step.pos) != previousPos && !restart) {
        moveProgress = 0.0f;
        moveFrom = previousPos;
    } else {
        moveProgress = 1.0f;
    }
    textAlpha = stepTime = 0.0f;
    finishRequested = false;
    control = nullptr;
    if (!step.controlName.empty() && controls) {
        const auto found = controls->find(step.controlName);
        if (found != controls->end())
            control = found->second;
    }
    stateTime = 0.0f;
    state = 1;
    measureWindow(step);
    // Counts up to 0, when the hint is due: a text show time of 2 gives -5, so five seconds pass
    // first.
    clickHintTime = -(step.textShowTime + kClickHintAfterText);
    hold = step.paused;
    if (step.avatar)
        step.avatar->Restart(step.useSpeak, step.speechPause, step.textShowTime);
    pictures.hold();
    // Last: the script may queue or clear steps of its own.
    if (!showFunction.empty())
        CallLuaFunctionWithString(showFunction.c_str(), step.name);
    return true;
}

void TaskTutorial::measureWindow(TutorialStep& step)
{
    IPoint size(0, 0);
    if (step.text) {
        step.text->Rebuild();
        size = step.text->getSize();
    }
    textRect = IRect(0, 0, size.x, size.y);
    // A text of 200 by 50 with buttons gives 279 by 155 (50 + 65 + 40); the step's own minimum
    // width can widen it further.
    windowWidth = std::max(size.x + kWindowExtraWidth, kSmallestWindowWidth);
    windowHeight = size.y + kWindowExtraHeight + (step.hasButtons() ? kButtonRowHeight : 0);
    windowHeight = std::max(windowHeight, kSmallestWindowHeight);
    windowWidth = std::max(windowWidth, step.minWidth);
}

// Ends the step as its state allows: a shown text starts to close, a step still waiting is passed
// over at once, and in other states the request is noted, for updateShown() to carry out once the
// text is in.
void TaskTutorial::HideTutorial(bool)
{
    if (state == 7 && hold)
        return;
    stateTime = 0.0f;
    if (state == 5) {
        state = 6;
        sceneSounds().PlaySample("TrainOut", false);
    } else if (state == 1) {
        if (!NextStep(false))
            state = 0;
    } else {
        finishRequested = true;
    }
    // From state 5 the leaving step is still in front, so this takes the following step's skip
    // flag. A step that follows without a switch bypasses updateWait(), where the flag is
    // otherwise read.
    skipVisible = pending.size() >= 2 && pending[1]->skip;
}

// Leaves currentStep and the table alone: the step stays current, unseen and no longer advancing,
// until NextStep() or a load replaces it.
void TaskTutorial::clear()
{
    pending.clear();
    state = 0;
    avatarAlpha = textAlpha = avatarScale = dialogScale = 0.0f;
    // The skip panel is not faded by the alphas: without this it would stay where it was.
    skipProgress = 0.0f;
    skipVisible = false;
}

// --- Task -----------------------------------------------------------------------------------------

void TaskTutorial::Start()
{
    AcceptMessage(Message("Start"));
}

// TaskQueue::AddTask() calls this, so queuing the task empties pending. Steps for the run are
// added after that; added before, they are lost.
void TaskTutorial::Prepare()
{
    AcceptMessage(Message("Clear"));
}

void TaskTutorial::AcceptMessage(const Message& message)
{
    if (message.is("Start")) {
        if (!pending.empty())
            NextStep(true);
    } else if (message.is("Clear")) {
        clear();
    } else if (message.is("AddTutorial")) {
        addTutorialMessage(message);
    } else if (message.is("TutSkipBtn", "press")) {
        skipPressed();
    } else if (message.is("FindTarget")) {
        if (state == 5)
            HideTutorial();
    } else if (message.is("SetTextAttribute")) {
        setTextAttribute(message);
    } else if (message.is("SkipTrainYes", "press")) {
        skipConfirmed();
    }
}

void TaskTutorial::addTutorialMessage(const Message& message)
{
    VariableSet variables = message.getVariables();
    const std::string stepName = message.getData();
    const bool needSwitch = variables.findName("need_switch") ? variables.getBool("need_switch") : true;
    TutorialStep* step = findStep(stepName);
    AddTutorial(stepName, needSwitch);
    if (!variables.findName("pos"))
        return;
    // Placing a step that was not queued would move whichever step happens to be last.
    if (!step) {
        logMessage("Tutorial: no step " + stepName + " to place; its position is ignored");
        return;
    }
    // These changes go into the table's own step, so later showings keep them. The variable names
    // have three r's, and the sender must spell them so.
    step->arrows.assign(1, TutorialArrow(variables.getFloat("arrrow_angle"), TutorialArrow::kDefaultSize, 0.0f,
                                         variables.getPoint("arrrow_pos")));
    step->pos = variables.getPoint("pos");
    step->orientRight = !variables.getBool("left");
    if (variables.findName("hw")) {
        const IPoint hw = variables.getPoint("hw");
        const IPoint centre = variables.getPoint("field_pos");
        // The field is 3 wider on each side: hw 40 by 20 around (100, 100) gives 46 by 26 with its
        // corner at (77, 87).
        const int w = hw.x + 6;
        const int h = hw.y + 6;
        step->field = IRect(centre.x - w / 2, centre.y - h / 2, w, h);
    }
}

void TaskTutorial::setTextAttribute(const Message& message)
{
    VariableSet variables = message.getVariables();
    const std::string id = variables.getString("id");
    if (pending.empty()) {
        logMessage("Tutorial: no step pending for the text attribute " + id);
        return;
    }
    if (TText* text = pending.front()->text) {
        text->setVariable(id, variables.getString("text"));
        text->Rebuild();
    }
}

void TaskTutorial::skipPressed()
{
    // The question can cut in only while the step is shown, held hidden or still waiting.
    // Otherwise the press is noted and ends the step once its text is in.
    const bool canAsk = state == 5 || (state == 7 && hold) || state == 1;
    if (!canAsk || pending.empty()) {
        finishRequested = true;
        return;
    }
    TutorialStep* question = findStep(kSkipStepName);
    if (!question) {
        // Without the question the press answers it: the tutorial ends after this step.
        logMessage(std::string("Tutorial: no step ") + kSkipStepName + "; skipping without asking");
        skipConfirmed();
        return;
    }
    TutorialStep* interrupted = pending.front();
    interrupted->needSwitch = true;
    question->needSwitch = true;
    // The question is inserted second, so it lands in front: [A, B] becomes [A, question, A, B].
    // The leading A is dropped on leaving, and the second one shows it again if the tutorial goes
    // on.
    pending.insert(pending.begin() + 1, interrupted);
    pending.insert(pending.begin() + 1, question);
    if (state == 5) {
        // Released first, or a paused step would stay hidden in state 7 and the question would not
        // come.
        hold = false;
        HideTutorial();
    } else if (state == 7) {
        hold = false;
    } else {
        NextStep(false);
    }
}

void TaskTutorial::skipConfirmed()
{
    HideTutorial();
    // HideTutorial() may have ended the last step, hence the test. After a shown question the
    // front entry stays because NextStep() drops it later: [question, A, B] becomes [question],
    // then empty.
    if (currentStep && !pending.empty())
        pending.resize(1);
}

// --- Update ---------------------------------------------------------------------------------------

bool TaskTutorial::Update(float dt)
{
    if (state == 0) {
        // Nothing shows (a cleared step is still drawn, unseen, until the next one comes).
        if (!currentStep)
            pictures.letGo();
        return pending.empty();
    }
    if (!currentStep)
        return false;
    moveProgress = std::min(moveProgress + dt, 1.0f);
    updateSkipPanel(dt);
    currentStep->buttons.Update(dt);
    if (currentStep->avatar)
        currentStep->avatar->Update(dt);
    stepTime += dt;
    clickHintTime += dt;
    // Comes after the other updates, since it may end the step and null currentStep, which they
    // use.
    updateState(dt);
    return IsFinished();
}

void TaskTutorial::updateSkipPanel(float dt)
{
    // The panel moves in or out over a second and stays away while a step waits; the mouse methods
    // use the button only at full progress.
    const bool waiting = state == 1 && stateTime < currentStep->wait;
    if (skipVisible && !waiting) {
        if (skipButton)
            skipButton->Update(dt);
        skipProgress = std::min(skipProgress + dt, 1.0f);
    } else {
        skipProgress = std::max(skipProgress - dt, 0.0f);
    }
}

void TaskTutorial::updateState(float dt)
{
    switch (state) {
    case 1: updateWait(dt); break;
    case 2: updateAvatarIn(dt); break;
    case 3: updatePause(dt); break;
    case 4: updateTextIn(dt); break;
    case 5: updateShown(dt); break;
    case 6: updateTextOut(dt); break;
    case 7: updateAllOut(dt); break;
    default: break;
    }
}

void TaskTutorial::updateWait(float dt)
{
    stateTime += dt;
    textAlpha = 0.0f;
    if (stateTime > currentStep->wait) {
        stateTime = 0.0f;
        skipVisible = currentStep->skip;
        currentStep->wait = 0.0f; // only the first showing after a load waits
        state = 2;
    }
}

void TaskTutorial::updateAvatarIn(float dt)
{
    const TutorialSettings& settings = TutorialSettings::get();
    stateTime += phaseStep(dt, currentStep->appearAvatar);
    if (stateTime <= 1.0f) {
        avatarScale = settings.avatarAppear.getGlobalFrame(stateTime);
        avatarAlpha = stateTime;
    } else {
        state = 3;
        stateTime = 0.0f;
        avatarAlpha = 1.0f;
        avatarScale = settings.avatarAppear.getGlobalFrame(1.0f);
        sceneSounds().PlaySample("TrainIn", false);
    }
    dialogScale = textAlpha = 0.0f;
}

void TaskTutorial::updatePause(float dt)
{
    stateTime += dt;
    // After updateWait() the wait is already zeroed. A step that follows without a switch arrives
    // straight from updateTextOut() instead, so its wait runs here, with the avatar in view.
    if (stateTime > currentStep->wait)
        state = 4;
    avatarScale = TutorialSettings::get().avatarAppear.getGlobalFrame(1.0f);
    avatarAlpha = 1.0f;
    textAlpha = dialogScale = 0.0f;
}

void TaskTutorial::updateTextIn(float dt)
{
    const TutorialSettings& settings = TutorialSettings::get();
    stateTime += phaseStep(dt, currentStep->appearText);
    if (stateTime <= 1.0f) {
        dialogScale = settings.dialogAppear.getGlobalFrame(stateTime);
        textAlpha = stateTime;
    } else {
        state = 5;
        // shownTime starts again here, so a click delay measured by it begins with the text fully
        // in.
        stateTime = shownTime = 0.0f;
        dialogScale = settings.dialogAppear.getGlobalFrame(1.0f);
        textAlpha = avatarAlpha = 1.0f;
    }
}

void TaskTutorial::updateShown(float dt)
{
    shownTime += dt;
    if (control)
        control->Blick();
    if (finishRequested) {
        finishRequested = false;
        HideTutorial();
        return;
    }
    stateTime += dt;
    textAlpha = 1.0f;
    if (currentStep->autoHide && stateTime > currentStep->show)
        HideTutorial();
}

void TaskTutorial::updateTextOut(float dt)
{
    stateTime += phaseStep(dt, currentStep->hideText);
    float v = stateTime;
    if (v > 1.0f) {
        stateTime = 0.0f;
        if (!NextNeedsSwitch()) {
            // The avatar stays; only the text changes.
            NextStep(false);
            // Must follow NextStep(), which sets state 1: overriding it leaves out the first wait
            // and the avatar's entrance.
            state = 3;
            sceneSounds().PlaySample("TrainIn", false);
        } else {
            state = 7;
        }
        v = 1.0f;
    }
    dialogScale = TutorialSettings::get().dialogHide.getGlobalFrame(v);
    textAlpha = dialogScale;
    avatarAlpha = 1.0f;
}

void TaskTutorial::updateAllOut(float dt)
{
    const TutorialSettings& settings = TutorialSettings::get();
    stateTime += phaseStep(dt, currentStep->hideAll);
    if (stateTime <= 1.0f) {
        dialogScale = textAlpha = 0.0f;
        avatarScale = settings.avatarHide.getGlobalFrame(stateTime);
        avatarAlpha = std::clamp(1.0f - stateTime, 0.0f, 1.0f);
        return;
    }
    // Pinned at the end while held: the first frame after the release steps past 1 again and moves
    // on.
    stateTime = 1.0f;
    dialogScale = avatarAlpha = textAlpha = 0.0f;
    avatarScale = settings.avatarHide.getGlobalFrame(1.0f);
    if (hold)
        return; // fully hidden until released
    stateTime = 0.0f;
    state = NextStep(false) ? 1 : 0;
}

// --- Mouse ----------------------------------------------------------------------------------------

bool TaskTutorial::auraOpaqueAt(const TutorialStep& step, const IPoint& point) const
{
    // The pointer, in the aura picture's pixels.
    return step.auraTexture->hitTest(point - step.auraPos);
}

bool TaskTutorial::MouseDown(const IPoint& point)
{
    if (!currentStep)
        return false;
    if (skipProgress >= 1.0f && skipButton && skipButton->MouseDown(point))
        return true;
    // Kept because HideTutorial() can move a waiting step on and change currentStep; the rest of
    // the press still belongs to this step.
    TutorialStep* const step = currentStep;
    const bool listening = state == 5 || (state == 7 && hold) || (state == 1 && step->skipWait);
    if (!listening)
        return step->mouseDownBlock;
    if (step->buttons.MouseDown(point))
        return true;
    if (step->continueWithoutButton) {
        // shownTime counts from the text being fully in, stepTime below from the start of the
        // step: with a click delay of 1, this branch opens a second after the text is in.
        if (shownTime > step->clickDelay && state == 5) {
            if (owner)
                owner->AcceptMessage(Message("TutorialClickWithoutButton"));
            // The owner may have cleared or reloaded the tutorial.
            if (currentStep != step)
                return true;
            HideTutorial();
        }
    } else if (step->mouseDownBlock && step->continueFlag && stepTime > step->clickDelay) {
        HideTutorial();
    }
    // Without a control, the aura alone decides if there is one; otherwise a press inside the
    // field goes through to the scene.
    if (!control) {
        if (step->hasAura())
            return pressThroughStep(*step, point);
        if (step->field.x > -10 && step->field.Contains(point))
            return false;
    } else if (control->MouseDown(point)) {
        return true;
    }
    if (step->avatar)
        step->avatar->OnClick(point - step->pos);
    return step->mouseDownBlock;
}

// A press on the aura goes on to the scene; around it the tutorial keeps it.
bool TaskTutorial::pressThroughStep(TutorialStep& step, const IPoint& point)
{
    if (!auraOpaqueAt(step, point))
        return true;
    if (!step.auraScript.empty()) {
        // Copied, since hiding or the script may reload the table and destroy the step that holds
        // the string.
        const std::string script = step.auraScript;
        HideTutorial();
        CallLuaFunctionWithMessage(script.c_str(), Message("OnClickTutorialAura", getName()));
        hideGardenQuestToolTips();
    }
    return false;
}

bool TaskTutorial::MouseMove(const IPoint& point)
{
    if (!currentStep)
        return false;
    if (skipProgress >= 1.0f && skipButton) {
        bool handled = false;
        skipButton->MouseMove(point, &handled);
        if (skipButton->hovered)
            return true;
    }
    TutorialStep& step = *currentStep;
    bool handled = false;
    step.buttons.MouseMove(point, &handled);
    // False leaves the hover to what lies under the pointer: the control, the opaque part of the
    // aura or the field. Elsewhere the avatar looks at the pointer and the step decides whether to
    // block.
    if (control) {
        bool overControl = false;
        control->MouseMove(point, &overControl);
        if (control->hovered)
            return false;
    } else if (step.hasAura()) {
        if (auraOpaqueAt(step, point)) {
            if (!step.auraScript.empty())
                hideGardenQuestToolTips();
            return false;
        }
    } else if (step.field.x > -50 && step.field.Contains(point)) {
        return false;
    }
    if (step.avatar)
        step.avatar->LookAt(point - step.pos);
    return step.mouseMoveBlock;
}

bool TaskTutorial::MouseUp(const IPoint& point)
{
    if (!currentStep)
        return false;
    if (skipProgress >= 1.0f && skipButton)
        skipButton->MouseUp(point);
    TutorialStep& step = *currentStep;
    step.buttons.MouseUp(point);
    // A completed press on the control ends the step; in states 2 to 4 HideTutorial() only notes
    // it until the text is shown.
    if (control && control->CheckPress(point))
        HideTutorial();
    return step.mouseDownBlock;
}
