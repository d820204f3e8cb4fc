/*
 * Reads the kernel's affinity mask for the calling thread, then counts its processors or narrows
 * the thread to one of them.
 */
#include "Platform/Threads.h"

#include <sched.h>

namespace Platform {

namespace {

bool usableProcessors(cpu_set_t& allowed)
{
    CPU_ZERO(&allowed);
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0;
}

} // namespace

int usableProcessorCount()
{
    cpu_set_t allowed;
    if (!usableProcessors(allowed))
        return 1;
    const int count = CPU_COUNT(&allowed);
    return count > 0 ? count : 1;
}

void pinCurrentThreadToProcessor(int n)
{
    cpu_set_t allowed;
    if (!usableProcessors(allowed))
        return;
    int seen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        // seen grows only at allowed processors: with 2, 5 and 7 allowed, n = 2 pins to 5.
        if (!CPU_ISSET(cpu, &allowed) || ++seen != n)
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return;
    }
}

} // namespace Platform
