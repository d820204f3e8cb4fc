#pragma once
// The tutorial task of a screen: steps read from a steps file, shown one at a time. Until the
// tutorial arrives this is a stand-in with no step ever current, so nothing waits for it.
#include "Core/App/Message.h"
#include "Quests/TaskBase.h"

#include <map>
#include <string>

class TaskTutorial : public TaskBase
{
public:
    TaskTutorial(GUI::Widget* owner, std::map<std::string, std::string>& steps) : TaskBase("TaskTutorial", owner), steps(steps) {}

    void Start() override {}
    bool Update(float) override { return true; }
    bool IsFinished() override { return true; }

    void LoadTutorials(const std::string& file);
    void AddTutorial(const std::string& step, bool flag) {}
    void RemoveTutorial(const std::string& name) {}
    // With no step queued, only the empty name is current.
    bool IsCurrentStep(const std::string& name) const { return name == currentStep; }
    // The stand-in never queues a step itself; tests make one current here.
    void SetCurrentStep(const std::string& name) { currentStep = name; }
    void HideTutorial(bool flag) {}
    void SetHoldAfterHide(bool flag) {}
    bool IsNotWaitingForClick() const { return true; }
    // "Clear", "AddTutorial" and the skip buttons' "press".
    void AcceptMessage(const Message& message) override {}

private:
    [[maybe_unused]] std::map<std::string, std::string>& steps;
    std::string currentStep;
};
