// Cube and volume DDS files as the device reads them.
#include "FuzzSupport.h"
#include "Render/GL/DdsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    for (const bool cube : {true, false}) {
        Render::DdsSurfaces surfaces;
        std::string error;
        Render::readDdsSurfaces(data, size, cube, surfaces, error);
    }
    return 0;
}
