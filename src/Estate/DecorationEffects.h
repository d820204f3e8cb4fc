#pragma once
// The handles the decoration kinds keep on effects of their own container: a handle is touched only
// while its effect lives, and is forgotten when the kind lets the effect go.
#include <set>
#include <string>

#include "math/FPoint.h"

class EffectsContainer;
class ParticleEffect;

// Stops emitting (the particles die out) and forgets the handle.
void FinishDecorationEffect(EffectsContainer& effects, ParticleEffect*& effect);
// Gone at once, and forgotten.
void KillDecorationEffect(EffectsContainer& effects, ParticleEffect*& effect);
// Moved to the scene position; a dead effect stays where it was.
void MoveDecorationEffect(EffectsContainer& effects, ParticleEffect* effect, const FPoint& position);
// A new effect of the library's name in the container, at the scene position and reset. A name the
// library does not know starts nothing and goes into `unknown`, so that it is not asked for again.
ParticleEffect* StartDecorationEffect(EffectsContainer& effects, std::set<std::string>& unknown,
                                      const std::string& effectName, const FPoint& position);
