#pragma once
// The pop-up that rises where the player earned a speed or photo bonus. A stand-in until the bonus
// texts arrive: it keeps its place and kind and draws nothing.
#include "math/IPoint.h"

class ISpyField;

class ISpyBonusTexts
{
public:
    ISpyBonusTexts(ISpyField* owner, int x, int y, bool photo) : position(x, y), photo(photo) {}
    void Update(float dt) {}
    void Draw() {}

    const IPoint& getPosition() const { return position; }
    bool isPhoto() const { return photo; }

private:
    IPoint position;
    bool photo;
};
