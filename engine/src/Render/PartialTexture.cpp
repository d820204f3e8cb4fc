#include "Render/PartialTexture.h"

#include "Core/Util/InputLimits.h"
#include "Core/Util/Log.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"

#include <cmath>
#include <initializer_list>

namespace Render {

namespace {

// Scales each value by the atlas picture's real size over its declared one; nothing when no size
// was declared. False, leaving the values, when a result leaves the coordinate range (a tiny
// declared size against a large picture): the product is checked before it becomes an int.
bool scaleToBitmap(int declared, int actual, std::initializer_list<int*> values)
{
    if (declared == 0)
        return true;
    const float s = static_cast<float>(actual) / static_cast<float>(declared);
    for (int* value : values) {
        const float result = static_cast<float>(*value) * s;
        if (!(std::fabs(result) <= static_cast<float>(Core::kLargestCoordinate)))
            return false;
    }
    for (int* value : values)
        *value = static_cast<int>(static_cast<float>(*value) * s);
    return true;
}

void collapse(FRect& rect)
{
    rect.xEnd = rect.xStart;
    rect.yEnd = rect.yStart;
}

// The frame's stored region in frame texture coordinates, and the maps into the atlas. Doubles
// keep the clipped edges on whole frame pixels.
struct FrameGeometry
{
    double fw, fh, ax, ay, rw, rh, ix, iy, aw, ah;
    double uL, uR, vB, vT;

    explicit FrameGeometry(const PartialTexture& t)
        : fw(t.frameWidth), fh(t.frameHeight), ax(t.atlasX), ay(t.atlasY), rw(t.regionWidth), rh(t.regionHeight),
          ix(t.innerX), iy(t.innerY), aw(t.atlasWidth), ah(t.atlasHeight)
    {
        uL = ix / fw;
        uR = (ix + rw) / fw;
        vB = (fh - iy - rh) / fh;
        vT = (fh - iy) / fh;
    }

    double atlasU(double u) const { return (u * fw + ax - ix) / aw; }
    double atlasV(double v) const { return (v * fh + iy - fh + ah - ay) / ah; }
    double regionLeft() const { return ax / aw; }
    double regionRight() const { return (ax + rw) / aw; }
    double regionBottom() const { return (ah - ay - rh) / ah; }
    double regionTop() const { return (ah - ay) / ah; }

    bool overlaps(const FRect& uv) const
    {
        return !(uR <= uv.xStart || uL >= uv.xEnd || vT <= uv.yStart || vB >= uv.yEnd);
    }

    // Frame coordinates as atlas coordinates, cut to the stored region.
    FRect clippedAtlasUV(const FRect& uv) const
    {
        return FRect(static_cast<float>(uL > uv.xStart ? regionLeft() : atlasU(uv.xStart)),
                     static_cast<float>(uR < uv.xEnd ? regionRight() : atlasU(uv.xEnd)),
                     static_cast<float>(vB > uv.yStart ? regionBottom() : atlasV(uv.yStart)),
                     static_cast<float>(vT < uv.yEnd ? regionTop() : atlasV(uv.yEnd)));
    }
};

// Moves a span's ends [x0, x1], which shows frame coordinates [t0, t1], inward to where the frame's
// stored part [keepFrom, keepTo] lies; framePixels is the frame's size along the axis.
void clipSpan(double& x0, double& x1, double t0, double t1, double keepFrom, double keepTo, double framePixels)
{
    if (!(t0 < keepFrom || keepTo < t1))
        return;
    const double perPixel = (x1 - x0) / ((t1 - t0) * framePixels);   // screen size of one frame pixel
    if (keepFrom > t0)
        x0 += (keepFrom - t0) * framePixels * perPixel;
    if (keepTo < t1)
        x1 -= (t1 - keepTo) * framePixels * perPixel;
}

// The same for two edges of a quad that run along one axis (each from its low corner to its high
// one), moved as a pair so that the quad keeps its shape.
void clipEdges(math::Vector3& lowA, math::Vector3& highA, math::Vector3& lowB, math::Vector3& highB, double t0,
               double t1, double keepFrom, double keepTo, double framePixels)
{
    if (!(t0 < keepFrom || keepTo < t1))
        return;
    const float across = static_cast<float>((t1 - t0) * framePixels);
    const math::Vector3 stepA = (highA - lowA) / across;   // one frame pixel along edge A
    const math::Vector3 stepB = (highB - lowB) / across;
    if (keepFrom > t0) {
        const float n = static_cast<float>((keepFrom - t0) * framePixels);
        lowA += stepA * n;
        lowB += stepB * n;
    }
    if (keepTo < t1) {
        const float n = static_cast<float>((t1 - keepTo) * framePixels);
        highA -= stepA * n;
        highB -= stepB * n;
    }
}

} // namespace

PartialTexture::PartialTexture(Texture* atlasTexture, int ax, int ay, int rw, int rh, int ix, int iy, int fw, int fh,
                               int declaredAtlasWidth, int declaredAtlasHeight)
    : atlas(atlasTexture), atlasX(ax), atlasY(ay), regionWidth(rw), regionHeight(rh), innerX(ix), innerY(iy),
      frameWidth(fw), frameHeight(fh), atlasWidth(declaredAtlasWidth), atlasHeight(declaredAtlasHeight)
{
    width = allocWidth = frameWidth;
    height = allocHeight = frameHeight;
    const IRect bitmap = atlas != nullptr ? atlas->getBitmapRect() : IRect();
    const bool fits =
        scaleToBitmap(atlasWidth, bitmap.width, {&allocWidth, &width, &atlasX, &regionWidth, &innerX, &frameWidth}) &&
        scaleToBitmap(atlasHeight, bitmap.height, {&allocHeight, &height, &atlasY, &regionHeight, &innerY, &frameHeight});
    atlasWidth = bitmap.width;
    atlasHeight = bitmap.height;
    if (!fits) {
        logError("A sheet frame rescaled to its atlas picture is out of range; the frame is empty.");
        atlasX = atlasY = regionWidth = regionHeight = innerX = innerY = 0;
        frameWidth = frameHeight = width = height = allocWidth = allocHeight = 0;
    }
}

bool PartialTexture::degenerate() const
{
    return atlas == nullptr || frameWidth <= 0 || frameHeight <= 0 || atlasWidth <= 0 || atlasHeight <= 0;
}

// --- Texture-coordinate mapping ------------------------------------------------------------------

void PartialTexture::scaleUV(FPoint& uv)
{
    if (degenerate())
        return;
    const FrameGeometry g(*this);
    uv.x = static_cast<float>(g.atlasU(uv.x));
    uv.y = static_cast<float>(g.atlasV(uv.y));
    atlas->scaleUV(uv);
}

void PartialTexture::scaleUVRect(FRect& xy, FRect& uv)
{
    if (degenerate() || !FrameGeometry(*this).overlaps(uv)) {
        collapse(xy);
        collapse(uv);
        return;
    }
    const FrameGeometry g(*this);
    double x0 = xy.xStart, x1 = xy.xEnd, y0 = xy.yStart, y1 = xy.yEnd;
    clipSpan(x0, x1, uv.xStart, uv.xEnd, g.uL, g.uR, g.fw);
    clipSpan(y0, y1, uv.yStart, uv.yEnd, g.vB, g.vT, g.fh);
    uv = g.clippedAtlasUV(uv);
    xy = FRect(static_cast<float>(x0), static_cast<float>(x1), static_cast<float>(y0), static_cast<float>(y1));
    atlas->scaleUVRect(xy, uv);
}

void PartialTexture::scaleUVRectQuad(math::Vector3& c0, math::Vector3& c1, math::Vector3& c2, math::Vector3& c3,
                                     FRect& uv)
{
    if (degenerate() || !FrameGeometry(*this).overlaps(uv)) {
        c1 = c2 = c3 = c0;
        collapse(uv);
        return;
    }
    const FrameGeometry g(*this);
    // Corners: c0 bottom left, c1 bottom right, c2 top left, c3 top right.
    clipEdges(c0, c1, c2, c3, uv.xStart, uv.xEnd, g.uL, g.uR, g.fw);   // bottom and top edges
    clipEdges(c0, c2, c1, c3, uv.yStart, uv.yEnd, g.vB, g.vT, g.fh);   // left and right edges
    uv = g.clippedAtlasUV(uv);

    atlas->scaleUVRectQuad(c0, c1, c2, c3, uv);
}

// --- Device --------------------------------------------------------------------------------------------

void PartialTexture::Bind(int stage, int mode)
{
    if (atlas == nullptr)
        return;
    atlas->Bind(stage, mode);
    deviceTexture = atlas->deviceTexture;
    device->SetBoundTexture(this);
}

void PartialTexture::BindAsGlyphMask()
{
    if (atlas == nullptr)
        return;
    deviceTexture = atlas->deviceTexture;
    device->BindTextureAsMask(this);
}

PartialTexture::~PartialTexture()
{
    // The device texture borrowed at a bind is the atlas's, and the atlas may still draw with it.
    PartialTexture::Release();
}

void PartialTexture::Release()
{
    deviceTexture = nullptr;
}

// --- Drawing ----------------------------------------------------------------------------------------------

void PartialTexture::bindIfNeeded()
{
    // Consecutive frames of one atlas share its device texture: no rebind between them.
    Texture* bound = device->GetBoundTexture();
    if (bound == nullptr || atlas->deviceTexture == nullptr || bound->deviceTexture != atlas->deviceTexture)
        Bind(0, 0);
}

void PartialTexture::drawFrame(FRect xy, FRect uv, int turns)
{
    if (atlas == nullptr)
        return;
    bindIfNeeded();
    scaleUVRect(xy, uv);
    if (turns < 0)
        DrawFRect(xy, uv);
    else
        DrawFRectTurned(xy, uv, turns);
}

namespace {

FRect screenRect(float x, float y, float w, float h)
{
    return FRect(x, x + w, y, y + h);
}

const FRect kWholeFrame(0.0f, 1.0f, 0.0f, 1.0f);

} // namespace

void PartialTexture::Draw(int x, int y)
{
    drawFrame(FRect::fromIRect(IRect(x, y, frameWidth, frameHeight)), kWholeFrame);
}

void PartialTexture::DrawAtPoint(const IPoint& p)
{
    drawFrame(FRect::fromIRect(IRect(p.x, p.y, frameWidth, frameHeight)), kWholeFrame);
}

void PartialTexture::DrawAtF(const FPoint& p)
{
    drawFrame(screenRect(p.x, p.y, static_cast<float>(frameWidth), static_cast<float>(frameHeight)), kWholeFrame);
}

void PartialTexture::DrawSized(const IPoint& p, const IRect& size)
{
    drawFrame(FRect::fromIRect(size.MovedTo(p.x, p.y)), kWholeFrame);
}

void PartialTexture::DrawTurned(const IPoint& p, int turns)
{
    drawFrame(FRect::fromIRect(IRect(p.x, p.y, frameWidth, frameHeight)), kWholeFrame, turns);
}

void PartialTexture::DrawAtTurned(const FPoint& p, int turns)
{
    drawFrame(screenRect(p.x, p.y, static_cast<float>(frameWidth), static_cast<float>(frameHeight)), kWholeFrame,
              turns);
}

void PartialTexture::DrawRectUV(const IRect& r, float u1, float u2, float v1, float v2)
{
    drawFrame(FRect::fromIRect(r), FRect(u1, u2, v1, v2));
}

void PartialTexture::DrawRectUVRect(const IRect& r, const FRect& uv)
{
    drawFrame(FRect::fromIRect(r), uv);
}

void PartialTexture::DrawRectF(float x, float y, float w, float h, const FRect& uv)
{
    drawFrame(screenRect(x, y, w, h), uv);
}

void PartialTexture::DrawPart(const IPoint& p, float fx, float fy)
{
    const IRect r(p.x, p.y, static_cast<int>(static_cast<float>(frameWidth) * fx),
                  static_cast<int>(static_cast<float>(frameHeight) * fy));
    drawFrame(FRect::fromIRect(r), FRect(0.0f, fx, 0.0f, fy));
}

void PartialTexture::DrawPartF(const FPoint& p, float fx, float fy)
{
    drawFrame(screenRect(p.x, p.y, static_cast<float>(static_cast<int>(static_cast<float>(frameWidth) * fx)),
                         static_cast<float>(static_cast<int>(static_cast<float>(frameHeight) * fy))),
              FRect(0.0f, fx, 0.0f, fy));
}

// --- Hit test ---------------------------------------------------------------------------------------------

bool PartialTexture::isTransparentAt(int x, int y)
{
    if (atlas == nullptr)
        return true;
    if (x < innerX || x >= innerX + regionWidth)
        return true;
    const int regionBottom = frameHeight - innerY - regionHeight;
    if (y < regionBottom || y >= frameHeight - innerY)
        return true;
    return atlas->isTransparentAt(x + atlasX - innerX, atlasHeight + innerY + y - atlasY - frameHeight);
}

} // namespace Render
