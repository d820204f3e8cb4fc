#pragma once
// The story letter of the estate screen. Until the letters arrive this is a stand-in that stays
// idle (state 0): it never waits for a click, never opens and draws nothing, so the shop's calls
// already have the letter's final names.
#include "math/IPoint.h"

class Letter
{
public:
    // 0 idle; the letters give the other states.
    int GetState() const { return 0; }
    void LoadButton() {}
    void Update(float) {}
    void Draw() {}
    bool IsOpen() const { return false; }
    bool IsWaiting() const { return false; }
    bool IsNecessary() const { return false; }
    void StopNeedClick() {}
    void Close() {}
    // The owner may drop the letter at any time (0: idle, not drawn).
    void SetState(int) {}
    bool MouseDown(const IPoint&) { return false; }
    void MouseUp(const IPoint&) {}
    void MouseMove(const IPoint&) {}
};
