#pragma once
// The padlock over a design slot that cannot be bought yet: it hangs from a ring and swings when
// pushed, then settles like a damped pendulum, turning a little about x and y as it swings so it
// looks hung in space. The slot owns it by value and initialises, updates, pushes and draws it.
#include "math/IPoint.h"

namespace Render {
class Texture;
}

class Lock
{
public:
    Lock() = default;
    virtual ~Lock() = default;

    // Fetches "#DesignLock" and "#DesignLock2" and puts the lock at rest.
    virtual void Init();
    // Draws in the caller's transform, hanging from pivot.
    virtual void Draw();
    void Update(float dt);
    // Ignored while the lock already swings fast (speed 4 or more); the speed stays within ±7.
    void Push(float impulse);

    float GetAngle() const { return angle; }
    float GetSpeed() const { return speed; }

private:
    Render::Texture* body = nullptr;
    Render::Texture* ring = nullptr;
    IPoint bodyOffset;
    IPoint pivot;
    float angle = 0.0f;
    float speed = 0.0f;
};
