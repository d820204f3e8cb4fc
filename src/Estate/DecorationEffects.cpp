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
