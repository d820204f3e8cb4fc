// Decode throughput of PNG and JPEG pictures into the scratch area (from memory, no file access).
#include "../engine/tests/Support/ImageTestSupport.h"

#include "Render/Images/Loaders/JpegLoader.h"
#include "Render/Images/Loaders/PngLoader.h"
#include "Render/Images/ImageScratch.h"

#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        const bool ok = Render::decodePng(file.data(), file.size(),
                                          Render::DecodeTarget{Render::scratchImage(), Render::scratchSize()}, image, error);
        benchmark::DoNotOptimize(ok);
    }
    reportThroughput(state, side, side);
}
BENCHMARK(BM_DecodePng)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const Bytes file = imagetest::makeJpeg(side, side, 3, artPixels(side, side, 3), 90);
    Render::DecodedImage image;
    std::string error;
    for (auto _ : state) {
        const bool ok = Render::decodeJpeg(file.data(), file.size(),
                                           Render::DecodeTarget{Render::scratchImage(), Render::scratchSize()},
                                           Render::JpegOutput::Bgra, image, error);
        benchmark::DoNotOptimize(ok);
    }
    reportThroughput(state, side, side);
}
BENCHMARK(BM_DecodeJpeg)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace
