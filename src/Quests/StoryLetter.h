#pragma once
// What a letter task needs of the story letter the shop owns: start showing a letter content after
// a delay, and the letter's state (6 once the letter has opened). The letter lives above the quests,
// so the task reaches it through this small interface.
#include <string>

class StoryLetter
{
public:
    static constexpr int kOpened = 6;

    virtual ~StoryLetter() = default;
    virtual void Start(const std::string& contentName, float delay) = 0;
    virtual int GetState() const = 0;
};
