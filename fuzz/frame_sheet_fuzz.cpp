// Streaming frame sheets: the description read, the sheet picture loaded, every frame copied into
// the frame texture area and hit-tested. The input is the description, then (after "\n--\n") the
// picture's PNG bytes.
#include "FuzzSupport.h"
#include "Render/Animations/SheetDataProvider.h"
#include "Render/Images/ImageScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const auto [description, picture] = fuzz::splitInput(data, size);
    fuzz::writeFile("sheet.xml", description);
    fuzz::writeFile("sheet.png", picture);
    Render::SheetDataProvider provider("sheet");
    provider.Load();
    Render::ImageScratchLock scratch = Render::lockImageScratch();
    for (int frame = -1; frame <= provider.frameCount && frame < 65; ++frame) {
        provider.CopyFrameTo(frame);
        for (const int y : {-1, 0, provider.textureHeight / 2, provider.textureHeight})
            for (const int x : {-1, 0, provider.textureWidth / 2, provider.textureWidth})
                provider.isOpaqueAt(frame, x, y);
    }
    provider.Unload();
    return 0;
}
