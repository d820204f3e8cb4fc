#pragma once
// Updates every live controller once per frame and deletes those that report themselves finished.
// Controllers added during a frame wait in a pending list until the main loop flushes it; each gets
// Update(0) at the flush, then takes part in every following Update. Main thread only.
#include <cstddef>
#include <list>

class IController;

namespace Core {

class ControllerManager
{
public:
    ControllerManager() = default;
    ~ControllerManager(); // deletes what it still holds
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    // Takes ownership.
    void addController(IController* controller);
    bool hasPendingControllers() const { return hasPending; }
    void flushPending();
    void Update(float dt);

    // Takes a controller out of the lists without deleting it (one that the manager was only lent,
    // like the static effect observer). False when the manager does not hold it.
    bool release(IController* controller);

    // Deletes every controller, active and pending.
    void clear();

    std::size_t activeCount() const { return active.size(); }

private:
    void deleteFinished();

    std::list<IController*> active;
    std::list<IController*> pending;
    bool hasPending = false;
};

// The one controller manager ("kernel" to scripts). It is never destroyed: controllers live until the
// process ends, and none of them runs its destructor after the statics it uses have gone.
extern ControllerManager& controllerManager;

} // namespace Core
