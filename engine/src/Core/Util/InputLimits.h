#pragma once
// Ranges that numbers read from data files must lie in before they become sizes, positions, scales
// or shifts. A reader checks each such number where it enters and refuses one outside its range
// with a log line, so that the arithmetic behind it (products, casts to int, shifts) never
// overflows, whatever a damaged or hostile file says.
#include <string>

namespace Core {

// A picture side in pixels, decoded or declared (DDS headers, texture overrides, the size cache).
constexpr int kLargestPictureSide = 65536;
// A position or a size on the screen or in a layer (widgets, layers, sheet frames).
constexpr int kLargestCoordinate = 1 << 20;
// A texture's prescale factor; 0 (an unparsable value) stays allowed.
constexpr float kLargestPrescale = 64.0f;
// The size factor of a text style.
constexpr float kLargestTextScale = 1000.0f;

// True when low <= value <= high; otherwise logs "<what> <value> is out of range (low..high)".
bool checkRange(const std::string& what, int value, int low, int high);
// The same for a float: not-a-number and infinities are always out of range.
bool checkRange(const std::string& what, float value, float low, float high);

} // namespace Core
