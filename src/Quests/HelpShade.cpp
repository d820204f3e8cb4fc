/*
 * Darkens the screen around chosen areas by splitting what lies between them into rectangles.
 * Rebuild() first stores the cut-outs, then flood() appends dark rectangles to the same list, and
 * at the end each of those gets a black piece. After that rectangles and pieces match index by
 * index, cut-outs first, and Draw() only walks the finished pieces.
 */
#include "Quests/HelpShade.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Quests/FadeTexture.h"
#include "Quests/HelpXml.h"

#include <algorithm>
#include <climits>

void HelpShade::Rebuild(const rapidxml::xml_node<char>* rects, int screenWidth, int screenHeight)
{
    rectangles.clear();
    pieces.clear();
    if (!rects)
        return;
    width = screenWidth;
    height = screenHeight;
    std::size_t skipped = 0;
    for (const auto* rect = rects->first_node("Rect"); rect; rect = rect->next_sibling("Rect"))
        if (HelpXml::text(rect, "type") == "Texture")
        {
            if (rectangles.size() < kMostCutOuts)
                addCutOut(rect);
            else
                ++skipped;
        }
    if (skipped > 0)
        logError("HelpWindow", "Help_GUI.xml: more than " + std::to_string(kMostCutOuts) + " cut-outs in the darkening; "
                                   + std::to_string(skipped) + " are left out");
    // Everything flood() appends lies past this count, so the loop below makes black pieces of the
    // new rectangles only; the cut-outs already have theirs.
    const std::size_t cutOuts = rectangles.size();
    flood();
    for (std::size_t index = cutOuts; index < rectangles.size(); ++index)
        pieces.push_back(std::make_shared<FadeRectBase>(rectangles[index]));
}

void HelpShade::addCutOut(const rapidxml::xml_node<char>* rect)
{
    Render::Texture* texture =
        Core::ResourceManagerImpl::instance().getTexture(HelpXml::text(rect, "textureId"), true);
    const IPoint at(HelpXml::integer(rect, "x", 0), HelpXml::integer(rect, "y", 0));
    auto cutOut = std::make_shared<FadeTexture>(at, texture);
    rectangles.push_back(cutOut->getBounds());
    pieces.push_back(std::move(cutOut));
}

void HelpShade::flood()
{
    // The start ignores no rectangle, so a cut-out with its corner at (0, 0) stays clear.
    addFrom(0, 0, -1);
    // The list is its own work queue: the size is read anew on every turn, so rectangles that
    // addFrom() appends get their corners tried too.
    for (std::size_t index = 0; index < rectangles.size(); ++index) {
        // Tested once per rectangle, before up to three additions: at 511 the flood still goes on,
        // and the list can end at 514.
        if (rectangles.size() >= kMostRectangles) {
            logError("HelpWindow", "Help_GUI.xml: more than " + std::to_string(kMostRectangles)
                                       + " rectangles in the darkening; the rest of the screen stays clear");
            return;
        }
        const IRect r = rectangles[index]; // the list grows below
        const int ignored = static_cast<int>(index);
        addFrom(r.x + r.width, r.y, ignored);
        addFrom(r.x, r.y + r.height, ignored);
        addFrom(r.x + r.width, r.y + r.height, ignored);
    }
}

// Edges include their lower or left end but not the far one. For a rectangle at (10, 20) sized 30
// by 40, (10, 20) and (10, 59) count as on it, (10, 60) does not.
bool HelpShade::onLeftOrLowerEdge(int a, int b, int ignored) const
{
    for (std::size_t index = 0; index < rectangles.size(); ++index) {
        if (static_cast<int>(index) == ignored)
            continue;
        const IRect& r = rectangles[index];
        if (a == r.x && r.y <= b && b < r.y + r.height)
            return true;
        if (b == r.y && r.x <= a && a < r.x + r.width)
            return true;
    }
    return false;
}

// On a 1024 by 768 screen with one cut-out at (100, 200), the point (0, 0) grows right to 100 and
// up to 768, as the cut-out does not lie above x 0: the result is (0, 0, 100, 768).
void HelpShade::addFrom(int a, int b, int ignored)
{
    if (onLeftOrLowerEdge(a, b, ignored))
        return;
    int right = width;
    int top = height;
    for (const IRect& r : rectangles) {
        if (r.x > a)
            right = std::min(right, r.x);
        if (r.y > b && r.x <= a && a <= r.x + r.width)
            top = std::min(top, r.y);
    }
    // A point beyond the screen (a cut-out reaching past it) grows nothing.
    if (right > a && top > b)
        rectangles.emplace_back(a, b, right - a, top - b);
}

void HelpShade::Draw()
{
    for (const std::shared_ptr<FadeRectBase>& piece : pieces)
        piece->Draw();
}
