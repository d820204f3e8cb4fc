#include "Quests/TaskQueue.h"

#include "Core/Util/Log.h"

bool TaskQueue::AddTask(TaskTutorial*, const std::string& doneKey)
{
    if (offeredKeys.insert(doneKey).second)
        logMessage("Task queue: task " + doneKey + " is not run yet");
    return true;
}
