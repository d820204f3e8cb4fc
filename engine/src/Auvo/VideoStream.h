#pragma once
// Plays one Ogg Theora video (with its Vorbis sound, if any): a decoder, an OpenAL queued source for
// the sound and a video frame texture for the pictures. Its owner unpauses it, calls Update and Draw
// once per frame and checks IsFinished to restart it (a loop) or to end. Main thread only.
//
// Pictures are timed by the decoder's playback clock (real time since the first frame); the sound
// plays at OpenAL's pace, fed a block at a time while its queue runs low.
#include <memory>
#include <string>

namespace Core {
class FileStream;
}
namespace Render {
class YuvTexture;
}

namespace Auvo {

class OggDecoder;
class AudioDeviceOpenAL;

class VideoStream
{
public:
    // The most pixels a film's coded frame may have: each frame is decoded and converted on the
    // main thread, and one frame's work must fit in the time of a drawn frame. A film whose frame
    // is larger, or has a side above the device's largest texture, is refused with a log line.
    static constexpr long long kLargestFrameArea = 2048LL * 2048;

    // Opens the file at once; the stream starts paused. A file that cannot be opened or read, or
    // whose pictures are too large (kLargestFrameArea), leaves a stream without decoder, which
    // counts as finished and draws nothing.
    VideoStream(const std::string& path, bool loop, bool noVideo, bool dropLateFrames);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // One decoding step while not paused: sound fades and queueing, the frame due now.
    void Update(float seconds);
    // The current picture over the rectangle, once there is one.
    void Draw(int x, int y, int width, int height);
    void SetPause(bool pause);
    bool IsPaused() const { return paused; }
    void SetVolume(float gain);
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    // The decoder is at its end and the sound (if any) has stopped.
    bool IsFinished();
    // Closes and opens again from the start (a new texture; the stream is paused again).
    void Restart();

    // The frame texture (null without pictures); replaced by every restart.
    Render::YuvTexture* getTexture() const { return texture.get(); }
    bool hasPicture() const { return hasFrame; }
    bool hasDecoder() const { return decoder != nullptr; }
    bool isLooping() const { return loop; }
    const std::string& getPath() const { return path; }
    // The decoder, to drive its clock in tests.
    OggDecoder* getDecoder() const { return decoder.get(); }
    AudioDeviceOpenAL* getSource() const { return source.get(); }

private:
    void Open();
    void Close();

    std::string path;
    bool loop = false;
    bool noVideo = false;
    bool dropLateFrames = true;
    std::unique_ptr<Core::FileStream> stream;
    std::unique_ptr<AudioDeviceOpenAL> source;
    std::unique_ptr<Render::YuvTexture> texture;
    std::unique_ptr<OggDecoder> decoder;
    bool fadingIn = false;
    bool fadingOut = false;
    float fadeInElapsed = 0.0f;
    float fadeOutElapsed = 0.0f;
    float fadeDuration = 0.0f;
    bool hasFrame = false;
    bool paused = true;
};

} // namespace Auvo
