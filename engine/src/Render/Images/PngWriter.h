#pragma once
// Writes a picture as a PNG file: textures saved for inspection, screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace Render {

// pixels: blue, green, red, alpha bytes, bottom row first (the engine's picture layout); the file
// gets the top row first. Without alpha the file is RGB. Unfiltered, the rows are stored as they are
// and lightly compressed: a bigger file, but quick to write and for a plain reader to read back (the
// screenshots automated runs take many of). False when the file cannot be written.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height,
              bool withAlpha, bool unfiltered = false);

} // namespace Render
