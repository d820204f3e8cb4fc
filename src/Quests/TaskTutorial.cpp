#include "Quests/TaskTutorial.h"

#include "Core/Util/Log.h"

void TaskTutorial::LoadTutorials(const std::string& file)
{
    logMessage("Tutorial: steps of " + file + " are not shown yet");
}
