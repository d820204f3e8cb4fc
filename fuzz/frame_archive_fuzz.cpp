// Streaming frame archives: "index.xml" of a "_anim" folder read, every frame loaded, decoded,
// copied into the frame texture area and hit-tested. The input is the index, then (after
// "\n--\n") one JPEG that serves as every frame's colour and alpha picture.
#include "FuzzSupport.h"
#include "Render/Animations/AnimDataProvider.h"
#include "Render/Images/ImageScratch.h"

#include <filesystem>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const auto [index, picture] = fuzz::splitInput(data, size);
    std::filesystem::remove_all("walk_anim");
    std::filesystem::create_directories("walk_anim");
    fuzz::writeFile("walk_anim/index.xml", index);
    Render::AnimDataProvider provider("walk");
    // The frames' files: one picture under the names "0".."7" (the seeds name their frames so).
    for (int frame = 0; frame < 8; ++frame) {
        fuzz::writeFile("walk_anim/" + std::to_string(frame) + "c.jpg", picture);
        fuzz::writeFile("walk_anim/" + std::to_string(frame) + "a.jpg", picture);
    }
    provider.Load();
    Render::ImageScratchLock scratch = Render::lockImageScratch();
    for (int frame = -1; frame <= provider.frameCount && frame < 9; ++frame) {
        try {
            provider.CopyFrameTo(frame);
            provider.isOpaqueAt(frame, 0, 0);
            provider.isOpaqueAt(frame, provider.textureWidth - 1, provider.textureHeight - 1);
        } catch (const std::runtime_error&) {
            // An undecodable frame is the reader's documented answer.
        }
    }
    provider.Unload();
    return 0;
}
