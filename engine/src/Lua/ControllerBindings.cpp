/*
 * Keeps controllers made by scripts in a list of owning pointers until they are added, and
 * publishes the manager and factory as Lua globals. A new controller enters the list in create;
 * addController finds it there by address and passes ownership to the manager.
 */
#include "Lua/ControllerBindings.h"

#include "Core/App/ControllerFactory.h"
#include "Core/App/ControllerManager.h"
#include "Core/App/IController.h"
#include "Core/Util/Log.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Lua {

namespace {

std::vector<std::unique_ptr<IController>>& unadded()
{
    static std::vector<std::unique_ptr<IController>> waiting;
    return waiting;
}

IController* create(Core::ControllerFactory& factory, const std::string& typeName, VariableSet& parameters)
{
    IController* made = factory.Create(typeName, parameters);
    // A null from the factory is handed back but not listed, so the waiting count covers real
    // controllers only.
    if (made)
        unadded().emplace_back(made);
    return made;
}

void addController(Core::ControllerManager& manager, IController& controller)
{
    auto& waiting = unadded();
    const auto found = std::find_if(waiting.begin(), waiting.end(),
                                    [&](const std::unique_ptr<IController>& c) { return c.get() == &controller; });
    // Absence from the list is what counts as already added.
    if (found == waiting.end())
    {
        logMessage("Controller " + controller.getName() + " is already added");
        return;
    }
    // Released before the erase, since erasing a pointer that still owns the controller would
    // delete it before the manager receives it.
    IController* adopted = found->release();
    waiting.erase(found);
    manager.addController(adopted);
}

} // namespace

Scope controllerClasses()
{
    return (class_<Core::ControllerManager>("ControllerManager").def("addController", &addController),
            class_<Core::ControllerFactory>("TControllerFactory").def("Create", &create),
            class_<IController>("IController"));
}

void setControllerGlobals(lua_State* L)
{
    pushReference(L, Core::controllerManager);
    lua_setglobal(L, "kernel");
    pushReference(L, Core::controllerFactory());
    lua_setglobal(L, "controlFactory");
}

void clearUnaddedControllers() { unadded().clear(); }

std::size_t unaddedControllerCount() { return unadded().size(); }

} // namespace Lua
