#pragma once

#include "math/XmlForward.h"

namespace math {
struct Vector3;
}

// An integer point: logical units, origin bottom-left, y up.
struct IPoint {
    int x;
    int y;

    IPoint() : x(0), y(0) {}
    IPoint(int x_, int y_) : x(x_), y(y_) {}
    // Attributes "x" and "y"; a missing or unparsable attribute leaves 0.
    explicit IPoint(const TiXmlElement* element);
    explicit IPoint(const rapidxml::xml_node<char>* node);

    IPoint operator-() const { return IPoint(-x, -y); }
    IPoint operator+(const IPoint& other) const { return IPoint(x + other.x, y + other.y); }
    IPoint operator-(const IPoint& other) const { return IPoint(x - other.x, y - other.y); }
    bool operator==(const IPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const IPoint& other) const { return x != other.x || y != other.y; }

    // Adds in place and returns this point (bound to scripts as "Add").
    IPoint& Add(const IPoint& other) {
        x += other.x;
        y += other.y;
        return *this;
    }

    math::Vector3 toVector3() const;
};
