/*
 * Copies a library effect for one owner to run, and empties the owner's pointer once that copy has
 * finished.
 */
#include "Levels/OwnedEffect.h"

#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"

std::unique_ptr<ParticleEffect> startOwnedEffect(const std::string& name, const FPoint& position)
{
    const ParticleEffect* source = EffectsLibrary::GetEffect(name);
    if (!source)
        return nullptr;
    // Position and restart go to the copy, not to the library's effect.
    auto effect = std::make_unique<ParticleEffect>(*source);
    effect->name = name;
    effect->SetPosition(position);
    effect->Reset();
    return effect;
}

void advanceOwnedEffect(std::unique_ptr<ParticleEffect>& effect, float dt)
{
    if (!effect)
        return;
    effect->Update(dt);
    if (effect->finished)
        effect.reset();
}
