#pragma once
// The screen: the stack of layers on display, with its transitions and the debug layer. Input,
// messages, updates and drawing of every frame go through it. This is the part that the main loop
// and the input state call; the layer stack itself comes with the layers.
#include "math/IPoint.h"

namespace Core {

class ScreenImpl
{
public:
    virtual ~ScreenImpl() = default;

    // Input, in logical units (origin bottom-left, y up).
    virtual void MouseMove(const IPoint& point);
    virtual void MouseDown(const IPoint& point);
    virtual void MouseUp(const IPoint& point);
    virtual void MouseDoubleClick(const IPoint& point);
    virtual void MouseWheel(int steps);
    // Negative: a key went down (minus its virtual-key code); positive: a typed character.
    virtual void KeyPress(int code);

    virtual void Update(float dt);
    virtual void Draw();
    // Delivers the queued messages of the message manager.
    virtual void ProcessMessages();
};

// The screen of the process ("Screen" to scripts). Tests may point it at a screen of their own for a
// while, as they do with the render device.
extern ScreenImpl* screen;

} // namespace Core
