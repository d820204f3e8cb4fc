// complexmaker DATA OUT LEVEL...: writes the complexity map of each level file (a data path such as
// "levels/bufet2.xml", read in the data folder DATA) under OUT, at the path the game reads
// ("levels/complex/bufet2_complex.xml"). The same code as the game's DevMode generator; the
// generator is seeded with 1 before each level, so a map does not depend on the others.
#include "Core/App/EngineObjects.h"
#include "Core/Files/BinaryWriter.h"
#include "Levels/ComplexityMap.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Random.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include "ToolUsage.h"

int main(int argc, char** argv)
{
    static const char* usage = "usage: complexmaker DATA OUT LEVEL...\n";
    if (answeredHelp(argc, argv, usage))
        return 0;
    if (argc < 3)
    {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error)
    {
        std::fprintf(stderr, "complexmaker: no data folder %s\n", argv[1]);
        return 1;
    }
    Core::createEngineObjects();
    static Render::RecordingDevice device; // the pictures are decoded only
    Render::device = &device;
    int failures = 0;
    for (int i = 3; i < argc; ++i)
    {
        math::srand(1);
        ComplexityMap map;
        if (!map.Build(argv[i]))
        {
            std::fprintf(stderr, "complexmaker: cannot read %s\n", argv[i]);
            ++failures;
            continue;
        }
        const std::filesystem::path target = out / ComplexityMap::FileName(argv[i]);
        std::filesystem::create_directories(target.parent_path(), error);
        const std::string text = map.ToXml();
        BinaryWriter writer;
        writer.getBuffer().assign(text.begin(), text.end());
        if (!writer.writeToFile(target.string()))
        {
            std::fprintf(stderr, "complexmaker: cannot write %s\n", target.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
