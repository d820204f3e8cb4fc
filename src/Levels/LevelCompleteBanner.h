#pragma once
// "Level complete" over the scene of a won level: the text resource "LevelComplete" flies in letter
// by letter (from the middle outwards) while the music fades. The level screen starts it at the
// level end, updates it every frame of its level-end state, draws its letters under its alpha and
// moves on once it is done. A missing text makes no letters, and the banner is done at its next
// update.
#include "Shop/LetterText.h"
#include "math/IPoint.h"

#include <string>

class LevelCompleteBanner
{
public:
    static constexpr int kRunning = 0;
    static constexpr int kFinished = 2;
    static constexpr const char* kTextId = "LevelComplete";
    static constexpr const char* kFont = "LevelComplete";
    static constexpr const char* kLetterId = "CompleteLevel";
    static constexpr const char* kSample = "ISpyLevelEnd";
    // The letter texts' animation that reads "LevelComplete.xml".
    static constexpr int kLetterAnimation = 15;

    void start();
    void update(float dt);
    int getState() const { return state; }
    float getAlpha() const { return alpha; }
    const std::string& getText() const { return text; }
    LetterTextList& getLetters() { return letters; }

    IPoint position {490, 305};

private:
    void addLetter(int index);

    std::string text;
    float alpha = 1.0f;
    int state = kFinished;
    LetterTextList letters;
};
