#pragma once

#include "math/IPoint.h"
#include "math/XmlForward.h"

struct FRect;

// An integer rectangle: corner (x, y) and size.
struct IRect {
    int x;
    int y;
    int width;
    int height;

    IRect() : x(0), y(0), width(0), height(0) {}
    IRect(int x_, int y_, int width_, int height_) : x(x_), y(y_), width(width_), height(height_) {}
    // Every value truncated toward zero.
    explicit IRect(const FRect& r);
    // Attributes "x", "y", "width", "height"; a missing or unparsable one gives 0.
    explicit IRect(const TiXmlElement* element);
    explicit IRect(const rapidxml::xml_node<char>* node);

    // Far edges included.
    bool Contains(const IPoint& p) const {
        return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
    }
    // Far edges excluded.
    bool ContainsHalfOpen(const IPoint& p) const {
        return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
    }
    IRect MovedTo(int newX, int newY) const { return IRect(newX, newY, width, height); }
    IRect MovedBy(int dx, int dy) const { return IRect(x + dx, y + dy, width, height); }
    // Quarter turns k = 1 and k = 3 swap width and height; other k change nothing.
    IRect applyOrientation(int k) const {
        if (k == 1 || k == 3) return IRect(x, y, height, width);
        return *this;
    }

    bool operator==(const IRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const IRect& o) const { return !(*this == o); }
};
