#pragma once
// A bar picture drawn as three horizontal parts: the two end caps keep their size and only the
// middle part stretches, so one picture serves bars of any width (the film screen's frame).
#include "math/FRect.h"

#include <array>
#include <string>

namespace Render {
class Texture;
}

class ThreePartTexture
{
public:
    // The four column edges and two row edges of the parts: positions from the bar's origin and
    // texture coordinates.
    struct Layout
    {
        std::array<float, 4> x {};
        std::array<float, 4> u {};
        std::array<float, 2> y {};
        std::array<float, 2> v {};
    };

    // The picture by resource id; the middle starts at the picture's own middle width.
    ThreePartTexture(const std::string& textureId, float capWidth);

    // A middle part of that width.
    void SetWidth(float middle);
    // With the current colour's alpha, relative to the current matrix.
    void Draw();

    const Layout& getLayout() const { return layout; }
    float getMiddleWidth() const { return middleWidth; }

    // The parts of a bitmapWidth × bitmapHeight picture whose texture coordinates span uv.
    static Layout layOut(float bitmapWidth, float bitmapHeight, const FRect& uv, float capWidth, float middle);

private:
    Render::Texture* texture = nullptr;
    FRect uv {0.0f, 1.0f, 0.0f, 1.0f};
    float capWidth = 0.0f;
    float middleWidth = 0.0f;
    Layout layout;
};
