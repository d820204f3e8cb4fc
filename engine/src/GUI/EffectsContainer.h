#pragma once
// The live particle effects shown on one object (a widget, a button's glow). The effects library
// and its observer come later; until then the container holds nothing: AddEffect reports the name
// as not found and starts nothing, Draw has nothing to draw.
#include <cstddef>
#include <string>

class ParticleEffect;

class EffectsContainer
{
public:
    EffectsContainer() = default;
    // Marks each held effect finished and lets the observer delete it later.
    ~EffectsContainer();
    EffectsContainer(const EffectsContainer&) = delete;
    EffectsContainer& operator=(const EffectsContainer&) = delete;

    // Starts a copy of the library's effect of that name; null when there is none.
    ParticleEffect* AddEffect(const std::string& effectName);
    // Draws every held effect in the current device transform.
    void Draw();
    // The number of held effects; a widget draws its effects only when there is any.
    std::size_t size() const { return count; }

private:
    std::size_t count = 0;
};
