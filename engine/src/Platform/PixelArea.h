#pragma once
// Large process-lifetime areas for pixels only (the image decoders' scratch areas). They are mapped
// pages of their own rather than static arrays or heap blocks: untouched pages cost no memory, and a
// leak checker that scans globals and live heap blocks for pointers at exit does not read through
// tens of megabytes of pixels (which made a sanitizer build's exit take seconds).
#include <cstddef>
#include <cstdint>

namespace Platform {

// Zero-filled area of the given size, never freed; null when the system refuses.
std::uint8_t* mapPixelArea(std::size_t bytes);

} // namespace Platform
