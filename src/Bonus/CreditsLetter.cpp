/*
 * Animates one character of a page: it grows in at its home position, wobbles there and leaves
 * along a random path. The sign of appearanceSpeed is the state: 0 waits, positive arrives,
 * negative leaves. Place must come first and draws the whole flight path in advance; Update then
 * only reads it.
 */
#include "Bonus/CreditsLetter.h"

#include <algorithm>
#include <cmath>

#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "math/Random.h"
#include "math/Vector3.h"

namespace {

constexpr float kLetterPi = 3.14159f;

// Uniform in [0, 1), the game's way.
float letterRandom() { return static_cast<float>(math::rand()) / 32768.0f; }

// Eases 0..1 in and out.
float smooth(float v) { return 0.5f - 0.5f * std::cos(kLetterPi * v); }

} // namespace

CreditsLetter::CreditsLetter()
{
    // A random start and speed keep neighbouring letters from wobbling in step; one cycle takes
    // about 8 to 11 seconds.
    phase = letterRandom();
    phaseSpeed = 0.09f + letterRandom() * 0.03f;
}

void CreditsLetter::Place(const std::string& character, const std::string& fontName, float homeX, float homeY)
{
    active = true;
    // Starting between -0.5 and 0 staggers the letters: one at -0.3 with speed 0.75 stays unseen
    // for 0.4 seconds more.
    appearance = letterRandom() * 0.5f - 0.5f;
    appearanceSpeed = 0.0f;
    letter = character;
    font = fontName;
    home = IPoint(static_cast<int>(homeX), static_cast<int>(homeY));
    flightX.Clear();
    flightY.Clear();
    flightAngle.Clear();
    flightX.addKey(homeX);
    flightY.addKey(homeY);
    flightAngle.addKey(0.0f);
    // Step 0 repeats the home key, and the last key lies up to 60 away in x and 105 to 132 less in
    // y.
    for (int j = 0; j < 4; ++j) {
        const float step = static_cast<float>(j);
        flightX.addKey(homeX - (std::floor(letterRandom() * 40.0f) - 20.0f) * step);
        flightY.addKey(homeY - (std::floor(letterRandom() * 10.0f) + 35.0f) * step);
        flightAngle.addKey((10.0f + letterRandom() * 10.0f) * step);
    }
    flightX.CalculateGradient(false);
    flightY.CalculateGradient(false);
    flightAngle.CalculateGradient(false);
    x = homeX;
    y = homeY;
    angle = 0.0f;
}

void CreditsLetter::Update(float dt, float timer, float pageTime)
{
    if (!active)
        return;
    // Waits out the page's first second; the test for 0 makes the speed be drawn only once.
    if (timer < pageTime - 1.0f && appearanceSpeed == 0.0f)
        appearanceSpeed = 0.75f + letterRandom() * 0.35f;
    if (timer < 1.0f && appearanceSpeed > 0.0f) {
        appearanceSpeed = -(0.3f + letterRandom() * 0.2f);
        // A start above 1 holds the letter at home a little longer, since the clamp below keeps
        // its path at 0 until appearance drops under 1. Leaving takes 2 to 4.3 seconds and so goes
        // on into the next page.
        appearance = 1.0f + letterRandom() * 0.3f;
    }
    appearance += appearanceSpeed * dt;
    if (appearanceSpeed > 0.0f && appearance > 1.0f)
        appearance = 1.0f;
    if (appearanceSpeed < 0.0f && appearance < 0.0f)
        active = false;
    // Smoothing twice flattens both ends: 0.25 becomes about 0.15 and then 0.05.
    const float v = smooth(smooth(std::clamp(appearance, 0.0f, 1.0f)));
    if (appearanceSpeed < 0.0f) {
        const float p = 1.0f - v;
        x = flightX.getGlobalFrame(p);
        y = flightY.getGlobalFrame(p);
        angle = flightAngle.getGlobalFrame(p);
    } else {
        x = static_cast<float>(home.x);
        y = static_cast<float>(home.y);
        angle = 0.0f;
    }
    phase += phaseSpeed * dt;
}

void CreditsLetter::Draw(float fade) const
{
    const float a = std::clamp(appearance, 0.0f, 1.0f);
    const float alpha = std::clamp(fade * a, 0.0f, 1.0f);
    Render::device->SetBlendMode(0);
    const float halfWidth = static_cast<float>(Render::getStringWidthInFont(letter, font) / 2);
    Render::BeginAlpha(alpha);
    Render::device->PushMatrix();
    // Together with the shift back by halfWidth below, this makes the letter scale and turn about
    // its horizontal middle instead of its left edge.
    Render::device->Translate(math::Vector3(x + halfWidth, y, 0.0f));
    Render::device->ScaleUniform(a + 0.05f * std::sin(2.0f * kLetterPi * phase));
    const float wobble = 2.0f * std::sin(3.0f * kLetterPi * phase) * std::sin(2.0f * kLetterPi * phase + 1.1f);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), wobble + angle);
    Render::device->Translate(math::Vector3(-halfWidth, 0.0f, 0.0f));
    Render::BindFont(font);
    Render::PrintString(IPoint(0, 0), letter, 1.0f, 0, false, true);
    Render::device->PopMatrix();
    Render::EndAlpha();
    Render::device->SetBlendMode(0);
}
