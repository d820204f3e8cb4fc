// PNG pictures through the engine's libpng reader.
#include "ImageTarget.h"
#include "Render/Images/Loaders/PngLoader.h"

// Wraps the decoder in a callback over the uncopied input; the helper supplies each call's target,
// image and error string.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::decodeTwice([&](Render::DecodeTarget target, Render::DecodedImage& image, std::string& error) {
        return Render::decodePng(data, size, target, image, error);
    });
    return 0;
}
