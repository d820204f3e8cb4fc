#pragma once
// What the start-up log tells about the machine and the process: physical memory, the process's age.
#include <cstdint>

namespace Platform {

struct MemoryStatus
{
    std::uint64_t totalKiB = 0;
    std::uint64_t availableKiB = 0;   // free for new work without swapping, as the kernel estimates
};

// Zeros when the system does not tell.
MemoryStatus physicalMemory();

// Seconds since the process was started (to the system clock's tick, 10 ms); -1 when the system
// does not tell.
double secondsSinceProcessStart();

} // namespace Platform
