#pragma once
// The dynamic texture that shows a decoded video frame: Y'CbCr planes are converted to RGB with
// fixed-point tables (one add or subtract per channel) and copied into the existing device texture.
//
// The picture is stored top row first (as the decoder gives it), the reverse of decoded images, so
// drawing and the texture-coordinate mappings flip it vertically.
#include "Render/Texture.h"

#include <array>

namespace Render {

// One 8-bit plane: rows top first, stride bytes apart.
struct YuvPlane
{
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A decoded frame: luma, then Cb and Cr (half size in both directions for 4:2:0).
struct YuvFrame
{
    YuvPlane luma, cb, cr;
};

// The 16.16 fixed-point conversion tables: T[k] = ((k − 128) × c + 32768) >> 16.
struct YuvTables
{
    std::array<int, 256> crToRed, crToGreen, cbToGreen, cbToBlue;
};
const YuvTables& yuvTables();

class YuvTexture : public Texture
{
public:
    // A picture of width × height starting at (offsetX, offsetY) in the decoded frame; the
    // texture is a power-of-two size and is uploaded black at once.
    YuvTexture(int offsetX, int offsetY, int width, int height);
    ~YuvTexture() override;

    // Converts the frame (its part that fits the texture) and refreshes the device texture.
    void setFrame(const YuvFrame& frame);
    // The picture flipped upright over (x − offsetX, y − offsetY, w, h).
    void Draw(int x, int y, int w, int h);
    using Texture::Draw;

    void scaleUVRectQuad(math::Vector3& c0, math::Vector3& c1, math::Vector3& c2, math::Vector3& c3,
                         FRect& uv) override;
    void scaleUVRect(FRect& xy, FRect& uv) override;

    int offsetX = 0;
    int offsetY = 0;
};

} // namespace Render
