/*
 * Starts, moves and ends particle effects through raw pointers that the callers hold and the
 * container may have outlived. Whatever takes an existing handle asks IsAlive before dereferencing
 * it. The two ending functions take the handle by reference and null it either way, so ending
 * twice does nothing.
 */
#include "Estate/DecorationEffects.h"

#include "Effects/ParticleEffect.h"
#include "GUI/EffectsContainer.h"

void FinishDecorationEffect(EffectsContainer& effects, ParticleEffect*& effect)
{
    if (effect && effects.IsAlive(effect))
        effect->Finish();
    effect = nullptr;
}

void KillDecorationEffect(EffectsContainer& effects, ParticleEffect*& effect)
{
    if (effect && effects.IsAlive(effect))
        effect->finished = true;
    effect = nullptr;
}

void MoveDecorationEffect(EffectsContainer& effects, ParticleEffect* effect, const FPoint& position)
{
    if (effect && effects.IsAlive(effect))
        effect->SetPosition(position);
}

ParticleEffect* StartDecorationEffect(EffectsContainer& effects, std::set<std::string>& unknown,
                                      const std::string& effectName, const FPoint& position)
{
    if (unknown.count(effectName))
        return nullptr;
    ParticleEffect* started = effects.AddEffect(effectName);
    if (!started) {
        // Remembering the failure makes later calls with this name return before reaching
        // AddEffect.
        unknown.insert(effectName);
        return nullptr;
    }
    started->SetPosition(position);
    started->Reset();
    return started;
}
