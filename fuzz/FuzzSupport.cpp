#include "FuzzSupport.h"

#include "Core/App/EngineObjects.h"
#include "Render/Images/PngWriter.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Random.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fuzz {

void setUp()
{
    static Render::RecordingDevice device;
    // Calls drawn for earlier inputs are of no use: kept, they would grow without end and slow
    // every later input down until libFuzzer reports a timeout that is not the input's.
    device.clearCalls();
    // Every input draws the same random numbers: what an input does does not hang on the inputs
    // before it, so a kept crash replays alone and a run of a fixed count is the same run anywhere.
    math::srand(1);
    static bool done = false;
    if (done)
        return;
    done = true;
    setenv("QD_NO_MESSAGE_BOXES", "1", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The inputs' files go to a folder of their own under TMPDIR (scripts/fuzz points it at a
    // folder it removes afterwards).
    std::string pattern = (std::filesystem::temp_directory_path() / "qd-fuzz-XXXXXX").string();
    const char* folder = mkdtemp(pattern.data());
    if (folder == nullptr || chdir(folder) != 0)
        std::abort();
    Core::createEngineObjects(); // the screen and the rest, as the program has them
    Render::device = &device;
}

void writeFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void writeFile(const std::string& name, const std::string& text)
{
    writeFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::pair<std::string, std::string> splitInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t mark = all.find("\n--\n");
    if (mark == std::string_view::npos)
        return {std::string(all), std::string()};
    return {std::string(all.substr(0, mark)), std::string(all.substr(mark + 4))};
}

void writeLevelPicture()
{
    if (std::filesystem::exists("pics/p.png"))
        return;
    std::filesystem::create_directories("pics");
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.insert(pixels.end(), {200, 100, 50, static_cast<std::uint8_t>(x < 4 ? 0 : 255)});
    Render::writePng("pics/p.png", pixels, 8, 8, true);
}

} // namespace fuzz
