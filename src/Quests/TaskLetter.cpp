/*
 * Starts a story letter after a short delay, then on each update notes whether it has opened,
 * which ends the task.
 */
#include "Quests/TaskLetter.h"

#include "Quests/StoryLetter.h"

TaskLetter::TaskLetter(const std::string& name, GUI::Widget* owner, StoryLetter* letter, const std::string& contentName)
    : TaskBase(name, owner), letter(letter), contentName(contentName)
{
}

void TaskLetter::Start()
{
    letter->Start(contentName, kStartDelay);
}

bool TaskLetter::Update(float)
{
    finished = letter->GetState() == StoryLetter::kOpened;
    return true;
}
