/*
 * Serves animation frames as regions of one picture, placed by an XML description. The constructor
 * reads the description, so the geometry is known before the picture is decoded. Load, CopyFrameTo
 * and isOpaqueAt all go through loadPicture, which decodes only when no pixels are held; a frame
 * can therefore still be asked for after Unload, at the cost of decoding again.
 */
#include "Render/Animations/SheetDataProvider.h"

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/Images/ImageScratch.h"
#include "Xml/ReadOnlyDocument.h"

#include <cstring>

namespace Render {

namespace {

int sheetIntAttribute(rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    return attribute ? ParseInt(attribute->value()) : 0;
}

} // namespace

SheetDataProvider::SheetDataProvider(const std::string& basePath)
{
    path = basePath;
    readDescription();
}

void SheetDataProvider::readDescription()
{
    Xml::ReadOnlyDocument document;
    if (!document.load(path + ".xml"))
    {
        logError("ERROR", "cannot open file " + path + ".xml");
        return;
    }
    rapidxml::xml_node<char>* root = document.root();
    if (root == nullptr || std::strcmp(root->name(), "Frames") != 0)
        return;
    if (root->first_attribute("frameWidth"))
    {
        frameWidth = sheetIntAttribute(root, "frameWidth");
        frameHeight = sheetIntAttribute(root, "frameHeight");
    }
    if (const auto* factor = root->first_attribute("fpsFactor"))
        fpsFactor = ParseFloat(factor->value());
    for (auto* node = root->first_node("frame"); node; node = node->next_sibling("frame"))
    {
        // The size must be known before bottom is worked out below. Without one on the root, it
        // comes from the frames, read until both sides are non-zero.
        if (frameWidth == 0 || frameHeight == 0)
        {
            frameWidth = sheetIntAttribute(node, "frameWidth");
            frameHeight = sheetIntAttribute(node, "frameHeight");
        }
        Frame frame;
        frame.x = sheetIntAttribute(node, "x");
        frame.y = sheetIntAttribute(node, "y");
        frame.width = sheetIntAttribute(node, "width");
        frame.height = sheetIntAttribute(node, "height");
        frame.innerX = sheetIntAttribute(node, "innerX");
        // Turns a distance from the top into one from the bottom: in a frame 200 high, a picture
        // 50 high with innerY 30 gets bottom 120.
        frame.bottom = int((long long)frameHeight - frame.height - sheetIntAttribute(node, "innerY"));
        frames.push_back(frame);
    }
    // Pointers are taken only once the vector is complete, because push_back may move its
    // elements. finishGeometry changes the place in the frame but leaves x and y, the region in
    // the sheet, alone.
    std::vector<Detail::FrameGeometry*> geometry;
    for (Frame& frame : frames)
        geometry.push_back(&frame);
    finishGeometry(geometry);
}

void SheetDataProvider::Load()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    loadPicture();
}

void SheetDataProvider::loadPicture()
{
    if (!image.pixels.empty())
        return;
    ImageScratchLock scratch = lockImageScratch();
    image.Load(path + ".png");
    // placeFrame and isOpaqueAt handle just 3 or 4 plain bytes per pixel, so other forms are
    // dropped here.
    if (image.width == 0 || image.isCompressed() || (image.bytesPerPixel != 4 && image.bytesPerPixel != 3))
    {
        if (image.width != 0)
            logError("ERROR", "The frame sheet " + path + " is not a 24- or 32-bit picture.");
        image.clearPicture();
        return;
    }
    image.takePixels();
}

void SheetDataProvider::Unload()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    image.freePixels();
    image.clearPicture();
}

// Rows are stored bottom first while y counts from the top: in a sheet 512 high, a region at y 100
// and 50 high begins at row 512 - 100 - 50 = 362. Callers add one stride to move up a row.
const unsigned char* SheetDataProvider::frameRow(const Frame& frame) const
{
    if (image.pixels.empty() || frame.x < 0 || frame.y < 0 || (long long)frame.x + frame.width > image.width ||
        (long long)frame.y + frame.height > image.height)
        return nullptr;
    const std::size_t row = std::size_t(image.height) - std::size_t(frame.y) - std::size_t(frame.height);
    const std::size_t stride = std::size_t(image.width) * std::size_t(image.bytesPerPixel);
    return image.pixels.data() + row * stride + std::size_t(frame.x) * std::size_t(image.bytesPerPixel);
}

void SheetDataProvider::CopyFrameTo(int index)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Loading works under the scratch lock too, so it comes before the area is cleared for this
    // frame. An invalid index leaves the area blank.
    loadPicture();
    if (!clearFrameArea())
        return;
    if (Frame* frame = frameAt(frames, index))
        placeFrame(*frame, frameRow(*frame), std::size_t(image.width) * std::size_t(image.bytesPerPixel),
                   image.bytesPerPixel);
}

bool SheetDataProvider::isOpaqueAt(int index, int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    loadPicture();
    Frame* frame = frameAt(frames, index);
    int pictureX = 0, pictureY = 0;
    if (frame == nullptr || !insideFrame(*frame, x, y, pictureX, pictureY))
        return false;
    const unsigned char* row = frameRow(*frame);
    // A 3-byte picture has no alpha, so each point inside its frame counts as opaque.
    if (row == nullptr || image.bytesPerPixel != 4)
        return row != nullptr;
    const std::size_t stride = std::size_t(image.width) * 4;
    return row[std::size_t(pictureY) * stride + std::size_t(pictureX) * 4 + 3] != 0;
}

} // namespace Render
