#include "Quests/TaskQueue.h"

#include "Core/App/Message.h"
#include "Quests/TaskBase.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/GameState/GameInfo.h"

#include <algorithm>

TaskQueue::~TaskQueue()
{
    std::vector<TaskBase*> dropped = entries;
    dropped.push_back(current);
    current = nullptr;
    entries.clear();
    finishedTasks.clear();
    reclaim(std::move(dropped));
}

bool TaskQueue::AddTask(TaskBase* task, const std::string& doneKey)
{
    task->Prepare();
    task->setDoneKey(doneKey);
    entries.push_back(task);
    // Asked now, while the task surely lives: a task its owner holds may be gone when the queue is.
    if (task->DeleteWhenFinished())
        owned.insert(task);
    return true;
}

void TaskQueue::AcceptMessage(const Message& message)
{
    if (message.is("Start")) {
        if (!current)
            nextTask();
    } else if (message.is("ClearQueue")) {
        clearEntries();
    } else if (message.is("Stop")) {
        TaskBase* stopped = current;
        clearEntries();
        current = nullptr;
        finishedTasks.clear();
        reclaim({stopped});
    } else if (message.is("NextTask")) {
        nextTask();
    } else if (current) {
        current->AcceptMessage(message);
    }
}

void TaskQueue::nextTask()
{
    if (entries.empty()) {
        current = nullptr;
        return;
    }
    current = entries.front();
    currentKey = current->getDoneKey();
    current->Start();
    // Begun, the task counts as shown for this run, so that its owner does not queue it again; it
    // reaches the saved game only once it has ended (finishCurrent), so that a lesson cut by a stop
    // comes again rather than never.
    gameInfo.BeginHint(currentKey);
}

void TaskQueue::clearEntries()
{
    std::vector<TaskBase*> dropped;
    dropped.swap(entries);
    for (TaskBase* task : dropped)
        task->Cancel(false);
    reclaim(std::move(dropped));
}

void TaskQueue::reclaim(std::vector<TaskBase*> dropped)
{
    // A letter task dropped before it finished would otherwise be lost: the queue owns it from
    // queuing on. The same task may have been queued twice, and the running one lives on.
    for (TaskBase* task : dropped) {
        const bool stillQueued = std::find(entries.begin(), entries.end(), task) != entries.end();
        if (task != current && !stillQueued && owned.erase(task) != 0)
            delete task;
    }
}

void TaskQueue::Update(float dt)
{
    if (current) {
        current->Update(dt);
        if (current->IsFinished())
            finishCurrent();
    }
    for (std::size_t i = 0; i < finishedTasks.size();) {
        if (finishedTasks[i]->Update(dt))
            finishedTasks.erase(finishedTasks.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void TaskQueue::finishCurrent()
{
    TaskBase* finished = current;
    current = nullptr;
    // Shown to its end, or skipped to it: now it is shown for good. The key is the one it started
    // with: the same task may have been queued again under another key meanwhile.
    gameInfo.ShowHint(currentKey);
    // The finished task's entry is the front one, unless "ClearQueue" dropped it while the task ran:
    // a task queued after that must not lose its place.
    if (!entries.empty() && entries.front() == finished)
        entries.erase(entries.begin());
    if (finished->DeleteWhenFinished()) {
        // Queued again further back, it is still needed there; it goes when that entry finishes.
        if (std::find(entries.begin(), entries.end(), finished) == entries.end()) {
            owned.erase(finished);
            delete finished;
        }
    } else if (!finished->Update(0.0f)) {
        finishedTasks.push_back(finished);
    }
    if (!entries.empty())
        nextTask();
}

void TaskQueue::Draw()
{
    if (current)
        current->Draw();
    for (TaskBase* task : finishedTasks)
        task->Draw();
    if (gameInfo.getBool("DevMode")) {
        Render::BindFont("arial");
        Render::PrintStringXY(20, 500, "Active task: " + GetCurrentTaskName(), 1.0f, 0, false, true);
    }
}

bool TaskQueue::MouseDown(const IPoint& point)
{
    for (TaskBase* task : finishedTasks)
        task->MouseDown(point);
    return current ? current->MouseDown(point) : false;
}

bool TaskQueue::MouseMove(const IPoint& point)
{
    return current ? current->MouseMove(point) : false;
}

void TaskQueue::MouseUp(const IPoint& point)
{
    if (current)
        current->MouseUp(point);
}

std::string TaskQueue::GetCurrentTaskName() const
{
    return current ? current->getName() : std::string();
}
