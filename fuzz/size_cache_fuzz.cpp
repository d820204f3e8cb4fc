// The image-size cache file ("GfxFileInfo.xml"): read, used to declare a texture, written back.
#include "FuzzSupport.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("GfxFileInfo.xml", data, size);
    Render::LoadGfxFileInfo("GfxFileInfo.xml");
    for (const Render::ImageInfo& info : Render::imageInfoCacheEntries()) {
        Render::Texture texture;
        texture.prescaleX = 2.0f;
        texture.LoadInfo(info.name);
    }
    Render::SaveGfxFileInfo("out.xml");
    Render::clearImageInfoCache();
    return 0;
}
