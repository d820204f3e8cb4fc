/*
 * Starts, draws and ends particle effects through proxies that are shared with the global
 * observer. Adding an effect registers one proxy on both sides; after that this code only sets
 * marks on it, and the entry leaves the list when erase is called.
 */
#include "GUI/EffectsContainer.h"

#include "Core/App/EffectObserver.h"
#include "Effects/EffectProxy.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"

#include <algorithm>

EffectsContainer::~EffectsContainer()
{
    for (const std::shared_ptr<EffectProxy>& proxy : proxies)
        if (proxy->effect)
        {
            proxy->effect->finished = true;
            // The observer may still hold the proxy after this object is gone, so the pointer back
            // to it must be cleared.
            proxy->container = nullptr;
        }
}

ParticleEffect* EffectsContainer::AddEffect(const std::string& effectName)
{
    // An unknown name (logged by the library) starts nothing: a caller, or a script, must not take
    // an empty stand-in for a running effect.
    const ParticleEffect* source = EffectsLibrary::GetEffect(effectName);
    if (!source)
        return nullptr;
    auto* effect = new ParticleEffect(*source);
    effect->Reset();
    effect->name = effectName;
    auto proxy = std::make_shared<EffectProxy>();
    proxy->name = effectName;
    proxy->autoRemove = !effect->IsEndless();
    proxy->effect = effect;
    proxy->container = this;
    // Must come before the move below, which leaves the local pointer empty.
    Core::effectObserver.add(proxy);
    proxies.push_back(std::move(proxy));
    return effect;
}

void EffectsContainer::Draw()
{
    for (const std::shared_ptr<EffectProxy>& proxy : proxies)
        if (proxy->effect)
        {
            proxy->effect->Draw();
            proxy->drawn = true;
        }
}

void EffectsContainer::KillAll()
{
    // The entries stay in the list, so size() still counts them, but IsAlive is false at once.
    for (const std::shared_ptr<EffectProxy>& proxy : proxies)
        if (proxy->effect)
            proxy->effect->finished = true;
}

bool EffectsContainer::IsAlive(const ParticleEffect* effect) const
{
    // Without this test a null handle would match a proxy that has lost its effect, and the line
    // below would read through null.
    if (!effect)
        return false;
    for (const std::shared_ptr<EffectProxy>& proxy : proxies)
        if (proxy->effect == effect)
            return !proxy->effect->finished;
    return false;
}

void EffectsContainer::erase(const EffectProxy* proxy)
{
    proxies.erase(std::remove_if(proxies.begin(), proxies.end(),
                                 [proxy](const std::shared_ptr<EffectProxy>& held) { return held.get() == proxy; }),
                  proxies.end());
}
