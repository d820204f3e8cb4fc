#pragma once
// The help overlay's darkening: textured cut-outs that leave chosen areas visible, and black
// rectangles that cover the rest of the screen without overlapping them or each other.
//
// The rectangles are found by a flood from corner points: from (0, 0), then from the lower-right,
// upper-left and upper-right corners of every rectangle in turn (the new ones included), each point
// growing a rectangle right to the next left edge and up to the next lower edge above it, unless it
// already lies on the left or lower edge of another rectangle.
#include "Quests/FadeRectBase.h"
#include "math/IRect.h"

#include <rapidxml.hpp>

#include <cstddef>
#include <memory>
#include <vector>

class HelpShade
{
public:
    // A help step leaves a few areas clear: further cut-outs are left out, logged.
    static constexpr std::size_t kMostCutOuts = 32;
    // Beyond this many rectangles (cut-outs and dark pieces, all drawn every frame) the flood
    // stops, logged.
    static constexpr std::size_t kMostRectangles = 512;

    // Empties the shade; with a "Rects" element, makes a cut-out of each "Rect" of type "Texture" and
    // covers the rest of a screen of that size. Without one the screen is not darkened at all.
    void Rebuild(const rapidxml::xml_node<char>* rects, int screenWidth, int screenHeight);
    // Every piece in order: the cut-outs, then the black rectangles.
    void Draw();

    // The cut-outs' bounds first, then the dark rectangles.
    const std::vector<IRect>& getRectangles() const { return rectangles; }
    const std::vector<std::shared_ptr<FadeRectBase>>& getPieces() const { return pieces; }

private:
    void addCutOut(const rapidxml::xml_node<char>* rect);
    void flood();
    void addFrom(int a, int b, int ignored);
    bool onLeftOrLowerEdge(int a, int b, int ignored) const;

    std::vector<IRect> rectangles;
    std::vector<std::shared_ptr<FadeRectBase>> pieces;
    int width = 0;
    int height = 0;
};
