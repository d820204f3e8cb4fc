#pragma once
// Readers of the numbers in skeleton descriptions. Every number is checked where it enters: one
// outside its range is logged and replaced (or its key or event skipped), so that a damaged file
// gives a still, odd-looking figure and never non-finite transforms. The counts are capped too,
// since bones nest and each drawn bone walks the tree.
#include "Xml/Attributes.h"

#include <string>

namespace SkeletonInput {

constexpr int kMostBones = 256;
constexpr int kDeepestBone = 32;
constexpr int kMostItemsPerBone = 64;
constexpr int kMostDrawOrderEntries = 1024;
constexpr int kMostAnimations = 256;
constexpr int kMostKeysPerChannel = 4096;
constexpr int kMostTextureEvents = 1024;
// Seconds: an animation's length and the time of a texture event.
constexpr float kLongestAnimation = 3600.0f;
// Degrees: a rest angle or an animated angle.
constexpr float kLargestAngle = 1.0e6f;

// An integer position or pivot part (0 when absent); out of range: logged, 0.
int readCoordinate(const Xml::RapidNode* node, const char* attribute, const std::string& what);
// A float (fallback when absent); out of [low, high] or not finite: logged, fallback.
float readFloat(const Xml::RapidNode* node, const char* attribute, float low, float high, float fallback,
                const std::string& what);
// The same for a value that is useless when wrong: false (logged) instead of a fallback.
bool readFloatStrict(const Xml::RapidNode* node, const char* attribute, float low, float high,
                     const std::string& what, float& value);

} // namespace SkeletonInput
