/*
 * Loads, measures and reshapes pictures whose pixels sit in the shared scratch area, while the
 * object holds their description. Load chooses a decoder by the kind of file found;
 * convertPixelType, padToPowerOfTwo, buildHitMask and takePixels then work on the scratch pixels
 * using the record's size and layout. They give sensible results only while the scratch area still
 * holds this record's picture. Load takes the scratch lock just for its own run and the later
 * steps take none, so the caller must hold it across the whole sequence.
 */
#include "Render/Images/ImageBuffer.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/Images/ImageFile.h"
#include "Render/Images/Loaders/DdsLoader.h"
#include "Render/Images/Loaders/JpegLoader.h"
#include "Render/Images/Loaders/PngLoader.h"
#include "Render/Images/Loaders/TgaLoader.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Images/PixelType.h"

#include <cstring>

using namespace Render;

namespace {

// 100 gives 128, 64 stays 64, and 0 gives 1. The loop stops at the top bit because one more shift
// would make p zero and it would never end.
std::uint32_t nextPowerOfTwo(std::uint32_t n)
{
    std::uint32_t p = 1;
    while (p < n && p != 0x80000000u)
        p <<= 1;
    return p;
}

} // namespace

// path must not refer to this object's own name, which the reset empties before Load reads it.
void ImageBuffer::LoadFromFile(const std::string& path)
{
    *this = ImageBuffer();
    Load(path);
}

void ImageBuffer::Load(const std::string& path)
{
    ImageScratchLock lock = lockImageScratch();
    std::string file = path;
    std::string alphaPath;
    // FindTextureFile rewrites file to the name it found, while path keeps the caller's spelling
    // for name below.
    switch (FindTextureFile(file, alphaPath)) {
    case TextureFilePng:
        LoadPng(this, file);
        break;
    case TextureFileJpeg:
        if (!alphaPath.empty()) {
            LoadJpegWithAlpha(this, file, alphaPath);
        } else {
            // The record may be reused from an earlier picture, so the flag is cleared for a JPEG
            // without an alpha companion.
            hasAlpha = false;
            LoadJpeg(this, file);
        }
        break;
    case TextureFileTga:
        LoadTga(this, file);
        break;
    case TextureFileDds:
        LoadDds(this, file);
        break;
    default:
        logError("Image not found " + file + ".*");
        break;
    }
    name = path;
}

void ImageBuffer::LoadInfo(const std::string& path)
{
    ImageInfo info;
    // The key is the path exactly as given: the same picture asked for with and without an
    // extension gets two records.
    if (!findImageInfo(path, info)) {
        std::string file = path;
        std::string alphaPath;
        const int kind = FindTextureFile(file, alphaPath);
        info.name = path;
        // The header readers leave info as it is when the file cannot be read: such a picture is
        // not cached either, so it is measured again next time.
        info.width = -1;
        switch (kind) {
        // With a null image the loaders only fill info.
        case TextureFilePng:
            LoadPng(nullptr, file, &info);
            break;
        case TextureFileJpeg:
            LoadJpeg(nullptr, file, &info);
            info.alpha = !alphaPath.empty(); // a JPEG has alpha exactly when it has a companion
            break;
        case TextureFileTga:
            LoadTga(nullptr, file, &info);
            break;
        case TextureFileDds:
            LoadDds(nullptr, file, &info);
            break;
        default:
            logError("Image not found " + path + ".*");
            return;
        }
        // The -1 is still in place, so this object keeps the size and alpha flag it had.
        if (info.width < 0)
            return;
        storeImageInfo(info);
    }
    hasAlpha = info.alpha;
    width = static_cast<std::uint32_t>(info.width);
    height = static_cast<std::uint32_t>(info.height);
}

void ImageBuffer::convertPixelType(int code)
{
    if (isCompressed())
        return;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (count * static_cast<std::size_t>(bytesPerPixel) > scratchSize())
        return; // a record that does not describe the scratch area
    // The layout that convertPixels reports is stored at once, because byteSize, padding and the
    // hit mask test all rely on these fields.
    const PixelFormat after = convertPixels(scratchImage(), count, PixelFormat{pixelType, bytesPerPixel}, code);
    pixelType = after.pixelType;
    bytesPerPixel = after.bytesPerPixel;
}

void ImageBuffer::padToPowerOfTwo()
{
    if (isCompressed() || width == 0 || height == 0)
        return;
    const std::size_t b = static_cast<std::size_t>(bytesPerPixel);
    const std::size_t newWidth = nextPowerOfTwo(width);
    const std::size_t newHeight = nextPowerOfTwo(height);
    if (newWidth == width && newHeight == height)
        return;
    // Checked before the first move, so a refusal leaves pixels and size unchanged.
    if (newWidth * newHeight * b > scratchSize()) {
        logError("Can't pad " + name + " to " + std::to_string(newWidth) + " x " + std::to_string(newHeight) +
                 ": it would not fit the image buffer.");
        return;
    }
    std::uint8_t* pixels = scratchImage();
    const std::size_t oldRow = width * b;
    const std::size_t newRow = newWidth * b;
    // From the top row down, so no row is overwritten before it has moved.
    for (std::size_t r = height; r-- > 0;) {
        // A 100 x 60 picture of 4 bytes a pixel becomes 128 x 64, with rows growing from 400 to
        // 512 bytes. Row 59 moves from offset 23600 to 30208; row 1 moves from 400 to 512 and
        // overlaps itself, hence memmove.
        std::memmove(pixels + r * newRow, pixels + r * oldRow, oldRow);
        std::memset(pixels + r * newRow + oldRow, 0, newRow - oldRow);
    }
    // Clears the added rows above the picture: 4 rows, 2048 bytes from offset 30720 in that
    // example.
    std::memset(pixels + height * newRow, 0, (newHeight - height) * newRow);
    width = static_cast<std::uint32_t>(newWidth);
    height = static_cast<std::uint32_t>(newHeight);
}

std::size_t ImageBuffer::byteSize() const
{
    if (isCompressed())
        return static_cast<std::size_t>(dataSize > 0 ? dataSize : 0);
    return static_cast<std::size_t>(width) * height * static_cast<std::size_t>(bytesPerPixel > 0 ? bytesPerPixel : 0);
}

const std::uint8_t* ImageBuffer::data() const
{
    return pixels.empty() ? scratchImage() : pixels.data();
}

void ImageBuffer::takePixels()
{
    freePixels();
    // Capped so that a record describing more than the scratch area holds can't read past its end.
    // With a byte size of 0 pixels stays empty, and data() still returns the scratch area.
    const std::size_t bytes = std::min(byteSize(), scratchSize());
    pixels.assign(scratchImage(), scratchImage() + bytes);
}

void ImageBuffer::freePixels()
{
    // Swapping with an empty vector releases the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels);
}

void ImageBuffer::clearPicture()
{
    width = height = 0;
    bytesPerPixel = 0;
    dataSize = 0;
    fourCC = 0;
    mipCount = 0;
    pixelType = 0;
    hasAlpha = false;
    freePixels();
}

void ImageBuffer::buildHitMask(int alphaLimit, int w, int h, float sx, float sy)
{
    // Unsuitable pixels remove any earlier mask, so isTransparentAt then answers false for every
    // point.
    if (isCompressed() || bytesPerPixel != 4 || !hasAlpha ||
        static_cast<std::size_t>(width) * height * 4 > scratchSize()) {
        hitMask.clear();
        return;
    }
    hitMask.build(scratchImage(), width, height, alphaLimit, w, h, sx, sy);
}

void ImageBuffer::loadHitMask(const std::string& file, int w, int h, float sx, float sy)
{
    std::size_t size = 0;
    std::unique_ptr<char[]> bytes = Core::readWholeFile(file, &size);
    // An unreadable file passes null and size 0. The mask is then present but all clear, so every
    // point is transparent, unlike after a refused buildHitMask.
    hitMask.load(reinterpret_cast<const std::uint8_t*>(bytes.get()), bytes ? size : 0, w, h, sx, sy);
}
