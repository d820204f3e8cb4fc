#pragma once
// The GL objects behind the device's texture and buffer handles.
#include "Render/GL/PictureAtlas.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Vertex2D.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace Render {

class GLBuffer : public DeviceBuffer
{
public:
    unsigned name = 0;
    // The vertices of the last upload of a vertex buffer, as the GPU has them: quads of a retained
    // buffer join the immediate batch from here.
    std::vector<Vertex2D> sent;
    std::vector<std::uint16_t> sentIndices;   // likewise for an index buffer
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
    // What the sampler sees of the stored channels (GL_TEXTURE_SWIZZLE_RGBA).
    int swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    std::vector<std::uint8_t> lockedPixels;   // between LockTexture and UnlockTexture
    // The picture's copy on a page of the device's atlas, if it has one. Asked once; a picture
    // whose pixels change after its upload leaves the page for good.
    AtlasSlot atlasSlot;
    bool atlasAsked = false;
    bool changesAfterUpload = false;
    // Every texel the sampler reads has alpha 1: known at upload, dropped when the pixels change.
    bool opaque = false;
};

} // namespace Render
