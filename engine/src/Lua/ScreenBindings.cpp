/*
 * Describes the screen, the layer registry, layers and widgets to Lua, and puts the live screen
 * and registry into script globals. The builder functions touch no Lua state: each returns a
 * Scope, screenClasses joins them, and the state arrives when the joined Scope is registered.
 * setScreenGlobals is a separate step that works on a state directly. Methods bind straight to the
 * C++ member where its signature fits; lambdas or a raw Lua function adapt the others.
 */
#include "Lua/ScreenBindings.h"

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/App/VariableSet.h"
#include "Effects/ParticleEffect.h"
#include "GUI/Widget.h"

#include <stdexcept>
#include <string>

namespace Lua {

namespace {

using Core::GUIManager;
using Core::ScreenImpl;
using GUI::Widget;

// A name given twice registers two overloads, for example pushLayer by layer name and by Layer
// pointer. The static_cast picks the C++ overload for each entry, because the address of an
// overloaded member is ambiguous without it.
Scope screen()
{
    using S = ScreenImpl;
    using Name = const std::string&;
    return class_<S>("ScreenImpl")
        .def("ProcessMessage", &S::ProcessMessage)
        .def("getMainLayerName", &S::getMainLayerName)
        .def("isLayerOnScreen", &S::isLayerOnScreen)
        .def("StoreSnapShot", [](S& s) {
            // A false result leaves here as an exception, not as a return value that a script
            // could ignore.
            if (!s.StoreSnapShot())
                throw std::runtime_error("GetFadeScreensNumber failed");
        })
        .def("LoadSnapShot", [](S& s) {
            if (!s.LoadSnapShot())
                throw std::runtime_error("SetFadeScreensNumber failed");
        })
        .def("RemoveLayer", &S::RemoveLayer)
        .def("Clear", &S::Clear)
        .def("setDebugLayer", static_cast<void (S::*)(Name)>(&S::setDebugLayer))
        .def("setDebugLayer", static_cast<void (S::*)(Layer*)>(&S::setDebugLayer))
        .def("popLayer", &S::popLayer)
        .def("pushLayer", static_cast<void (S::*)(Name)>(&S::pushLayer))
        .def("pushLayer", static_cast<void (S::*)(Layer*)>(&S::pushLayer))
        .def("eliminateLayers", &S::eliminateLayers)
        .def("eliminateLayer", static_cast<void (S::*)(Name, Name, int)>(&S::eliminateLayer))
        .def("eliminateLayer", static_cast<void (S::*)(Name, int)>(&S::eliminateLayer))
        .def("appendLayer", static_cast<void (S::*)(Name, Name, int)>(&S::appendLayer))
        .def("appendLayer", static_cast<void (S::*)(Layer*, Name, int)>(&S::appendLayer))
        .def("fadeToLayer", static_cast<void (S::*)(Name, Name, int)>(&S::fadeToLayer))
        .def("fadeToLayer", static_cast<void (S::*)(Layer*, Name, int)>(&S::fadeToLayer));
}

Scope registry()
{
    // The registry's functions need no instance. The unnamed GUIManager parameter takes the object
    // that Lua's colon syntax passes first, as in GUI:getLayer(name).
    return class_<GUIManager>("GUIManager")
        .def("ReloadLayers", [](GUIManager&, const std::string& file) { GUIManager::ReloadLayers(file); })
        .def("LoadLayers", [](GUIManager&, const std::string& file) { GUIManager::LoadLayers(file); })
        .def("getLayer", [](GUIManager&, const std::string& name) { return GUIManager::getLayer(name); })
        // Whether a layer of that name was loaded (getLayer logs an error when there is none).
        .def("hasLayer", [](GUIManager&, const std::string& name) { return GUIManager::hasLayer(name); });
}

Scope layers()
{
    return class_<Layer>("Layer")
        .def("BroadcastMessage", &Layer::BroadcastMessage)
        .def("IsAllowDeinit", &Layer::IsAllowDeinit)
        .def("SetAllowDeinit", &Layer::SetAllowDeinit)
        .def("getWidget", &Layer::getWidget);
}

// The started effect reaches the script as an "Effect" handle that expires with the effect.
int addEffect(lua_State* L)
{
    Widget* widget = toObject<Widget>(L, 1);
    // The code below uses widget unchecked, so it relies on argumentError not returning.
    if (!widget)
        detail::argumentError(L, 1, "Widget");
    // Raises a Lua error unless the argument is a string or a number, so AddEffect gets a non-null
    // name.
    const char* effectName = luaL_checkstring(L, 2);
    if (ParticleEffect* effect = widget->AddEffect(effectName))
        pushReference(L, *effect);
    else
        lua_pushnil(L);
    // One result on either path: the effect's handle, or nil when AddEffect gave none.
    return 1;
}

Scope widgets()
{
    return class_<Widget>("Widget")
        .def("AcceptMessage", &Widget::AcceptMessage)
        .def("QueryState", &Widget::QueryState)
        .def("AddEffect", &addEffect)
        .def("setColor", &Widget::setColor)
        .def("setUpdate", &Widget::setUpdate)
        .def("setVisible", &Widget::setVisible)
        .def("isVisible", &Widget::isVisible)
        .def("setPosition", &Widget::setPosition)
        .def("getChild", &Widget::getChild);
}

// "setWidget" and "getWidget" of the already registered "VariableSet".
Scope variableSetWidgets()
{
    // Built here and captured by value, because the lambda runs only at registration, when this
    // function's locals are gone.
    const detail::Overload setter = detail::makeCallableOverload(&VariableSet::setWidget);
    const detail::Overload getter = detail::makeCallableOverload(&VariableSet::getWidget);
    return Scope([setter, getter](lua_State* L) {
        // The class is found by its C++ type, so VariableSet must be registered before this scope
        // runs.
        detail::addMethod(L, typeid(VariableSet), "setWidget", setter);
        detail::addMethod(L, typeid(VariableSet), "getWidget", getter);
    });
}

} // namespace

Scope screenClasses()
{
    return (screen(), registry(), layers(), widgets(), variableSetWidgets());
}

void setScreenGlobals(lua_State* L)
{
    pushReference(L, Core::GUIManager::instance());
    lua_setglobal(L, "GUI");
    pushReference(L, Core::processScreen());
    lua_setglobal(L, "Screen");
}

} // namespace Lua
