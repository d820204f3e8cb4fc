#pragma once
// One letter of a statistics heading: it waits for its delay, then plays its text effect (size,
// alpha, squash, angle and offset over 0..1) and may start a particle effect under or over itself.
#include "GUI/EffectsContainer.h"
#include "Levels/TextEffects.h"
#include "math/FPoint.h"
#include "math/IPoint.h"

#include <string>

class StatLetter
{
public:
    enum State
    {
        Idle = 0,
        Running = 1,
        Shown = 2,
    };

    StatLetter() = default;
    StatLetter(const StatLetter&) = delete;
    StatLetter& operator=(const StatLetter&) = delete;

    // The tracks of effect number n of the sheet's text effects.
    void loadTextEffect(const TextEffects& effects, int n);
    void update(float dt);
    // In the sheet's coordinates (the caller has moved to its origin).
    void draw();
    // Back to idle, waiting its pause and delay again.
    void rewind();
    // progress = −pause − delay: running and waiting for its turn.
    void restart();
    void showAtOnce();

    int state = Idle;
    IPoint pos;
    TextEffect effect;
    int method = 1;
    IPoint offset;
    int offsetShift = 0;
    std::string text;
    std::string font;
    float progress = 0.0f;
    float timeScale = 1.0f;
    float pause = 0.0f;
    float delay = 0.0f;
    bool centerHeight = false;
    std::string strID;
    float effectTime = 0.0f;
    std::string effectName;
    EffectsContainer effectsBelow;
    EffectsContainer effectsAbove;
    bool effectBelow = false;

private:
    void appearSound() const;
    void startEffect();
    // The letter's point on the sheet at t.
    FPoint placeAt(float t) const;
};
