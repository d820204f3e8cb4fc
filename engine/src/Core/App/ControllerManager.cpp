#include "Core/App/ControllerManager.h"

#include "Core/App/IController.h"

namespace Core {

ControllerManager& controllerManager = *new ControllerManager;

ControllerManager::~ControllerManager() { clear(); }

void ControllerManager::addController(IController* controller)
{
    if (!controller)
        return;
    pending.push_back(controller);
    hasPending = true;
}

void ControllerManager::flushPending()
{
    hasPending = false;
    // A controller's Update(0) may add further controllers; those join the pending list behind it
    // and get their own Update(0) in this same pass.
    while (!pending.empty())
    {
        IController* controller = pending.front();
        pending.pop_front();
        controller->Update(0.0f);
        active.push_back(controller);
    }
    hasPending = false;
}

void ControllerManager::deleteFinished()
{
    for (auto it = active.begin(); it != active.end();)
    {
        if ((*it)->isFinishedMarked())
        {
            delete *it;
            it = active.erase(it);
        }
        else
            ++it;
    }
}

void ControllerManager::Update(float dt)
{
    deleteFinished();
    // Controllers added meanwhile go to the pending list, so the walk over the active list is safe.
    for (IController* controller : active)
    {
        if (controller->IsFinished())
            controller->setFinishedMark(true);
        else
        {
            if (!controller->isPaused())
                controller->Update(dt);
            controller->setFinishedMark(false);
        }
    }
    deleteFinished();
}

bool ControllerManager::release(IController* controller)
{
    const std::size_t before = active.size() + pending.size();
    active.remove(controller);
    pending.remove(controller);
    hasPending = !pending.empty();
    return active.size() + pending.size() != before;
}

void ControllerManager::clear()
{
    for (IController* controller : active)
        delete controller;
    for (IController* controller : pending)
        delete controller;
    active.clear();
    pending.clear();
    hasPending = false;
}

} // namespace Core
