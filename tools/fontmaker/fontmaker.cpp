// fontmaker: renders a TrueType font into the engine's bitmap-font form, a picture of glyph cells
// (PNG, white with the glyph coverage as alpha) and its description "<out>.txt".
//
//   fontmaker --font FILE.ttf --size PIXELS --out BASE [--width PIXELS] [--margin PIXELS]
//
// Characters: printable ASCII, Latin-1 (U+00A1..U+00FF), Cyrillic (U+0400..U+045F) and a few
// typographic marks. Every cell is the glyph's bitmap with a margin on each side and the full line
// height (ascent + descent); cells are packed in rows and the picture's height is rounded up to a
// power of two, so that texture coordinates need no padding correction.
//
// The description's glyph lines give A (left bearing), B (bitmap width), C (rest of the advance)
// and the cell position. The engine reads "y" back as the cell's bottom row counted from the
// picture's bottom with  bottom = pictureHeight - 2*yOffset - y - descent - 1,  so y is written as
// cellTop + ascent - 1 (the cell's baseline row less its top margin).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "ToolUsage.h"

namespace {

struct Options
{
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string out;
    int size = 16;
    int width = 512;
    int margin = 1;
};

struct Cell
{
    unsigned code;
    int bearing;   // A
    int bitmapWidth;  // B
    int rest;      // C
    int x;
    int top;
    std::vector<unsigned char> coverage;  // bitmapWidth * rows
    int rows;
    int bitmapTop;  // rows above the baseline
};

std::vector<unsigned> characterSet()
{
    std::vector<unsigned> codes;
    for (unsigned c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (unsigned c = 0xA1; c <= 0xFF; ++c)
        codes.push_back(c);
    for (unsigned c = 0x400; c <= 0x45F; ++c)
        codes.push_back(c);
    for (unsigned c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x201Eu, 0x2026u, 0x20ACu, 0x2116u})
        codes.push_back(c);
    return codes;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--font")
            options.font = value;
        else if (key == "--out")
            options.out = value;
        else if (key == "--size")
            options.size = std::atoi(value);
        else if (key == "--width")
            options.width = std::atoi(value);
        else if (key == "--margin")
            options.margin = std::atoi(value);
        else
            return false;
    }
    if (argc % 2 == 0)
        return false;
    return !options.out.empty() && options.size > 0 && options.size <= 256 && options.width >= 64
           && options.margin >= 0 && options.margin <= 16;
}

int ceilPixels(long value26_6)
{
    return int((value26_6 + 63) / 64);
}

bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& alpha)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<unsigned char> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = &row[std::size_t(x) * 4];
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = alpha[std::size_t(y) * width + x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    static const char* usage =
        "usage: fontmaker --out BASE [--font FILE.ttf] [--size PIXELS] [--width PIXELS] [--margin PIXELS]\n";
    if (answeredHelp(argc, argv, usage))
        return 0;
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, options.font.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "fontmaker: cannot open %s\n", options.font.c_str());
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(options.size));
    const int ascent = ceilPixels(face->size->metrics.ascender);
    const int descent = ceilPixels(-face->size->metrics.descender);
    const int m = options.margin;
    const int cellHeight = ascent + descent + 2 * m;

    // Render every character the font has and place its cell.
    std::vector<Cell> cells;
    int penX = 0;
    int penY = 0;
    for (unsigned code : characterSet()) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Cell cell;
        cell.code = code;
        cell.bitmapWidth = int(bitmap.width);
        cell.rows = int(bitmap.rows);
        cell.bitmapTop = slot->bitmap_top;
        cell.bearing = slot->bitmap_left;
        cell.rest = int((slot->advance.x + 32) / 64) - cell.bearing - cell.bitmapWidth;
        cell.coverage.resize(std::size_t(cell.bitmapWidth) * cell.rows);
        for (int r = 0; r < cell.rows; ++r)
            std::memcpy(&cell.coverage[std::size_t(r) * cell.bitmapWidth], bitmap.buffer + r * bitmap.pitch,
                        std::size_t(cell.bitmapWidth));
        const int width = cell.bitmapWidth + 2 * m;
        if (penX + width > options.width) {
            penX = 0;
            penY += cellHeight;
        }
        cell.x = penX;
        cell.top = penY;
        penX += width + 1;  // one empty column between cells against filtering bleed
        cells.push_back(std::move(cell));
    }
    int height = 1;
    while (height < penY + cellHeight)
        height *= 2;

    // Draw the cells: the baseline lies ascent rows below the cell's inner top.
    std::vector<unsigned char> alpha(std::size_t(options.width) * height, 0);
    for (const Cell& cell : cells) {
        const int left = cell.x + m;
        const int top = cell.top + m + ascent - cell.bitmapTop;
        for (int r = 0; r < cell.rows; ++r) {
            const int y = top + r;
            if (y < cell.top || y >= cell.top + cellHeight)
                continue;  // clipped to the line: the engine draws no more than the cell
            for (int c = 0; c < cell.bitmapWidth; ++c)
                alpha[std::size_t(y) * options.width + left + c] = cell.coverage[std::size_t(r) * cell.bitmapWidth + c];
        }
    }

    if (!writePng(options.out + ".png", options.width, height, alpha)) {
        std::fprintf(stderr, "fontmaker: cannot write %s.png\n", options.out.c_str());
        return 1;
    }
    std::FILE* text = std::fopen((options.out + ".txt").c_str(), "w");
    if (!text) {
        std::fprintf(stderr, "fontmaker: cannot write %s.txt\n", options.out.c_str());
        return 1;
    }
    std::fprintf(text, "ascent = %d\ndescent = %d\nheight = %d\nxOffset = %d\nyOffset = %d\nnumChars = %zu\n", ascent,
                 descent, cellHeight, m, m, cells.size());
    for (const Cell& cell : cells)
        std::fprintf(text, "char = %u; A = %d; B = %d; C = %d; x = %d; y = %d; \n", cell.code, cell.bearing,
                     cell.bitmapWidth, cell.rest, cell.x, cell.top + ascent - 1);
    const bool written = std::fclose(text) == 0;

    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::printf("fontmaker: %zu glyphs, %dx%d picture, line height %d\n", cells.size(), options.width, height,
                ascent + descent);
    return written ? 0 : 1;
}
