// Draws the demo's splash pictures as JPEG files (the splash phase reads JPEG only):
//   splashmaker FOLDER
// writes FOLDER/splash1.jpg, splash2.jpg, splash3.jpg (800x600) and the first splash's side
// pictures splash1_left.jpg, splash1_right.jpg (208x600) for wide displays. Flat colours keep the
// files small; the whole-program test reads some of them back from the screen, so the colours are
// fixed numbers here.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// jpeglib needs size_t and FILE declared first.
#include <jpeglib.h>
#include "ToolUsage.h"

namespace {

struct Rgb
{
    unsigned char r, g, b;
};

constexpr Rgb kNavy {20, 30, 70};
constexpr Rgb kGold {230, 190, 80};
constexpr Rgb kForest {20, 70, 40};
constexpr Rgb kCream {240, 230, 200};
constexpr Rgb kMaroon {90, 20, 30};
constexpr Rgb kAmber {240, 160, 40};

// Pixel colour by position, x from the left and y from the top.
using Painter = std::function<Rgb(int x, int y)>;

bool writeJpeg(const std::string& path, int width, int height, const Painter& paint)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "splashmaker: cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, file);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 80, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = paint(x, y);
            row[static_cast<std::size_t>(x) * 3] = c.r;
            row[static_cast<std::size_t>(x) * 3 + 1] = c.g;
            row[static_cast<std::size_t>(x) * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::fclose(file);
    return true;
}

// A gold disc with a navy ring inside it on navy.
Rgb firstSplash(int x, int y)
{
    const double d = std::hypot(x - 400.0, y - 300.0);
    if (d < 150.0 && !(d > 100.0 && d < 115.0))
        return kGold;
    return kNavy;
}

// A cream diamond on green.
Rgb secondSplash(int x, int y) { return std::abs(x - 400) + std::abs(y - 300) < 180 ? kCream : kForest; }

// Three amber bands on maroon.
Rgb thirdSplash(int, int y)
{
    const int band = y / 60;
    return (band == 3 || band == 5 || band == 7) ? kAmber : kMaroon;
}

// The side pictures: navy with a gold stripe along the edge that meets the main picture.
Rgb leftSide(int x, int) { return x >= 196 ? kGold : kNavy; }
Rgb rightSide(int x, int) { return x < 12 ? kGold : kNavy; }

} // namespace

int main(int argc, char** argv)
{
    static const char* usage = "usage: splashmaker FOLDER\n";
    if (answeredHelp(argc, argv, usage))
        return 0;
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const bool ok = writeJpeg(folder + "splash1.jpg", 800, 600, firstSplash)
                    && writeJpeg(folder + "splash2.jpg", 800, 600, secondSplash)
                    && writeJpeg(folder + "splash3.jpg", 800, 600, thirdSplash)
                    && writeJpeg(folder + "splash1_left.jpg", 208, 600, leftSide)
                    && writeJpeg(folder + "splash1_right.jpg", 208, 600, rightSide);
    return ok ? 0 : 1;
}
