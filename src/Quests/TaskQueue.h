#pragma once
// The story tasks of one owner widget (the shop, the level screen), run one at a time: the owner
// adds tasks, sends "Start", and forwards its update, drawing, mouse and the messages meant for the
// queue or its running task. The queue deletes a task only as it finishes and answers true to
// DeleteWhenFinished (a letter task); a task the owner holds (the tutorial) is never deleted here.
#include "math/IPoint.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

class Message;
class TaskBase;
namespace GUI {
class Widget;
}

class TaskQueue
{
public:
    explicit TaskQueue(GUI::Widget* owner) : owner(owner) {}
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Prepares the task, gives it the done key and queues it at the back; nothing starts until
    // "Start". The same task may be queued more than once. Always true.
    bool AddTask(TaskBase* task, const std::string& doneKey);
    // "Start", "ClearQueue", "Stop", "NextTask"; anything else goes to the running task.
    void AcceptMessage(const Message& message);

    void Update(float dt);
    // The running task, the finished tasks that still draw, and with "DevMode" the line
    // "Active task: " with the running task's name.
    void Draw();
    // Finished tasks see the press first; the answer is the running task's.
    bool MouseDown(const IPoint& point);
    bool MouseMove(const IPoint& point);
    void MouseUp(const IPoint& point);

    bool IsIdle() const { return current == nullptr; }
    // Tasks are queued and none runs (the owner then sends "Start").
    bool HasWaitingTasks() const { return !entries.empty() && current == nullptr; }
    std::string GetCurrentTaskName() const;
    TaskBase* getCurrentTask() const { return current; }
    std::size_t getEntryCount() const { return entries.size(); }
    // The task waits in the queue or runs now.
    bool Holds(const TaskBase* task) const
    {
        return task && (current == task || std::find(entries.begin(), entries.end(), task) != entries.end());
    }

private:
    void nextTask();
    // Cancels and drops every entry; the running task runs on.
    void clearEntries();
    // Deletes the dropped tasks that the queue owns, unless running or still queued.
    void reclaim(std::vector<TaskBase*> dropped);
    void finishCurrent();

    [[maybe_unused]] GUI::Widget* owner;
    std::vector<TaskBase*> entries;       // the running task's entry is the front one
    TaskBase* current = nullptr;
    std::string currentKey;               // the running task's done key as it started
    std::vector<TaskBase*> finishedTasks; // finished, not deleted, still updated and drawn
    std::set<TaskBase*> owned;            // queued tasks the queue deletes (letter tasks)
};
