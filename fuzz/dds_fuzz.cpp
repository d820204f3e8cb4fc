// DDS pictures: plain 24- and 32-bit pixels and DXT1/3/5 blocks with their mip chains.
#include "ImageTarget.h"
#include "Render/Images/Loaders/DdsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::decodeTwice([&](Render::DecodeTarget target, Render::DecodedImage& image, std::string& error) {
        return Render::decodeDds(data, size, target, image, error);
    });
    return 0;
}
