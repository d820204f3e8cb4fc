#pragma once
// What a decoder reports about the picture it wrote (or, header only, would write).
#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Render {

struct DecodedImage
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bytesPerPixel = 0;
    int pixelType = 0;
    bool hasAlpha = false;
    std::uint32_t fourCC = 0;
    int dataSize = 0;
    int mipCount = 0;
};

// Where a decoder writes: pixels null means "read the header only".
struct DecodeTarget
{
    std::uint8_t* pixels = nullptr;
    std::size_t capacity = 0;
};

// Copies the description of a decoded picture into a record (every layout field, so nothing of an
// earlier picture of the record survives).
inline void describeImage(ImageBuffer& record, const DecodedImage& image)
{
    record.width = image.width;
    record.height = image.height;
    record.bytesPerPixel = image.bytesPerPixel;
    record.pixelType = image.pixelType;
    record.hasAlpha = image.hasAlpha;
    record.fourCC = image.fourCC;
    record.dataSize = image.dataSize;
    record.mipCount = image.mipCount;
}

inline void describeInfo(ImageInfo& info, const DecodedImage& image)
{
    info.width = static_cast<int>(image.width);
    info.height = static_cast<int>(image.height);
    info.alpha = image.hasAlpha;
}

// A decoder of one file format: header only when target.pixels is null; false with error set
// when the data is not a picture it can read.
using ImageDecoder = bool (*)(const std::uint8_t* data, std::size_t size, DecodeTarget target, DecodedImage& image,
                              std::string& error);

// Runs a decoder over a file's bytes: with info, the header only, into info; else the whole
// picture into the image scratch area, described in record. A failure is logged as "Can't load
// texture <path>. <reason>" and leaves record without a picture.
void decodeFileInto(const std::uint8_t* data, std::size_t size, ImageDecoder decode, ImageBuffer* record,
                    const std::string& path, ImageInfo* info);

// Log text of a picture refused for its size.
inline const char* tooLargeMessage() { return "The picture does not fit the image buffer."; }

} // namespace Render
