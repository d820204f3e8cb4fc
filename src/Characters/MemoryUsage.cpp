/*
 * Turns the kernel's page count for this process into bytes, then into a text of megabytes and
 * leftover kilobytes, and draws it above the video memory figure and the caller's own line.
 */
#include "Characters/MemoryUsage.h"

#include <cstdio>
#include <unistd.h>

#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"

std::string MemoryUsageText(unsigned long long bytes)
{
    const unsigned long long kilobytes = bytes / 1024;
    std::string rest = std::to_string(kilobytes % 1024);
    // The remainder runs up to 1023, so it can also have four digits: 2047 x 1024 bytes gives "1
    // 1023K".
    while (rest.size() < 3)
        rest.insert(0, "0");
    return std::to_string(kilobytes / 1024) + " " + rest + "K";
}

unsigned long long WorkingSetBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long size = 0;
    unsigned long long resident = 0;
    // statm counts in pages, the total size first; that one is read only to get to the resident
    // count.
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    return read == 2 && page > 0 ? resident * static_cast<unsigned long long>(page) : 0;
}

void ShowMemoryUsage(const std::string& text)
{
    if (!Render::isFontLoaded("arial") || !Render::device)
        return;
    Render::BindFont("arial");
    Render::PrintStringXY(20, 100, "Used memory: " + MemoryUsageText(WorkingSetBytes()), 1.0f, 0, false, true);
    Render::PrintStringXY(20, 80, "Video memory: " + std::to_string(Render::device->GetUsedTextureMemoryMB()), 1.0f, 0,
                          false, true);
    if (!text.empty())
        Render::PrintStringXY(20, 60, text, 1.0f, 0, false, true);
}
