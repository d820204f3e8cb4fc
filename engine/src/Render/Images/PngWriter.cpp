/*
 * Writes bottom-up blue, green, red, alpha pixels through libpng, one reordered row at a time. A
 * libpng error jumps back into writePng, which returns false, and PngFile then releases whatever
 * had been opened by that point.
 */
#include "Render/Images/PngWriter.h"

#include "Core/Util/Log.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace Render {

namespace {

// Owns the file and the libpng structures, so every early return in writePng cleans up however far
// it got.
struct PngFile
{
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file)
            std::fclose(file);
    }
};

// libpng requires its error handler not to return; the jump lands at the setjmp in writePng.
[[noreturn]] void onPngWriteError(png_structp png, png_const_charp message)
{
    logError("PNG", std::string("The picture could not be written: ") + message);
    png_longjmp(png, 1);
}

void onPngWriteWarning(png_structp, png_const_charp) {}

} // namespace

bool writePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height,
              bool withAlpha, bool unfiltered)
{
    PngFile out;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file)
        return false;
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngWriteError, onPngWriteWarning);
    if (!out.png)
        return false;
    out.info = png_create_info_struct(out.png);
    if (!out.info)
        return false;
    const int channels = withAlpha ? 4 : 3;
    // Created before setjmp, so that a jump back does not skip its construction or destruction and
    // the return frees it normally.
    std::vector<std::uint8_t> row(std::size_t(width) * std::size_t(channels));
    if (setjmp(png_jmpbuf(out.png)))
        return false;
    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, png_uint_32(width), png_uint_32(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (unfiltered)
    {
        png_set_filter(out.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(out.png, 1);
    }
    png_write_info(out.png, out.info);
    // Counts down because the last row in memory is the picture's top row, which PNG stores first.
    for (int y = height - 1; y >= 0; --y)
    {
        const std::uint8_t* source = &pixels[std::size_t(y) * std::size_t(width) * 4];
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* target = &row[std::size_t(x) * std::size_t(channels)];
            target[0] = source[x * 4 + 2];
            target[1] = source[x * 4 + 1];
            target[2] = source[x * 4 + 0];
            if (withAlpha)
                target[3] = source[x * 4 + 3];
        }
        png_write_row(out.png, row.data());
    }
    png_write_end(out.png, out.info);
    // Flushing brings out write errors for bytes still buffered, such as a full disk; the
    // destructor ignores the result of fclose.
    return std::fflush(out.file) == 0;
}


} // namespace Render
