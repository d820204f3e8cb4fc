#pragma once
// JPEG pictures through libjpeg-turbo, alone or as a colour + alpha pair of JPEG files.
#include "Render/Images/Loaders/DecodedImage.h"

#include <string>

namespace Render {

enum class JpegOutput
{
    AsDecoded, // the decoder's own layout: red, green, blue / grey / four raw components
    Bgra,      // colour pictures as blue, green, red, 255; grey pictures stay one grey byte
    BgraAlways, // every picture as blue, green, red, 255, grey ones too
    Gray       // one grey byte per pixel, whatever the file holds (alpha pictures of pairs)
};

// Decodes JPEG bytes into target, rows bottom-up. With no target pixels only the header is read
// (alpha reported false). On failure returns false with libjpeg's message (or a size message) in
// error; libjpeg never ends the process.
bool decodeJpeg(const std::uint8_t* data, std::size_t size, DecodeTarget target, JpegOutput output,
                DecodedImage& image, std::string& error);

// Decodes path (packs first, then disk) into the scratch area as the decoder lays it out; with
// info, reads the header only. False when the file cannot be opened or decoded (nothing logged).
bool DecodeJpeg(ImageBuffer* record, const std::string& path, ImageInfo* info = nullptr);

// As DecodeJpeg, with colour pictures as 32-bit blue, green, red, 255. Failures are logged under
// the title "File loading error" and leave record without a picture.
void LoadJpeg(ImageBuffer* record, const std::string& path, ImageInfo* info = nullptr);

// A colour JPEG with a separate grey JPEG for its alpha channel (of the same size); the result is
// 32-bit blue, green, red, alpha.
void LoadJpegWithAlpha(ImageBuffer* record, const std::string& colourPath, const std::string& alphaPath);

} // namespace Render
