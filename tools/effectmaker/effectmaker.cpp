// Writes the binary twin of an effect file: the effects are read by the engine's own effects
// library and written back by it, so the twin holds exactly what the game would read from the XML.
//
//   effectmaker INPUT.xml [OUTPUT.pbi]
//
// Without OUTPUT the twin goes beside the input ("pbi" in place of the last three characters),
// where the game looks for it first. Paths inside the effects (particle pictures) are looked up from
// the working folder; run it from the data folder, or the pictures are only reported missing. Only
// version-2 effect files have a binary writer. Exit status 1 on any failure, with the reason on
// standard error.
#include "Core/App/EngineObjects.h"
#include "Core/Util/Log.h"
#include "Effects/EffectsLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include "ToolUsage.h"

int main(int argc, char** argv)
{
    static const char* usage = "usage: effectmaker INPUT.xml [OUTPUT.pbi]\n";
    if (answeredHelp(argc, argv, usage))
        return 0;
    if (argc < 2 || argc > 3)
    {
        std::fputs(usage, stderr);
        return 2;
    }
    // No message boxes from a command-line tool: problems go to standard error.
    setenv("QD_NO_MESSAGE_BOXES", "1", 1);
    // The library reads picture sizes through the render device, as the game does.
    Core::createEngineObjects();
    const std::string input = argv[1];
    const std::string output = argc == 3 ? argv[2] : BinaryTwinName(input);
    if (!EffectsLibrary::LoadXmlFile(input, "Common"))
    {
        std::fprintf(stderr, "effectmaker: cannot read the effects of %s (see the log)\n", input.c_str());
        return 1;
    }
    const unsigned char version = EffectsLibrary::currentVersion();
    if (!EffectsLibrary::SaveBinaryFile(output, version))
    {
        std::fprintf(stderr, "effectmaker: cannot write %s (only version-2 effect files are written)\n",
                     output.c_str());
        return 1;
    }
    std::printf("effectmaker: %zu effects written to %s\n", EffectsLibrary::size(), output.c_str());
    return 0;
}
