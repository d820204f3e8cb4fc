/*
 * Reserves private anonymous pages straight from the system, turning mmap's MAP_FAILED into a null
 * pointer.
 */
#include "Platform/PixelArea.h"

#include <sys/mman.h>

namespace Platform {

std::uint8_t* mapPixelArea(std::size_t bytes)
{
    void* area = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return area == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(area);
}

} // namespace Platform
