#pragma once
// The mouse cursor that the engine draws itself, with its three looks: normal, over something
// clickable (active) and pressed. Widgets set the look while the mouse moves over them; the game
// derives its own cursor from this one. The pictures and their drawing come with the textures.
#include "math/IPoint.h"

namespace Core {

class Cursor
{
public:
    virtual ~Cursor() = default;

    virtual void Load();
    virtual void SetNormal();
    virtual void SetActive();
    virtual void SetPressed();
    virtual void SpareHook() {}
    virtual void Draw(const IPoint& point);
    virtual bool IsActive() { return active; }
    virtual bool IsHighlighted() { return active || pressed; }
    virtual bool IsForbidden() { return false; }
    virtual void Update(float dt) {}

protected:
    bool active = false;
    bool pressed = false;
};

} // namespace Core
