#pragma once
// A render target: a texture the engine draws into and then draws from (pictures composed first,
// screen snapshots for transitions, the colour-picking pass). Targets are made and destroyed by the
// render device, which keeps every one in a list so that it can make their device objects again;
// callers hold the pointer and ask needRedraw before drawing from a target.
//
// Drawing into a target uses the same 2-D coordinates as the screen (origin bottom-left, y up), and
// the target's texture has v = 0 at its bottom row, like every decoded picture: drawn with the
// texture rectangle (0, 1, 0, 1) it shows upright.
#include "math/FPoint.h"

namespace Render {

class DeviceTexture;
class RenderDeviceInterface;

// A drawing surface of a target on the device (framebuffer, depth buffer); only the backend that
// made it looks inside.
class DeviceSurface
{
public:
    virtual ~DeviceSurface() = default;
};

class Target
{
public:
    // Everything empty; created and contentLost true. allocWidth × allocHeight are the sizes, or
    // the next powers of two when the device needs power-of-two textures.
    Target(int width, int height);
    // Releases the device objects through the device that made the target.
    virtual ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    void releaseDeviceObjects();
    // The device objects are gone (device loss): created = false, objects released.
    void invalidate();
    bool isCreated() const { return created; }
    // Drawn from only after it has been drawn into since it was (re)made.
    bool needRedraw() const { return !created || contentLost; }
    bool isPadded() const { return width != allocWidth || height != allocHeight; }
    // Maps 0..1 texture coordinates onto the used part of a padded texture.
    void scaleUV(FPoint& uv) const;
    // The target's texture at a stage with a bind mode (the device's BindTarget).
    void Bind(int stage = 0, int mode = 0);

    DeviceTexture* texture = nullptr;        // null for the picking target
    DeviceSurface* surface = nullptr;        // what is drawn into
    DeviceSurface* depthSurface = nullptr;   // null without depth
    bool created = true;
    bool contentLost = true;
    bool bound = false;
    int width = 0;
    int height = 0;
    int allocWidth = 0;
    int allocHeight = 0;
    bool hasAlpha = false;
    bool hasDepth = false;
    int filter = 1;        // 1 linear, 0 point
    int addressMode = 1;   // 1 clamp, otherwise wrap
    bool multisampled = false;
    // The device that made the target and releases its objects.
    RenderDeviceInterface* owner = nullptr;
};

} // namespace Render
