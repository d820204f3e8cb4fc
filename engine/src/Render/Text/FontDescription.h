#pragma once
// What a font is made from: the glyph texture and the description file "<font path>.txt", read once
// and turned into the font table's entry (Render::LoadFont).
//
// The description file, one value per line:
//     ascent = <int>        (not used)
//     descent = <int>
//     height = <int>        cell height, margins included
//     xOffset = <int>       horizontal cell margin
//     yOffset = <int>       vertical cell margin
//     numChars = <int>
//     char = <code>; A = <int>; B = <int>; C = <int>; x = <int>; y = <int>;    (numChars lines)
// x and y place the cell in the picture, y counted from the top; reading turns y into the row of
// the cell's bottom counted from the bottom of the picture (see readDescription).
#include <memory>
#include <string>
#include <vector>

namespace Render {

class Texture;

struct GlyphLine
{
    int character = 0;
    int A = 0;
    int B = 0;
    int C = 0;
    int x = 0;
    int y = 0;
};

class FontDescription
{
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    int height = 0;     // after reading: without the two yOffset margins
    int track = 0;
    int spaceWidth = 0;
    int yOffset = 0;
    int textureWidth = 0;   // the sizes that turn pixel positions into texture coordinates
    int textureHeight = 0;
    float spaceCoeff = 0.0f;
    float scale = 1.0f;
    std::vector<GlyphLine> glyphLines;

    // Device side (Render/FontDevice.cpp): makes the texture from path (when upload is set; else
    // takes the sizes from the picture file's header), then readDescriptionFile with the picture's
    // height.
    void Load(const std::string& path, bool upload, int pixelType);

    // Reads "<path>.txt" through the file layer (packs first); false, with nothing read, when it
    // cannot be opened.
    bool readDescriptionFile(const std::string& path, int bitmapHeight);
    // Reads the description text for a picture of bitmapHeight rows; path names the font in error
    // lines. Glyph lines that do not parse are logged and kept with the numbers read.
    void readDescription(const std::string& text, int bitmapHeight, const std::string& path);

    // "char = %d; A = %d; ..." as scanf reads it: the count of numbers read (6 for a whole line).
    static int parseGlyphLine(const std::string& line, GlyphLine& glyph);
};

} // namespace Render
