#pragma once
// The global effect observer: a controller that lives for the whole run and advances the particle
// effects drawn since its last update, deleting finished ones. The effects themselves come later;
// until then it has nothing to advance.
#include "Core/App/IController.h"

namespace Core {

class EffectObserver : public IController
{
public:
    EffectObserver() : IController("EffectObserver") {}
    void Update(float dt) override;
    bool IsFinished() override { return false; }
};

// The one observer; the main loop adds it to the controller manager, which never deletes it because
// it never reports itself finished.
extern EffectObserver& effectObserver;

} // namespace Core
