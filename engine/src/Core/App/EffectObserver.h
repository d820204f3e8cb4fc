#pragma once
// The global effect observer: a controller that lives for the whole run, owns every live particle
// effect of every container, advances those drawn since its last update and deletes the finished
// ones. An effect that was not drawn is not advanced: effects on hidden widgets and screens stand
// still and cost a flag test per frame. While resources are loading nothing is deleted (a loader
// thread may still be reading what an effect refers to); the deletions wait for the first update
// after loading.
#include "Core/App/IController.h"

#include <memory>
#include <vector>

class ParticleEffect;
struct EffectProxy;

namespace Core {

class EffectObserver : public IController
{
public:
    EffectObserver() : IController("EffectObserver") {}
    ~EffectObserver() override;

    void Update(float dt) override;
    bool IsFinished() override { return false; }
    virtual void PauseAll();
    virtual void ResumeAll();

    // A container hands over a new live effect.
    void add(std::shared_ptr<EffectProxy> proxy);
    std::size_t liveCount() const { return live.size(); }
    std::size_t pendingCount() const { return pending.size(); }

private:
    bool shouldRemove(const EffectProxy& proxy) const;
    void remove(EffectProxy& proxy, bool loading);

    std::vector<std::shared_ptr<EffectProxy>> live;
    std::vector<ParticleEffect*> pending;
};

// The one observer; the main loop adds it to the controller manager, which never deletes it because
// it never reports itself finished.
extern EffectObserver& effectObserver;

} // namespace Core
