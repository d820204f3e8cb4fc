#pragma once
// The clock of the running level. A stand-in until the level clock arrives: it counts the level's
// time and never runs out; it draws nothing.
class LevelTimer
{
public:
    void reset()
    {
        elapsed = 0.0f;
        stopped = false;
        finalTime = 0.0f;
    }
    void Update(float dt)
    {
        if (!stopped)
            elapsed += dt;
    }
    void Draw() {}
    // The elapsed time becomes the final time, once.
    void stop()
    {
        if (stopped)
            return;
        stopped = true;
        finalTime = elapsed;
    }
    bool isStopped() const { return stopped; }
    float getElapsed() const { return elapsed; }
    float getFinalTime() const { return finalTime; }

private:
    float elapsed = 0.0f;
    bool stopped = false;
    float finalTime = 0.0f;
};
