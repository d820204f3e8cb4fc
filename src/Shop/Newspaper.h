#pragma once
// The newspaper pop-up of the estate. Until the newspaper arrives this is a stand-in that stays
// idle (state 0) and draws nothing, so the shop's calls already have its final names.
#include "math/IPoint.h"

class Newspaper
{
public:
    int GetState() const { return 0; }
    void Update(float) {}
    void Draw() {}
    bool MouseDown(const IPoint&) { return false; }
};
