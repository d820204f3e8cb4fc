/*
 * Serves frames kept as JPEG pairs, holding the compressed bytes of all of them but the decoded
 * pixels of just one. The constructor reads names and geometry from the index; the compressed
 * bytes come with Load, or when a decode finds them unloaded. CopyFrameTo and isOpaqueAt go
 * through ensureDecoded, which reuses the last decoded picture while the same frame is asked for.
 * The public methods here take the recursive lock, and the loading and decoding helpers expect it
 * held.
 */
#include "Render/Animations/AnimDataProvider.h"

#include "Core/Files/FileStream.h"
#include "Core/Files/FileUtils.h"
#include "Core/Files/ZipArchive.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/Images/Loaders/JpegLoader.h"
#include "Xml/ReadOnlyDocument.h"

#include <stdexcept>

namespace Render {

namespace {

const char* kDecodeFailed = "jpeg decoding failed";

// The whole file through the packs, then the disk; false when it cannot be opened.
template <class Byte>
bool readThroughPacks(const std::string& file, std::vector<Byte>& bytes, std::size_t extra)
{
    Core::FileStream stream;
    if (!stream.open(file))
        return false;
    // Everything is zeroed first and the size then cut to what was read plus extra, so the extra
    // bytes are zeros even after a short read. With extra = 1 a text gets its terminator.
    bytes.assign(stream.size() + extra, Byte(0));
    const std::size_t got = stream.read(bytes.data(), stream.size());
    bytes.resize(got + extra);
    return true;
}

int intAttribute(rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    return attribute ? StringToInt(attribute->value()) : 0;
}

} // namespace

AnimDataProvider::AnimDataProvider(const std::string& basePath)
{
    path = basePath;
    readIndex();
}

bool AnimDataProvider::readIndexText(std::vector<char>& text, std::string& readFrom)
{
    readFrom = path + "_anim/index.xml";
    if (readThroughPacks(readFrom, text, 1))
        return true;
    try
    {
        Core::ZipArchive archive(path + ".anim");
        archive.readFile("index.xml", text, 1);
        readFrom = path + ".anim: index.xml";
        return true;
    }
    catch (const std::runtime_error& error)
    {
        logError("ERROR", std::string(error.what()) + " (" + path + ".anim)");
        return false;
    }
}

void AnimDataProvider::readIndex()
{
    std::vector<char> text;
    std::string readFrom;
    if (!readIndexText(text, readFrom))
        return;
    Xml::ReadOnlyDocument document;
    if (!document.parse(std::string(text.data()), readFrom))
        return;
    rapidxml::xml_node<char>* root = document.root("Frames");
    if (root == nullptr)
        return;
    frameWidth = intAttribute(root, "frameWidth");
    frameHeight = intAttribute(root, "frameHeight");
    if (const auto* factor = root->first_attribute("fpsFactor"))
        fpsFactor = ParseFloat(factor->value());
    const int declared = intAttribute(root, "count");
    // count only sizes the reservation, and only within these bounds, so a damaged value cannot
    // ask for a huge block. The frame elements found below decide how many frames there are.
    if (declared > 0 && declared < 100000)
        frames.reserve(std::size_t(declared));
    for (auto* node = root->first_node("frame"); node; node = node->next_sibling("frame"))
    {
        Frame frame;
        const auto* name = node->first_attribute("name");
        frame.name = name ? name->value() : "";
        frame.innerX = intAttribute(node, "innerX");
        frame.width = intAttribute(node, "width");
        frame.height = intAttribute(node, "height");
        // Turns the distance from the top into one from the bottom: frameHeight 100, height 40 and
        // innerY 10 give 50.
        frame.bottom = int((long long)frameHeight - frame.height - intAttribute(node, "innerY"));
        frames.push_back(std::move(frame));
    }
    // The pointers are collected after the last push_back, since a growing vector moves its
    // frames.
    std::vector<Detail::FrameGeometry*> geometry;
    for (Frame& frame : frames)
        geometry.push_back(&frame);
    finishGeometry(geometry);
}

void AnimDataProvider::Load()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    loadLocked();
}

void AnimDataProvider::loadLocked()
{
    if (loaded)
        return;
    if (Core::fileExists(path + "_anim/index.xml"))
    {
        const std::string folder = path + "_anim/";
        for (Frame& frame : frames)
        {
            if (!readThroughPacks(folder + frame.name + "c.jpg", frame.colourData, 0) ||
                !readThroughPacks(folder + frame.name + "a.jpg", frame.alphaData, 0))
                logError("ERROR", "cannot open file " + folder + frame.name + "c.jpg or a.jpg");
        }
    }
    else
    {
        // One archive open for all members; a missing member leaves its frame empty.
        try
        {
            Core::ZipArchive archive(path + ".anim");
            for (Frame& frame : frames)
            {
                // Caught per frame, so that one missing member does not keep the frames after it
                // from being read.
                try
                {
                    archive.readFile(frame.name + "c.jpg", frame.colourData);
                    archive.readFile(frame.name + "a.jpg", frame.alphaData);
                }
                catch (const std::runtime_error& error)
                {
                    logError("ERROR", std::string(error.what()) + " (" + path + ".anim: " + frame.name + ")");
                }
            }
        }
        catch (const std::runtime_error& error)
        {
            logError("ERROR", std::string(error.what()) + " (" + path + ".anim)");
        }
    }
    // Set even after errors, so missing files are not looked for again at each decode until
    // Unload.
    loaded = true;
}

void AnimDataProvider::Unload()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!loaded)
        return;
    for (Frame& frame : frames)
    {
        // Swapping with an empty vector gives the memory back; clear would keep the capacity. The
        // decoded picture stays, so the frame decoded last can still be copied or tested without
        // loading again.
        std::vector<unsigned char>().swap(frame.colourData);
        std::vector<unsigned char>().swap(frame.alphaData);
    }
    loaded = false;
}

void AnimDataProvider::DecodeFrame(int frame)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    decodeLocked(frame);
}

void AnimDataProvider::decodeLocked(int index)
{
    loadLocked();
    // Forgotten before the buffers are touched: if anything below throws, ensureDecoded will not
    // take half-written pixels for a finished frame.
    decodedFrame = -1;
    Frame* frame = frameAt(frames, index);
    if (frame == nullptr)
        throw std::runtime_error(kDecodeFailed);
    const std::size_t pixels = std::size_t(frame->width) * std::size_t(frame->height);
    decodedPixels.resize(pixels * 4);
    alphaPixels.resize(pixels);
    ++decodes;
    DecodedImage colour, alpha;
    std::string error;
    // Both pictures must have the size the index gives, because later code finds rows by the
    // frame's width. Empty data, left by a failed read, ends in the same exception.
    if (frame->colourData.empty() || frame->alphaData.empty() ||
        !decodeJpeg(frame->colourData.data(), frame->colourData.size(), DecodeTarget{decodedPixels.data(), decodedPixels.size()},
                    JpegOutput::BgraAlways, colour, error) ||
        !decodeJpeg(frame->alphaData.data(), frame->alphaData.size(), DecodeTarget{alphaPixels.data(), alphaPixels.size()},
                    JpegOutput::Gray, alpha, error) ||
        int(colour.width) != frame->width || int(colour.height) != frame->height || int(alpha.width) != frame->width ||
        int(alpha.height) != frame->height)
        throw std::runtime_error(kDecodeFailed);
    // Puts the grey value of pixel i into the fourth byte of its colour pixel: pixel 5 takes byte
    // 23.
    for (std::size_t i = 0; i < pixels; ++i)
        decodedPixels[i * 4 + 3] = alphaPixels[i];
    decodedFrame = index;
}

const AnimDataProvider::Frame& AnimDataProvider::ensureDecoded(int index)
{
    const Frame* frame = frameAt(frames, index);
    if (frame == nullptr)
        throw std::runtime_error(kDecodeFailed);
    const std::size_t expected = std::size_t(frame->width) * std::size_t(frame->height) * 4;
    if (decodedFrame != index || decodedPixels.size() != expected)
        decodeLocked(index);
    return *frame;
}

void AnimDataProvider::CopyFrameTo(int index)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Decoded before the frame area is cleared, so a frame that fails to decode throws before this
    // call changes the area.
    const Frame& frame = ensureDecoded(index);
    if (!clearFrameArea())
        return;
    placeFrame(frame, decodedPixels.data(), std::size_t(frame.width) * 4, 4);
}

bool AnimDataProvider::isOpaqueAt(int index, int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    const Frame& frame = ensureDecoded(index);
    int pictureX = 0, pictureY = 0;
    if (!insideFrame(frame, x, y, pictureX, pictureY))
        return false;
    // Four bytes per pixel with alpha last: in a picture 10 wide, x 3 in row 2 is byte (20 + 3) *
    // 4 + 3 = 95. An alpha above 0 counts as opaque.
    return decodedPixels[(std::size_t(pictureY) * std::size_t(frame.width) + std::size_t(pictureX)) * 4 + 3] != 0;
}

} // namespace Render
