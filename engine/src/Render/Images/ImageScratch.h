#pragma once
// The two process-wide pixel areas that every image decoder, pixel conversion and texture upload
// shares. Decoding into one preallocated area keeps image loading free of per-picture allocations.
//
// Threads: the resource-loader thread decodes and uploads while the main thread refreshes animation
// frames from the same areas. Whoever decodes must hold ImageScratchLock from the decode until the
// pixels have been uploaded or copied out (decode, conversion, padding, hit mask, upload form one
// step). The lock is recursive, so the decoders take it again inside without harm.
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Render {

// 2048 x 2048 pixels of 4 bytes, plus 256 bytes.
constexpr std::size_t kImageScratchSize = 16777472;

// The image area: decoders write here; conversions, padding and uploads work on it.
std::uint8_t* scratchImage();
// The second area: the work space of JPEG colour + alpha pairs and of animation alpha planes.
std::uint8_t* scratchSecond();
// Byte size of each area.
std::size_t scratchSize();

// Points the areas at memory owned by the caller (the application sets them up at start). Without
// this call the areas are allocated on first use, so tests and tools need no application object.
// size must be the same for both areas.
void setScratchBuffers(std::uint8_t* image, std::uint8_t* second, std::size_t size);

// The lock that makes one decode-to-upload sequence exclusive.
std::recursive_mutex& scratchMutex();

using ImageScratchLock = std::unique_lock<std::recursive_mutex>;
inline ImageScratchLock lockImageScratch() { return ImageScratchLock(scratchMutex()); }

} // namespace Render
