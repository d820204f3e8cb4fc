#include "Demo/Screenshot.h"

#include "Core/Log.h"
#include "Render/GL/RenderDeviceImpl.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Demo {

namespace {

struct PngWriter
{
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file)
            std::fclose(file);
    }
};

[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    logError("Screenshot", std::string("PNG error: ") + message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// pixels: 0xAARRGGBB, bottom row first, as the device reads them.
bool writeRgbPng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    PngWriter out;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file)
        return false;
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!out.png)
        return false;
    out.info = png_create_info_struct(out.png);
    if (!out.info)
        return false;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (setjmp(png_jmpbuf(out.png)))
        return false;
    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(out.png, out.info);
    for (int y = height - 1; y >= 0; --y)
    {
        const std::uint32_t* source = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width; ++x)
        {
            row[x * 3 + 0] = png_byte(source[x] >> 16);
            row[x * 3 + 1] = png_byte(source[x] >> 8);
            row[x * 3 + 2] = png_byte(source[x]);
        }
        png_write_row(out.png, row.data());
    }
    png_write_end(out.png, out.info);
    return std::fflush(out.file) == 0;
}

} // namespace

bool saveScreenshot(const std::string& path)
{
    auto* device = dynamic_cast<Render::RenderDeviceImpl*>(Render::device);
    const int width = device ? device->GetDeviceWidth() : 0;
    const int height = device ? device->GetDeviceHeight() : 0;
    const std::vector<std::uint32_t> pixels =
        device ? device->ReadPixels(0, 0, width, height) : std::vector<std::uint32_t>();
    if (pixels.empty() || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    {
        logError("Screenshot", "There is no screen to save");
        return false;
    }
    const std::string temporary = path + ".part";
    if (!writeRgbPng(temporary, pixels, width, height) || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        logError("Screenshot", "The screen could not be saved to " + path);
        return false;
    }
    Core::Log::instance().write("Screenshot saved: " + path);
    return true;
}

} // namespace Demo
