#pragma once
// The letter's sounds: the arrival, and the soft ring that loops while the letter waits for a
// click. The game's go to the sound manager; tests record them.
#include <string>

class LetterSound
{
public:
    virtual ~LetterSound() = default;
    // Plays once, no loop.
    virtual void PlayOnce(const std::string& id) = 0;
    // A loop started at volume 0 and faded to 1 over seconds; its handle, -1 when none.
    virtual int StartLoop(const std::string& id, float seconds) = 0;
    virtual void FadeOut(int handle, float seconds) = 0;
};

// The sound manager's (no device: nothing plays and the loop's handle is -1).
class ManagerLetterSound : public LetterSound
{
public:
    void PlayOnce(const std::string& id) override;
    int StartLoop(const std::string& id, float seconds) override;
    void FadeOut(int handle, float seconds) override;
};
