#include "Platform/SystemInfo.h"

#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <sys/sysinfo.h>
#include <unistd.h>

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

double secondsSinceProcessStart()
{
    // Field 22 of /proc/self/stat is the start in clock ticks after boot; /proc/uptime is now. The
    // command name (field 2) may hold blanks, so the fields are counted after its closing ")".
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = stat.rfind(')');
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = -1.0;
    uptimeFile.imbue(std::locale::classic());
    if (nameEnd == std::string::npos || !(uptimeFile >> uptime))
        return -1.0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    fields.imbue(std::locale::classic());
    std::string field;
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    unsigned long long startTicks = 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!(fields >> startTicks) || ticksPerSecond <= 0)
        return -1.0;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
}

} // namespace Platform
