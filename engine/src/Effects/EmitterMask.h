#pragma once
// The point set of a mask emitter: the pixels of a picture whose alpha lies in a window, grouped
// by alpha level, so that more opaque pixels emit more often. Points are relative to the picture's
// centre, rows counted upwards from its bottom like y on screen.
#include "math/FPoint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Render {
class Texture;
}

class EmitterMask
{
public:
    static constexpr int kLevels = 10;

    struct Point
    {
        std::int16_t x;
        std::int16_t y;
    };
    struct Bucket
    {
        int level = 0;
        float weight = 0.0f;
        std::vector<Point> points;
    };

    // Fills the set from a picture: decoded bottom row first, 4 bytes per pixel, rows of allocWidth
    // pixels; only the drawn width × height counts.
    void Build(const std::uint8_t* pixels, int allocWidth, int allocHeight, int width, int height);
    // Loads the picture at path as a texture of its own, builds from its pixels and forgets it.
    void BuildFromPicture(const std::string& path);
    // A random emission point; (0, 0) without points.
    FPoint Pick(float scale) const;
    // The alpha level an alpha value falls in (25, 51, ... 255 with ten levels).
    static int LevelOf(int alpha);

    void setScale(float x, float y);

    std::uint8_t alphaMin = 1;
    std::uint8_t alphaMax = 255;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::vector<Bucket> buckets;
    float total = 0.0f;
};
