/*
 * Advances the live effects that were drawn, then drops each proxy whose effect finished or, with
 * autoRemove, went undrawn. The effect itself is deleted at once, or parked in pending while the
 * application loads. The loops use proxy->effect without a null test, relying on add to refuse
 * empty proxies and on remove to null the pointer only as the proxy leaves the list.
 */
#include "Core/App/EffectObserver.h"

#include "Core/App/Application.h"
#include "Effects/EffectProxy.h"
#include "Effects/ParticleEffect.h"
#include "GUI/EffectsContainer.h"

#include <algorithm>

namespace Core {

EffectObserver& effectObserver = *new EffectObserver;

namespace {

bool applicationIsLoading()
{
    return application && application->loading;
}

} // namespace

EffectObserver::~EffectObserver()
{
    for (ParticleEffect* effect : pending)
        delete effect;
    pending.clear();
    for (const std::shared_ptr<EffectProxy>& proxy : live)
    {
        delete proxy->effect;
        proxy->effect = nullptr;
    }
    live.clear();
}

void EffectObserver::add(std::shared_ptr<EffectProxy> proxy)
{
    if (proxy && proxy->effect)
        live.push_back(std::move(proxy));
}

void EffectObserver::Update(float dt)
{
    for (const std::shared_ptr<EffectProxy>& proxy : live)
    {
        // Copied before drawn is cleared, which gives an autoRemove effect one update of grace:
        // drawn before update 1, it has wasDrawn true there and stays; still undrawn at update 2,
        // both flags are false and it goes.
        proxy->wasDrawn = proxy->drawn;
        if (proxy->drawn)
        {
            proxy->effect->Update(dt);
            proxy->drawn = false;
        }
    }
    const bool loading = applicationIsLoading();
    live.erase(std::remove_if(live.begin(), live.end(),
                              [this, loading](const std::shared_ptr<EffectProxy>& proxy) {
                                  if (!shouldRemove(*proxy))
                                      return false;
                                  // Safe as a side effect of the predicate, since remove_if
                                  // applies it exactly once to each element.
                                  remove(*proxy, loading);
                                  return true;
                              }),
               live.end());
    if (!pending.empty() && !loading)
    {
        for (ParticleEffect* effect : pending)
            delete effect;
        pending.clear();
    }
}

bool EffectObserver::shouldRemove(const EffectProxy& proxy) const
{
    return proxy.effect->finished || (proxy.autoRemove && !proxy.drawn && !proxy.wasDrawn);
}

void EffectObserver::remove(EffectProxy& proxy, bool loading)
{
    // The live list still holds its shared_ptr here, so the proxy outlives its removal from the
    // container.
    if (proxy.container)
        proxy.container->erase(&proxy);
    if (loading)
        pending.push_back(proxy.effect);
    else
        delete proxy.effect;
    proxy.effect = nullptr;
}

void EffectObserver::PauseAll()
{
    for (const std::shared_ptr<EffectProxy>& proxy : live)
        proxy->effect->Pause();
}

void EffectObserver::ResumeAll()
{
    for (const std::shared_ptr<EffectProxy>& proxy : live)
        proxy->effect->Resume();
}

} // namespace Core
