#pragma once
// Saves what the back buffer holds now as a PNG file (RGB, top row first), for automated runs that
// check the screen. Written to a temporary file beside the target and renamed over it, so that a
// reader waiting for the file never sees half of it. False (and an error line) when there is no
// GL device or the file cannot be written.
#include <string>

namespace Demo {

bool saveScreenshot(const std::string& path);

} // namespace Demo
