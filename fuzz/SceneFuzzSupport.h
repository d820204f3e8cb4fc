#pragma once
// What the estate scenes' targets share: pictures for every id, so that drawing and hover run, and
// the ways both scenes are driven.
#include "Core/App/Message.h"
#include "Estate/SceneTextures.h"
#include "Render/Texture.h"
#include "math/IPoint.h"

#include <string>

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

// Each message in turn, with the next 1 to 4 bytes of the input as its data, an update after each.
template <class Scene, std::size_t N>
void sendSceneMessages(Scene& scene, const char* const (&names)[N], const std::string& input)
{
    std::size_t at = 0;
    for (const char* name : names) {
        const std::size_t length = at < input.size() ? static_cast<std::size_t>(input[at] & 3) + 1 : 0;
        scene.AcceptMessage(Message(name, at < input.size() ? input.substr(at, length) : std::string()));
        at += length;
        scene.Update(0.05f);
    }
}

// The mouse moved, updated, drawn and clicked at a corner, the middle and outside the screen.
template <class Scene>
void moveAndClickScene(Scene& scene)
{
    for (const IPoint& pos : {IPoint(8, 8), IPoint(300, 200), IPoint(-5, 700)}) {
        scene.MouseMove(pos);
        scene.Update(0.05f);
        scene.Draw();
        scene.MouseDown(pos);
        scene.MouseUp(pos);
    }
}

} // namespace fuzz
