#pragma once
// Cuts the frames of a sprite sheet into pictures of their own. Frames are counted left to right,
// then row by row from the top of the sheet: frame k is in column k mod n (n = sheet width / frame
// width) of frame row k / n, and frame rows count down from the top. Rows of pixels are kept in
// the order the decoded sheet holds them (bottom row first).
#include "Render/Images/ImageBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Render {
class Texture;
}

class MoviePlayerTextureCutter
{
public:
    // The frame's pixels out of a decoded sheet (own pixels or the scratch area). False, nothing
    // cut, when the frame does not lie inside the sheet or the sheet is block-compressed.
    bool Cut(const ImageBuffer& sheet, int frameWidth, int frameHeight, int frame);
    // The cut frame as a picture of its own (own pixels, the sheet's pixel layout).
    ImageBuffer Image() const;

    std::vector<std::uint8_t> rows;   // frameHeight rows of frameWidth × bytesPerPixel bytes
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int pixelType = 0;
    bool hasAlpha = false;
};

// The frames first .. last of the sheet picture at path, each a texture on the device. Bad sizes or
// frames outside the sheet are logged and left out.
std::vector<std::unique_ptr<Render::Texture>> CutSheet(const std::string& path, int frameWidth, int frameHeight,
                                                       int first, int last);
