#pragma once
// One perch segment of a flight-path set: a creature perching on it takes a place somewhere between
// its two ends. z is the depth offset (yBound) a creature takes while perched there. The name is the
// scene object that reacts when a bird lands on the point (tree leaves, the cage); "noName" when the
// element has none.
#include <string>

#include "math/Vector3.h"

namespace rapidxml {
template <class Ch> class xml_node;
}

class FlightPoint
{
public:
    // Reads "x", "y", "z", "x2", "y2", "z2" (text that does not parse, or a missing attribute, reads
    // 0) and "name". The credits layout maps the credits screen's 520 × 390 picture area, whose
    // lower-left corner is (140, 105), onto the 800 × 600 screen.
    void Load(const rapidxml::xml_node<char>& node, bool creditsLayout = false);

    // The place at a uniform random parameter in [0, 1) between the ends.
    math::Vector3 GetRandomPoint() const;
    // The place at a + u·(b − a), u uniform in [0, 1).
    math::Vector3 GetRandomPointBetween(float a, float b) const;
    // Clamped: a parameter ≤ 0 gives the start, ≥ 1 the end.
    math::Vector3 GetPointAt(float t) const;
    math::Vector3 GetStart() const { return start; }
    math::Vector3 GetEnd() const { return end; }
    // In the scene's plane: z is left out.
    float GetLength() const;
    std::string GetName() const { return name; }

    math::Vector3 start;
    math::Vector3 end;
    std::string name = "noName";
    bool creditsLayout = false;
};
