#include "GUI/EffectsContainer.h"

#include "Core/Util/Log.h"

EffectsContainer::~EffectsContainer() = default;

ParticleEffect* EffectsContainer::AddEffect(const std::string& effectName)
{
    // No effects library is loaded yet, so no name is known.
    logError("Effect \"" + effectName + "\" not found!");
    return nullptr;
}

void EffectsContainer::Draw() {}
