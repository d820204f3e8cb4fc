#pragma once
// What the start-up log tells about the machine: physical memory.
#include <cstdint>

namespace Platform {

struct MemoryStatus
{
    std::uint64_t totalKiB = 0;
    std::uint64_t availableKiB = 0;   // free for new work without swapping, as the kernel estimates
};

// Zeros when the system does not tell.
MemoryStatus physicalMemory();

} // namespace Platform
