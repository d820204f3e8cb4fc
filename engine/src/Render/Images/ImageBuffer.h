#pragma once
// A decoded picture: its size and pixel layout, optionally its own copy of the pixels, and its hit
// mask. Decoding leaves the pixels in the shared scratch area (ImageScratch.h), bottom row first,
// rows packed, 32-bit pixels as blue, green, red, alpha. They stay valid there only until the next
// decode, conversion or padding of any image: hold ImageScratchLock from Load until the pixels have
// been uploaded or taken (takePixels).
#include "Render/Images/HitMask.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ImageBuffer
{
public:
    ImageBuffer() = default;

    // Empties the record (own pixels and hit mask included), then Load.
    void LoadFromFile(const std::string& path);

    // Finds the picture's file by base name (any form) and decodes it into the scratch area.
    // name = path. A missing file is logged and leaves the record as it was; a file that cannot
    // be decoded is logged and leaves the record without a picture (0 x 0).
    void Load(const std::string& path);
    // Width, height and alpha flag only: from the image-size cache, else from the file's header.
    void LoadInfo(const std::string& path);

    // In-place conversion of the scratch pixels to a pixel type code (PixelType.h).
    void convertPixelType(int code);
    // Pads the scratch pixels to power-of-two width and height with zero bytes to the right and on
    // top. Refused (logged) when the padded picture would not fit the scratch area.
    void padToPowerOfTwo();

    // Copies the scratch pixels into the record's own memory (they survive later decodes).
    void takePixels();
    void freePixels();

    // Hit masks: see HitMask.h. buildHitMask needs 32-bit pixels with alpha in the scratch area.
    void buildHitMask(int alphaLimit, int w, int h, float sx, float sy);
    // Reads an ".alphamap" file from disk; an unreadable file gives an all-clear mask.
    void loadHitMask(const std::string& file, int w, int h, float sx, float sy);
    bool isTransparentAt(int x, int y) const { return hitMask.isTransparentAt(x, y); }

    // Bytes of the pixels as the device copies them: dataSize for block-compressed data, else
    // width x height x bytesPerPixel.
    std::size_t byteSize() const;
    // The record's own pixels when it has them, else the scratch area.
    const std::uint8_t* data() const;
    bool isCompressed() const { return fourCC != 0; }
    // Forgets the picture's description (size, layout) but keeps the name and the hit mask.
    void clearPicture();

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bytesPerPixel = 0;      // 4, 3, 2, 1; 0 for block-compressed data
    int dataSize = 0;           // bytes of block-compressed data; 0 otherwise
    std::uint32_t fourCC = 0;   // "DXT1", "DXT3", "DXT5" as little-endian codes; 0 for plain pixels
    int mipCount = 0;           // mip levels held (DDS)
    std::vector<std::uint8_t> pixels; // own copy; empty while the pixels are only in the scratch area
    int pixelType = 0;
    bool hasAlpha = false;
    std::string name;
    Render::HitMask hitMask;
};
