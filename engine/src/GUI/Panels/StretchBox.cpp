/*
 * Draws a picture as a grid of cells and answers which points of the drawn box are transparent.
 * Load() fills the two stripe lists, and layOut() turns each list into spans that pair a stretch
 * of screen with a stretch of texture. Draw() and HitTest() both build their spans this way and
 * share isInner() and isTiledCell(), so what can be hit matches what is seen. A change to the
 * layout or to a cell rule has to hold for both.
 */
#include "GUI/Panels/StretchBox.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/CheckedMath.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace GUI {

namespace {

std::vector<StretchBox::Stripe> readStripes(const TiXmlElement* parent)
{
    std::vector<StretchBox::Stripe> stripes;
    for (const TiXmlElement* stripe = parent->FirstChildElement("stripe"); stripe;
         stripe = stripe->NextSiblingElement("stripe"))
    {
        // A stripe without "size" takes no room, and any type other than "stretched" makes it
        // fixed.
        const char* size = stripe->Attribute("size");
        stripes.push_back({size ? ParseInt(size) : 0, Xml::getStringAttribute(stripe, "type") == "stretched"});
    }
    return stripes;
}

// [low (fixed, when > 0), the rest (stretchable), high (fixed, when > 0)]. The edges come from the
// layout file: edges wider than the picture leave no middle (a huge edge must not wrap it round).
std::vector<StretchBox::Stripe> threeStripes(int low, int total, int high)
{
    std::vector<StretchBox::Stripe> stripes;
    if (low > 0)
        stripes.push_back({low, false});
    // A picture 64 wide with edges 10 and 12 leaves a middle of 42. With a width of 20 and edges
    // 15 and 10 the result is -5, which is logged and stored as 0.
    const int middle = math::saturatingSub(math::saturatingSub(total, low), high);
    if (middle < 0)
        logError("StretchBox", "edges " + std::to_string(low) + " and " + std::to_string(high)
                                   + " are wider than the picture's " + std::to_string(total) + "; it has no middle");
    // The middle is added even at size 0, so the list is not empty and the high edge still follows
    // it.
    stripes.push_back({std::max(middle, 0), true});
    if (high > 0)
        stripes.push_back({high, false});
    return stripes;
}

} // namespace

void StretchBox::Load(const TiXmlElement* element)
{
    if (!element)
        return;
    if (Xml::hasAttribute(element, "texture"))
        texture = Core::ResourceManagerImpl::instance().getTexture(Xml::getStringAttribute(element, "texture"), true);
    // Any other value, or no mode at all, leaves tiled as it was.
    const std::string mode = Xml::getStringAttribute(element, "mode");
    if (mode == "stretch")
        tiled = false;
    else if (mode == "tile" || mode == "tiled")
        tiled = true;
    // The mere presence of the attribute counts; its value is not read.
    if (Xml::hasAttribute(element, "no_center"))
        noCenter = true;
    if (const TiXmlElement* vertical = element->FirstChildElement("verticalStripes"))
        rows = readStripes(vertical);
    if (const TiXmlElement* horizontal = element->FirstChildElement("horizontalStripes"))
        columns = readStripes(horizontal);
    if (!texture)
        return;
    // The margins can be turned into stripes only once the picture's size is known, so this part
    // needs a texture. Explicit stripes read above take precedence, separately for each axis.
    const IRect image = texture->getBitmapRect();
    // Bottom is passed as the low edge because rows are laid out upwards from y0.
    if (rows.empty())
        rows = threeStripes(Xml::getIntAttribute(element, "bottom"), image.height, Xml::getIntAttribute(element, "top"));
    if (columns.empty())
        columns = threeStripes(Xml::getIntAttribute(element, "left"), image.width, Xml::getIntAttribute(element, "right"));
}

// Fixed stripes keep their length and the stretched ones share the rest in proportion to their
// sizes. Sizes 10 fixed, 40 stretched, 10 fixed over an extent of 100 leave 80, so the scale is 2:
// the spans start at 0, 10 and 90 on screen and at 0, 10 and 50 in the texture.
std::vector<StretchBox::Span> StretchBox::layOut(const std::vector<Stripe>& stripes, float extent)
{
    float rest = extent;
    float stretchable = 0.0f;
    for (const Stripe& stripe : stripes)
    {
        if (stripe.stretched)
            stretchable += static_cast<float>(stripe.size);
        else
            rest -= static_cast<float>(stripe.size);
    }
    // When the fixed stripes use up the extent, the stretched ones shrink to nothing rather than
    // turn negative. The fixed ones are not shortened: two of 10 in an extent of 15 still cover
    // 20.
    const float scale = rest > 0.0f && stretchable > 0.0f ? rest / stretchable : 0.0f;
    std::vector<Span> spans;
    float at = 0.0f;
    int textureAt = 0;
    for (const Stripe& stripe : stripes)
    {
        const float length = static_cast<float>(stripe.size) * (stripe.stretched ? scale : 1.0f);
        spans.push_back({at, length, textureAt, stripe});
        at += length;
        textureAt = math::saturatingAdd(textureAt, stripe.size);
    }
    return spans;
}

bool StretchBox::isInner(std::size_t column, std::size_t row) const
{
    // Adding 1 to the index avoids subtracting from an unsigned size, which would wrap for an
    // empty list. With fewer than three columns or rows no cell is inner.
    return column != 0 && column + 1 != columns.size() && row != 0 && row + 1 != rows.size();
}

bool StretchBox::isTiledCell(const Span& column, const Span& row) const
{
    // One stretched direction is enough. Along a fixed direction the span is as long as its
    // stripe, so a single tile fills it.
    return tiled && (column.stripe.stretched || row.stripe.stretched);
}

void StretchBox::Draw(float x0, float x1, float y0, float y1)
{
    if (!texture || !::Render::device)
        return;
    ::Render::RenderDeviceInterface& device = *::Render::device;
    texture->Bind(0, 0);
    // The spans are laid out from 0 upwards, and the matrix moves them to (x0, y0). The push must
    // be matched by the pop below, so nothing may return in between.
    device.PushMatrix();
    device.Translate(math::Vector3(x0, y0, 0.0f));
    const float w = x1 - x0;
    const float h = y1 - y0;
    // Mirroring flips the axis about the start corner: from x0 = 100 to x1 = 40 the width is -60,
    // and a span starting at 10 begins at 90 on screen and runs left.
    if (w < 0.0f || h < 0.0f)
        device.Scale(w < 0.0f ? -1.0f : 1.0f, h < 0.0f ? -1.0f : 1.0f, 1.0f);
    const std::vector<Span> columnSpans = layOut(columns, std::fabs(w));
    const std::vector<Span> rowSpans = layOut(rows, std::fabs(h));
    for (std::size_t c = 0; c < columnSpans.size(); ++c)
        for (std::size_t r = 0; r < rowSpans.size(); ++r)
        {
            if (noCenter && isInner(c, r))
                continue;
            if (isTiledCell(columnSpans[c], rowSpans[r]))
                drawTiled(columnSpans[c], rowSpans[r]);
            else
                drawStretched(columnSpans[c], rowSpans[r]);
        }
    device.PopMatrix();
}

void StretchBox::drawPiece(const FRect& screen, const FRect& texels)
{
    const IRect image = texture->getBitmapRect();
    // An empty picture would mean dividing by zero below.
    if (image.width <= 0 || image.height <= 0)
        return;
    FRect xy = screen;
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    // Texels become fractions of the picture here; scaleUVRect then adjusts the rectangles before
    // they are drawn.
    FRect uv(texels.xStart / w, texels.xEnd / w, texels.yStart / h, texels.yEnd / h);
    texture->scaleUVRect(xy, uv);
    ::Render::DrawFRect(xy, uv);
}

void StretchBox::drawStretched(const Span& column, const Span& row)
{
    const float u = static_cast<float>(column.textureStart);
    const float v = static_cast<float>(row.textureStart);
    drawPiece(FRect(column.start, column.start + column.length, row.start, row.start + row.length),
              FRect(u, u + static_cast<float>(column.stripe.size), v, v + static_cast<float>(row.stripe.size)));
}

void StretchBox::drawTiled(const Span& column, const Span& row)
{
    const int tileWidth = column.stripe.size;
    const int tileHeight = row.stripe.size;
    if (tileWidth <= 0 || tileHeight <= 0)
        return; // a tile of no size would never fill the cell
    // One more than the whole tiles, to cover a remainder. A length of 100 with tiles of 40 gives
    // 3, the last cut to 20; a length of 80 also gives 3, but the third has no width and ends the
    // loop.
    const int across = static_cast<int>(column.length / tileWidth) + 1;
    const int up = static_cast<int>(row.length / tileHeight) + 1;
    for (int i = 0; i < across; ++i)
    {
        const float x = static_cast<float>(i * tileWidth);
        const float tw = std::fmin(static_cast<float>(tileWidth), column.length - x);
        if (tw <= 0.0f)
            break;
        for (int j = 0; j < up; ++j)
        {
            const float y = static_cast<float>(j * tileHeight);
            const float th = std::fmin(static_cast<float>(tileHeight), row.length - y);
            if (th <= 0.0f)
                break;
            // The last tile is cut, and its part of the texture with it.
            const float u = static_cast<float>(column.textureStart);
            const float v = static_cast<float>(row.textureStart);
            drawPiece(FRect(column.start + x, column.start + x + tw, row.start + y, row.start + y + th),
                      FRect(u, u + tw, v, v + th));
        }
    }
}

// True means transparent, so a point outside the grid, in a left-out centre or in a box without
// texture also yields true. The spans use the absolute size, so x and y count from 0 upwards even
// for a negative width or height.
bool StretchBox::HitTest(float x, float y, float width, float height)
{
    if (!texture)
        return true;
    const std::vector<Span> columnSpans = layOut(columns, std::fabs(width));
    const std::vector<Span> rowSpans = layOut(rows, std::fabs(height));
    auto find = [](const std::vector<Span>& spans, float p) -> int {
        // Both ends are inclusive, so a point on a shared border belongs to the earlier span.
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (spans[i].start <= p && p <= spans[i].start + spans[i].length)
                return static_cast<int>(i);
        return -1;
    };
    const int c = find(columnSpans, x);
    const int r = find(rowSpans, y);
    if (c < 0 || r < 0)
        return true;
    if (noCenter && isInner(static_cast<std::size_t>(c), static_cast<std::size_t>(r)))
        return true;
    const Span& column = columnSpans[static_cast<std::size_t>(c)];
    const Span& row = rowSpans[static_cast<std::size_t>(r)];
    // Maps a screen offset back to a texel as the cell was drawn. For a span at 10 of length 80,
    // showing 40 texels from 10, the point 50 lies 40 in: stretched it gives 10 + 40 * 40 / 80 =
    // 30, tiled 10 + 40 % 40 = 10. The size test must precede the modulo and the length test the
    // division.
    auto texel = [this, &column, &row](const Span& span, float p) -> int {
        const float into = p - span.start;
        if (span.stripe.size <= 0)
            return span.textureStart;
        if (isTiledCell(column, row))
            return span.textureStart + static_cast<int>(into) % span.stripe.size;
        if (span.length <= 0.0f)
            return span.textureStart;
        return span.textureStart + static_cast<int>(static_cast<float>(span.stripe.size) * into / span.length);
    };
    return texture->isTransparentAt(texel(column, x), texel(row, y));
}

} // namespace GUI
