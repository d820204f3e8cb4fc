#pragma once
// One picture a bone can show: a texture, or a particle effect whose running copy lives in the
// item's own effects container. Bones switch between their items by cross-fading.
#include "GUI/EffectsContainer.h"

#include <memory>
#include <string>

class ParticleEffect;
namespace Render {
class Texture;
}

class BoneTexture
{
public:
    enum Kind
    {
        PARTICLE = 0,
        TEXTURE = 1,
    };

    // A texture item: the texture of that resource id (made from the id as a file when nothing
    // is declared under it; the resource manager owns it).
    static std::shared_ptr<BoneTexture> makeTexture(const std::string& textureId);
    // A particle item showing the library's effect of that name; nothing runs until Restart.
    static std::shared_ptr<BoneTexture> makeParticle(const std::string& effectName);

    // Ends the item's running effects (the effect observer deletes them).
    ~BoneTexture();
    BoneTexture(const BoneTexture&) = delete;
    BoneTexture& operator=(const BoneTexture&) = delete;

    // A particle item kills its running effect and starts a new copy at the bone's origin.
    void Restart();
    // A texture with its lower-left corner at the bone's origin; a particle item's effects.
    void Draw();

    Kind getKind() const { return kind; }
    Render::Texture* getTexture() const { return texture; }
    const std::string& getEffectName() const { return effectName; }
    // The copy the last Restart started (a handle: EffectsContainer::IsAlive tells if it lives).
    ParticleEffect* getEffect() const { return effect; }
    const EffectsContainer& getEffects() const { return effects; }

private:
    BoneTexture(Kind kind, Render::Texture* texture, const std::string& effectName);

    Kind kind;
    Render::Texture* texture = nullptr;
    std::string effectName;
    EffectsContainer effects;
    ParticleEffect* effect = nullptr;
};
