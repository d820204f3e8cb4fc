#pragma once
// The amount of a purchase popping up for a moment after it was bought: "-" and the money text as
// an animated text in "BigMoney", centred on where it was bought.
#include "Shop/LetterText.h"
#include "math/IPoint.h"

#include <memory>

class SpentMoneyText
{
public:
    static constexpr int kFirstKind = 13;

    SpentMoneyText() { Reset(); }

    void Reset();
    // Replaces a text still showing; the new one waits delay seconds.
    void Show(int amount, const IPoint& position, float delay);
    void Update(float dt);
    void Draw();
    void Clear();
    // The developer's switch between the pop kinds 12 and 1.
    void ToggleKind() { kind = kind == 12 ? 1 : 12; }

    bool isActive() const { return active; }
    int getKind() const { return kind; }
    const LetterText* getText() const { return text.get(); }

private:
    bool active = false;
    std::unique_ptr<LetterText> text;
    int kind = kFirstKind;
};
