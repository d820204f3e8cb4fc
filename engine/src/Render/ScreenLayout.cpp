#include "Render/ScreenLayout.h"

#include <cmath>

namespace Render {

namespace {

// Aspects closer than this are treated as equal: no bars for a rounding difference.
constexpr float ASPECT_TOLERANCE = 0.005f;

float aspect(int width, int height)
{
    return height != 0 ? float(width) / float(height) : 0.0f;
}

} // namespace

bool ScreenLayout::isBoxable() const
{
    // Before the device has a back buffer (or with no logical size) there is nothing to box.
    return !windowed && screenWidth > 0 && screenHeight > 0 && deviceWidth > 0 && deviceHeight > 0;
}

bool ScreenLayout::isScreenWider() const
{
    if (!isBoxable())
        return false;
    const float logical = aspect(screenWidth, screenHeight);
    const float device = aspect(deviceWidth, deviceHeight);
    return std::fabs(logical - device) >= ASPECT_TOLERANCE && logical > device;
}

bool ScreenLayout::isScreenNarrower() const
{
    if (!isBoxable())
        return false;
    const float logical = aspect(screenWidth, screenHeight);
    const float device = aspect(deviceWidth, deviceHeight);
    return std::fabs(logical - device) >= ASPECT_TOLERANCE && logical < device;
}

FRect ScreenLayout::logicalRectOnDevice() const
{
    const float dw = float(deviceWidth), dh = float(deviceHeight);
    const float logical = aspect(screenWidth, screenHeight);
    if (isScreenNarrower())
    {
        const float width = logical * dh;
        const float offset = (dw - width) * 0.5f;
        return FRect(offset, offset + width, 0.0f, dh);
    }
    if (isScreenWider())
    {
        const float height = dw / logical;
        const float offset = (dh - height) * 0.5f;
        return FRect(0.0f, dw, offset, offset + height);
    }
    return FRect(0.0f, dw, 0.0f, dh);
}

FRect ScreenLayout::deviceRectInLogical() const
{
    const float w = float(screenWidth), h = float(screenHeight);
    const float device = aspect(deviceWidth, deviceHeight);
    if (isScreenNarrower())
    {
        const float bar = (device * h - w) * 0.5f;
        return FRect(bar, bar + w, 0.0f, h);
    }
    if (isScreenWider())
    {
        const float bar = (w / device - h) * 0.5f;
        return FRect(0.0f, w, bar, bar + h);
    }
    return FRect(0.0f, w, 0.0f, h);
}

IRect ScreenLayout::viewportFor(int x, int y, int width, int height) const
{
    if (screenWidth == 0 || screenHeight == 0)
        return IRect();
    const FRect r = logicalRectOnDevice();
    const float areaWidth = r.xEnd - r.xStart;
    const float areaHeight = r.yEnd - r.yStart;
    // Truncated toward zero, as the original platform's viewports are integers.
    return IRect(int(areaWidth * float(x) / float(screenWidth) + r.xStart),
                 int(areaHeight * float(y) / float(screenHeight) + r.yStart),
                 int(areaWidth * float(width) / float(screenWidth)),
                 int(areaHeight * float(height) / float(screenHeight)));
}

IRect chooseDisplayMode(const std::vector<IRect>& modes, int desktopWidth, int desktopHeight,
                        bool ignoreDesktopAspect, int width, int height)
{
    const float wanted = aspect(width, height);
    const float desktop = aspect(desktopWidth, desktopHeight);
    if (!ignoreDesktopAspect && std::fabs(wanted - desktop) > ASPECT_TOLERANCE)
        return IRect(0, 0, desktopWidth, desktopHeight);
    for (const IRect& mode : modes)
        if (mode.width == width && mode.height == height)
            return mode;
    for (const IRect& mode : modes)
        if (std::fabs(aspect(mode.width, mode.height) - wanted) < ASPECT_TOLERANCE && mode.width > width)
            return mode;
    if (!modes.empty())
        return modes.back();
    // No mode listed at all (a display driver without modes): the desktop is the one size we know.
    return IRect(0, 0, desktopWidth, desktopHeight);
}

} // namespace Render
