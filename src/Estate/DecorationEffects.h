#pragma once
// The handles the decoration kinds keep on effects of their own container: a handle is touched only
// while its effect lives, and is forgotten when the kind lets the effect go.
#include "math/FPoint.h"

class EffectsContainer;
class ParticleEffect;

// Stops emitting (the particles die out) and forgets the handle.
void FinishDecorationEffect(EffectsContainer& effects, ParticleEffect*& effect);
// Gone at once, and forgotten.
void KillDecorationEffect(EffectsContainer& effects, ParticleEffect*& effect);
// Moved to the scene position; a dead effect stays where it was.
void MoveDecorationEffect(EffectsContainer& effects, ParticleEffect* effect, const FPoint& position);
