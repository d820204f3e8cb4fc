#pragma once
// The sound manager's lock holder (used by its own sources only).
#include "Auvo/Manager.h"
#include "Core/Util/Log.h"

#include <exception>
#include <utility>
#include <vector>

namespace Auvo {

// Holds the manager's lock; the outermost holder runs the collected finish callbacks after
// releasing it.
class Manager::Guard
{
public:
    explicit Guard(Manager& manager) : manager(manager)
    {
        manager.lock.lock();
        ++manager.lockDepth;
    }
    ~Guard()
    {
        std::vector<std::pair<FinishCallback, void*>> callbacks;
        if (--manager.lockDepth == 0)
            callbacks.swap(manager.pendingCallbacks);
        manager.lock.unlock();
        for (auto& [callback, value] : callbacks)
        {
            try
            {
                callback(value);
            }
            catch (const std::exception& error)
            {
                logError("Sound", std::string("Finish callback failed: ") + error.what());
            }
        }
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    Manager& manager;
};

} // namespace Auvo
