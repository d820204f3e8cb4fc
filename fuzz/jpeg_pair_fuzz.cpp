// A colour JPEG and its grey alpha companion (the input holds both, split at "\n--\n"), read from
// files the way a texture with an "_pa.jpg" partner is.
#include "FuzzSupport.h"
#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Images/Loaders/JpegLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const auto [colour, alpha] = fuzz::splitInput(data, size);
    fuzz::writeFile("pic_pb.jpg", colour);
    fuzz::writeFile("pic_pa.jpg", alpha);
    Render::ImageScratchLock lock = Render::lockImageScratch();
    ImageBuffer record;
    Render::LoadJpegWithAlpha(&record, "pic_pb.jpg", "pic_pa.jpg");
    return 0;
}
