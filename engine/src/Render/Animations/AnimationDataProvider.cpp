/*
 * Turns the trimmed frame records of a description into one shared frame texture layout, then
 * fills and hit-tests that layout. finishGeometry runs after the description is read and fixes the
 * offsets, texture size and frame count. For a copy, clearFrameArea blanks the scratch area before
 * placeFrame writes the picture into it, both under the scratch lock held by the caller.
 * insideFrame works in the same coordinates, with row 0 at the bottom.
 */
#include "Render/Animations/AnimationDataProvider.h"

#include "Core/Util/Log.h"
#include "Render/Images/ImageScratch.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Render {
namespace Detail {

namespace {

constexpr long long kMaxFrameSide = 16384;

// Bounds the offsets as well as the sizes, so that the int subtractions in finishGeometry cannot
// overflow.
bool sizeInRange(const FrameGeometry& frame)
{
    return frame.width >= 0 && frame.height >= 0 && frame.width <= kMaxFrameSide && frame.height <= kMaxFrameSide &&
           frame.innerX > -kMaxFrameSide * 4 && frame.innerX < kMaxFrameSide * 4 && frame.bottom > -kMaxFrameSide * 4 &&
           frame.bottom < kMaxFrameSide * 4;
}

} // namespace

void AnimationDataProvider::finishGeometry(std::vector<FrameGeometry*>& frames)
{
    bool damaged = false;
    // A frame out of range becomes 0 × 0 at the origin instead of being removed, so the numbers of
    // the frames after it do not shift.
    for (FrameGeometry* frame : frames)
        if (!sizeInRange(*frame))
        {
            *frame = FrameGeometry{};
            damaged = true;
        }
    if (damaged)
        logError("ERROR", "Frames of " + path + " have sizes out of range; they are left empty.");

    int minInnerX = INT_MAX, minBottom = INT_MAX;
    int maxInnerX = 0, maxBottom = 0, maxWidth = 0, maxHeight = 0;
    for (const FrameGeometry* frame : frames)
    {
        minInnerX = std::min(minInnerX, frame->innerX);
        minBottom = std::min(minBottom, frame->bottom);
        maxInnerX = std::max(maxInnerX, frame->innerX);
        maxBottom = std::max(maxBottom, frame->bottom);
        maxWidth = std::max(maxWidth, frame->width);
        maxHeight = std::max(maxHeight, frame->height);
    }
    frameCount = int(frames.size());
    if (frames.empty())
    {
        offsetX = offsetY = 0;
        return; // no frames, no texture
    }
    offsetX = minInnerX;
    offsetY = minBottom;
    for (FrameGeometry* frame : frames)
    {
        frame->innerX -= offsetX;
        frame->bottom -= offsetY;
    }
    // The greatest width and the greatest offset may belong to different frames, so the sum can
    // exceed the real union, but no frame sticks out. Widths 100 and 60 at 20 and 50 give 100 + 50
    // - 20 = 130, hence a texture 256 wide.
    const long long wide = (long long)maxWidth + maxInnerX - offsetX;
    const long long high = (long long)maxHeight + maxBottom - offsetY;
    if (wide > kMaxTextureSide || high > kMaxTextureSide)
    {
        logError("ERROR", "The frames of " + path + " need a frame texture larger than " +
                              std::to_string(kMaxTextureSide) + " pixels; the animation shows nothing.");
        // With no area, clearFrameArea returns false and a streaming animation gets no frame
        // texture to draw with.
        textureWidth = textureHeight = 0;
        return;
    }
    textureWidth = math::nextPowerOfTwo(int(wide));
    textureHeight = math::nextPowerOfTwo(int(high));
}

bool AnimationDataProvider::clearFrameArea()
{
    const std::size_t bytes = std::size_t(textureWidth) * std::size_t(textureHeight) * 4;
    if (bytes == 0 || bytes > scratchSize())
        return false;
    std::memset(scratchImage(), 0, bytes);
    return true;
}

void AnimationDataProvider::placeFrame(const FrameGeometry& frame, const unsigned char* pixels,
                                       std::size_t sourceStride, int sourceBytesPerPixel)
{
    // The geometry was checked against the texture when it was read; check again, cheaply, so that
    // a frame that does not fit is skipped rather than written past the area.
    if (frame.innerX < 0 || frame.bottom < 0 || (long long)frame.innerX + frame.width > textureWidth ||
        (long long)frame.bottom + frame.height > textureHeight || pixels == nullptr)
        return;
    std::uint8_t* target = scratchImage();
    for (int row = 0; row < frame.height; ++row)
    {
        const unsigned char* from = pixels + std::size_t(row) * sourceStride;
        // Row 1 of a frame at innerX 5, bottom 2 in a texture 256 wide starts at byte (3 * 256 +
        // 5) * 4 = 3092.
        std::uint8_t* to = target + (std::size_t(frame.bottom + row) * std::size_t(textureWidth) + std::size_t(frame.innerX)) * 4;
        if (sourceBytesPerPixel == 4)
            std::memcpy(to, from, std::size_t(frame.width) * 4);
        else
            for (int x = 0; x < frame.width; ++x, from += 3, to += 4)
            {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                to[3] = 255;
            }
    }
}

// A frame of zero width or height contains no point. The picture coordinates are set only when the
// result is true.
bool AnimationDataProvider::insideFrame(const FrameGeometry& frame, int x, int y, int& pictureX, int& pictureY)
{
    if (x < frame.innerX || y < frame.bottom || (long long)x >= (long long)frame.innerX + frame.width ||
        (long long)y >= (long long)frame.bottom + frame.height)
        return false;
    pictureX = x - frame.innerX;
    pictureY = y - frame.bottom;
    return true;
}

} // namespace Detail
} // namespace Render
