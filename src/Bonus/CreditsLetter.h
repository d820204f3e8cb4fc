#pragma once
// One letter of the credits' page text, from the screen's pool. Laid out, it rests at its home
// point; one second into the page it grows in, and in the page's last second it tumbles away along
// three small splines (x, y and turn) fading as it goes. It wobbles about the middle of its baseline
// all the while.
#include <string>

#include "math/IPoint.h"
#include "math/SplinePath.h"

class CreditsLetter
{
public:
    // Inactive, with a random wobble phase and speed.
    CreditsLetter();

    // Shown at home (the left end of its baseline) in the font, arriving after the page's first
    // second; its flight out is drawn at random.
    void Place(const std::string& character, const std::string& fontName, float homeX, float homeY);
    // timer: seconds left on the page; pageTime: the page's whole time.
    void Update(float dt, float timer, float pageTime);
    // At the screen's fade, in the current world transform.
    void Draw(float fade) const;

    bool active = false;
    std::string letter;
    std::string font;
    IPoint home;
    SplinePath<float> flightX;
    SplinePath<float> flightY;
    SplinePath<float> flightAngle;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    float appearance = 0.0f;
    float appearanceSpeed = 0.0f;
    float phase = 0.0f;
    float phaseSpeed = 0.0f;
};
