// TGA pictures: plain, run-length and colour-mapped.
#include "ImageTarget.h"
#include "Render/Images/Loaders/TgaLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The lambda captures data and size by reference, so each call decodes the same bytes; its
    // string argument goes unused.
    fuzz::decodeTwice([&](Render::DecodeTarget target, Render::DecodedImage& image, std::string&) {
        return Render::decodeTga(data, size, target, image);
    });
    return 0;
}
