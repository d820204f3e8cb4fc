#pragma once
// The live particle effects shown on one object (a widget, a button's glow, a scene object). The
// container decides what is drawn; the global effect observer owns the effects, advances those
// drawn since its last update and deletes the finished ones. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ParticleEffect;
struct EffectProxy;

class EffectsContainer
{
public:
    EffectsContainer() = default;
    // Marks each held effect finished and detaches it; the observer deletes it at its next update.
    virtual ~EffectsContainer();
    EffectsContainer(const EffectsContainer&) = delete;
    EffectsContainer& operator=(const EffectsContainer&) = delete;

    // Starts a copy of the library's effect of that name and returns it as a handle: the caller
    // may move, finish or fade it but never deletes it (IsAlive tells whether it still lives). An
    // unknown name is logged and starts nothing: null.
    ParticleEffect* AddEffect(const std::string& effectName);
    // Draws every held effect in the current device transform and marks it drawn.
    void Draw();
    // Every held effect is marked finished; the observer removes them at its next update.
    void KillAll();
    // True while the handle's effect is held here and not finished. A handle whose effect has been
    // deleted is only compared, never touched.
    bool IsAlive(const ParticleEffect* effect) const;
    // The number of held effects; a widget draws its effects only when there is any.
    std::size_t size() const { return proxies.size(); }

    // The observer's side: forgets every entry of this proxy.
    void erase(const EffectProxy* proxy);

private:
    std::vector<std::shared_ptr<EffectProxy>> proxies;
};
