#pragma once
// The mouse cursor that the engine draws itself, with its three looks: normal, over something
// clickable (active) and pressed. Widgets set the look while the mouse moves over them; the game
// derives its own cursor from this one (the fourth picture is left to it).
#include "Render/Texture.h"
#include "math/IPoint.h"

namespace Core {

class Cursor
{
public:
    // Gives the pictures' device textures back.
    virtual ~Cursor();

    // Loads and uploads "textures/cur_normal.png", "textures/cur_active.png" and
    // "textures/cur_press.png"; shows the normal one.
    virtual void Load();
    virtual void SetNormal();
    virtual void SetActive();
    virtual void SetPressed();
    virtual void SpareHook() {}
    // Draws the current picture hanging down from the point (moved by cursorOffset).
    virtual void Draw(const IPoint& point);
    virtual bool IsActive() { return active; }
    // The active or the pressed picture is shown.
    virtual bool IsHighlighted();
    virtual bool IsForbidden() { return false; }
    virtual void Update(float dt) {}

    bool isPressed() const { return pressed; }
    const Render::Texture* getCurrent() const { return current; }

protected:
    Render::Texture normalTexture;
    Render::Texture activeTexture;
    Render::Texture pressedTexture;
    Render::Texture spareTexture;
    Render::Texture* current = nullptr;
    bool active = false;
    bool pressed = false;
};

// Added to the mouse point where the cursor is drawn; (0, 0) unless the game sets it at start-up.
extern IPoint cursorOffset;

} // namespace Core
