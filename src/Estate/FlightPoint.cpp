/*
 * Reads one perch segment and interpolates places along it. The random queries turn their draw
 * into a parameter and leave the clamping to GetPointAt. With the credits layout, x and y are
 * converted once at loading, so later queries and lengths are already in screen units, while z
 * stays as read.
 */
#include "Estate/FlightPoint.h"

#include <cmath>

#include <rapidxml.hpp>

#include "Xml/Attributes.h"
#include "math/Random.h"

namespace {

// x 140 gives 0, 400 gives 400 and 660 gives 800.
float creditsX(float v) { return (v - 140.0f) * 800.0f / 520.0f; }
// y 105 gives 0 and 495 gives 600.
float creditsY(float v) { return (v - 105.0f) * 600.0f / 390.0f; }

} // namespace

void FlightPoint::Load(const rapidxml::xml_node<char>& node, bool credits)
{
    creditsLayout = credits;
    start = math::Vector3(Xml::getFloatAttribute(&node, "x"), Xml::getFloatAttribute(&node, "y"),
                          Xml::getFloatAttribute(&node, "z"));
    end = math::Vector3(Xml::getFloatAttribute(&node, "x2"), Xml::getFloatAttribute(&node, "y2"),
                        Xml::getFloatAttribute(&node, "z2"));
    name = Xml::getStringAttribute(&node, "name", "noName");
    if (!creditsLayout)
        return;
    start.x = creditsX(start.x);
    end.x = creditsX(end.x);
    start.y = creditsY(start.y);
    end.y = creditsY(end.y);
}

math::Vector3 FlightPoint::GetPointAt(float t) const
{
    // Returning the stored ends avoids rounding and keeps results on the segment.
    if (t <= 0.0f)
        return start;
    if (t >= 1.0f)
        return end;
    return start + (end - start) * t;
}

math::Vector3 FlightPoint::GetRandomPoint() const { return GetPointAt(math::RandomFloat(1.0f)); }

math::Vector3 FlightPoint::GetRandomPointBetween(float a, float b) const
{
    return GetPointAt(a + math::RandomFloat(1.0f) * (b - a));
}

float FlightPoint::GetLength() const { return std::hypot(end.x - start.x, end.y - start.y); }
