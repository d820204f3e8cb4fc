#include "Platform/SystemInfo.h"

#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <sys/sysinfo.h>

namespace Platform {

MemoryStatus physicalMemory()
{
    // /proc/meminfo has the kernel's estimate of available memory; sysinfo only the free pages.
    MemoryStatus status;
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line))
    {
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::string name;
        std::uint64_t value = 0;
        fields >> name >> value;
        if (name == "MemTotal:")
            status.totalKiB = value;
        else if (name == "MemAvailable:")
            status.availableKiB = value;
    }
    if (status.totalKiB != 0)
        return status;
    struct sysinfo info = {};
    if (sysinfo(&info) == 0)
    {
        status.totalKiB = (static_cast<std::uint64_t>(info.totalram) * info.mem_unit) >> 10;
        status.availableKiB = (static_cast<std::uint64_t>(info.freeram) * info.mem_unit) >> 10;
    }
    return status;
}

} // namespace Platform
