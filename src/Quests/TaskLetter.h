#pragma once
// The task that shows one story letter until it has opened. The shop creates it with new; from the
// moment it is queued the queue deletes it when it finishes.
#include "Quests/TaskBase.h"

class StoryLetter;

class TaskLetter : public TaskBase
{
public:
    static constexpr float kStartDelay = 2.0f;

    TaskLetter(const std::string& name, GUI::Widget* owner, StoryLetter* letter, const std::string& contentName);

    void Start() override;
    bool Update(float dt) override;
    bool IsFinished() override { return finished; }
    bool MouseDown(const IPoint&) override { return false; }
    bool DeleteWhenFinished() override { return true; }

    const std::string& getContentName() const { return contentName; }

private:
    StoryLetter* letter;
    std::string contentName;
    bool finished = false;
};
