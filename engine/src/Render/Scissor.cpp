#include "Render/Scissor.h"

#include "Render/RenderDeviceInterface.h"

#include <cmath>

namespace Render {

IRect scissorForLogicalRect(const IRect& logical, int screenWidth, int screenHeight, const FRect& onDevice)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return IRect();
    const float sx = (onDevice.xEnd - onDevice.xStart) / static_cast<float>(screenWidth);
    const float sy = (onDevice.yEnd - onDevice.yStart) / static_cast<float>(screenHeight);
    const float fromTop = static_cast<float>(screenHeight - logical.y - logical.height);
    const int left = static_cast<int>(std::lround(onDevice.xStart + sx * static_cast<float>(logical.x)));
    const int right = static_cast<int>(std::lround(onDevice.xStart + sx * static_cast<float>(logical.x + logical.width)));
    const int top = static_cast<int>(std::lround(onDevice.yStart + sy * fromTop));
    const int bottom = static_cast<int>(std::lround(onDevice.yStart + sy * (fromTop + static_cast<float>(logical.height))));
    return IRect(left, top, right - left, bottom - top);
}

IRect ScissorForLogicalRect(const IRect& logical)
{
    if (!device)
        return IRect();
    return scissorForLogicalRect(logical, device->GetScreenWidth(), device->GetScreenHeight(),
                                 device->GetLogicalRectOnDevice());
}

} // namespace Render
