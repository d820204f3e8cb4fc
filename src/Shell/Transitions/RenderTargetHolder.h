#pragma once
// Owns one render target of a fixed size for a screen that draws a composed picture once and then
// shows it (while it flies, turns or fades): made on demand, made again when its content was lost,
// bound for drawing. Held by value; its user calls Release (or Free) before it goes.
#include <cstdint>

namespace Render {
class Target;
}

class RenderTargetHolder
{
public:
    RenderTargetHolder(int width, int height) : width(width), height(height) {}

    // Makes sure a usable target exists (a lost one is replaced), then draws into it from now on,
    // cleared to the colour (0xAARRGGBB). False when the device could make no target.
    bool BeginRender(std::uint32_t clearArgb);
    void EndRender();
    // The target's texture at stage 0, when it exists and is made.
    void Bind();
    bool IsValid() const;
    // It must be drawn again (not made, or its content lost).
    bool NeedsRedraw() const;
    // Made, but its content was lost (a device reset).
    bool IsLost() const;
    void Release();
    void Free();

    Render::Target* getTarget() const { return target; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

private:
    Render::Target* target = nullptr;
    int width = 0;
    int height = 0;
    bool drawing = false;
};
