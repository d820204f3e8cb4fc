#pragma once
// One frame of a sprite-sheet atlas, possibly trimmed: the atlas stores only the frame's non-empty
// region, with its place inside the full frame. The frame draws and hit-tests as a stand-alone
// texture of the full frame size, drawing from the atlas's device texture; the transparent margins
// are clipped away and cost nothing. It owns no pixels and no device texture.
//
// Frame texture coordinates run from (0, 0) at the bottom-left of the full frame to (1, 1) at its
// top-right; atlas measures have y from the atlas's top, as sheet descriptions write them.
#include "Render/Texture.h"

namespace Render {

class PartialTexture : public Texture
{
public:
    // atlasWidth / atlasHeight: the atlas size the measures were written for; when the atlas
    // picture has another size every measure of that axis is rescaled (rounding down). 0 takes
    // the measures as they are.
    PartialTexture(Texture* atlas, int atlasX, int atlasY, int regionWidth, int regionHeight, int innerX, int innerY,
                   int frameWidth, int frameHeight, int atlasWidth = 0, int atlasHeight = 0);
    // Leaves the atlas's device texture alone: only the device's records of the frame go.
    ~PartialTexture() override;

    bool hasUVScale() override { return true; }
    void scaleUV(FPoint& uv) override;
    // Clips the drawing to the stored region and maps it into the atlas.
    void scaleUVRectQuad(math::Vector3& c0, math::Vector3& c1, math::Vector3& c2, math::Vector3& c3,
                         FRect& uv) override;
    void scaleUVRect(FRect& xy, FRect& uv) override;

    void Upload(bool freeImage = true) override {}
    void Bind(int stage = 0, int mode = 0) override;
    void BindAsGlyphMask() override;
    void Release() override;
    void Load(const std::string&) override {}
    void SetImage(const ImageBuffer&) override {}
    void LoadInfo(const std::string&) override {}

    void DrawAtTurned(const FPoint& p, int turns) override;
    void DrawAtF(const FPoint& p) override;
    void DrawRectF(float x, float y, float w, float h, const FRect& uv) override;
    void DrawRectUVRect(const IRect& r, const FRect& uv) override;
    void DrawRectUV(const IRect& r, float u1, float u2, float v1, float v2) override;
    void DrawTurned(const IPoint& p, int turns) override;
    void DrawSized(const IPoint& p, const IRect& size) override;
    void DrawAtPoint(const IPoint& p) override;
    void Draw(int x, int y) override;
    void DrawPartF(const FPoint& p, float fx, float fy) override;
    void DrawPart(const IPoint& p, float fx, float fy) override;

    bool isTransparentAt(int x, int y) override;

    Texture* atlas = nullptr;   // not owned
    int atlasX = 0;             // stored region in the atlas, y from the atlas's top
    int atlasY = 0;
    int regionWidth = 0;
    int regionHeight = 0;
    int innerX = 0;             // stored region inside the full frame, y from the frame's top
    int innerY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int atlasWidth = 0;         // the atlas's logical size
    int atlasHeight = 0;

private:
    // Nothing can be mapped: no atlas, or an empty frame or atlas (a missing picture).
    bool degenerate() const;
    void bindIfNeeded();
    // Binds when needed, maps and clips the frame rectangle uv drawn over xy, and draws it;
    // turns < 0 draws unturned.
    void drawFrame(FRect xy, FRect uv, int turns = -1);
};

} // namespace Render
