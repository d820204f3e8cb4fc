#pragma once
// A small cross-fading flip-book: a row of pictures, each with an offset, and a current frame that
// walks one step at a time toward a requested target, cross-fading every step along a quarter sine.
// The statistics butler's face parts are made of these.
//
// Indices outside the row are ignored (goTo, visit) and a sequence never started (current -1)
// draws nothing and never moves. A step whose duration is not positive (a frame added with a
// duration below 0.0001 is stored as -1) is over at the next update, so a walk always ends.
#include "math/IPoint.h"

#include <vector>

namespace Render {
class Texture;
}

class FrameSequence
{
public:
    FrameSequence() = default;

    // A null texture is an empty frame (nothing drawn). duration: the step from this frame to the
    // next one (either way).
    void addFrame(Render::Texture* texture, float duration, const IPoint& offset);
    // Shows frame k at rest (the owner's start frame); out of range leaves it unstarted (-1).
    void setFrame(int k);
    // Walks toward frame k; turns back at once when k lies behind the running step.
    void goTo(int k);
    // When idle: walks to k and, once there, back to the frame it started from.
    void visit(int k);
    void Update(float dt);
    void Draw(const IPoint& origin) const;
    // The time a walk from a to b takes (a < b); 0 otherwise.
    float sumDurations(int a, int b) const;

    bool isIdle() const { return current == target; }
    int getCurrent() const { return current; }
    int getNext() const { return next; }
    int getTarget() const { return target; }
    int getAlphaCurrent() const { return alphaCurrent; }
    int getAlphaNext() const { return alphaNext; }
    int frameCount() const { return static_cast<int>(frames.size()); }

private:
    bool valid(int k) const { return k >= 0 && k < frameCount(); }
    // The duration of the step from current toward the target.
    float stepDurationFrom(int from, bool up) const;
    void drawFrame(int k, int alpha, const IPoint& origin) const;

    std::vector<Render::Texture*> frames;
    std::vector<IPoint> offsets;
    std::vector<float> durations;
    int current = -1;
    int next = -1;
    int target = -1;
    int alphaCurrent = 255;
    int alphaNext = 0;
    float stepDuration = 1.0f;
    float stepTime = 0.0f;
    int returnTo = -1;
};
