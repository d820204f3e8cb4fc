#pragma once
// What the action runner needs of a character's stay or action animation: restart it, play it on and
// learn when a cycle ends. The drawing side (frames on screen) belongs to the character's drawing.
class CharacterAnimation
{
public:
    virtual ~CharacterAnimation() = default;
    // First frame, with the mirror flag; reversed plays the loop backward.
    virtual void Restart(bool mirrored, bool reversed) = 0;
    // Plays dt seconds on; true when the animation stopped or wrapped around during this step.
    virtual bool Advance(float dt) = 0;
};
