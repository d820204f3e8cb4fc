// Decode throughput of PNG and JPEG pictures into the scratch area (from memory, no file access).
// The floor, run after each loop as many times, is the library alone decoding the same file into
// memory as 8-bit BGRA (libpng's simplified reader, libjpeg's scanlines): "per_floor" is what the
// engine's loaders add.
#include "SameRunFloor.h"

#include "../engine/tests/Support/ImageTestSupport.h"

#include "Render/Images/Loaders/JpegLoader.h"
#include "Render/Images/Loaders/PngLoader.h"
#include "Render/Images/ImageScratch.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using imagetest::Bytes;

// A picture with smooth gradients and some noise, like painted game art rather than flat colour.
Bytes artPixels(int width, int height, int channels)
{
    Bytes pixels(static_cast<std::size_t>(width) * height * channels);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                noise = noise * 214013 + 2531011;
                const int value = (x * (c + 1) + y * (3 - c)) / 8 + ((noise >> 16) & 7);
                pixels[(static_cast<std::size_t>(y) * width + x) * channels + c] = static_cast<std::uint8_t>(value);
            }
    return pixels;
}

// libpng alone: the file into out as BGRA.
void pngAlone(const Bytes& file, std::vector<std::uint8_t>& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return;
    image.format = PNG_FORMAT_BGRA;
    out.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
}

// libjpeg alone: the file into out as BGRA, a batch of rows at a time.
void jpegAlone(const Bytes& file, std::vector<std::uint8_t>& out)
{
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&decoder);
    const std::size_t stride = std::size_t(decoder.output_width) * 4;
    out.resize(stride * decoder.output_height);
    while (decoder.output_scanline < decoder.output_height)
    {
        JSAMPROW rows[16];
        for (JDIMENSION r = 0; r < 16; ++r)
            rows[r] = out.data() + stride * std::min<JDIMENSION>(decoder.output_scanline + r, decoder.output_height - 1);
        jpeg_read_scanlines(&decoder, rows, 16);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
}

void reportThroughput(benchmark::State& state, int width, int height)
{
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(width) * height * 4);
}

void BM_DecodePng(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const Bytes file = imagetest::makePng(side, side, PNG_COLOR_TYPE_RGBA, artPixels(side, side, 4));
    Render::DecodedImage image;
    std::string error;
    LoopClock clock;
    for (auto _ : state) {
        const bool ok = Render::decodePng(file.data(), file.size(),
                                          Render::DecodeTarget{Render::scratchImage(), Render::scratchSize()}, image, error);
        benchmark::DoNotOptimize(ok);
    }
    std::vector<std::uint8_t> pixels;
    reportSameRunFloor(state, clock.seconds(), [&] { pngAlone(file, pixels); });
    reportThroughput(state, side, side);
}
BENCHMARK(BM_DecodePng)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const Bytes file = imagetest::makeJpeg(side, side, 3, artPixels(side, side, 3), 90);
    Render::DecodedImage image;
    std::string error;
    LoopClock clock;
    for (auto _ : state) {
        const bool ok = Render::decodeJpeg(file.data(), file.size(),
                                           Render::DecodeTarget{Render::scratchImage(), Render::scratchSize()},
                                           Render::JpegOutput::Bgra, image, error);
        benchmark::DoNotOptimize(ok);
    }
    std::vector<std::uint8_t> pixels;
    reportSameRunFloor(state, clock.seconds(), [&] { jpegAlone(file, pixels); });
    reportThroughput(state, side, side);
}
BENCHMARK(BM_DecodeJpeg)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace
