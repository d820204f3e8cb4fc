#pragma once
// The queue of story tasks that its owner widget runs one at a time. Until the tasks themselves
// arrive this is a stand-in: it keeps no task, so nothing ever waits in it or takes the mouse.
#include "Core/App/Message.h"
#include "math/IPoint.h"

#include <set>
#include <string>

namespace GUI {
class Widget;
}
class TaskTutorial;

class TaskQueue
{
public:
    explicit TaskQueue(GUI::Widget* owner) : owner(owner) {}

    // Logs the first offer of each task: the level screen offers its hint task every frame while
    // the player waits, and a line per frame would grow the log without end.
    bool AddTask(TaskTutorial* task, const std::string& doneKey);
    // "Start" and "Stop".
    void AcceptMessage(const Message& message) {}
    bool HasWaitingTasks() const { return false; }
    bool IsIdle() const { return true; }
    std::string GetCurrentTaskName() const { return ""; }

    void Update(float dt) {}
    void Draw() {}
    bool MouseDown(const IPoint& point) { return false; }
    void MouseUp(const IPoint& point) {}
    bool MouseMove(const IPoint& point) { return false; }

private:
    [[maybe_unused]] GUI::Widget* owner;
    std::set<std::string> offeredKeys;
};
