#pragma once
// The GL objects behind the device's texture and buffer handles.
#include "Render/RenderDeviceInterface.h"

#include <cstdint>
#include <vector>

namespace Render {

class GLBuffer : public DeviceBuffer
{
public:
    unsigned name = 0;
};

class GLTexture : public DeviceTexture
{
public:
    unsigned name = 0;
    unsigned target = 0;           // GL_TEXTURE_2D, GL_TEXTURE_3D or GL_TEXTURE_CUBE_MAP
    int depth = 1;
    // The pixels' layout in client memory (for refreshes, locks and read-back).
    unsigned format = 0;
    unsigned type = 0;
    int bytesPerPixel = 0;
    bool compressed = false;
    bool hasAlpha = true;
    std::vector<std::uint8_t> lockedPixels;   // between LockTexture and UnlockTexture
};

} // namespace Render
