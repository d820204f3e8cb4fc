#include "Render/PartialTexture.h"

#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"

namespace Render {

namespace {

int scaled(int value, float s)
{
    return static_cast<int>(static_cast<float>(value) * s);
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
};

} // namespace

PartialTexture::PartialTexture(Texture* atlasTexture, int ax, int ay, int rw, int rh, int ix, int iy, int fw, int fh,
                               int declaredAtlasWidth, int declaredAtlasHeight)
    : atlas(atlasTexture), atlasX(ax), atlasY(ay), regionWidth(rw), regionHeight(rh), innerX(ix), innerY(iy),
      frameWidth(fw), frameHeight(fh), atlasWidth(declaredAtlasWidth), atlasHeight(declaredAtlasHeight)
{
    width = allocWidth = frameWidth;
    height = allocHeight = frameHeight;
    const IRect bitmap = atlas != nullptr ? atlas->getBitmapRect() : IRect();
    if (atlasWidth != 0) {
        const float s = static_cast<float>(bitmap.width) / static_cast<float>(atlasWidth);
        allocWidth = scaled(allocWidth, s);
        width = scaled(width, s);
        atlasX = scaled(atlasX, s);
        regionWidth = scaled(regionWidth, s);
        innerX = scaled(innerX, s);
        frameWidth = scaled(frameWidth, s);
    }
    atlasWidth = bitmap.width;
    if (atlasHeight != 0) {
        const float s = static_cast<float>(bitmap.height) / static_cast<float>(atlasHeight);
        allocHeight = scaled(allocHeight, s);
        height = scaled(height, s);
        atlasY = scaled(atlasY, s);
        regionHeight = scaled(regionHeight, s);
        innerY = scaled(innerY, s);
        frameHeight = scaled(frameHeight, s);
    }
    atlasHeight = bitmap.height;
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
        xy.xEnd = xy.xStart;
        xy.yEnd = xy.yStart;
        uv.xEnd = uv.xStart;
        uv.yEnd = uv.yStart;
        return;
    }
    const FrameGeometry g(*this);
    double x0 = xy.xStart, x1 = xy.xEnd, y0 = xy.yStart, y1 = xy.yEnd;
    const double u0 = uv.xStart, u1 = uv.xEnd, v0 = uv.yStart, v1 = uv.yEnd;

    if (u0 < g.uL || g.uR < u1) {
        const double sx = (x1 - x0) / ((u1 - u0) * g.fw);   // screen width of one frame pixel
        if (g.uL > u0)
            x0 += (g.uL - u0) * g.fw * sx;
        if (g.uR < u1)
            x1 -= (u1 - g.uR) * g.fw * sx;
    }
    uv.xStart = static_cast<float>(g.uL > u0 ? g.regionLeft() : g.atlasU(u0));
    uv.xEnd = static_cast<float>(g.uR < u1 ? g.regionRight() : g.atlasU(u1));

    if (v0 < g.vB || g.vT < v1) {
        const double sy = (y1 - y0) / ((v1 - v0) * g.fh);
        if (g.vB > v0)
            y0 += (g.vB - v0) * g.fh * sy;
        if (g.vT < v1)
            y1 -= (v1 - g.vT) * g.fh * sy;
    }
    uv.yStart = static_cast<float>(g.vB > v0 ? g.regionBottom() : g.atlasV(v0));
    uv.yEnd = static_cast<float>(g.vT < v1 ? g.regionTop() : g.atlasV(v1));

    xy = FRect(static_cast<float>(x0), static_cast<float>(x1), static_cast<float>(y0), static_cast<float>(y1));
    atlas->scaleUVRect(xy, uv);
}

void PartialTexture::scaleUVRectQuad(math::Vector3& c0, math::Vector3& c1, math::Vector3& c2, math::Vector3& c3,
                                     FRect& uv)
{
    if (degenerate() || !FrameGeometry(*this).overlaps(uv)) {
        c1 = c2 = c3 = c0;
        uv.xEnd = uv.xStart;
        uv.yEnd = uv.yStart;
        return;
    }
    const FrameGeometry g(*this);
    const double u0 = uv.xStart, u1 = uv.xEnd, v0 = uv.yStart, v1 = uv.yEnd;

    if (u0 < g.uL || g.uR < u1) {
        const float across = static_cast<float>((u1 - u0) * g.fw);
        const math::Vector3 eB = (c1 - c0) / across;   // one frame pixel along the bottom edge
        const math::Vector3 eT = (c3 - c2) / across;
        if (g.uL > u0) {
            const float n = static_cast<float>((g.uL - u0) * g.fw);
            c0 += eB * n;
            c2 += eT * n;
        }
        if (g.uR < u1) {
            const float n = static_cast<float>((u1 - g.uR) * g.fw);
            c1 -= eB * n;
            c3 -= eT * n;
        }
    }
    uv.xStart = static_cast<float>(g.uL > u0 ? g.regionLeft() : g.atlasU(u0));
    uv.xEnd = static_cast<float>(g.uR < u1 ? g.regionRight() : g.atlasU(u1));

    if (v0 < g.vB || g.vT < v1) {
        const float up = static_cast<float>((v1 - v0) * g.fh);
        const math::Vector3 eL = (c2 - c0) / up;
        const math::Vector3 eR = (c3 - c1) / up;
        if (g.vB > v0) {
            const float n = static_cast<float>((g.vB - v0) * g.fh);
            c0 += eL * n;
            c1 += eR * n;
        }
        if (g.vT < v1) {
            const float n = static_cast<float>((v1 - g.vT) * g.fh);
            c2 -= eL * n;
            c3 -= eR * n;
        }
    }
    uv.yStart = static_cast<float>(g.vB > v0 ? g.regionBottom() : g.atlasV(v0));
    uv.yEnd = static_cast<float>(g.vT < v1 ? g.regionTop() : g.atlasV(v1));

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
