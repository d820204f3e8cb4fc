/*
 * Builds the two kinds of picture a bone can show and draws whichever one the item holds. A
 * texture item is ready as soon as it is made; a particle item has nothing to draw until Restart
 * puts a copy of its effect into the container.
 */
#include "Anim/Skeletal/BoneTexture.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Effects/ParticleEffect.h"
#include "Render/Texture.h"

BoneTexture::BoneTexture(Kind kind, Render::Texture* texture, const std::string& effectName)
    : kind(kind), texture(texture), effectName(effectName)
{
}

std::shared_ptr<BoneTexture> BoneTexture::makeTexture(const std::string& textureId)
{
    // The constructor is private, out of reach of std::make_shared, so the object is made with
    // new.
    return std::shared_ptr<BoneTexture>(
        new BoneTexture(TEXTURE, Core::ResourceManagerImpl::instance().getTexture(textureId, true), ""));
}

std::shared_ptr<BoneTexture> BoneTexture::makeParticle(const std::string& effectName)
{
    return std::shared_ptr<BoneTexture>(new BoneTexture(PARTICLE, nullptr, effectName));
}

BoneTexture::~BoneTexture()
{
    effects.KillAll();
}

void BoneTexture::Restart()
{
    if (kind != PARTICLE)
        return;
    effects.KillAll();
    effect = effects.AddEffect(effectName);
    if (!effect)
        return; // an unknown name: logged by the library, nothing to show
    effect->SetPosition(FPoint(0.0f, 0.0f));
    effect->Reset();
}

void BoneTexture::Draw()
{
    if (kind == TEXTURE)
    {
        if (texture)
            texture->Draw(0, 0);
    }
    else
    {
        effects.Draw();
    }
}
