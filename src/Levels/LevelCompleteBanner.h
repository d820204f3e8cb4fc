#pragma once
// The banner over the scene at a level's end: "Level complete" (text resource "LevelComplete") for a
// won level, "Level lost" ("LevelLost") for a lost one, which comes again; a lost level said
// "complete" while its statistics sheet said it was lost. Its letters fly in one by one (from the
// middle outwards) while the music fades. The level screen starts it at the level end, updates it
// every frame of its level-end state, draws its letters under its alpha and moves on once it is
// done. Its start logs the text ("ISpy-level banner: Level lost"). A missing text makes no letters,
// and the banner is done at its next update.
#include "Shop/LetterText.h"
#include "math/IPoint.h"

#include <string>

class LevelCompleteBanner
{
public:
    static constexpr int kRunning = 0;
    static constexpr int kFinished = 2;
    static constexpr const char* kTextId = "LevelComplete";
    static constexpr const char* kLostTextId = "LevelLost";
    static constexpr const char* kFont = "LevelComplete";
    static constexpr const char* kLetterId = "CompleteLevel";
    static constexpr const char* kSample = "ISpyLevelEnd";
    // The letter texts' animation that reads "LevelComplete.xml".
    static constexpr int kLetterAnimation = 15;

    // won: whether the level was passed, by the rule that also decides its sheet and its counters.
    void start(bool won);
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
