#pragma once
// A picture stored as two files: the colour image and an alpha image beside it (the same name with
// "!a" appended to the base). The alpha image gives the hit mask and, on a device that makes
// separate alpha textures, the transparency drawn at stage 1. Loading uploads straight away.
#include "Render/Texture.h"

namespace Render {

class CombinedTexture : public Texture
{
public:
    CombinedTexture() = default;
    ~CombinedTexture() override;

    void Upload(bool freeImage = true) override;         // done by Load
    void UpdateRegion(int level, int x, int y, int width, int height) override;
    // Colour texture at stage 0 in mode 0, the alpha texture (if any) at stage 1 in mode 1,
    // whatever stage and mode are asked for.
    void Bind(int stage = 0, int mode = 0) override;
    void BindAsGlyphMask() override;
    // Drops both device textures; the next bind loads and uploads again.
    void Release() override;
    void Load(const std::string& path) override;
    void SetImage(const ImageBuffer& source) override;   // a combined picture comes from its files only
    bool isTransparentAt(int x, int y) override;

    DeviceTexture* colourTexture = nullptr;
    DeviceTexture* alphaTexture = nullptr;
    ImageBuffer alphaImage;
};

// The texture kind for a picture path: a CombinedTexture when an "!a" companion of the path's base
// exists in any picture form, else a plain Texture. Only the path is set; nothing is read.
Texture* createTextureForPath(const std::string& path);
// True when the picture at path has an "!a" alpha companion.
bool hasAlphaCompanion(const std::string& path);

} // namespace Render
