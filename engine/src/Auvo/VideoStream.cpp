/*
 * Plays a video file by joining a decoder to a queued sound source and a YUV texture. Each Update
 * while playing runs one decoding step, moves the fades on, feeds the source when its queue is low
 * and passes a due frame to the texture, which Draw then shows. Opening leaves the stream paused,
 * so SetPause(false) is needed to start it. A file that cannot be opened leaves no decoder, and
 * Update then does nothing.
 */
#include "Auvo/VideoStream.h"

#include "Auvo/AudioDeviceOpenAL.h"
#include "Auvo/OggDecoder.h"
#include "Core/Files/FileStream.h"
#include "Core/Util/Log.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/YuvTexture.h"

#include <cstdio>

namespace Auvo {

VideoStream::VideoStream(const std::string& videoPath, bool looping, bool withoutVideo, bool dropLate)
    : path(videoPath), loop(looping), noVideo(withoutVideo), dropLateFrames(dropLate)
{
    Open();
}

VideoStream::~VideoStream() { Close(); }

void VideoStream::Open()
{
    stream = std::make_unique<Core::FileStream>(false);
    if (!stream->open(path))
    {
        std::fprintf(stderr, "Unable to open '%s' for playback.\n", path.c_str());
        Core::Log::instance().write("Video: unable to open '" + path + "' for playback");
        return;
    }
    decoder = OggDecoder::Create(dropLateFrames, false);
    // Without a render device the side limit is 0, meaning none, while the area limit still holds.
    const int largestTexture = Render::device ? Render::device->GetMaxTextureSize() : 0;
    decoder->SetPictureLimit(largestTexture, kLargestFrameArea);
    if (!decoder->Open(stream.get()))
    {
        if (decoder->IsPictureRefused())
        {
            int width = 0, height = 0;
            // The refused size must be asked for before the decoder is dropped below.
            decoder->GetFrameSize(width, height);
            logError("Video", "'" + path + "' is not played: its frames of " + std::to_string(width) + " x "
                                  + std::to_string(height) + " pixels are larger than the device takes ("
                                  + (largestTexture > 0 ? "sides up to " + std::to_string(largestTexture) + ", " : "")
                                  + "at most " + std::to_string(kLargestFrameArea) + " pixels a frame)");
        }
        else
        {
            std::fprintf(stderr, "Error while opening file '%s'\n", path.c_str());
            logError("Video", "'" + path + "' is not a video that can be played");
        }
        decoder.reset();
        return;
    }
    if (decoder->HasVideo() && !noVideo)
    {
        const VideoInfo info = decoder->GetVideoInfo();
        texture = std::make_unique<Render::YuvTexture>(info.offsetX, info.offsetY, info.width, info.height);
    }
    if (decoder->HasAudio())
    {
        const AudioFormat format = decoder->GetAudioFormat();
        // Created without data; Update supplies the blocks.
        source = AudioDeviceOpenAL::CreateQueuedSource(format.channels, format.sampleRate, format.bits, nullptr, 0, false);
    }
    paused = true;
}

// The file stream is left alone, since the decoder reads through it and has to go first; Restart
// drops it afterwards.
void VideoStream::Close()
{
    source.reset();
    if (texture)
        texture->Release();
    texture.reset();
    decoder.reset();
    hasFrame = false;
}

void VideoStream::Update(float dt)
{
    if (paused || !decoder)
        return;
    decoder->Decode();
    if (source)
    {
        if (fadingIn)
        {
            fadeInElapsed += dt;
            // Testing for the end first also covers a duration of 0, which would otherwise be a
            // divisor. Half a second into a fade of 2 seconds the gain is 0.25 here and 0.75 when
            // fading out.
            if (fadeInElapsed >= fadeDuration)
            {
                source->SetGain(1.0f);
                fadingIn = false;
            }
            else
                source->SetGain(fadeInElapsed / fadeDuration);
        }
        if (fadingOut)
        {
            fadeOutElapsed += dt;
            if (fadeOutElapsed >= fadeDuration)
            {
                source->SetGain(0.0f);
                fadingOut = false;
            }
            else
                source->SetGain(1.0f - fadeOutElapsed / fadeDuration);
        }
        source->Update();
        // Above this level the block stays in the decoder, which then decodes no further audio, so
        // the sound queue cannot run far ahead.
        if (source->QueueLevel() <= 2)
        {
            std::size_t size = 0;
            if (const unsigned char* pcm = decoder->GetAudio(size); pcm && size > 0)
            {
                source->QueueBuffer(pcm, size);
                source->RequestPlay();
            }
        }
    }
    if (texture)
    {
        if (const VideoFrame* frame = decoder->GetVideoFrame())
        {
            Render::YuvFrame yuv;
            const VideoPlane* p = frame->planes;
            // These planes still point into the decoder's memory, which is valid only until the
            // next Decode.
            yuv.luma = {p[0].data, p[0].width, p[0].height, p[0].stride};
            yuv.cb = {p[1].data, p[1].width, p[1].height, p[1].stride};
            yuv.cr = {p[2].data, p[2].width, p[2].height, p[2].stride};
            texture->setFrame(yuv);
            hasFrame = true;
        }
    }
}

void VideoStream::Draw(int x, int y, int width, int height)
{
    if (texture && hasFrame)
        texture->Draw(x, y, width, height);
}

void VideoStream::SetPause(bool pause)
{
    if (source)
    {
        if (pause)
        {
            source->RequestPause();
            // Update returns early while paused, so the source is updated here, directly after the
            // request.
            source->Update();
        }
        else
            source->RequestPlay();
    }
    paused = pause;
}

// A running fade replaces this gain at the next Update.
void VideoStream::SetVolume(float gain)
{
    if (source)
        source->SetGain(gain);
}

// Only sets up the fade and cancels the opposite one; the gain changes from the next Update that
// is not paused. Both fades share one duration, so they cannot overlap.
void VideoStream::FadeIn(float seconds)
{
    fadingIn = true;
    fadingOut = false;
    fadeInElapsed = fadeOutElapsed = 0.0f;
    fadeDuration = seconds;
}

void VideoStream::FadeOut(float seconds)
{
    fadingOut = true;
    fadingIn = false;
    fadeInElapsed = fadeOutElapsed = 0.0f;
    fadeDuration = seconds;
}

bool VideoStream::IsFinished()
{
    // A file that failed to open counts as finished, so a caller waiting for the end is not held
    // up.
    if (!decoder)
        return true;
    // A played-out source keeps its last buffer queued: it has ended once it no longer plays.
    return decoder->IsEOF() && (!source || source->IsStopped() || !source->IsPlaying());
}

// Everything is built anew from the path, so playback begins at the first frame and, after a
// successful opening, is paused again.
void VideoStream::Restart()
{
    Close();
    stream.reset();
    Open();
}

} // namespace Auvo
