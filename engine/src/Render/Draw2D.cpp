/*
 * Turns rectangles, turned rectangles, lines and texture effects into quads and lines for the
 * render device. The plain drawers take the device's current colour and skip the call when it is
 * fully transparent, while quads with their own corner colours are multiplied by the top of the
 * colour stack instead. Apart from the reveal and wave effects, which bind the texture they are
 * given, the drawers use whatever is bound already. The effects work out positions, texture spans
 * and alphas first and then draw through the simpler functions above them.
 */
#include "Render/Draw2D.h"

#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

#include <algorithm>

namespace Render {

namespace {

const uint32_t kAlphaOne = 0x01000000u;   // packed colours below this have alpha 0

// The device colour when something should be drawn with it; false when it is fully transparent.
bool visibleColour(uint32_t& colour)
{
    colour = device->GetColorARGB();
    // Alpha is the top byte, so 0x00FFFFFF counts as invisible and 0x01000000 as just visible.
    return colour >= kAlphaOne;
}

FRect rectOf(const IRect& r)
{
    // Summed as floats: a rectangle at the edge of the int range (a clamped position) must not overflow.
    const float x = static_cast<float>(r.x), y = static_cast<float>(r.y);
    // FRect takes a start and an end for each axis, not origin and size: (10, 20, 30, 40) becomes
    // x 10 to 40 and y 20 to 60.
    return FRect(x, x + static_cast<float>(r.width), y, y + static_cast<float>(r.height));
}

FRect rectOf(float x, float y, float w, float h)
{
    return FRect(x, x + w, y, y + h);
}

// The quad over xy, all four corners in colour, with the turn-0 texture rectangle.
void quad(const FRect& xy, uint32_t colour, float u1, float u2, float v1, float v2)
{
    device->DrawQuad(math::Vector3(xy.xStart, xy.yStart, 0.0f), math::Vector3(xy.xEnd, xy.yStart, 0.0f),
                     math::Vector3(xy.xStart, xy.yEnd, 0.0f), math::Vector3(xy.xEnd, xy.yEnd, 0.0f), colour, colour,
                     colour, colour, u1, u2, v1, v2);
}

// The common path of the unturned rectangle drawers; a fully transparent colour sends nothing to
// the device.
void visibleQuad(const FRect& xy, float u1, float u2, float v1, float v2)
{
    uint32_t colour = 0;
    if (visibleColour(colour))
        quad(xy, colour, u1, u2, v1, v2);
}

} // namespace

// --- Rectangles ----------------------------------------------------------------------------------------

void DrawRect(const IRect& r)
{
    visibleQuad(rectOf(r), 0.0f, 1.0f, 0.0f, 1.0f);
}

void DrawRectXYWH(int x, int y, int w, int h, float u1, float u2, float v1, float v2)
{
    visibleQuad(rectOf(IRect(x, y, w, h)), u1, u2, v1, v2);
}

void DrawRectUV(const IRect& r, float u1, float u2, float v1, float v2)
{
    visibleQuad(rectOf(r), u1, u2, v1, v2);
}

void DrawRectUVRect(const IRect& r, const FRect& uv)
{
    DrawRectUV(r, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void DrawRectPart(const IRect& r, float fu, float fv)
{
    DrawRectPartF(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                  static_cast<float>(r.height), fu, fv);
}

void DrawRectPartF(float x, float y, float w, float h, float fu, float fv)
{
    // Size and texture span shrink by the same fraction, so the picture is cropped and not
    // squeezed: w = 200 with fu = 0.25 draws 50 wide, showing the first quarter of the texture.
    visibleQuad(FRect(x, x + w * fu, y, y + h * fv), 0.0f, fu, 0.0f, fv);
}

void DrawFRect(const FRect& xy, const FRect& uv)
{
    visibleQuad(xy, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void DrawRectF(float x, float y, float w, float h)
{
    visibleQuad(rectOf(x, y, w, h), 0.0f, 1.0f, 0.0f, 1.0f);
}

void DrawRectFUV(float x, float y, float w, float h, const FRect& uv)
{
    visibleQuad(rectOf(x, y, w, h), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

// --- Quarter turns ---------------------------------------------------------------------------------------

void DrawFRectTurned(const FRect& xy, const FRect& uv, int turns)
{
    // Turns are not wrapped: 4 or -1 draws nothing.
    if (turns < 0 || turns > 3)
        return;
    uint32_t c = 0;
    if (!visibleColour(c))
        return;
    const float u1 = uv.xStart, u2 = uv.xEnd, v1 = uv.yStart, v2 = uv.yEnd;
    if (turns == 0) {
        quad(xy, c, u1, u2, v1, v2);
        return;
    }
    // Corner order is bottom-left, bottom-right, top-left, top-right, and the texture pairs below
    // follow it.
    const math::Vector3 p0(xy.xStart, xy.yStart, 0.0f), p1(xy.xEnd, xy.yStart, 0.0f);
    const math::Vector3 p2(xy.xStart, xy.yEnd, 0.0f), p3(xy.xEnd, xy.yEnd, 0.0f);
    // Walking round the quad, the texture corners move on by one place per turn.
    switch (turns) {
    // A quarter turn clockwise: the bottom-left corner shows the texture's (u2, v1), which was at
    // the bottom right.
    case 1:
        device->DrawQuadUV4(p0, p1, p2, p3, c, c, c, c, u2, v1, u2, v2, u1, v1, u1, v2);
        break;
    // A half turn: each corner shows the one diagonally opposite, so the bottom left gets (u2,
    // v2).
    case 2:
        device->DrawQuadUV4(p0, p1, p2, p3, c, c, c, c, u2, v2, u1, v2, u2, v1, u1, v1);
        break;
    // Only 3 gets here, a quarter turn anticlockwise: the bottom left shows (u1, v2), which was at
    // the top left.
    default:
        device->DrawQuadUV4(p0, p1, p2, p3, c, c, c, c, u1, v2, u1, v1, u2, v2, u2, v1);
        break;
    }
}

void DrawRectTurned(const IRect& r, int turns)
{
    DrawFRectTurned(rectOf(r), FRect(0.0f, 1.0f, 0.0f, 1.0f), turns);
}

void DrawRectTurnedF(float x, float y, float w, float h, int turns)
{
    DrawFRectTurned(rectOf(x, y, w, h), FRect(0.0f, 1.0f, 0.0f, 1.0f), turns);
}

// --- Quads -----------------------------------------------------------------------------------------------

void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
              float u1, float u2, float v1, float v2)
{
    uint32_t c = 0;
    if (!visibleColour(c))
        return;
    // Texture corners go with the points in order: p0 gets (u1, v1), p1 (u2, v1), p2 (u1, v2) and
    // p3 (u2, v2). The points need not form a rectangle.
    device->DrawQuadUV4(p0, p1, p2, p3, c, c, c, c, u1, v1, u2, v1, u1, v2, u2, v2);
}

void DrawQuadColored(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                     const math::Vector3& p3, const Color& c0, const Color& c1, const Color& c2, const Color& c3,
                     float u1, float u2, float v1, float v2)
{
    Color k0 = c0, k1 = c1, k2 = c2, k3 = c3;
    // The tint comes from the stack and not from the device, so a colour set directly on the
    // device has no effect here. An empty stack would multiply by opaque white, so that step is
    // left out.
    if (!colorStackEmpty()) {
        const Color top = currentStackColor();
        k0 *= top;
        k1 *= top;
        k2 *= top;
        k3 *= top;
    }
    device->DrawQuadUV4(p0, p1, p2, p3, k0.toARGB(), k1.toARGB(), k2.toARGB(), k3.toARGB(), u1, v1, u2, v1, u1, v2,
                        u2, v2);
}

// --- Lines -------------------------------------------------------------------------------------------------

void DrawLine(FPoint a, FPoint b)
{
    // The half moves a whole-number coordinate to the middle of its pixel: (10, 20) is drawn at
    // (10.5, 20.5).
    device->DrawLine(math::Vector3(a.x + 0.5f, a.y + 0.5f, 0.0f), math::Vector3(b.x + 0.5f, b.y + 0.5f, 0.0f));
}

void DrawFrame(IRect r)
{
    const FPoint p0(static_cast<float>(r.x), static_cast<float>(r.y));
    // One is taken off so that the outline stays inside the rectangle: width 10 at x = 0 runs from
    // 0 to 9.
    const FPoint p1(static_cast<float>(r.x + r.width - 1), static_cast<float>(r.y));
    const FPoint p2(static_cast<float>(r.x + r.width - 1), static_cast<float>(r.y + r.height - 1));
    const FPoint p3(static_cast<float>(r.x), static_cast<float>(r.y + r.height - 1));
    DrawLine(p0, p1);
    DrawLine(p1, p2);
    DrawLine(p2, p3);
    DrawLine(p3, p0);
}

// --- Reveal effects ----------------------------------------------------------------------------------------

namespace {

// What every reveal needs: the texture bound, its size and its own texture rectangle.
struct RevealFrame
{
    float w = 0.0f;
    float h = 0.0f;
    FRect uv;   // (uS, uE, vS, vE)
    float t = 0.0f;
};

// Needs a non-null texture, which drawReveal checks. The texture stays bound for the draws that
// follow.
RevealFrame beginReveal(Texture* tex, float progress)
{
    RevealFrame f;
    tex->Bind(0, 0);
    const IRect bitmap = tex->getBitmapRect();
    f.w = static_cast<float>(bitmap.width);
    f.h = static_cast<float>(bitmap.height);
    // Needed only as an argument for scaleUVRect; the caller gets just the adjusted uv.
    FRect xy(0.0f, f.w, 0.0f, f.h);
    f.uv = FRect(0.0f, 1.0f, 0.0f, 1.0f);
    tex->scaleUVRect(xy, f.uv);
    // The value comes last in clamp: a progress of 1.3 gives 1 and -0.2 gives 0.
    f.t = math::clamp(0.0f, 1.0f, progress);
    return f;
}

// The fading strip: corners bottom-left, bottom-right, top-left, top-right with the given alphas.
void fadeStrip(const FRect& xy, const FRect& uv, int a0, int a1, int a2, int a3)
{
    const math::Vector3 p0(xy.xStart, xy.yStart, 0.0f), p1(xy.xEnd, xy.yStart, 0.0f);
    const math::Vector3 p2(xy.xStart, xy.yEnd, 0.0f), p3(xy.xEnd, xy.yEnd, 0.0f);
    // Going through DrawQuadColored lets the strip pick up the stack's tint and fade along with
    // its own alphas.
    DrawQuadColored(p0, p1, p2, p3, Color(a0), Color(a1), Color(a2), Color(a3), uv.xStart, uv.xEnd, uv.yStart,
                    uv.yEnd);
}

// One axis of a reveal. The part shown is a rectangle's origin and size along the axis, as the
// rectangle drawers take them; the fading edge next to it is a span (from, to).
struct RevealAxis
{
    float shownStart = 0.0f, shownLength = 0.0f;   // screen
    float shownUVFrom = 0.0f, shownUVTo = 0.0f;    // texture
    bool hasEdge = false;
    float edgeFrom = 0.0f, edgeTo = 0.0f;          // screen
    float edgeUVFrom = 0.0f, edgeUVTo = 0.0f;      // texture
};

// The picture lies at [pos, pos + size] on screen and [uvStart, uvEnd] in the texture along the
// axis; the reveal grows from the axis's start (fromStart) or from its end.
RevealAxis revealAxis(float pos, float size, float uvStart, float uvEnd, float t, float edgeWidth, bool fromStart)
{
    // With pos = 0, size = 200, texture 0 to 1, t = 0.25 and an edge of 40, growing from the start
    // shows 0 to 50 with texture 0 to 0.25. The edge then covers 50 to 90 with texture 0.25 to
    // 0.45.
    RevealAxis a;
    const float shown = size * t;
    const float uvSpan = uvEnd - uvStart;
    // The edge never reaches past the picture: at t = 0.9 of 200 only 20 are left, so an edge of
    // 40 is cut to 20, and at t = 1 there is none.
    const float e = std::min(edgeWidth, size - shown);
    a.shownLength = shown;
    // At progress 0 not even the edge shows. A picture of size 0 has no edge either, which keeps
    // the divisions by size below from dividing by zero.
    a.hasEdge = e > 0.0f && t > 0.0f;
    if (fromStart) {
        const float uvShown = uvStart + uvSpan * t;
        a.shownStart = pos;
        a.shownUVFrom = uvStart;
        a.shownUVTo = uvShown;
        if (a.hasEdge) {
            a.edgeFrom = pos + shown;
            a.edgeTo = pos + shown + e;
            a.edgeUVFrom = uvShown;
            a.edgeUVTo = std::min(uvStart + uvSpan * (t + e / size), 1.0f);
        }
    } else {
        // The same numbers grown from the end: 150 to 200 is shown with texture 0.75 to 1, and the
        // edge covers 110 to 150 with texture 0.55 to 0.75.
        const float uvShown = uvStart + uvSpan * (1.0f - t);
        a.shownStart = pos + size - shown;
        a.shownUVFrom = uvShown;
        a.shownUVTo = uvEnd;
        if (a.hasEdge) {
            // The edge lies before the shown part, but from stays the smaller value, so the strip
            // is not mirrored.
            a.edgeFrom = a.shownStart - e;
            a.edgeTo = a.shownStart;
            a.edgeUVFrom = std::max(uvStart + uvSpan * (1.0f - t - e / size), 0.0f);
            a.edgeUVTo = uvShown;
        }
    }
    return a;
}

// Shows the part of the picture that progress has reached and fades the edge beyond it, the edge
// opaque next to the shown part.
void drawReveal(Texture* tex, FPoint pos, float progress, float edgeWidth, bool horizontal, bool fromStart)
{
    if (tex == nullptr)
        return;
    const RevealFrame f = beginReveal(tex, progress);
    const FRect& uv = f.uv;
    // Alphas at the low and high end of the edge strip. Growing from the start, the shown part
    // touches the low end, so that is 255 and the high end 0; growing from the end swaps them.
    const int startAlpha = fromStart ? 255 : 0;
    const int endAlpha = 255 - startAlpha;
    if (horizontal) {
        const RevealAxis a = revealAxis(pos.x, f.w, uv.xStart, uv.xEnd, f.t, edgeWidth, fromStart);
        DrawRectFUV(a.shownStart, pos.y, a.shownLength, f.h, FRect(a.shownUVFrom, a.shownUVTo, uv.yStart, uv.yEnd));
        // In a horizontal reveal the alpha differs between left and right corners, in a vertical
        // one between bottom and top.
        if (a.hasEdge)
            fadeStrip(FRect(a.edgeFrom, a.edgeTo, pos.y, pos.y + f.h), FRect(a.edgeUVFrom, a.edgeUVTo, uv.yStart, uv.yEnd),
                      startAlpha, endAlpha, startAlpha, endAlpha);
    } else {
        const RevealAxis a = revealAxis(pos.y, f.h, uv.yStart, uv.yEnd, f.t, edgeWidth, fromStart);
        DrawRectFUV(pos.x, a.shownStart, f.w, a.shownLength, FRect(uv.xStart, uv.xEnd, a.shownUVFrom, a.shownUVTo));
        if (a.hasEdge)
            fadeStrip(FRect(pos.x, pos.x + f.w, a.edgeFrom, a.edgeTo), FRect(uv.xStart, uv.xEnd, a.edgeUVFrom, a.edgeUVTo),
                      startAlpha, startAlpha, endAlpha, endAlpha);
    }
}

} // namespace

void DrawTextureRevealLeftToRight(Texture* tex, FPoint pos, float progress, float edgeWidth)
{
    drawReveal(tex, pos, progress, edgeWidth, true, true);
}

void DrawTextureRevealRightToLeft(Texture* tex, FPoint pos, float progress, float edgeWidth)
{
    drawReveal(tex, pos, progress, edgeWidth, true, false);
}

void DrawTextureRevealBottomToTop(Texture* tex, FPoint pos, float progress, float edgeWidth)
{
    drawReveal(tex, pos, progress, edgeWidth, false, true);
}

// The y axis points up, so starting at the top means growing from the axis's end.
void DrawTextureRevealTopToBottom(Texture* tex, FPoint pos, float progress, float edgeWidth)
{
    drawReveal(tex, pos, progress, edgeWidth, false, false);
}

// --- Wave ------------------------------------------------------------------------------------------------------

namespace {

// Brightness of a band of light that crosses the lattice diagonally. Corners with the same column
// plus row number share one diagonal and so one colour.
struct WaveShape
{
    float level = 0.0f;   // K = phase × sharpness
    float half = 0.0f;    // sharpness / 2
    int diagonals = 0;    // N = cols + rows
    int maxAlpha = 0;
    Color colour;

    // Gives the colour on diagonal d, from 0 to diagonals. With 4 x 4 cells, sharpness 2 and phase
    // 0.5, level and half are both 1: d = 0 gives a = 1 and alpha 0, d = 4 gives a = 0.5 and the
    // full maxAlpha, and d = 8 gives a = 0 and alpha 0 again.
    Color at(int d) const
    {
        const float a = math::clamp(0.0f, 1.0f,
                                    level - (static_cast<float>(d) / static_cast<float>(diagonals)) * half);
        const int alpha = math::lerp<int>(0, maxAlpha, math::sin(math::PI * a));
        // Only red, green and blue come from the given colour; its own alpha is ignored.
        return Color(colour.red, colour.green, colour.blue, static_cast<uint8_t>(alpha));
    }
};

} // namespace

void DrawTextureWave(Texture* tex, int cols, int rows, float sharpness, float phase, int maxAlpha, Color colour,
                     bool drawBase)
{
    // Returns before any device state is touched, so the blend mode is left as it was.
    if (tex == nullptr)
        return;
    if (drawBase) {
        tex->Bind(0, 0);
        tex->DrawAtPoint(IPoint(0, 0));
    }
    // Bound again even after the base picture, since the wave needs a different bind mode.
    tex->Bind(0, 0x202);
    device->SetBlendMode(BLEND_ADD);

    const IRect bitmap = tex->getBitmapRect();
    const float w = static_cast<float>(bitmap.width);
    const float h = static_cast<float>(bitmap.height);
    FRect xy(0.0f, w, 0.0f, h);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    tex->scaleUVRect(xy, uv);

    WaveShape wave;
    // At phase 0 every diagonal is dark. At phase 1 the band has left the far corner only if
    // sharpness is at least 2; with sharpness 1 that corner is then at its brightest.
    wave.level = phase * sharpness;
    wave.half = sharpness * 0.5f;
    wave.diagonals = cols + rows;
    wave.maxAlpha = maxAlpha;
    wave.colour = colour;

    // With no columns or no rows a loop body never runs, so the divisions by these counts are not
    // reached with zero.
    for (int i = 0; i < cols; ++i) {
        const float fx0 = static_cast<float>(i) / static_cast<float>(cols);
        // Worked out from i + 1 exactly as the next column works out its left side, so
        // neighbouring cells meet without a gap.
        const float fx1 = static_cast<float>(i + 1) / static_cast<float>(cols);
        const float x0 = lerp(0.0f, w, fx0), x1 = lerp(0.0f, w, fx1);
        const float u0 = lerp(uv.xStart, uv.xEnd, fx0), u1 = lerp(uv.xStart, uv.xEnd, fx1);
        for (int j = 0; j < rows; ++j) {
            const float fy0 = static_cast<float>(j) / static_cast<float>(rows);
            const float fy1 = static_cast<float>(j + 1) / static_cast<float>(rows);
            const float y0 = lerp(0.0f, h, fy0), y1 = lerp(0.0f, h, fy1);
            const float v0 = lerp(uv.yStart, uv.yEnd, fy0), v1 = lerp(uv.yStart, uv.yEnd, fy1);
            // The bottom-right and top-left corners of a cell lie on the same diagonal. The last
            // cell's top-right corner has number cols + rows, the end of the range that at()
            // expects.
            const Color edge = wave.at(i + j + 1);
            DrawQuadColored(math::Vector3(x0, y0, 0.0f), math::Vector3(x1, y0, 0.0f), math::Vector3(x0, y1, 0.0f),
                            math::Vector3(x1, y1, 0.0f), wave.at(i + j), edge, edge, wave.at(i + j + 2), u0, u1, v0,
                            v1);
        }
    }
    // Sets alpha blending whatever the mode was before the call; a caller using another mode has
    // to set it again.
    device->SetBlendMode(BLEND_ALPHA);
}

} // namespace Render
