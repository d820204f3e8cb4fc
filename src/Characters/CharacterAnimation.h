#pragma once
// What a character needs of a stay, action or walk animation: restart it, play it on and learn when
// a cycle ends, put it on its first frame, draw it. The game's animations are the engine's streaming
// animations (StreamingCharacterAnimation); tests use their own.
#include "math/IPoint.h"

class CharacterAnimation
{
public:
    virtual ~CharacterAnimation() = default;
    // First frame, with the mirror flag, playing in a loop; reversed plays the loop backward.
    virtual void Restart(bool mirrored, bool reversed) = 0;
    // Plays dt seconds on; true when the animation stopped or wrapped around during this step.
    virtual bool Advance(float dt) = 0;
    // Only the frame: walk animations keep their playback and follow the distance walked.
    virtual void ToFirstFrame() = 0;
    // The current frame with its corner at the point, in the current transform.
    virtual void Draw(const IPoint& position) = 0;
    // Drawn mirrored from now on (a stay pose follows the facing; walks mirror 5 to 7).
    virtual void SetMirrored(bool mirrored) = 0;
    // The frame on show, counted from the first (the butler's pose sounds and footsteps follow it),
    // and the number of frames.
    virtual int CurrentFrame() const { return 0; }
    virtual int FrameCount() const { return 1; }
};
