#pragma once
// A timed piece of the statistics sheet (a rule, a circle, a plus sign, a money figure, the tip).
// The sheet's process groups own them, update and draw them and delete the finished ones.
class ISpyProcess
{
public:
    virtual ~ISpyProcess() = default;
    virtual bool IsFinished() = 0;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    // Straight to the shown state, as if it had run its course.
    virtual void ShowAtOnce() = 0;
};
