#pragma once
// The estate panel's cash: the player's money, kept in the player's "Cash" (only this counter
// writes it). When the amount changes the number on display counts toward it step by step, a
// tenth of the rest at a time and the last ten one by one (every 0.025 s up, 0.015 s down), with a
// "ChangeMoney" click per step, a flash while counting and a glowing copy after a gain. A delay
// holds all of it. The counter only moves in frames after a draw at its rest position, its panel's
// place on screen ((0, 537) unless the owner says otherwise): while the panel slides or hides it
// stands still.
#include "math/FPoint.h"

namespace Render {
class Texture;
}

class MoneyCounter
{
public:
    static constexpr float kRestX = 0.0f;
    static constexpr float kRestY = 537.0f;

    MoneyCounter();

    int GetCash() const { return target; }
    int GetShown() const { return shown; }
    // Holds the counter for delay seconds, then counts the gain up with the glow.
    void Add(int amount, float delay);
    void Spend(int amount, float delay);
    // The new cash; the display counts toward it.
    void Set(int value);
    // The player's "Cash" again (the global "StartCash", else 0, when unset); counts toward it.
    void Reload();
    // Reload, shown at once.
    void ReloadAndShow();
    void Update(float dt);
    void Draw(const FPoint& origin);
    // The panel's "in" place, from its settings: a counter waiting for another place would never
    // count.
    void SetRestPosition(const FPoint& position) { rest = position; }

    float getDelay() const { return delay; }
    float getFlash() const { return flash; }
    float getGlowAlpha() const { return glowAlpha; }
    float getGlowLevel() const { return glowLevel; }

private:
    void store();
    void countStep(float dt);
    void printAmount(const IPoint& at) const;

    Render::Texture* signTexture = nullptr;
    int shown = 0;
    float stepTimer = 0.0f;
    int target = 0;
    float delay = 0.0f;
    float flash = 0.0f;
    float glowAlpha = 0.0f;
    float glowLevel = 1.0f;
    bool updateEnabled = true;
    FPoint rest {kRestX, kRestY};
};
