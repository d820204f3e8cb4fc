/*
 * Reads numeric XML attributes and lets a number through only when Core::checkRange accepts it;
 * readFloat puts a fallback on top of readFloatStrict.
 */
#include "Anim/Skeletal/SkeletonInput.h"

#include "Core/Util/InputLimits.h"

#include <rapidxml.hpp>

namespace SkeletonInput {

int readCoordinate(const Xml::RapidNode* node, const char* attribute, const std::string& what)
{
    const int value = Xml::getIntAttribute(node, attribute, 0);
    return Core::checkRange(what, value, -Core::kLargestCoordinate, Core::kLargestCoordinate) ? value : 0;
}

float readFloat(const Xml::RapidNode* node, const char* attribute, float low, float high, float fallback,
                const std::string& what)
{
    // An absent attribute returns before the range check, so fallback itself may lie outside [low,
    // high].
    if (!Xml::hasAttribute(node, attribute))
        return fallback;
    float value = fallback;
    return readFloatStrict(node, attribute, low, high, what, value) ? value : fallback;
}

bool readFloatStrict(const Xml::RapidNode* node, const char* attribute, float low, float high,
                     const std::string& what, float& value)
{
    const float read = Xml::getFloatAttribute(node, attribute, 0.0f);
    if (!Core::checkRange(what, read, low, high))
        return false;
    // Written only after the check, so a refused number leaves the caller's value as it was.
    value = read;
    return true;
}

} // namespace SkeletonInput
