#pragma once

#include "math/XmlForward.h"

#include <limits>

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

    // Sums, differences and negation stick at the int's limits instead of wrapping: points come
    // from scripts and files, whose parts may lie anywhere in the int range.
    IPoint operator-() const { return IPoint(0, 0) - *this; }
    IPoint operator+(const IPoint& other) const { return IPoint(sumOf(x, other.x), sumOf(y, other.y)); }
    IPoint operator-(const IPoint& other) const { return IPoint(differenceOf(x, other.x), differenceOf(y, other.y)); }
    bool operator==(const IPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const IPoint& other) const { return x != other.x || y != other.y; }

    // Adds in place and returns this point (bound to scripts as "Add").
    IPoint& Add(const IPoint& other) { return *this = *this + other; }

    math::Vector3 toVector3() const;

private:
    static int sumOf(int a, int b)
    {
        int sum = 0;
        if (!__builtin_add_overflow(a, b, &sum))
            return sum;
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    static int differenceOf(int a, int b)
    {
        int difference = 0;
        if (!__builtin_sub_overflow(a, b, &difference))
            return difference;
        return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
};
