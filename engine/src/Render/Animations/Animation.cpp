/*
 * Plays a sequence of frames described by an XML element and taken from a strip texture, a folder
 * of PNG files or a sheet. The constructor reads the source first, then the playback settings and
 * the range, which is checked against the frame count, and last selects the starting frame. Update
 * turns elapsed time into steps; setFrame wraps each step into the range and prepares the strip's
 * texture cells. Draw shows the current frame, blended with the next one when blendMode asks for
 * it.
 */
#include "Render/Animations/Animation.h"
#include "Render/Animations/PlaybackRange.h"

#include "Core/Files/FileUtils.h"
#include "Core/Files/ListFiles.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/ColorStack.h"
#include "Render/Images/PixelType.h"
#include "Render/PartialTexture.h"
#include "Render/Sheet.h"
#include "Render/Texture.h"
#include "math/IRect.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

namespace Render {

namespace {

// The attribute's text, or null when absent.
const char* attributeText(const Animation::Element* element, const char* name)
{
    const auto* attribute = element->first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

std::string attributeString(const Animation::Element* element, const char* name)
{
    const char* text = attributeText(element, name);
    return text ? text : "";
}

// The frame number in a frame file's name: the decimal digits that lead what is left after the
// folder, the base name and ".png" are taken away; 0 without digits.
int frameNumber(const std::string& file, const std::string& basename)
{
    std::string name = file;
    if (name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".png") == 0)
        name.resize(name.size() - 4);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
    {
        name.erase(0, slash + 1);
        // The base name is cut by its length, without comparing: "run/walk012.png" with base name
        // "walk" leaves "012", so 12.
        name.erase(0, std::min(basename.size(), name.size()));
    }
    long value = 0;
    for (char c : name)
    {
        if (c < '0' || c > '9')
            break;
        value = std::min<long>(value * 10 + (c - '0'), INT_MAX);
    }
    return int(value);
}

void logMissingRateOnce()
{
    static std::atomic<bool> logged{false};
    // exchange hands back the old value, so just one caller sees false and logs, even with several
    // threads.
    if (!logged.exchange(true))
        logError("Animation", "An animation declares no \"fps\"; it plays at 24 frames per second.");
}

} // namespace

Animation* Animation::Create(Element* element)
{
    return new Animation(element);
}

Animation::Animation(Element* element)
{
    id = attributeString(element, "id");
    group = attributeString(element, "group");
    const bool compress = ParseBool(attributeText(element, "compress"));
    blendMode = ParseInt(attributeText(element, "alphaBlend"));
    const int pixelType = ParsePixelType(attributeText(element, "pixelType"));
    readSource(element, compress, pixelType);
    readChildren(element);
    // Also catches what readPlayback gets from an fps of 0, which is infinity, and a NaN, which
    // would pass the comparison with 0.
    if (frameDuration <= 0.0f || !std::isfinite(frameDuration))
    {
        // A rate of 0 would make Update spin forever; a negative or endless one would never advance.
        logMissingRateOnce();
        frameDuration = kDefaultFrameDuration;
    }
    start();
}

// Points at the same textures and sheet as the template, so a clone loads no pictures of its own.
// playing and elapsed are left out of the list: the template's running state does not carry over.
Animation::Animation(const Animation& other)
    : mirrored(other.mirrored),
      blendMode(other.blendMode),
      strip(other.strip),
      frameTextures(other.frameTextures),
      sheet(other.sheet),
      frameWidth(other.frameWidth),
      frameHeight(other.frameHeight),
      count(other.count),
      first(other.first),
      last(other.last),
      frameDuration(other.frameDuration),
      cellU(other.cellU),
      cellV(other.cellV),
      playback(other.playback),
      id(other.id)
{
    // Everything is in place: select the template's frame, forcing the cell computation.
    current = INT_MIN;
    // setFrame returns early when asked for the frame it already has. INT_MIN prevents that, so
    // next and the UV rectangles, which the list does not copy, are worked out here.
    setFrame(other.current);
}

Animation* Animation::Clone()
{
    return new Animation(*this);
}

// --- Reading the element ---------------------------------------------------------------------------

void Animation::readSource(Element* element, bool compress, int pixelType)
{
    if (const char* texture = attributeText(element, "texture"))
        readStrip(texture, compress, pixelType);
    else if (const char* path = attributeText(element, "path"))
    {
        if (Core::fileExists(std::string(path) + ".xml"))
            readSheet(path, compress, pixelType);
        else
            readFolder(path, attributeString(element, "basename"), compress, pixelType);
    }
}

void Animation::readStrip(const std::string& textureId, bool compress, int pixelType)
{
    strip = Core::ResourceManagerImpl::instance().getTexture(textureId, true);
    if (strip == nullptr)
        return;
    if (textureId.empty() || textureId[0] != '#')
        strip->setCompress(compress);
    strip->setPixelType(pixelType);
}

void Animation::readSheet(const std::string& path, bool compress, int pixelType)
{
    sheet = Core::ResourceManagerImpl::instance().getSheet(path + ".xml", path + ".png", group, compress, pixelType);
    if (sheet == nullptr || sheet->getFrameCount() == 0)
        return;
    count = int(sheet->getFrameCount());
    first = 0;
    last = count - 1;
    if (Texture* frame = sheet->getFrameByIndex(0))
    {
        frameWidth = frame->width;
        frameHeight = frame->height;
    }
}

void Animation::readFolder(const std::string& path, const std::string& basename, bool compress, int pixelType)
{
    std::vector<std::string> files = ListAllFiles(path + "/" + basename + "*.png", FileFilter{}.filesOnly());
    if (files.empty())
    {
        logError("Animation", "No frames for the animation \"" + id + "\" in " + path);
        return;
    }
    // Sorted by number, as names sorted as text would put walk10 before walk2. Equal numbers keep
    // the order of the list, and without a base name the list is not sorted here.
    if (!basename.empty())
        std::stable_sort(files.begin(), files.end(), [&basename](const std::string& a, const std::string& b) {
            return frameNumber(a, basename) < frameNumber(b, basename);
        });
    Core::ResourceManagerImpl& manager = Core::ResourceManagerImpl::instance();
    for (const std::string& file : files)
    {
        if (!group.empty())
            manager.addTexture(file, file, group, false, false);
        Texture* texture = manager.getTexture(file, true);
        texture->setPixelType(pixelType);
        texture->setCompress(compress);
        // A texture in a group is not uploaded here; one without is uploaded at once, after its
        // pixel type and compression are set.
        if (texture->group.empty() && texture->needsUpload())
            texture->Upload(true);
        frameTextures.push_back(texture);
    }
    count = int(frameTextures.size());
    frameWidth = frameTextures[0]->width;
    frameHeight = frameTextures[0]->height;
    if (frameWidth == 0 || frameHeight == 0)
    {
        frameTextures[0]->LoadInfo(frameTextures[0]->path);
        frameWidth = frameTextures[0]->width;
        frameHeight = frameTextures[0]->height;
    }
    first = 0;
    last = count - 1;
}

void Animation::readChildren(Element* element)
{
    for (Element* child = element->first_node(); child; child = child->next_sibling())
    {
        // Skips nodes such as comments and text. playback and frames may come in either order,
        // because neither uses what the other sets.
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::strcmp(child->name(), "playback") == 0)
            readPlayback(child);
        else if (std::strcmp(child->name(), "frames") == 0)
            readFrames(child);
    }
}

void Animation::readPlayback(Element* playbackElement)
{
    if (const char* play = attributeText(playbackElement, "play"))
        playing = ParseBool(play);
    if (ParseBool(attributeText(playbackElement, "loop")))
        playback += Loop;
    // Only a written value turns the animation round: no "forward" plays forward.
    if (const char* forward = attributeText(playbackElement, "forward"); forward && !ParseBool(forward))
        playback += Backward;
    // The rate becomes seconds per frame: 25 gives 0.04. The constructor replaces a result that is
    // not positive and finite.
    if (const char* fps = attributeText(playbackElement, "fps"))
        frameDuration = 1.0f / ParseFloat(fps);
    if (ParseBool(attributeText(playbackElement, "pingpong")))
        playback += PingPong;
}

void Animation::readFrames(Element* framesElement)
{
    // Size and count from the XML apply to a strip only. A folder or sheet has counted its own
    // frames, and just first and last can narrow its range.
    if (strip != nullptr)
    {
        if (const char* width = attributeText(framesElement, "width"))
            frameWidth = ParseInt(width);
        if (const char* height = attributeText(framesElement, "height"))
            frameHeight = ParseInt(height);
        if (const char* frames = attributeText(framesElement, "count"))
        {
            // A strip's range is the whole strip unless "first" and "last" narrow it.
            count = std::max(0, ParseInt(frames));
            first = 0;
            last = std::max(0, count - 1);
        }
        // Cell sizes are fractions of the rectangle getTextureRect gives, not of strip->width: 64
        // in 256 gives 0.25.
        const IRect allocated = strip->getTextureRect();
        cellU = allocated.width > 0 ? float(frameWidth) / float(allocated.width) : 0.0f;
        cellV = allocated.height > 0 ? float(frameHeight) / float(allocated.height) : 0.0f;
    }
    if (const char* lastFrame = attributeText(framesElement, "last"))
        setLastFrame(ParseInt(lastFrame));
    if (const char* firstFrame = attributeText(framesElement, "first"))
        setFirstFrame(ParseInt(firstFrame));
}

void Animation::start()
{
    if (playback & Backward)
    {
        direction = -1;
        setFrame(last);
    }
    else
    {
        direction = 1;
        // One before the range, so setFrame cannot mistake the first frame for the one already
        // selected and return without preparing it.
        current = first - 1;
        setFrame(first);
    }
}

// --- Frames ----------------------------------------------------------------------------------------

void Animation::setFirstFrame(int n)
{
    // A number outside the frames is not moved to the nearest one but replaced by the default end:
    // with count 10, 12 gives 0 here and 9 in setLastFrame.
    first = (n < 0 || n > count - 1) ? 0 : n;
}

void Animation::setLastFrame(int n)
{
    last = (n < 0 || n > count - 1) ? std::max(0, count - 1) : n;
}

void Animation::setFrame(int n)
{
    const long span = long(last) - long(first) + 1;
    long wrapped = n;
    if (span > 0)
    {
        // Wraps n into the range. With first 2 and last 5 the span is 4: 6 gives 0 and so frame 2,
        // while 1 gives -1, which adding the span turns into 3 and so frame 5. The remainder keeps
        // the sign in C++, hence the correction.
        wrapped = (wrapped - first) % span;
        if (wrapped < 0)
            wrapped += span;
        wrapped += first;
    }
    n = int(wrapped);
    if (n == current)
        return;
    next = n + direction;
    if (next > last)
        next = first;
    else if (next < first)
        next = last;
    current = n;
    if (strip != nullptr)
    {
        frameUV = stripCell(current);
        if (blendMode != 0)
            nextFrameUV = stripCell(next);
    }
    else if (sheet != nullptr)
    {
        // Sheet frames are made once and kept by the sheet.
        if (blendMode != 0)
            (void)sheet->getFrameByIndex(unsigned(std::max(next, 0)));
    }
}

// The texture rectangle (u1, u2, v1, v2) of cell n of the strip: one row while the cells fit the
// texture's width, else rows of as many cells as the picture holds, counted from its top.
FRect Animation::stripCell(int n) const
{
    const IRect allocated = strip->getTextureRect();
    if (frameWidth <= 0 || allocated.width <= 0 || allocated.height <= 0)
        return FRect();
    const int framesPerRow = std::max(1, strip->width / frameWidth);
    long x = long(n) * frameWidth;
    long y = 0;
    // Cell 5 of 64 by 64 in a texture and picture of 256 by 256: x would be 320, beyond 192, so
    // with 4 cells per row it becomes x 64, y 64.
    if (x > allocated.width - frameWidth)
    {
        x = long(frameWidth) * (n % framesPerRow);
        y = long(frameHeight) * (n / framesPerRow);
    }
    const float u1 = float(x) / float(allocated.width);
    // v runs upwards while y counts from the top, so the same cell gets v2 = 0.75 and, with cellV
    // 0.25, v1 = 0.5.
    const float v2 = 1.0f - float(y) / float(allocated.height);
    return FRect(u1, u1 + cellU, v2 - cellV, v2);
}

// A strip answers with the same texture for every index; the other sources are asked for the
// frame's own. The result can be null, without a source or for an index out of range, so callers
// check it.
Texture* Animation::frameTexture(int index) const
{
    if (strip != nullptr)
        return strip;
    if (index >= 0 && std::size_t(index) < frameTextures.size())
        return frameTextures[std::size_t(index)];
    if (sheet != nullptr && index >= 0)
        return sheet->getFrameByIndex(unsigned(index));
    return nullptr;
}

bool Animation::isTransparentAt(int x, int y)
{
    Texture* texture = frameTexture(current);
    return texture ? texture->isTransparentAt(x, y) : false;
}

bool Animation::hasUVScale()
{
    Texture* texture = frameTexture(current);
    return texture ? texture->hasUVScale() : false;
}

void Animation::scaleUVRect(FRect& xy, FRect& uv)
{
    if (Texture* texture = frameTexture(current))
        texture->scaleUVRect(xy, uv);
}

void Animation::scaleUV(FPoint& uv)
{
    if (Texture* texture = frameTexture(current))
        texture->scaleUV(uv);
}

// --- Playing ---------------------------------------------------------------------------------------

void Animation::setPlayback(int flags)
{
    playback = flags;
    if (playback & Backward)
    {
        direction = -1;
        setFrame(last);
    }
    else
    {
        direction = 1;
        setFrame(first);
    }
}

void Animation::Play(bool play)
{
    playing = play;
    // -1 marks a fresh start: the first Update sets elapsed to 0 and ignores its dt, so the
    // starting frame gets its full time.
    elapsed = -1.0f;
    if (playback & Backward)
    {
        direction = -1;
        setFrame(last - 1);
    }
    else
    {
        direction = 1;
        setFrame(first);
    }
}

void Animation::Update(float dt)
{
    if (!playing)
        return;
    looped = false;
    elapsed = elapsed == -1.0f ? 0.0f : elapsed + dt;
    // Several steps may fall into one call: a duration of 0.04, elapsed 0.03 and dt 0.06 make two
    // steps and leave about 0.01. The loop ends only because the duration is above 0.
    while (frameDuration <= elapsed)
    {
        elapsed -= frameDuration;
        if (!playing)
            continue; // a stop still consumes the surplus time
        // Judges the frame about to be shown, not the current one. After TurnRound the step goes
        // from the current frame with the new sign, so from 3 it leads to 2 and 3 is not repeated.
        // After Wrap, setFrame brings the number back into the range.
        switch (playbackRangeEnd(unsigned(playback), current + direction, first, last))
        {
        case RangeEnd::Stop: playing = false; break;
        case RangeEnd::StopAtFirst: current = first; playing = false; break;
        case RangeEnd::TurnRound: direction = -direction; looped = true; break;
        case RangeEnd::Wrap: looped = true; break;
        case RangeEnd::Inside: break;
        }
        if (playing)
            setFrame(current + direction);
    }
}

void Animation::blendWeights(float& a, float& b) const
{
    // t is the part of the frame's time that has passed. Mode 1 fades evenly; 2 and 4 hold the
    // frame until 0.5 or 0.8 and fade in the rest, so mode 2 at 0.75 and mode 4 at 0.9 both give a
    // = 0.5. In mode 3 the squares of the weights add up to 1.
    const float t = elapsed / frameDuration;
    switch (blendMode)
    {
    case 1: a = 1.0f - t; b = t; break;
    case 2: a = t <= 0.5f ? 1.0f : (1.0f - t) * 2.0f; b = 1.0f - a; break;
    case 3: a = std::cos(t * float(M_PI) / 2.0f); b = std::sin(t * float(M_PI) / 2.0f); break;
    case 4: a = t <= 0.8f ? 1.0f : (1.0f - t) * 5.0f; b = 1.0f - a; break;
    default: a = 1.0f; b = 0.0f; break;
    }
}

void Animation::Draw()
{
    float a = 1.0f;
    float b = 0.0f;
    blendWeights(a, b);
    if (a > 0.0f)
        drawFrame(current, frameUV, a);
    if (b > 0.0f)
        drawFrame(next, nextFrameUV, b);
}

void Animation::drawFrame(int index, const FRect& uv, float weight)
{
    Texture* texture = frameTexture(index);
    if (texture == nullptr)
        return;
    // BeginAlpha and EndAlpha must stay paired, so the return for a missing texture comes before.
    // Full weight needs neither.
    if (weight < 1.0f)
        BeginAlpha(weight);
    if (strip != nullptr)
    {
        // Starts at the right edge with a negative width: x 100 and width 64 become 164 and -64,
        // which spans the same 100 to 164.
        if (mirrored)
            strip->DrawRectF(float(position.x + frameWidth), float(position.y), float(-frameWidth),
                             float(frameHeight), uv);
        else
            strip->DrawRectF(float(position.x), float(position.y), float(frameWidth), float(frameHeight), uv);
    }
    else
        texture->DrawRectUV(IRect(position.x, position.y, frameWidth, frameHeight), 0.0f, 1.0f, 0.0f, 1.0f);
    if (weight < 1.0f)
        EndAlpha();
}

void Animation::DrawAt(const IPoint& p)
{
    setPosition(p);
    Draw();
}

void Animation::Bind(int stage, int mode)
{
    if (Texture* texture = frameTexture(current))
        texture->Bind(stage, mode);
}

void Animation::Upload(bool freeImage)
{
    // Covers the strip and the folder's frames; a sheet's frames are not uploaded here.
    if (strip != nullptr)
        strip->Upload(freeImage);
    for (Texture* texture : frameTextures)
        texture->Upload(freeImage);
}

} // namespace Render
