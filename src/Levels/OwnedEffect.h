#pragma once
// A particle effect that one object owns outright (a coin's trail, a heart's burst), advanced and
// drawn by its owner rather than by the effect observer.
#include <memory>
#include <string>

class ParticleEffect;
struct FPoint;

// A running copy of the library's effect, placed and restarted; null (the library logs it) for a
// name it does not know.
std::unique_ptr<ParticleEffect> startOwnedEffect(const std::string& name, const FPoint& position);
// Advances the effect; a finished one is deleted. Nothing without one.
void advanceOwnedEffect(std::unique_ptr<ParticleEffect>& effect, float dt);
