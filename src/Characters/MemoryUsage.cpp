#include "Characters/MemoryUsage.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"

#include <sys/resource.h>

void ShowMemoryUsage(const std::string& text)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const long long videoK = Core::ResourceManagerImpl::instance().getTextureMemoryBytes() / 1024;
    Render::BindFont("arial");
    Render::PrintStringXY(20, 80, "Used memory: " + std::to_string(usage.ru_maxrss) + "K");
    Render::PrintStringXY(20, 65, "Video memory: " + std::to_string(videoK) + "K");
    Render::PrintStringXY(20, 50, text);
}
