#pragma once
// Where a streaming animation's frames come from: a frame archive (JPEG pairs) or a frame sheet.
// One provider serves every animation made from the same path. It knows every frame's geometry
// from its description and holds the frame data only between Load and Unload.
//
// Frames are stored trimmed: each frame record says where its picture lies inside the frame
// texture (innerX from the left, bottom from the bottom), after the smallest offsets of all frames
// were taken away; the frame texture is as large as the union of the trimmed frames, rounded up to
// powers of two.
//
// Every operation takes the provider's own lock: the loader thread may load a group while the main
// thread draws another animation of the same path.
#include <mutex>
#include <string>
#include <vector>

namespace Render {
namespace Detail {

// A frame's place: the picture's size and where it goes in the frame texture.
struct FrameGeometry
{
    int width = 0;
    int height = 0;
    int innerX = 0;
    int bottom = 0;
};

class AnimationDataProvider
{
public:
    // Largest frame texture side a description may ask for.
    static constexpr int kMaxTextureSide = 4096;

    AnimationDataProvider() = default;
    virtual ~AnimationDataProvider() = default;
    AnimationDataProvider(const AnimationDataProvider&) = delete;
    AnimationDataProvider& operator=(const AnimationDataProvider&) = delete;

    virtual void Load() = 0;
    virtual void Unload() = 0;
    // Prepares one frame. Throws std::runtime_error when its data cannot be decoded.
    virtual void DecodeFrame(int frame) = 0;
    // Writes one frame into the image scratch area at the frame texture's layout (textureWidth ×
    // textureHeight × 4 bytes, zero around the frame). The caller holds the scratch lock. Throws
    // like DecodeFrame.
    virtual void CopyFrameTo(int frame) = 0;
    // Whether the frame has a non-zero alpha at (x, y) of the frame texture (origin bottom-left).
    virtual bool isOpaqueAt(int frame, int x, int y) = 0;

    std::string path;
    float fpsFactor = 1.0f;
    int frameWidth = 0;
    int frameHeight = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    int frameCount = 0;
    int offsetX = 0;
    int offsetY = 0;

protected:
    // The geometry of the whole animation from its frames: the offsets, every frame moved by them,
    // the texture size and the frame count. Frames whose size is out of range are emptied, and a
    // texture larger than kMaxTextureSide is refused (0 × 0): both logged.
    void finishGeometry(std::vector<FrameGeometry*>& frames);
    // The frame record when the frame number is valid, else null.
    template <class Record>
    static Record* frameAt(std::vector<Record>& records, int frame)
    {
        return frame >= 0 && std::size_t(frame) < records.size() ? &records[std::size_t(frame)] : nullptr;
    }
    // Clears the frame texture area of the scratch buffer; false (logged) when it does not fit.
    bool clearFrameArea();
    // Copies rows of a frame picture (4 bytes per pixel, bottom row first) into the cleared frame
    // texture area at the frame's place, when it lies inside it.
    void placeFrame(const FrameGeometry& frame, const unsigned char* pixels, std::size_t sourceStride,
                    int sourceBytesPerPixel);
    // Whether (x, y) of the frame texture is inside the frame picture; sets the picture's pixel.
    static bool insideFrame(const FrameGeometry& frame, int x, int y, int& pictureX, int& pictureY);

    std::recursive_mutex lock;
};

} // namespace Detail
} // namespace Render
