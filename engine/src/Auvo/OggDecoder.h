#pragma once
// Step-by-step decoding of an Ogg file holding at most one Theora and one Vorbis stream. Each step
// reads 4096 bytes, turns the Vorbis audio that became available into a block of 16-bit PCM and
// decodes the next Theora frame. Frames are timed by a playback clock: one is handed out when its
// presentation time has come, and late ones may be dropped.
//
// A decoder is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Core {
class FileStream;
}

namespace Auvo {

// One plane of a decoded picture; rows top first, stride bytes apart.
struct VideoPlane
{
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A decoded picture: Y, then Cb and Cr (smaller by the chroma sampling).
struct VideoFrame
{
    VideoPlane planes[3];
    double time = 0.0; // presentation time, seconds from the start
};

struct VideoInfo
{
    int width = 0;   // the visible part of the coded frame
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    double framesPerSecond = 0.0;
};

struct AudioFormat
{
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

class OggDecoder
{
public:
    // Milliseconds that grow with real time; the default is a monotonic clock.
    using Clock = std::function<std::int64_t()>;

    // inMemory: the path variant of Open reads the whole file into memory first.
    static std::unique_ptr<OggDecoder> Create(bool dropLateFrames, bool inMemory);
    // The clock of every decoder that has none of its own (empty: the monotonic clock). The game's
    // test clock sets it, so that a film plays by game time as everything else does.
    static void SetDefaultClock(Clock clock);

    OggDecoder(bool dropLateFrames, bool inMemory) : dropLateFrames(dropLateFrames), inMemory(inMemory) {}
    virtual ~OggDecoder() = default;
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // Reads the stream headers; the stream stays the caller's and must outlive the decoder.
    virtual bool Open(Core::FileStream* stream) = 0;
    // Opens its own file stream on the path (remembered for GetPath).
    virtual bool Open(const std::string& path) = 0;
    virtual bool HasVideo() const = 0;
    virtual bool HasAudio() const = 0;
    // Without video width and height are 0.
    virtual VideoInfo GetVideoInfo() const = 0;
    // All 0 without audio.
    virtual AudioFormat GetAudioFormat() const = 0;
    virtual bool IsEOF() const = 0;
    virtual bool IsAudioEnded() const = 0;
    virtual bool IsVideoEnded() const = 0;
    // One step; true once playback data may be handed out.
    virtual bool Decode() = 0;
    // The ready PCM block (the decoder's own buffer: copy it before the next step), or null.
    virtual const unsigned char* GetAudio(std::size_t& size) = 0;
    // The ready frame once its time has come, else null. Valid until the next step.
    virtual const VideoFrame* GetVideoFrame() = 0;
    // The decoder's current frame, whatever its time.
    virtual const VideoFrame* GetVideoFrameNow() = 0;

    const std::string& GetPath() const { return path; }
    // Replaces the playback clock (tests drive time by hand).
    void SetClock(Clock clock) { this->clock = std::move(clock); }

    // The largest coded frame Open accepts, set before Open: no side above largestSide and no more
    // than largestArea pixels (0: no such limit). A larger one is refused before anything is made
    // for it; IsPictureRefused then tells why Open failed, and GetVideoInfo gives the sizes.
    void SetPictureLimit(int largestSide, long long largestArea)
    {
        pictureSideLimit = largestSide;
        pictureAreaLimit = largestArea;
    }
    bool IsPictureRefused() const { return pictureRefused; }
    // The coded frame of the video (a multiple of 16 in each direction), 0 × 0 without video.
    virtual void GetFrameSize(int& width, int& height) const = 0;

protected:
    // True when a coded frame of that size is within the limit of SetPictureLimit.
    bool pictureAllowed(long long width, long long height) const
    {
        return (pictureSideLimit <= 0 || (width <= pictureSideLimit && height <= pictureSideLimit))
               && (pictureAreaLimit <= 0 || width * height <= pictureAreaLimit);
    }

    int pictureSideLimit = 0;
    long long pictureAreaLimit = 0;
    bool pictureRefused = false;

    // Seconds of playback: real time since the first reading, without stalls of over a second.
    double GetClock();

    bool dropLateFrames;
    bool inMemory;
    std::string path;

private:
    Clock clock;
    std::int64_t clockStart = -1;
};

// Milliseconds of a monotonic clock.
std::int64_t monotonicMilliseconds();

} // namespace Auvo
