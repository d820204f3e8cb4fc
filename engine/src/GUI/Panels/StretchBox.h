#pragma once
// A picture cut into a grid of stripes that fills a rectangle of any size: fixed stripes keep their
// size, stretchable ones are stretched (or, in tile mode, repeated) to fill the rest. Frames and
// speech bubbles of any size come from one picture. Rows run bottom to top ("verticalStripes"),
// columns left to right ("horizontalStripes"); without them the "left", "right", "top", "bottom"
// margins cut the picture into three by three.
#include "math/FRect.h"

#include <vector>

class TiXmlElement;
namespace Render {
class Texture;
}

namespace GUI {

class StretchBox
{
public:
    struct Stripe
    {
        int size = 0; // texture pixels
        bool stretched = false;
    };

    void Load(const TiXmlElement* element);
    // Fills (x0..x1, y0..y1); x1 < x0 or y1 < y0 mirrors the box.
    void Draw(float x0, float x1, float y0, float y1);
    // Whether the box drawn width × height (from its origin) is transparent at (x, y).
    bool HitTest(float x, float y, float width, float height);

    ::Render::Texture* getTexture() const { return texture; }
    const std::vector<Stripe>& getRows() const { return rows; }
    const std::vector<Stripe>& getColumns() const { return columns; }
    bool isTiled() const { return tiled; }

private:
    // One stripe laid out along its axis: where it starts on screen and in the texture, how long.
    struct Span
    {
        float start = 0.0f;
        float length = 0.0f;
        int textureStart = 0;
        Stripe stripe;
    };
    static std::vector<Span> layOut(const std::vector<Stripe>& stripes, float extent);
    bool isInner(std::size_t column, std::size_t row) const;
    bool isTiledCell(const Span& column, const Span& row) const;
    void drawStretched(const Span& column, const Span& row);
    void drawTiled(const Span& column, const Span& row);
    // A screen rectangle showing a rectangle of texture pixels.
    void drawPiece(const FRect& screen, const FRect& texels);

    ::Render::Texture* texture = nullptr;
    bool tiled = false;
    bool noCenter = false;
    std::vector<Stripe> rows;
    std::vector<Stripe> columns;
};

} // namespace GUI
