/*
 * Reads a float point from XML and does its plane geometry: rounding, rotation, length and angle,
 * plus a Hermite curve on points. The arithmetic relies on the scalar helpers in math, applied to
 * each component on its own where x and y are independent.
 */
#include "math/FPoint.h"

#include <string>

#include <rapidxml.hpp>

#include "Core/Util/Parse.h"
#include "math/MathUtils.h"
#include "math/Vector3.h"

FPoint::FPoint(const rapidxml::xml_node<char>* node) : x(0.0f), y(0.0f) {
    if (!node) return;
    if (const auto* attribute = node->first_attribute("x"))
        x = StringToFloat(std::string(attribute->value(), attribute->value_size()));
    if (const auto* attribute = node->first_attribute("y"))
        y = StringToFloat(std::string(attribute->value(), attribute->value_size()));
}

// Halves go away from zero: (2.5, -2.5) becomes (3, -3).
IPoint FPoint::Rounded() const { return IPoint(math::round(x), math::round(y)); }

FPoint FPoint::Rotated(float angle) const {
    // At a quarter turn c is about 0 and s is 1, so (1, 0) lands on (0, 1).
    const float c = math::cos(angle);
    const float s = math::sin(angle);
    return FPoint(x * c - y * s, y * c + x * s);
}

float FPoint::Length() const { return math::sqrt(x * x + y * y); }

float FPoint::GetDistanceTo(const FPoint& p) const { return (*this - p).Length(); }

float FPoint::GetAngle() const { return math::atan2(y, x); }

math::Vector3 FPoint::ToVector3() const { return math::Vector3(x, y, 0.0f); }

namespace math {

FPoint hermite(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t) {
    return FPoint(hermite(p0.x, p1.x, m0.x, m1.x, t), hermite(p0.y, p1.y, m0.y, m1.y, t));
}

}  // namespace math
