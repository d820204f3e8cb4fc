#pragma once
// The immediate 2-D drawing functions: textured or plain rectangles and quads, lines and frames,
// quads with a colour per corner, and the reveal and wave effects over a texture.
//
// Everything is drawn in the device's current colour (the colour stack's top, ColorStack.h);
// the rectangle and quad functions draw nothing when its alpha is 0. Coordinates are logical
// units, origin bottom-left, y up; screen and texture rectangles are FRect (xStart, xEnd, yStart,
// yEnd) and texture rectangles are written (u1, u2, v1, v2). Texture coordinates go to the device
// as given: callers that draw a Texture map them through its padding first. Apart from the
// effects, nothing here binds a texture. Main thread only.
#include "math/Color.h"
#include "math/FPoint.h"
#include "math/FRect.h"
#include "math/IRect.h"
#include "math/Vector3.h"

namespace Render {

class Texture;

void DrawRect(const IRect& r);                                          // texture (0, 1, 0, 1)
void DrawRectXYWH(int x, int y, int w, int h, float u1, float u2, float v1, float v2);
void DrawRectUV(const IRect& r, float u1, float u2, float v1, float v2);
void DrawRectUVRect(const IRect& r, const FRect& uv);
// Screen (x, x + w × fu, y, y + h × fv), texture (0, fu, 0, fv).
void DrawRectPart(const IRect& r, float fu, float fv);
void DrawRectPartF(float x, float y, float w, float h, float fu, float fv);
void DrawFRect(const FRect& xy, const FRect& uv);
void DrawRectF(float x, float y, float w, float h);                     // texture (0, 1, 0, 1)
void DrawRectFUV(float x, float y, float w, float h, const FRect& uv);

// Quarter turns 0 to 3 of the texture inside the rectangle; any other count draws nothing.
void DrawRectTurned(const IRect& r, int turns);
void DrawRectTurnedF(float x, float y, float w, float h, int turns);
void DrawFRectTurned(const FRect& xy, const FRect& uv, int turns);

// Corners p0 bottom-left, p1 bottom-right, p2 top-left, p3 top-right.
void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
              float u1, float u2, float v1, float v2);
// Corner colours multiplied by the colour stack's top; drawn even when every alpha is 0.
void DrawQuadColored(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                     const math::Vector3& p3, const Color& c0, const Color& c1, const Color& c2, const Color& c3,
                     float u1, float u2, float v1, float v2);

// Through the pixel centres of the two end points.
void DrawLine(FPoint a, FPoint b);
// The outline of the pixels x … x + w − 1, y … y + h − 1.
void DrawFrame(IRect r);

// The part of the texture at pos that progress (0..1) has uncovered, followed by a strip of
// edgeWidth units across which the texture fades out.
void DrawTextureRevealLeftToRight(Texture* tex, FPoint pos, float progress, float edgeWidth);
void DrawTextureRevealRightToLeft(Texture* tex, FPoint pos, float progress, float edgeWidth);
void DrawTextureRevealBottomToTop(Texture* tex, FPoint pos, float progress, float edgeWidth);
void DrawTextureRevealTopToBottom(Texture* tex, FPoint pos, float progress, float edgeWidth);

// A glowing band that travels diagonally from the bottom-left to the top-right of the texture
// (drawn at the origin) as phase grows; a larger sharpness makes it narrower. Leaves alpha
// blending on.
void DrawTextureWave(Texture* tex, int cols, int rows, float sharpness, float phase, int maxAlpha, Color colour,
                     bool drawBase);

} // namespace Render
