/*
 * Plays frames that are prepared one at a time, instead of keeping a texture for each. Animations
 * of one path share a provider, and those of one frame size share a texture, both found through
 * the caches below. The constructor attaches the provider, reads the playback settings and sets
 * the starting frame. Update only moves the frame number and marks it dirty; Draw then has the
 * provider write that frame into the scratch area, refreshes the shared texture from it and draws
 * at once, before another animation can replace the contents.
 */
#include "Render/Animations/StreamingAnimation.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/Animations/AnimDataProvider.h"
#include "Render/Animations/PlaybackRange.h"
#include "Render/Animations/SheetDataProvider.h"
#include "Render/Draw2D.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Texture.h"
#include "math/IRect.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace Render {

namespace {

constexpr float kDefaultFrameDuration = 1.0f / 24.0f;

// Providers by path: alive while an animation of that path is. Made on the loader thread, dropped
// on the main one: a lock keeps the table whole.
std::mutex providerLock;
// The weak pointers do not keep a provider alive: when its last animation goes, the entry stays
// but yields null, and attachProvider makes a new provider for that path.
std::map<std::string, std::weak_ptr<Detail::AnimationDataProvider>>& providerCache()
{
    static auto* cache = new std::map<std::string, std::weak_ptr<Detail::AnimationDataProvider>>;
    return *cache;
}

// Frame textures by size, kept until the process ends (never destroyed: the device goes first).
std::mutex textureLock;
std::map<int, std::shared_ptr<Texture>>& textureCache()
{
    static auto* cache = new std::map<int, std::shared_ptr<Texture>>;
    return *cache;
}

// A frame archive wins over a sheet when a path has both. Null means that neither was found.
std::shared_ptr<Detail::AnimationDataProvider> makeProvider(const std::string& path)
{
    if (Core::fileExists(path + "_anim/index.xml") || Core::fileExistsOnDisk(path + ".anim"))
        return std::make_shared<AnimDataProvider>(path);
    if (Core::fileExistsOnDisk(path + ".xml"))
        return std::make_shared<SheetDataProvider>(path);
    return nullptr;
}

const char* attributeText(StreamingAnimation::Element* element, const char* name)
{
    const auto* attribute = element->first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

} // namespace

StreamingAnimation* StreamingAnimation::Create(Element* element)
{
    return new StreamingAnimation(element);
}

// The provider comes first, because the children need its frame count to check "first" and "last"
// and its factor to scale the rate. The starting frame is set last, once the range and direction
// are known.
StreamingAnimation::StreamingAnimation(Element* element)
{
    if (const char* idText = attributeText(element, "id"))
        id = idText;
    if (const char* pathText = attributeText(element, "path"))
    {
        path = pathText;
        attachProvider();
    }
    readChildren(element);
    if (!(frameDuration > 0.0f) || !std::isfinite(frameDuration))
    {
        // A duration of 0 or less would make Update spin forever.
        logError("ERROR", "The streaming animation \"" + id + "\" has no usable rate; it plays at 24 frames per second.");
        frameDuration = kDefaultFrameDuration;
    }
    if (playbackFlags & 1)
    {
        step = -1;
        setFrame(lastFrame);
    }
    else
    {
        step = 1;
        setFrame(firstFrame);
    }
}

void StreamingAnimation::attachProvider()
{
    {
        std::lock_guard<std::mutex> guard(providerLock);
        auto& cache = providerCache();
        provider = cache[path].lock();
        if (!provider)
        {
            provider = makeProvider(path);
            // When nothing was found this stores an empty pointer, so the next animation of the
            // path looks for the files again.
            cache[path] = provider;
        }
    }
    if (!provider)
    {
        logError("ERROR", "No frames for the streaming animation \"" + id + "\": no " + path + "_anim, " + path +
                              ".anim or " + path + ".xml");
        return;
    }
    fpsFactor = provider->fpsFactor;
    // The factor is a divisor of the frame duration, so zero, negative, infinite and NaN values
    // are replaced. The comparison is negated because NaN fails every comparison.
    if (!(fpsFactor > 0.0f) || !std::isfinite(fpsFactor))
        fpsFactor = 1.0f;
    frameWidth = provider->frameWidth;
    frameHeight = provider->frameHeight;
    textureWidth = provider->textureWidth;
    textureHeight = provider->textureHeight;
    frameCount = provider->frameCount;
    frameOffset = IPoint(provider->offsetX, provider->offsetY);
    if (textureWidth > 0 && textureHeight > 0)
        frameTexture = frameTextureOfSize(textureWidth, textureHeight);
    firstFrame = 0;
    // Needs frameCount to be set already, since setLastFrame checks against it.
    setLastFrame(frameCount - 1);
}

void StreamingAnimation::readChildren(Element* element)
{
    // Without a "playback" child an animation loops at 24 frames per second (scaled by the
    // provider's factor), whatever other children it has.
    playbackFlags = 4;
    frameDuration = kDefaultFrameDuration / fpsFactor;
    for (Element* child = element->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::strcmp(child->name(), "playback") == 0)
            readPlayback(child);
        else if (std::strcmp(child->name(), "frames") == 0)
        {
            if (const char* first = attributeText(child, "first"))
                setFirstFrame(ParseInt(first));
            if (const char* last = attributeText(child, "last"))
                setLastFrame(ParseInt(last));
        }
    }
}

void StreamingAnimation::readPlayback(Element* playback)
{
    // Drops the default loop flag and builds the flags anew. A missing "loop" still means looping,
    // so forward="false" with pingpong="true" alone gives 1 + 2 + 4 = 7.
    playbackFlags = 0;
    if (const char* play = attributeText(playback, "play"))
        playing = ParseBool(play);
    if (const char* forward = attributeText(playback, "forward"); forward && !ParseBool(forward))
        playbackFlags |= 1;
    if (ParseBool(attributeText(playback, "pingpong")))
        playbackFlags |= 2;
    const char* loop = attributeText(playback, "loop");
    if (!loop || ParseBool(loop))
        playbackFlags |= 4;
    const char* fps = attributeText(playback, "fps");
    // An fps of 12 with a factor of 2 gives 1 / 12 / 2, or one twenty-fourth of a second. An fps
    // of 0 gives infinity, which the constructor replaces.
    frameDuration = fps ? 1.0f / ParseFloat(fps) : kDefaultFrameDuration;
    frameDuration /= fpsFactor;
}

StreamingAnimation* StreamingAnimation::Clone()
{
    return new StreamingAnimation(*this);
}

void StreamingAnimation::Upload()
{
    if (provider)
        provider->Load();
}

// The provider is shared, so this drops the frame data for the other animations of the path as
// well.
void StreamingAnimation::Release()
{
    if (provider)
        provider->Unload();
}

std::shared_ptr<Texture> StreamingAnimation::frameTextureOfSize(int width, int height)
{
    // Height goes in the upper 16 bits and width in the lower: 256 × 128 gives 128 * 65536 + 256 =
    // 8388864. Sides up to kMaxTextureSide fit without two sizes sharing a key.
    const int key = int((unsigned(height & 0xFFFF) << 16) | unsigned(width & 0xFFFF));
    // Held until the new texture is in the cache, so that two threads asking for one size cannot
    // each make their own.
    std::lock_guard<std::mutex> guard(textureLock);
    auto& cache = textureCache();
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    auto texture = std::make_shared<Texture>();
    texture->setDynamic(true);
    texture->image.pixelType = 1;
    texture->image.bytesPerPixel = 4;
    texture->image.hasAlpha = true;
    texture->image.width = std::uint32_t(width);
    texture->image.height = std::uint32_t(height);
    {
        ImageScratchLock scratch = lockImageScratch();
        const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
        if (bytes <= scratchSize())
        {
            // The scratch area may still hold another picture, so it is blanked before the first
            // upload.
            std::memset(scratchImage(), 0, bytes);
            texture->Upload(false);
        }
    }
    cache.emplace(key, texture);
    return texture;
}

std::size_t StreamingAnimation::frameTextureCount()
{
    std::lock_guard<std::mutex> guard(textureLock);
    return textureCache().size();
}

// --- Playing ---------------------------------------------------------------------------------------

void StreamingAnimation::setFrame(int n)
{
    int r = 0;
    // An animation without frames has lastFrame -1; this test keeps the remainder below from
    // dividing by zero and leaves frame 0.
    if (lastFrame + 1 > 0)
    {
        // In the range 0 to 5, 6 gives 0, while -1 keeps its sign in the remainder and becomes 5
        // by adding lastFrame + 1. In the range 2 to 5, 6 also gives 0, which is then raised to 2.
        r = n % (lastFrame + 1);
        if (r < firstFrame)
            r = r + firstFrame >= 0 ? r + firstFrame : r + lastFrame + 1;
    }
    if (r != currentFrame)
    {
        currentFrame = r;
        frameDirty = true;
    }
}

void StreamingAnimation::setPlayback(unsigned flags)
{
    playbackFlags = flags;
    // Moves to the starting end for the new direction, but leaves playing and the elapsed time as
    // they are.
    if (flags & 1)
    {
        step = -1;
        setFrame(lastFrame);
    }
    else
    {
        step = 1;
        setFrame(firstFrame);
    }
}

void StreamingAnimation::setFirstFrame(int n)
{
    firstFrame = (n < 0 || n > frameCount - 1) ? 0 : n;
}

void StreamingAnimation::setLastFrame(int n)
{
    // With 10 frames, 12 and -1 both give 9. The current frame is not moved into the new range
    // here.
    lastFrame = (n < 0 || n > frameCount - 1) ? frameCount - 1 : n;
}

// A step of endless or huge time (a walk advanced by its distance over a tiny step length) would keep
// the frame loop below going for ever: once a float is large enough, taking one frame's time off it
// no longer changes it. Whole cycles of the range (a multiple of both the loop's and the ping-pong's
// period) are dropped first, so the frame reached is the same; a non-looping play still ends.
namespace {

// Past this many frames in one step, whole cycles are dropped before stepping.
constexpr float kMostFramesAStep = 4096.0f;

float withoutWholeCycles(float elapsed, float frameDuration, int frameCount)
{
    const double frames = std::max(frameCount, 1);
    // For 10 frames this is 2 * 10 * 9 = 180 frame times, a multiple of the loop's 10 and of the
    // ping-pong's 18.
    const double cycle = static_cast<double>(frameDuration) * 2.0 * frames * std::max(frames - 1.0, 1.0);
    if (!std::isfinite(cycle))
        return 0.0f;
    if (!std::isfinite(elapsed))
        return static_cast<float>(cycle);
    // One full cycle is added back to the remainder so that a play without loop still has enough
    // steps to reach its end. Infinite or NaN time has no remainder and gets exactly one cycle
    // above.
    return static_cast<float>(cycle + std::fmod(static_cast<double>(elapsed), cycle));
}

} // namespace

void StreamingAnimation::Update(float dt)
{
    if (!playing)
        return;
    bounced = false;
    // The value -1 marks a play whose time has not begun: the first step's dt is ignored, so the
    // starting frame gets its full duration.
    elapsed = elapsed == -1.0f ? 0.0f : elapsed + dt;
    // Written as a negated comparison so that NaN is caught too.
    if (!(elapsed < frameDuration * kMostFramesAStep))
        elapsed = withoutWholeCycles(elapsed, frameDuration, lastFrame - firstFrame + 1);
    // Takes one frame time per pass and carries the rest over: 0.08 s at 24 frames per second
    // moves one frame and leaves about 0.038 s. After a stop the passes go on using up the time,
    // but the frame stays.
    while (frameDuration <= elapsed)
    {
        elapsed -= frameDuration;
        switch (playbackRangeEnd(playbackFlags, currentFrame + step, firstFrame, lastFrame))
        {
        case RangeEnd::Stop: playing = false; break;
        case RangeEnd::StopAtFirst: currentFrame = firstFrame; playing = false; break;
        // The direction flips before the frame is moved, so the end frame is not shown twice: in 0
        // to 9, frame 9 is followed by 8.
        case RangeEnd::TurnRound: step = -step; bounced = true; break;
        case RangeEnd::Wrap: bounced = true; break;
        case RangeEnd::Inside: break;
        }
        if (playing)
            setFrame(currentFrame + step);
    }
}

bool StreamingAnimation::refreshFrameTexture()
{
    try
    {
        // Held from decoding through refresh, because the texture is refreshed from the scratch
        // area and another user could overwrite it in between.
        ImageScratchLock scratch = lockImageScratch();
        if (frameDirty)
            provider->DecodeFrame(currentFrame);
        // Always copied: another animation of the same size may have used the texture since.
        provider->CopyFrameTo(currentFrame);
        frameTexture->refresh();
        // Reached only on success, so a frame that failed to decode is tried again at the next
        // Draw.
        frameDirty = false;
        return true;
    }
    catch (const std::exception& error)
    {
        // Logged once per animation and frame; the frame then draws nothing.
        static std::mutex reportedLock;
        static std::set<std::pair<std::string, int>> reported;
        std::lock_guard<std::mutex> guard(reportedLock);
        // The key is the path and the frame number, so clones and other animations of the path
        // share one report.
        if (reported.emplace(path, currentFrame).second)
            logError("ERROR", std::string(error.what()) + ": frame " + std::to_string(currentFrame) + " of " + path);
        return false;
    }
}

void StreamingAnimation::Draw()
{
    if (!frameTexture || !provider)
        return;
    if (!refreshFrameTexture())
        return;
    frameTexture->Bind(0, 0);
    // The offset that finishGeometry took off the frames is added back here. Mirroring reflects
    // the rectangle within the full frame width and swaps the left and right texture coordinates:
    // with frame width 200, offset 20 and texture width 128, the span 20 to 148 becomes 52 to 180.
    if (!mirrored)
        DrawRect(IRect(position.x + frameOffset.x, position.y + frameOffset.y, textureWidth, textureHeight));
    else
        DrawRectUV(IRect(position.x + frameWidth - frameOffset.x - textureWidth, position.y + frameOffset.y,
                         textureWidth, textureHeight),
                   1.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace Render
