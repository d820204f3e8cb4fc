// Resource descriptions: every section (fonts, sheets, textures, 2-D, volume and cube textures,
// animations, shaders, sounds, texts) read by a resource manager of its own, over a small picture.
#include "FuzzSupport.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/Images/PngWriter.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const bool picture = Render::writePng("pic.png", std::vector<std::uint8_t>(8 * 8 * 4, 0x80), 8, 8, true);
    (void)picture;
    fuzz::writeFile("resources.xml", data, size);
    {
        Core::ResourceManagerImpl manager;
        manager.LoadResource("resources.xml");
    }
    Render::clearImageInfoCache();
    return 0;
}
