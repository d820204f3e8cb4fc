// JPEG pictures through the engine's libjpeg reader, in each output layout.
#include "ImageTarget.h"
#include "Render/Images/Loaders/JpegLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Render::JpegOutput output = size > 0 ? Render::JpegOutput(data[size - 1] % 4) : Render::JpegOutput::Bgra;
    fuzz::decodeTwice([&](Render::DecodeTarget target, Render::DecodedImage& image, std::string& error) {
        return Render::decodeJpeg(data, size, target, output, image, error);
    });
    return 0;
}
