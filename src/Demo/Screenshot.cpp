/*
 * Reads the device's pixels, checks that they fill the whole screen, writes them as a PNG under a
 * temporary name and renames that to the wanted path. Each failure logs an error and returns
 * false.
 */
#include "Demo/Screenshot.h"

#include "Core/Util/Log.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Images/PngWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Demo {

bool saveScreenshot(const std::string& path)
{
    // A null device and a device of another kind both give null here, and so an empty pixel list,
    // which the size check below refuses.
    auto* device = dynamic_cast<Render::RenderDeviceImpl*>(Render::device);
    const int width = device ? device->GetDeviceWidth() : 0;
    const int height = device ? device->GetDeviceHeight() : 0;
    const std::vector<std::uint32_t> pixels =
        device ? device->ReadPixels(0, 0, width, height) : std::vector<std::uint32_t>();
    if (pixels.empty() || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    {
        logError("Screenshot", "There is no screen to save");
        return false;
    }
    const std::string temporary = path + ".part";
    // On our little-endian targets 0xAARRGGBB words are blue, green, red, alpha bytes in memory: the engine's picture layout.
    std::vector<std::uint8_t> bytes(pixels.size() * 4);
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    if (!Render::writePng(temporary, bytes, width, height, false, true)
        || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // A failed write or rename must not leave the ".part" file behind.
        std::remove(temporary.c_str());
        logError("Screenshot", "The screen could not be saved to " + path);
        return false;
    }
    Core::Log::instance().write("Screenshot saved: " + path);
    return true;
}

} // namespace Demo
