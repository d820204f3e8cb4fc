#pragma once
// What the estate scenes' targets share: pictures for every id, so that drawing and hover run.
#include "Estate/SceneTextures.h"
#include "Render/Texture.h"

namespace fuzz {

// One 16 x 16 picture with a checkered hit mask for every id, so that hover tests run.
class CheckeredTextures : public SceneTextureSource
{
public:
    CheckeredTextures()
    {
        picture.width = picture.height = picture.allocWidth = picture.allocHeight = 16;
        Render::HitMask& mask = picture.image.hitMask;
        mask.present = true;
        mask.maskWidth = mask.maskHeight = 16;
        mask.bits.assign(mask.rowBytes() * 16, 0x55);
        picture.hitMaskEnabled = true;
    }
    Render::Texture* getTexture(const std::string& id) override
    {
        isDataRelativePath(id);
        return id.empty() || id[0] == 'n' ? nullptr : &picture;
    }

private:
    Render::Texture picture;
};

} // namespace fuzz
