#pragma once
// Block-compressed (DXT1, DXT3, DXT5) pictures on their way to the device. Files store them top
// row first; the engine's pictures are bottom row first, so each level is flipped on upload by
// reordering block rows and the pixel rows inside each block, without decoding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Render {

// 8 for DXT1, 16 for DXT3 and DXT5, 0 for any other code.
int dxtBlockBytes(std::uint32_t fourCC);
// Bytes of one level of width × height pixels.
std::size_t dxtLevelBytes(int width, int height, int blockBytes);

// Flips one level in place. Levels smaller than 4 pixels in a direction keep their blocks'
// inner order.
void flipDxtLevel(std::uint8_t* level, int width, int height, std::uint32_t fourCC);

// Decodes one level (rows as stored: the first block row first) into 32-bit pixels of blue,
// green, red, alpha bytes in the same row order, for drivers without block-compressed textures.
std::vector<std::uint8_t> decodeDxtLevel(const std::uint8_t* level, std::size_t size, int width,
                                         int height, std::uint32_t fourCC);

} // namespace Render
