/*
 * Decodes a TGA picture within a single buffer supplied by the caller. The file's pixels are
 * unpacked or copied to the start of that buffer, widened there to four bytes each, then flipped
 * if the file stores its top row first. LoadTga lends the shared scratch area as the buffer and
 * keeps its lock until the result has been described or reported. With an info argument it passes
 * no target, so decoding ends at the header and the scratch area is not touched.
 */
#include "Render/Images/Loaders/TgaLoader.h"

#include "Core/Util/Log.h"
#include "Render/Images/ImageFile.h"
#include "Render/Images/ImageScratch.h"

#include <algorithm>
#include <cstring>

namespace Render {

namespace {

constexpr std::size_t kTgaHeaderBytes = 18;
const char* const kBoxCaption = "Ошибка TGA";

// Filled field by field rather than copied over: the 16-bit field at file offset 3 would normally
// be padded to an even offset in memory.
struct TgaHeader
{
    std::uint8_t idLength;
    std::uint8_t colourMapType;
    std::uint8_t imageType;
    // The pixel value that stands for the first stored map entry; widenToBgra subtracts it.
    std::uint16_t mapFirstEntry;
    std::uint16_t mapLength;
    std::uint8_t mapEntryBits;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t bitsPerPixel;
    std::uint8_t descriptor;
};

// Builds the value from single bytes, so neither alignment nor host byte order matters: 0x80, 0x02
// gives 0x0280, 640.
std::uint16_t little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Needs 18 readable bytes at p; decodeTga checks the size before calling.
TgaHeader readTgaHeader(const std::uint8_t* p)
{
    TgaHeader h;
    h.idLength = p[0];
    h.colourMapType = p[1];
    h.imageType = p[2];
    h.mapFirstEntry = little16(p + 3);
    h.mapLength = little16(p + 5);
    h.mapEntryBits = p[7];
    // x and y origin (bytes 8 to 11) are not used.
    h.width = little16(p + 12);
    h.height = little16(p + 14);
    h.bitsPerPixel = p[16];
    h.descriptor = p[17];
    return h;
}

bool isColourMapped(int type) { return type == 1 || type == 9; }
bool isGrey(int type) { return type == 3 || type == 11; }
// The run-length types are the raw types plus 8: 9, 10 and 11 pack what 1, 2 and 3 store plainly.
bool isRunLength(int type) { return type == 9 || type == 10 || type == 11; }
bool isKnownType(int type) { return type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11; }

// What passes here has 1, 3 or 4 bytes per pixel, the sizes widenToBgra can handle.
bool isSupportedDepth(const TgaHeader& h)
{
    if (isColourMapped(h.imageType) || isGrey(h.imageType))
        return h.bitsPerPixel == 8;
    return h.bitsPerPixel == 24 || h.bitsPerPixel == 32;
}

TgaResult refused(const char* message) { return TgaResult{TgaResult::Refused, false, message}; }
TgaResult errorBox(const char* message, bool describe) { return TgaResult{TgaResult::ErrorBox, describe, message}; }

// Gives the layout after widening, not the file's own: an 8-bit grey picture is also described as
// four bytes with alpha. Pixel type 1 is Pixel8888.
void describeTga(DecodedImage& image, const TgaHeader& h)
{
    image.width = h.width;
    image.height = h.height;
    image.bytesPerPixel = 4;
    image.pixelType = 1;
    image.hasAlpha = true;
}

// Widens count pixels of inBytes each (at the start of pixels) to blue, green, red, alpha, from the
// last pixel backwards so nothing is overwritten before it is read. False for an index outside the
// colour map.
bool widenToBgra(std::uint8_t* pixels, std::size_t count, int inBytes, const TgaHeader& h,
                 const std::uint8_t* map, std::size_t mapEntries)
{
    if (inBytes == 4)
        return true;
    // Testing before the decrement lets the unsigned index reach 0 and stop, and makes a count of
    // 0 do nothing.
    for (std::size_t i = count; i-- > 0;) {
        std::uint8_t* out = pixels + i * 4;
        if (inBytes == 3) {
            // All three bytes are read before any is stored, because source and target can
            // overlap: pixel 1 moves from bytes 3 to 5 to bytes 4 to 7, so storing blue first
            // would destroy green.
            const std::uint8_t b = pixels[i * 3], g = pixels[i * 3 + 1], r = pixels[i * 3 + 2];
            out[0] = b; out[1] = g; out[2] = r; out[3] = 255;
        } else if (isGrey(h.imageType)) {
            const std::uint8_t v = pixels[i];
            out[0] = v; out[1] = v; out[2] = v; out[3] = 255;
        } else {
            // Signed, so that an index below the first entry shows as negative. With a first entry
            // of 16, pixel value 18 takes entry 2, at map bytes 6 to 8, and 15 gives -1 and fails.
            const int entry = pixels[i] - h.mapFirstEntry;
            if (entry < 0 || static_cast<std::size_t>(entry) >= mapEntries)
                return false;
            const std::uint8_t* colour = map + entry * 3;
            out[0] = colour[0]; out[1] = colour[1]; out[2] = colour[2]; out[3] = 255;
        }
    }
    return true;
}

// The file's rows run from the top when bit 5 of the descriptor is set; the buffer's from the bottom.
void flipRows(std::uint8_t* pixels, std::size_t rowBytes, std::uint32_t height)
{
    // The height must be at least 1, or height - 1 wraps round. With five rows, 0 and 4 then 1 and
    // 3 change places, and row 2 stays.
    for (std::uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes, pixels + bottom * rowBytes);
}

} // namespace

bool DecodeTgaRle(std::uint8_t* destination, std::uint32_t width, std::uint32_t height, int bits,
                  const std::uint8_t*& in, const std::uint8_t* end)
{
    const std::size_t pixelBytes = static_cast<std::size_t>(bits / 8);
    const std::size_t total = static_cast<std::size_t>(width) * height * pixelBytes;
    // Without this test a depth below 8 bits would make total 0 and count as success with nothing
    // written.
    if (pixelBytes == 0)
        return false;
    std::size_t written = 0;
    // Only the whole picture's size limits a packet, so a run may continue from one row into the
    // next.
    while (written < total) {
        if (in >= end)
            return false;
        const std::uint8_t packet = *in++;
        // The low seven bits hold the count less one, giving 1 to 128 pixels: 0x82 repeats one
        // pixel three times, 0x02 is followed by three separate pixels.
        const std::size_t count = (packet & 0x7Fu) + 1;
        if (count * pixelBytes > total - written)
            return false;
        if (packet & 0x80u) {
            if (static_cast<std::size_t>(end - in) < pixelBytes)
                return false;
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(destination + written + i * pixelBytes, in, pixelBytes);
            in += pixelBytes;
        } else {
            if (static_cast<std::size_t>(end - in) < count * pixelBytes)
                return false;
            std::memcpy(destination + written, in, count * pixelBytes);
            in += count * pixelBytes;
        }
        written += count * pixelBytes;
    }
    return true;
}

TgaResult decodeTga(const std::uint8_t* data, std::size_t size, DecodeTarget target, DecodedImage& image)
{
    // Cleared first, so a refused picture leaves an empty description rather than an earlier one.
    image = DecodedImage{};
    if (data == nullptr || size < kTgaHeaderBytes)
        return refused("The file is shorter than its header.");
    const TgaHeader h = readTgaHeader(data);
    // This comes before the type and depth checks, so the header's size is reported even for a
    // format that a full decode turns down.
    if (target.pixels == nullptr) {
        describeTga(image, h);
        return TgaResult{};
    }
    const std::size_t pixelCount = static_cast<std::size_t>(h.width) * h.height;
    // Measured at the widened size: a 100 x 100 picture needs 40000 bytes even if its file holds
    // 30000. The unpacking, widening and flipping below rely on this one check.
    if (pixelCount * 4 > target.capacity)
        return refused(tooLargeMessage());

    const std::uint8_t* in = data + kTgaHeaderBytes;
    const std::uint8_t* const end = data + size;
    if (static_cast<std::size_t>(end - in) < h.idLength)
        return refused("The file is shorter than its picture.");
    in += h.idLength;

    // The colour map, when there is one: used by colour-mapped pictures, skipped by the others.
    const std::uint8_t* map = nullptr;
    std::size_t mapEntries = 0;
    if (isColourMapped(h.imageType) && (h.colourMapType != 1 || h.mapEntryBits != 24))
        return errorBox("Only 24bit paletted images are supported.", false);
    if (h.colourMapType == 1) {
        // Entry sizes round up to whole bytes, so 15-bit entries take two. Even an unused map must
        // be measured exactly, since the pixels start right after it.
        const std::size_t mapBytes = static_cast<std::size_t>(h.mapLength) * ((h.mapEntryBits + 7) / 8);
        if (static_cast<std::size_t>(end - in) < mapBytes)
            return refused("The file is shorter than its picture.");
        map = in;
        mapEntries = h.mapLength;
        in += mapBytes;
    }
    if (!isKnownType(h.imageType))
        return errorBox("Unsupported image type.", false);
    if (!isSupportedDepth(h)) {
        describeTga(image, h);
        return errorBox("Unsupported image depth.", true);
    }

    const int inBytes = h.bitsPerPixel / 8;
    if (isRunLength(h.imageType)) {
        if (!DecodeTgaRle(target.pixels, h.width, h.height, h.bitsPerPixel, in, end))
            return refused("Damaged run-length data.");
    } else {
        const std::size_t bytes = pixelCount * inBytes;
        if (static_cast<std::size_t>(end - in) < bytes)
            return refused("The file is shorter than its picture.");
        std::memcpy(target.pixels, in, bytes);
    }
    if (!widenToBgra(target.pixels, pixelCount, inBytes, h, map, mapEntries))
        return refused("A colour index lies outside the colour map.");
    // Flipping follows widening, so a row is width * 4 bytes whatever the file's depth.
    if ((h.descriptor & 0x20) != 0 && h.height > 1)
        flipRows(target.pixels, static_cast<std::size_t>(h.width) * 4, h.height);
    describeTga(image, h);
    return TgaResult{};
}

void LoadTga(ImageBuffer* record, const std::string& path, ImageInfo* info)
{
    ImageFileData file;
    if (!file.openDisk(path, info ? kTgaHeaderBytes : SIZE_MAX))
        return;
    DecodedImage image;
    // When both info and record are given, info wins and the record stays unchanged.
    if (info != nullptr) {
        const TgaResult result = decodeTga(file.data(), file.size(), DecodeTarget{}, image);
        if (result.kind == TgaResult::Decoded)
            describeInfo(*info, image);
        else
            logError("Can't load texture " + path + ". " + result.message);
        return;
    }
    if (record == nullptr)
        return;
    // Held until the function returns, because the decoded pixels are still in the scratch area
    // while the record is being described.
    ImageScratchLock lock = lockImageScratch();
    const TgaResult result = decodeTga(file.data(), file.size(), DecodeTarget{scratchImage(), scratchSize()}, image);
    switch (result.kind) {
    case TgaResult::Decoded:
        describeImage(*record, image);
        break;
    case TgaResult::ErrorBox:
        showErrorBox(kBoxCaption, result.message);
        if (result.describe)
            describeImage(*record, image);
        break;
    case TgaResult::Refused:
        logError("Can't load texture " + path + ". " + result.message);
        record->clearPicture();
        break;
    }
}

} // namespace Render
