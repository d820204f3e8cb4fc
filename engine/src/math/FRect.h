#pragma once

struct IRect;

// A float rectangle given by its edges; used for screen and texture-coordinate rectangles.
struct FRect {
    float xStart;
    float xEnd;
    float yStart;
    float yEnd;

    FRect() : xStart(0.0f), xEnd(0.0f), yStart(0.0f), yEnd(0.0f) {}
    FRect(float xStart_, float xEnd_, float yStart_, float yEnd_)
        : xStart(xStart_), xEnd(xEnd_), yStart(yStart_), yEnd(yEnd_) {}

    // (x, x + width, y, y + height).
    static FRect fromIRect(const IRect& r);
    // Truncated toward zero.
    IRect toIRect() const;
    void clear() { xStart = xEnd = yStart = yEnd = 0.0f; }
    float Width() const { return xEnd - xStart; }
    float Height() const { return yEnd - yStart; }

    bool operator==(const FRect& o) const {
        return xStart == o.xStart && xEnd == o.xEnd && yStart == o.yStart && yEnd == o.yEnd;
    }
    bool operator!=(const FRect& o) const { return !(*this == o); }
};
