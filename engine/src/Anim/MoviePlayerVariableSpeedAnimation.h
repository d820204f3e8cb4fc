#pragma once
// Plays the frames of a movie animation at a rate that may change every update (the animation's
// fps track). The fraction of the current frame grows by the mean of the last and the new rate
// times the step, so a changing rate never skips or repeats time.
#include <memory>

class MoviePlayerAnimationResource;

class MoviePlayerVariableSpeedAnimation
{
public:
    enum Mode
    {
        Plain = 0,
        PingPong = 2,      // forth and back once
        Loop = 4,
        LoopPingPong = 6,  // forth and back for ever
    };

    MoviePlayerVariableSpeedAnimation(std::shared_ptr<MoviePlayerAnimationResource> frames, float startFps);

    // Sets the mode's flags and goes back to the first frame, forward.
    void SetMode(int mode);
    void Advance(float dt, float fps);
    // First frame, forward, playing, nothing of it elapsed.
    void Restart();

    int getCurrentFrame() const { return current; }
    bool isPlaying() const { return playing; }
    void setPlaying(bool value) { playing = value; }
    const MoviePlayerAnimationResource* getFrames() const { return frames.get(); }

private:
    void step();

    int current = 0;
    int first = 0;
    int last = 0;
    float previousFps = 0.0f;
    float phase = 0.0f;
    bool playing = true;
    bool forward = true;
    bool loop = false;
    bool pingPong = false;
    std::shared_ptr<MoviePlayerAnimationResource> frames;
};
