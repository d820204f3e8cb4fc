#pragma once
// The level-complete letters. A stand-in until the banner arrives: started, it has finished at its
// next update, so the level end goes on at once.
#include "Shop/LetterText.h"
#include "math/IPoint.h"

class LevelCompleteBanner
{
public:
    static constexpr int kFinished = 2;

    IPoint position {490, 305};

    void start() { state = 1; }
    void update(float dt)
    {
        if (state == 1)
            state = kFinished;
    }
    int getState() const { return state; }
    float getAlpha() const { return 1.0f; }
    LetterTextList& getLetters() { return letters; }

private:
    int state = 0;
    LetterTextList letters;
};
