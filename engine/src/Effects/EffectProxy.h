#pragma once
// The record a container and the effect observer share for one live effect. The observer owns
// and deletes the effect; the container only draws it and, while it lives, answers whether a
// handle is still good.
#include <string>

class EffectsContainer;
class ParticleEffect;

struct EffectProxy
{
    std::string name;
    // Not endless when added: such an effect goes once it is no longer shown.
    bool autoRemove = true;
    ParticleEffect* effect = nullptr;      // null once removed
    EffectsContainer* container = nullptr; // null once the container is gone
    bool drawn = true;                     // drawn since the observer's last update
    bool wasDrawn = true;                  // drawn at the observer's last update
};
