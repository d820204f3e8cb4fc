#pragma once
// Cube and volume textures in DDS files, read for the device: 32-bit plain pixels or DXT1/3/5
// blocks, level 0 of each face or slice (the device samples no further level).
#include <cstdint>
#include <string>
#include <vector>

namespace Render {

struct DdsSurfaces
{
    int width = 0;
    int height = 0;
    int depth = 1;                  // slices of a volume texture
    std::uint32_t fourCC = 0;       // 0 for plain 32-bit pixels (blue, green, red, alpha)
    bool hasAlpha = true;
    // Cube: six faces (+x, −x, +y, −y, +z, −z), each level 0 as stored (top row first).
    // Volume: one entry, the slices of level 0 one after another.
    std::vector<std::vector<std::uint8_t>> surfaces;
};

// Reads a cube (cube = true) or volume file from its bytes. False with the reason in error for
// anything else, a format that is not handled, or data shorter than the header says.
bool readDdsSurfaces(const std::uint8_t* data, std::size_t size, bool cube, DdsSurfaces& out,
                     std::string& error);

} // namespace Render
