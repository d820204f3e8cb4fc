/*
 * Converts planar video frames to four-byte pixels in a buffer the texture owns, then refreshes
 * the device texture from it. The constructor fixes the power-of-two size and uploads zeroed
 * pixels, so each later setFrame only overwrites bytes and calls refresh. The lookup tables are
 * shared by all instances. Rows are stored top first, so Draw and both mapping overrides swap the
 * vertical texture coordinates.
 */
#include "Render/YuvTexture.h"

#include "Render/Images/PixelType.h"
#include "math/MathUtils.h"

#include <algorithm>

namespace Render {

namespace {

// Entry 128 is zero, so neutral chroma leaves luma unchanged. With coefficient 113443, entry 255
// is (127 × 113443 + 32768) >> 16 = 220.
std::array<int, 256> table(int coefficient)
{
    std::array<int, 256> values{};
    for (int k = 0; k < 256; ++k)
        values[size_t(k)] = ((k - 128) * coefficient + 32768) >> 16;   // arithmetic shift: rounds to nearest
    return values;
}

// Sums leave the byte range easily: luma 235 plus 220 gives 455, stored as 255.
unsigned char clampByte(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

} // namespace

const YuvTables& yuvTables()
{
    // Made once, on first use (thread-safe static).
    static const YuvTables tables{table(113443), table(45744), table(22020), table(113508)};
    return tables;
}

YuvTexture::YuvTexture(int x, int y, int w, int h) : offsetX(x), offsetY(y)
{
    setDynamic(true);
    image.hasAlpha = false;
    image.pixelType = Pixel8888;
    image.bytesPerPixel = 4;
    width = w;
    height = h;
    const int allocW = math::nextPowerOfTwo(std::max(w, 1));
    const int allocH = math::nextPowerOfTwo(std::max(h, 1));
    image.width = uint32_t(allocW);
    image.height = uint32_t(allocH);
    setAllocationAndScales(allocW, allocH);
    // The texture keeps its own pixels rather than the shared scratch area, which the loader thread
    // may be decoding into while a video plays.
    image.pixels.assign(size_t(allocW) * size_t(allocH) * 4, 0);
    Upload(false);
}

YuvTexture::~YuvTexture() = default;

// A frame with a missing plane returns before refresh, so the previous picture stays.
void YuvTexture::setFrame(const YuvFrame& frame)
{
    if (needsUpload())
        Upload(false);
    const YuvTables& t = yuvTables();
    const YuvPlane& y = frame.luma;
    if (!y.data || !frame.cb.data || !frame.cr.data)
        return;
    // Chroma rows and columns: halves for 4:2:0, the same for 4:4:4, halved columns for 4:2:2.
    const int xShift = frame.cb.width < y.width ? 1 : 0;
    const int yShift = frame.cb.height < y.height ? 1 : 0;
    // Only what fits the texture and the chroma planes is converted.
    const int rows = std::min({y.height, allocHeight, frame.cb.height << yShift, frame.cr.height << yShift});
    // Shifting the chroma size back up bounds the reads: luma 5 wide with chroma 3 wide gives
    // min(5, 6) = 5 columns, the last reading chroma column 2.
    const int columns = std::min({y.width, allocWidth, frame.cb.width << xShift, frame.cr.width << xShift});
    unsigned char* out = image.pixels.data();
    for (int i = 0; i < rows; ++i)
    {
        const unsigned char* luma = y.data + ptrdiff_t(i) * y.stride;
        const unsigned char* cb = frame.cb.data + ptrdiff_t(i >> yShift) * frame.cb.stride;
        const unsigned char* cr = frame.cr.data + ptrdiff_t(i >> yShift) * frame.cr.stride;
        unsigned char* row = out + size_t(i) * size_t(allocWidth) * 4;
        for (int j = 0; j < columns; ++j)
        {
            const int Y = luma[j];
            const int Cb = cb[j >> xShift];
            const int Cr = cr[j >> xShift];
            // Byte order is blue, green, red; the fourth byte keeps the zero from the constructor.
            row[j * 4 + 0] = clampByte(Y + t.cbToBlue[size_t(Cb)]);
            row[j * 4 + 1] = clampByte(Y - t.cbToGreen[size_t(Cb)] - t.crToGreen[size_t(Cr)]);
            row[j * 4 + 2] = clampByte(Y + t.crToRed[size_t(Cr)]);
        }
    }
    refresh();
}

void YuvTexture::Draw(int x, int y, int w, int h)
{
    DrawRectUV(IRect(x - offsetX, y - offsetY, w, h), 0.0f, uScale, vScale, 0.0f);
}

void YuvTexture::scaleUVRectQuad(math::Vector3& c0, math::Vector3& c1, math::Vector3& c2, math::Vector3& c3,
                                 FRect& uv)
{
    Texture::scaleUVRectQuad(c0, c1, c2, c3, uv);
    std::swap(uv.yStart, uv.yEnd);
}

void YuvTexture::scaleUVRect(FRect& xy, FRect& uv)
{
    Texture::scaleUVRect(xy, uv);
    std::swap(uv.yStart, uv.yEnd);
}

} // namespace Render
