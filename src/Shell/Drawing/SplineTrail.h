#pragma once
// A textured ribbon of varying width along a spline, with a bright band that runs along it: the
// flight trails of found objects and of money. Keys give the centre line and the half-width at
// evenly spaced points; Build turns them into a triangle strip, and SetHighlight moves the band
// (0 to 1 takes it from before the start to past the end).
#include "math/SplinePath.h"
#include "math/Vertex2D.h"

#include <cstdint>
#include <vector>

namespace Render {
class Texture;
}

class SplineTrail
{
public:
    void AddPoint(float x, float y, float width);
    // segments (at least 1) steps along the curves, which need two keys each; the texture only
    // gives its coordinate scale (the caller binds it to draw).
    void Build(int segments, Render::Texture* texture);
    void SetHighlight(float position);
    // Both vertices across the trail at step index.
    void SetColumnColor(int index, std::uint32_t argb);
    // With the caller's texture bound.
    void Draw();

    const std::vector<Vertex2D>& getVertices() const { return vertices; }
    int getTriangleCount() const { return triangleCount; }
    int getSegments() const { return segments; }
    float getHighlightPosition() const { return highlightPosition; }

    float textureShift = -16.0f;
    float textureRepeat = 6.0f;
    float highlightWidth = 0.25f;

private:
    SplinePath<float> xCurve;
    SplinePath<float> yCurve;
    SplinePath<float> widthCurve;
    std::vector<Vertex2D> vertices;
    int triangleCount = 0;
    float highlightPosition = 0.0f;
    int segments = 0;
};
